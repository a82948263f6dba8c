// Key services over the key source. timed_key_wait counts in the DOS time of
// day and so handles a wait that runs past midnight, as the DOS version did.
#include "platform/keyboard.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics_presenter.h"
#include "platform/video.h"

namespace lf {

int16_t pending_key = 0;
void (*before_key_wait)() = nullptr;

namespace {

constexpr int32_t DayHundredths = 8640000;
constexpr int32_t OneOClock = 360000;
constexpr int PollPause = 2;  // hundredths between looks at the keyboard

constexpr int WindowSliceMs = 10;  // how long one look at standard input may block

// The next key from standard input or, while the graphics window is open,
// from the window: both feed one stream. Standard input that has ended
// leaves the window's keys.
int take(int wait_ms) {
  if (!display_gives_keys()) {
    int k = key_source().next_key(wait_ms);
    if (k == KeyNone) present_display(PresentReason::Poll);
    return k;
  }
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    present_display(PresentReason::Poll);
    int k = display_poll_key();
    if (k >= 0) return k;
    int left = WindowSliceMs;
    if (wait_ms >= 0) {
      auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      left = std::min<int>(left, wait_ms - static_cast<int>(passed.count()));
      if (left < 0) left = 0;
    }
    KeySource& keys = key_source();
    if (!keys.ended()) {
      k = keys.next_key(left);
      if (k >= 0) return k;
    } else if (left > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(left));
    }
    if (wait_ms >= 0 && left == 0) return KeyNone;
    if (!display_gives_keys()) return KeyNone;  // the window went away
  }
}

int open_waits = 0;  // KeyWait scopes alive

// The program begins to wait: the screen is shown as it stands, unless a
// KeyWait has shown it for this wait already.
void waiting() {
  if (before_key_wait) before_key_wait();
  if (open_waits == 0) present_display(PresentReason::Wait);
}

}  // namespace

KeyWait::KeyWait() {
  waiting();
  ++open_waits;
}

KeyWait::~KeyWait() { --open_waits; }

bool key_stream_ended() { return key_source().ended() && !display_gives_keys(); }

int read_key() {
  if (pending_key != 0) {
    int k = pending_key;
    pending_key = 0;
    return k;
  }
  waiting();
  for (;;) {
    int k = take(-1);
    if (k != KeyNone) {
      host_files_changed();  // the user may have changed files meanwhile
      return k;
    }
  }
}

int key_waiting() {
  int k = take(0);
  if (k < 0) return 0;
  pending_key = static_cast<int16_t>(k);
  return 1;
}

int16_t timed_key_wait(int16_t limit) {
  Clock& clock = host_clock();
  int32_t start = clock.hundredths_since_midnight();
  int32_t now = start;
  int32_t end = start + 10 * static_cast<int32_t>(limit);
  waiting();
  for (;;) {
    if (now >= end && limit != 0) break;
    now = clock.hundredths_since_midnight();
    if (end > DayHundredths && now < OneOClock) now += DayHundredths;
    if (key_waiting()) break;
    if (key_stream_ended()) break;
    clock.pause(PollPause);
  }
  host_files_changed();
  return static_cast<int16_t>(static_cast<int16_t>(static_cast<uint16_t>(now - start)) / 10);
}

}  // namespace lf

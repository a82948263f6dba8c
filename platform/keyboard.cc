// Key services over the key source. timed_key_wait counts in the DOS time of
// day and so handles a wait that runs past midnight, as the DOS version did.
#include "platform/keyboard.h"

#include "platform/clock.h"

namespace lf {

int16_t pending_key = 0;

namespace {

constexpr int32_t DayHundredths = 8640000;
constexpr int32_t OneOClock = 360000;
constexpr int PollPause = 2;  // hundredths between looks at the keyboard

int take(int wait_ms) { return key_source().next_key(wait_ms); }

}  // namespace

bool key_stream_ended() { return key_source().ended(); }

int read_key() {
  if (pending_key != 0) {
    int k = pending_key;
    pending_key = 0;
    return k;
  }
  for (;;) {
    int k = take(-1);
    if (k != KeyNone) return k;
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
  for (;;) {
    if (now >= end && limit != 0) break;
    now = clock.hundredths_since_midnight();
    if (end > DayHundredths && now < OneOClock) now += DayHundredths;
    if (key_waiting()) break;
    if (limit == 0 && key_stream_ended()) break;
    clock.pause(PollPause);
  }
  return static_cast<int16_t>(static_cast<int16_t>(static_cast<uint16_t>(now - start)) / 10);
}

}  // namespace lf

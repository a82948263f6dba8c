// Keys from standard input. A terminal sends escape sequences for function
// and cursor keys and UTF-8 for characters; both become PC key codes here. A
// lone Esc is told from the start of a sequence by a short wait, and the
// bytes after an Esc that make no sequence are keys of their own.
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/key_source.h"

namespace lf {
namespace {

constexpr int EscapeWaitMs = 30;  // bytes of one sequence arrive together

// Scan codes + 123 of the keys the terminal decoding knows.
constexpr int KeyF1 = 182, KeyHome = 194, KeyUp = 195, KeyPgUp = 196, KeyLeft = 198, KeyRight = 200, KeyEnd_ = 202,
              KeyDown = 203, KeyPgDn = 204, KeyIns = 205, KeyDel = 206, KeyCtrlEnd = 240, KeyCtrlPgDn = 241,
              KeyCtrlHome = 242, KeyAlt1 = 243, KeyCtrlPgUp = 255;

// When the last look that did not wait found nothing (-1: a byte since).
long long last_empty_look = -1;

// Bytes given back by return_key_bytes, read before standard input.
std::deque<unsigned char> returned;

// Reads one byte, waiting at most wait_ms (negative: without limit).
// Returns the byte, KeyNone when none came, KeyEnd at the end of input.
// A signal (a resize) ends a wait of an `interruptible` read with KeyNone,
// so that the waiting program can draw its picture anew.
// A look that does not wait (the renderer looks after every object it
// draws, tens of thousands of times a deck) asks the system again only
// once the coarse clock has moved on from the last one that found nothing:
// a key is seen within a few milliseconds, and a terminal or an open pipe
// costs no system call per object.
int read_byte(int wait_ms, bool interruptible = false) {
  if (!returned.empty()) {
    int c = returned.front();
    returned.pop_front();
    return c;
  }
  long long now = 0;
  if (wait_ms == 0) {
    now = coarse_now_ns();
    if (now == last_empty_look) return KeyNone;
  }
  pollfd p{0, POLLIN, 0};
  int r;
  do r = ::poll(&p, 1, wait_ms);
  while (r < 0 && errno == EINTR && !interruptible);
  if (r < 0 && errno == EINTR) return KeyNone;
  if (r == 0) {
    if (wait_ms == 0) last_empty_look = now;
    return KeyNone;
  }
  last_empty_look = -1;
  if (r < 0) return KeyEnd;
  unsigned char c;
  ssize_t n;
  do n = ::read(0, &c, 1);
  while (n < 0 && errno == EINTR);
  return n == 1 ? c : KeyEnd;
}

class StreamKeys : public KeySource {
 public:
  int next_key(int wait_ms) override {
    if (ended_) return KeyEnd;
    int c = read_byte(wait_ms, true);
    if (c == KeyEnd) ended_ = true;
    if (c < 0) return c;
    if (c == '\n') return 13;
    if (c != 0) return c;
    int scan = read_byte(-1);
    if (scan < 0) {
      ended_ = true;
      return KeyEnd;
    }
    return (scan + 123) & 0xFF;
  }
  bool ended() const override { return ended_; }

 private:
  bool ended_ = false;
};

termios saved_mode;
bool mode_saved = false;

void restore_terminal() {
  if (mode_saved) ::tcsetattr(0, TCSANOW, &saved_mode);
}

void restore_and_reraise(int sig) {
  restore_terminal();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

class TerminalKeys : public KeySource {
 public:
  TerminalKeys() {
    if (::tcgetattr(0, &saved_mode) != 0) return;
    mode_saved = true;
    termios raw = saved_mode;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(0, TCSANOW, &raw);
    std::atexit(restore_terminal);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE})
      ::signal(sig, restore_and_reraise);
  }
  ~TerminalKeys() override { restore_terminal(); }

  int next_key(int wait_ms) override {
    if (ended_ && ahead_.empty()) return KeyEnd;
    int c = byte(wait_ms, true);
    if (c == KeyEnd) ended_ = true;
    if (c < 0) return c;
    if (c == 27) return escape();
    if (c == '\n') return 13;
    if (c == 127) return 8;
    if (c >= 0xC0) return utf8(c);
    if (c >= 0x80) return KeyNone;  // a stray continuation byte
    return c;
  }
  bool ended() const override { return ended_ && ahead_.empty(); }

 private:
  // The next byte: one read ahead and given back first, else from the
  // terminal.
  int byte(int wait_ms, bool interruptible = false) {
    if (ahead_.empty()) return read_byte(wait_ms, interruptible);
    int c = ahead_.front();
    ahead_.pop_front();
    return c;
  }

  // Bytes taken while decoding that turned out to be keys of their own:
  // they are decoded again, in order, before anything new is read.
  void give_back(const std::string& bytes) {
    for (auto b = bytes.rbegin(); b != bytes.rend(); ++b) ahead_.push_front(static_cast<unsigned char>(*b));
  }

  // After an Esc: a whole sequence (Esc [ or Esc O, parameter bytes, a
  // final byte) is one key, or nothing for a key not known here. Anything
  // else, such as Esc and Enter pasted or typed together, is Esc followed
  // by those bytes as keys: keys that arrive together are never lost.
  int escape() {
    std::string seen;
    auto next = [&] {
      int c = byte(EscapeWaitMs);
      if (c >= 0) seen += static_cast<char>(c);
      return c;
    };
    int c = next();
    if (c < 0) return 27;
    if (c >= '1' && c <= '4') return KeyAlt1 + (c - '1');
    if (c == '[' || c == 'O') {
      std::string params;
      int final;
      while ((final = next()) >= 0x20 && final < 0x40) params += static_cast<char>(final);
      if (final >= 0x40 && final <= 0x7E) return sequence_key(params, final);
    }
    give_back(seen);
    return 27;
  }

  static int sequence_key(const std::string& params, int final) {
    bool ctrl = params.find(";5") != std::string::npos;
    int number = std::atoi(params.c_str());
    switch (final) {
      case 'A': return KeyUp;
      case 'B': return KeyDown;
      case 'C': return KeyRight;
      case 'D': return KeyLeft;
      case 'H': return ctrl ? KeyCtrlHome : KeyHome;
      case 'F': return ctrl ? KeyCtrlEnd : KeyEnd_;
      case 'P':
      case 'Q':
      case 'R':
      case 'S': return KeyF1 + (final - 'P');
      case '~': break;
      default: return KeyNone;
    }
    switch (number) {
      case 1:
      case 7: return ctrl ? KeyCtrlHome : KeyHome;
      case 2: return KeyIns;
      case 3: return KeyDel;
      case 4:
      case 8: return ctrl ? KeyCtrlEnd : KeyEnd_;
      case 5: return ctrl ? KeyCtrlPgUp : KeyPgUp;
      case 6: return ctrl ? KeyCtrlPgDn : KeyPgDn;
      case 11:
      case 12:
      case 13:
      case 14:
      case 15: return KeyF1 + (number - 11);
      case 17:
      case 18:
      case 19:
      case 20:
      case 21: return KeyF1 + 5 + (number - 17);
      default: return KeyNone;
    }
  }

  // A UTF-8 character; one that is cut short or not in the code page gives
  // no key, and a byte that cannot continue it is a key of its own.
  int utf8(int lead) {
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t c = static_cast<char32_t>(lead & (0x3F >> more));
    for (int i = 0; i < more; ++i) {
      int b = byte(EscapeWaitMs);
      if (b < 0) return KeyNone;
      if ((b & 0xC0) != 0x80) {
        give_back(std::string(1, static_cast<char>(b)));
        return KeyNone;
      }
      c = (c << 6) | static_cast<char32_t>(b & 0x3F);
    }
    int code = unicode_to_cp437(c);
    return code > 0 ? code : KeyNone;
  }

  std::deque<int> ahead_;
  bool ended_ = false;
};

KeySource* current = nullptr;

}  // namespace

std::unique_ptr<KeySource> make_stdin_key_source() {
  if (::isatty(0)) return std::make_unique<TerminalKeys>();
  return std::make_unique<StreamKeys>();
}

KeySource& key_source() {
  if (!current) {
    static std::unique_ptr<KeySource> standard = make_stdin_key_source();
    return *standard;
  }
  return *current;
}

void set_key_source(KeySource* k) { current = k; }

void return_key_bytes(const std::string& bytes) { returned.insert(returned.end(), bytes.begin(), bytes.end()); }

}  // namespace lf

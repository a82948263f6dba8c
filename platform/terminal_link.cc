// The program's terminal as a TerminalLink: questions written to standard
// output, answers read in non-canonical mode without echo (the mode the
// terminal had is restored after each question, whoever set it), SIGWINCH
// counted by a handler that only sets a flag.
#include "platform/terminal_link.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/files.h"
#include "platform/key_source.h"

namespace lf {
namespace {

volatile sig_atomic_t resize_seen = 0;
struct sigaction previous_winch {};

void on_winch(int sig) {
  resize_seen = 1;
  if (previous_winch.sa_handler != SIG_DFL && previous_winch.sa_handler != SIG_IGN) {
    if (previous_winch.sa_flags & SA_SIGINFO) return;  // nobody here hands on siginfo
    previous_winch.sa_handler(sig);
  }
}

void watch_resizes() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  struct sigaction a {};
  a.sa_handler = on_winch;
  sigemptyset(&a.sa_mask);
  // No SA_RESTART: a wait for a key wakes up and the picture is drawn anew.
  ::sigaction(SIGWINCH, &a, &previous_winch);
}

class ProgramTerminal final : public TerminalLink {
 public:
  ProgramTerminal(int in, bool own_in) : in_(in), own_in_(own_in) { watch_resizes(); }
  ~ProgramTerminal() override {
    if (own_in_) ::close(in_);
  }

  std::string ask(const std::string& questions, const std::function<bool(const std::string&)>& complete,
                  int wait_ms) override {
    std::string answers;
    termios saved{};
    bool moded = ::tcgetattr(in_, &saved) == 0;
    if (moded) {
      termios raw = saved;
      raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      raw.c_cc[VMIN] = 0;
      raw.c_cc[VTIME] = 0;
      ::tcsetattr(in_, TCSANOW, &raw);
    }
    if (write_to_descriptor(1, questions.data(), questions.size()) == questions.size()) {
      auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
      while (!complete(answers)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{in_, POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        char buffer[256];
        ssize_t n = ::read(in_, buffer, sizeof buffer);
        if (n <= 0) break;
        answers.append(buffer, static_cast<std::size_t>(n));
      }
    }
    if (moded) ::tcsetattr(in_, TCSANOW, &saved);
    return answers;
  }

  TerminalSize size() override {
    winsize ws{};
    if (::ioctl(1, TIOCGWINSZ, &ws) != 0) return {};
    return {ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
  }

  bool resized() override {
    if (!resize_seen) return false;
    resize_seen = 0;
    return true;
  }

  void give_back(const std::string& keys) override {
    // Only standard input is the key stream; keys read from /dev/tty
    // beside a piped input were never the program's.
    if (in_ == 0) return_key_bytes(keys);
  }

 private:
  int in_;
  bool own_in_;
};

}  // namespace

std::unique_ptr<TerminalLink> open_terminal_link() {
  if (!::isatty(1)) return nullptr;
  if (::isatty(0)) return std::make_unique<ProgramTerminal>(0, false);
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_unique<ProgramTerminal>(fd, true);
}

}  // namespace lf

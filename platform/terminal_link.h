// The terminal a show's pictures are drawn on, as the terminal presenter
// talks to it: questions sent and their answers read back (with a time
// limit, since a terminal may not answer at all), its size, and word of a
// resize. One real version over the program's terminal, and the tests'
// fake with scripted answers.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace lf {

// TIOCGWINSZ's answer; 0 where the terminal gives none.
struct TerminalSize {
  int cols = 0, rows = 0;
  int width = 0, height = 0;  // pixels
};

class TerminalLink {
 public:
  virtual ~TerminalLink() = default;
  // Sends `questions` and reads what the terminal sends back until
  // `complete` is true of it or `wait_ms` milliseconds have passed. Returns
  // the bytes read, answers and anything typed meanwhile.
  virtual std::string ask(const std::string& questions, const std::function<bool(const std::string&)>& complete,
                          int wait_ms) = 0;
  virtual TerminalSize size() = 0;
  // True once after each resize of the terminal (SIGWINCH).
  virtual bool resized() = 0;
  // Keys typed while the questions were out, read with the answers: they
  // go back to the key stream, first.
  virtual void give_back(const std::string& keys) = 0;
};

// The terminal on standard output, or null when standard output is not a
// terminal. Answers are read from standard input when it is that terminal,
// else from /dev/tty. Watches SIGWINCH from now on (passing it on to a
// handler that was there, such as curses').
std::unique_ptr<TerminalLink> open_terminal_link();

}  // namespace lf

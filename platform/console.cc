// The standard-output console. Colour is used only when standard output is a
// terminal and NO_COLOR is unset, so redirected output is plain text.
#include "platform/console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "platform/text_encoding.h"

namespace lf {
namespace {

class StdoutConsole : public Console {
 public:
  StdoutConsole() : colour_(::isatty(1) && std::getenv("NO_COLOR") == nullptr) {}
  void write(std::string_view text, int attribute) override {
    std::string out;
    std::string_view sgr = colour_ ? ansi_colour(attribute) : std::string_view();
    out += sgr;
    for (char c : text) append_cp437_as_utf8(out, static_cast<uint8_t>(c));
    if (!sgr.empty()) out += "\x1b[0m";
    put(out);
  }
  void write_utf8(std::string_view text, int attribute) override {
    std::string_view sgr = colour_ ? ansi_colour(attribute) : std::string_view();
    std::string out(sgr);
    out += text;
    if (!sgr.empty()) out += "\x1b[0m";
    put(out);
  }
  void flush() override {
    errno = 0;
    if (std::fflush(stdout) != 0) note_failure();
  }
  int error() const override { return error_; }

 private:
  void put(const std::string& out) {
    errno = 0;
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) note_failure();
  }
  void note_failure() {
    if (error_ == 0) error_ = errno != 0 ? errno : EIO;
  }

  bool colour_;
  int error_ = 0;
};

StdoutConsole standard_console;
Console* current = nullptr;

}  // namespace

void Console::write_utf8(std::string_view text, int attribute) { write(code_page_text(text), attribute); }

Console& console() { return current ? *current : standard_console; }

void set_console(Console* c) { current = c; }

void console_print(const char* format, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  if (n < 0) return;
  if (n >= static_cast<int>(sizeof buf)) n = sizeof buf - 1;
  console().write(std::string_view(buf, static_cast<std::size_t>(n)), PlainText);
}

namespace {
bool notes_held = false;
std::string kept_notes;
}  // namespace

void note_on_standard_error(std::string_view line) {
  std::string text = std::string(program_invocation_short_name) + ": ";
  text += line;
  text += '\n';
  if (notes_held) {
    if (kept_notes.size() < 4096) kept_notes += text;
    return;
  }
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

void hold_standard_error_notes(bool hold) {
  notes_held = hold;
  if (hold || kept_notes.empty()) return;
  std::fputs(kept_notes.c_str(), stderr);
  std::fflush(stderr);
  kept_notes.clear();
}

std::string_view ansi_colour(int attribute) {
  // The seven text attributes: 07h normal, 70h reverse, 0Fh bright white,
  // 0Ch bright red, 0Fh, 07h, 02h green. The background stays the
  // terminal's own except for the reverse attribute.
  static constexpr std::string_view Sgr[7] = {"", "\x1b[30;47m", "\x1b[97m", "\x1b[91m", "\x1b[97m", "", "\x1b[32m"};
  if (attribute < 0 || attribute > 6) return {};
  return Sgr[attribute];
}

}  // namespace lf

// lfprint's console: the banner, progress lines, diagnostics and the error
// line. Texts are code page 437; the real console writes them to standard
// output as UTF-8, with ANSI colours for attribute texts only on a terminal.
#pragma once
#include <string_view>

namespace lf {

// Attribute index for plain output (no screen attribute).
constexpr int PlainText = -1;
// Attribute index of the bright red error texts.
constexpr int ErrorAttribute = 3;

class Console {
 public:
  virtual ~Console() = default;
  // Writes code page 437 text. `attribute` is an index of the text attribute
  // table (3 = the red error texts) or PlainText.
  virtual void write(std::string_view text, int attribute) = 0;
  // Writes UTF-8 text: a character the code page lacks, named as it is. A
  // console that takes code page 437 only gets its code-page spelling.
  virtual void write_utf8(std::string_view text, int attribute);
  virtual void flush() {}
  // The errno of the first write the console could not make (a full disk,
  // a reader that quit); 0 while every write went through.
  virtual int error() const { return 0; }
};

// The console in use: standard output unless a test installed another.
Console& console();
// Installs `c` (owned by the caller); null goes back to standard output.
void set_console(Console* c);

// Formatted plain output to the console (printf rules, at most 1023 bytes).
void console_print(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void console_write(std::string_view text, int attribute = PlainText) { console().write(text, attribute); }

// A note for standard error: not a message of the run but a word on what
// it used (a font taken from another printer's set), one line starting with
// the program's name. Written at once, unless a full-screen terminal holds
// standard error: then kept until it lets go.
void note_on_standard_error(std::string_view line);
// While held, notes are kept; letting go writes the ones kept, in order.
void hold_standard_error_notes(bool hold);

// The SGR colour sequence for an attribute index, or empty for normal text
// (light grey on black) and for PlainText.
std::string_view ansi_colour(int attribute);

}  // namespace lf

// On-line help: F1 shows the topic of the menu on the screen from the help
// text "lfhelp", page by page with a heading and a foot line, and gives the
// screen back to the editor. Also the prompt-and-wait routine shared by the
// viewer and the file list, and the console output they print through.
#pragma once
#include <cstdint>
#include <string>

namespace lf {

struct MenuItem;

// The keys the prompts accept: Enter, Esc and Space.
inline constexpr char PromptKeys[] = "\r\x1b ";
// The Esc key as the prompts name it (the Enter key is EnterSymbol).
inline constexpr char EscName[] = "Esc";

// DOS console output (function 6) on the text screen, as the BIOS teletype
// writes it: the character goes to the cursor keeping the cell's attribute
// and the cursor moves on, wrapping at column 80; CR returns to column 0, LF
// moves down a row, BS back a column; below row 24 the screen scrolls up.
void console_out(uint8_t c);
void console_text(const char* text);

// With a format: the cursor goes to (column, row) and the format is printed
// with the arguments. Then keys are read until the low 8 bits of one are a
// character of `keys`, which is returned; other keys give the error beep.
int prompt_keys(int column, int row, const char* keys, const char* format = nullptr, const char* argument1 = "",
                const char* argument2 = "");

// A help text line: a tab moves the cursor to the next column that is a
// multiple of 8, every other character goes out through console_out; then a
// carriage return.
void print_help_line(const std::string& text);

// The fields of a topic or page line: the first word and the blanks after
// it are skipped; the rest up to the first comma is the first field, what
// follows up to the next comma the second.
struct HelpFields {
  std::string first;
  std::string second;
};
HelpFields split_help_fields(const std::string& line);

// The topic of `menu` on the whole screen, then the editor's screen is
// redrawn with the menu (the caller highlights `item` again).
void show_help(const MenuItem* menu, const MenuItem* item);

// The viewer alone: the topic of `menu`, or its message (32, 33, 34), and
// no redrawing afterwards.
void view_help(const MenuItem* menu);

}  // namespace lf

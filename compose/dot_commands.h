// The dot-command table and interpreter: classifies one source line and, for
// a dot command, parses its arguments and applies it to format_state. What a
// command does to the page is left to the callers, which switch on
// format_state.command_type.
#pragma once
#include <cstdint>

namespace lf {

struct DotCommandKey {
  uint16_t key;  // the two letters, first letter in the high byte
  int16_t type;  // DotCommand
};

// 38 entries searched in order, closed by a zero key.
extern const DotCommandKey DotCommandTable[39];

// Whether `line` begins with the dot command whose two letters are `a` and
// `b` (lower case; the line's letters in either case). Reads no further
// than the first character that does not match, so a line may end early.
bool begins_command(const char* line, char a, char b);
// Whether `line` is a .pa line, the one that begins a new page.
inline bool is_page_command(const char* line) { return begins_command(line, 'p', 'a'); }

// Interprets the line at `line` (ending at a newline or NUL). Returns the
// line's end. Leaves the type in command_type (0 when unknown or rejected).
const char* interpret_line(const char* line);

// Sets the per-page fields from the configured defaults; run before the first
// line of a presentation and at the start of every page.
void reset_page_state();

// The fifteen default tab stops, parsed anew at the current resolution.
void default_tab_stops(int16_t stops[16]);

}  // namespace lf

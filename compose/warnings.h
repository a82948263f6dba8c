// The formatting diagnostics 200..214: problems in a presentation that the
// composition repairs and goes on from. Each is counted (when the caller says
// it is an error) and listed with the source line number and the line.
#pragma once

namespace lf {

constexpr int FirstWarning = 200;
constexpr int WarningCount = 15;

// The texts of 200..214 in number order; do not renumber: these numbers are
// shown to users.
extern const char* const FormatWarning[WarningCount];

// The text for a number; numbers outside 200..214 get the text of 200.
const char* warning_text(int number);

// Reports diagnostic `number`. `counted` (0 or 1) adds it to the page's error
// count; `line` is the source line to quote, or null. Nothing is listed in a
// screen show; in a screen preview a counted one marks the page as having
// errors.
void report_warning(int number, int counted, const char* line);

// Diagnostic 214, counted: a character of a UTF-8 line that has no code,
// named by its number and as itself, with the line where it printed as '?'.
void report_uncoded_character(char32_t character, const char* line);

}  // namespace lf

// The listing of a diagnostic: a blank, the text in the red error attribute,
// then "  Line n:", a line break and the line as it was read.
#include "compose/warnings.h"

#include <cstdint>

#include "compose/composition_state.h"
#include "compose/run_state.h"
#include "platform/console.h"
#include "platform/text_encoding.h"

namespace lf {

const char* const FormatWarning[WarningCount] = {
    "Closed an open box at end of page.",
    "Closed an open block at end of page.",
    "Ignored an illegal dot command.",
    "Line contains illegal backslash command.",
    "Spaces at end of line affect justification.",
    "PRINT will ignore SCREEN specific dot commands.",
    "Attempt to move above top margin.",
    "Truncated line with too many characters.",
    "Ignored out-of-range font number.",
    "Shortened text line to fit within margins.",
    "Changed rule to fit within page.",
    "Object goes below bottom of page.",
    "Text wider than column.",
    "Ignored box end because no box was open.",
    "Printed ? for a character without a code:",
};

const char* warning_text(int number) {
  if (number < FirstWarning || number >= FirstWarning + WarningCount) number = FirstWarning;
  return FormatWarning[number - FirstWarning];
}

namespace {

// `character`, when not 0, is named after the text.
void report(int number, int counted, const char* line, char32_t character) {
  // Counted in 32 bits, held at the top rather than wrapped: a page would
  // need over two thousand million bad lines to reach it.
  if (counted && composition_state.error_count < INT32_MAX) ++composition_state.error_count;
  if (print_options.screen && print_options.preview && counted) composition_state.preview_error_flag = 1;
  if (print_options.screen) return;
  console_write(" ");
  console_write(warning_text(number), ErrorAttribute);
  if (character) {
    console_write(" " + unicode_name(character) + " ", ErrorAttribute);
    console().write_utf8(utf8_of(character), ErrorAttribute);
  }
  if (line) console_print("  Line %d:\r\n%s", run_state.input_line, line);
  console_write("\r\n");
}

}  // namespace

void report_warning(int number, int counted, const char* line) { report(number, counted, line, 0); }

void report_uncoded_character(char32_t character, const char* line) { report(214, 1, line, character); }

}  // namespace lf

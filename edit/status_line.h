// The live fields of the status rows: file, page, line and typing mode on
// row 0; line and page length with their limits on row 1, measured between
// keys and given up as soon as a key is waiting.
#pragma once
#include <string>

namespace lf {

struct StatusCounts {
  int line_length = 0, line_limit = 0;  // dots
  int page_length = 0, page_limit = 0;
  bool line_was_over = false;  // the lengths at the previous limit checks
  bool page_was_over = false;
  bool counts_invalid = true;  // a page was opened or the counting changed
  bool typed = false;          // the pass follows a typed character
  int pending_redraw = 0;      // passes until the status rows are redrawn
};
extern StatusCounts status_counts;

// Once per pass of the command loop.
void update_status();
// Forgets what the fields show, so that the next update writes them all.
void invalidate_status_fields();
// Marks the counts invalid (a page was opened, the counting changed).
void invalidate_counts();

// A value in dots as the counting unit shows it, 7 characters: horizontal
// values by dots_per_inch_x, vertical ones by dots_per_inch_y.
std::string format_measure(int dots, bool horizontal);
// "dots", "in. " or "mm. ".
const char* unit_name();

}  // namespace lf

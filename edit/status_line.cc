/*
 * Keeps the two status rows current, rewriting a field only when its text has changed. Each pass
 * of update_status writes the row 0 fields, then, if counting is on, measures the cursor's line
 * and the whole page for row 1. Either measurement can be abandoned, which ends the pass early and
 * leaves the remaining work to a later one. The previous over-limit states are kept in
 * status_counts, so a warning comes when a limit is crossed and not on each pass.
 */
#include "edit/status_line.h"

#include <algorithm>
#include <cstdio>

#include "compose/format_state.h"
#include "edit/editor_messages.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/line_table.h"
#include "edit/page_measure.h"
#include "edit/page_table.h"
#include "edit/text_buffer.h"
#include "screen/text_screen.h"

namespace lf {

StatusCounts status_counts;

namespace {

// Columns of the fields.
constexpr int FileColumn = 6, PageColumn = 29, LineColumn = 49, ModeColumn = 65;
constexpr int LineLengthColumn = 14, LineLimitColumn = 25, PageLengthColumn = 53, PageLimitColumn = 64;

// What each field shows now; empty = to be written.
struct ShownFields {
  std::string file, page, line, mode;
  std::string line_length, line_limit, page_length, page_limit;
} shown;

// The cache must match the screen: if the row is cleared by other means, invalidate_status_fields
// has to empty it or unchanged text is not written again.
void put_field(std::string& cache, const std::string& text, int col, int row) {
  if (cache == text) return;
  set_cursor(col, row);
  write_text(text.c_str(), 0);
  cache = text;
}

// Drops drive and directory, then pads or cuts to 14 characters, so a short name fully covers a
// longer one shown before.
std::string file_field() {
  std::string name = editor_state.file_name;
  std::size_t cut = name.find_last_of(":\\");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  name.resize(14, ' ');
  return name;
}

std::string number_field(const char* format, int n) {
  char text[16];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

void warn(int message) {
  if (editor_state.warn_with_message)
    show_message(message);
  else
    play_tone(440, 3);
}

// Warns only on the change from within the limit to over it; a length equal to the limit is still
// within.
void check_line_limit() {
  StatusCounts& s = status_counts;
  bool over = s.line_length > s.line_limit;
  if (over && !s.line_was_over) warn(MsgLineLimit);
  s.line_was_over = over;
}

}  // namespace

// The clamps keep the result at 7 characters, since -9999.9 and -999.99 are exactly that wide.
// With 100 dots per inch, 250 dots give "    250", "   63.5" in mm or "   2.50" in inches. A
// resolution of zero or less shows 0 instead of dividing by it.
std::string format_measure(int dots, bool horizontal) {
  int resolution = horizontal ? format_state.dots_per_inch_x : format_state.dots_per_inch_y;
  char text[32];
  switch (editor_state.counting_unit) {
    case 'd': std::snprintf(text, sizeof text, "%7d", std::clamp(dots, -9999, 9999)); break;
    case 'm': {
      double mm = resolution > 0 ? dots * 25.4 / resolution : 0.0;
      std::snprintf(text, sizeof text, "%7.1f", std::clamp(mm, -9999.9, 9999.9));
      break;
    }
    default: {
      double inches = resolution > 0 ? static_cast<double>(dots) / resolution : 0.0;
      std::snprintf(text, sizeof text, "%7.2f", std::clamp(inches, -999.99, 999.99));
      break;
    }
  }
  return text;
}

const char* unit_name() {
  switch (editor_state.counting_unit) {
    case 'd': return "dots";
    case 'm': return "mm. ";
    default: return "in. ";
  }
}

void invalidate_status_fields() { shown = ShownFields{}; }
void invalidate_counts() { status_counts.counts_invalid = true; }

void update_status() {
  StatusCounts& s = status_counts;
  if (!text_buffer.page_open) return;
  // A count of 2 redraws the rows on the second pass, so a message or position on row 1 stays
  // visible until then.
  if (s.pending_redraw > 0 && --s.pending_redraw == 0) draw_status_lines();

  put_field(shown.file, file_field(), FileColumn, 0);
  put_field(shown.page, number_field("%2d", page_table.current_page + 1), PageColumn, 0);
  put_field(shown.line, number_field("%3d", cursor_record() + 1), LineColumn, 0);
  put_field(shown.mode, editor_state.insert_mode ? "   INSERT" : "OVERWRITE", ModeColumn, 0);
  if (!editor_state.counting || line_table.last_line < 0) return;

  const LineRecord& cursor = line_record(cursor_record());
  const bool check_line = editor_state.mode == EditMode::custom || s.typed;
  // With invalid counts line_start_x may belong to another page, so the field is blanked and the
  // line is measured after the page.
  if (s.counts_invalid) {
    put_field(shown.line_length, std::string(7, ' '), LineLengthColumn, 1);
  } else {
    int length = measure_line(cursor, page_measure_values.line_start_x);
    // Returning here leaves s.typed set, so the limit check for a typed character is postponed to
    // a pass that completes, not lost.
    if (length == MeasureAbandoned) return;
    s.line_length = length;
    put_field(shown.line_length, format_measure(length, true), LineLengthColumn, 1);
  }

  // measure_page can change line_start_x, so the old value is kept to tell whether the line length
  // above was measured from an outdated start.
  int start_before = page_measure_values.line_start_x;
  int page_length = measure_page(text_buffer.page_end, true);
  if (page_length == MeasureAbandoned) return;
  s.page_length = page_length;
  s.page_limit = page_measure_values.page_limit;
  s.line_limit = page_measure_values.line_limit;

  bool page_over = s.page_length > s.page_limit;
  if (page_over && !s.page_was_over) warn(MsgPageLimit);
  s.page_was_over = page_over;

  put_field(shown.page_length, format_measure(s.page_length, false), PageLengthColumn, 1);
  put_field(shown.line_limit, format_measure(s.line_limit, true), LineLimitColumn, 1);
  put_field(shown.page_limit, format_measure(s.page_limit, false), PageLimitColumn, 1);
  if (s.counts_invalid || page_measure_values.line_start_x != start_before) {
    int length = measure_line(cursor, page_measure_values.line_start_x);
    if (length == MeasureAbandoned) return;
    s.line_length = length;
    s.counts_invalid = false;
    put_field(shown.line_length, format_measure(length, true), LineLengthColumn, 1);
  }
  // The check comes last because it needs both the limit and the final length from this pass.
  // Outside custom mode it runs only after typing, so merely moving onto a long line gives no
  // warning.
  if (check_line) check_line_limit();
  s.typed = false;
}

}  // namespace lf

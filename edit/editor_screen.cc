// Drawing the editor's screen: frame, status rows, text window, menu bar.
#include "edit/editor_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "edit/editor_state.h"
#include "edit/line_table.h"
#include "edit/menu_engine.h"
#include "edit/page_table.h"
#include "edit/status_line.h"
#include "edit/text_buffer.h"
#include "screen/text_screen.h"

namespace lf {

// Starts out equal to SectionLayout; set_screen_layout must run after the mode is chosen, or
// custom mode would be drawn with the wrong columns.
ScreenLayout screen_layout = {20, 77, 4, 20, 1, 18, 22};

namespace {

// The frame lies one cell outside the window, here on rows 3 and 21, so menu_row 22 is the first
// row below it. In CustomLayout the frame rows are 2 and 19.
constexpr ScreenLayout SectionLayout = {20, 77, 4, 20, 1, 18, 22};
constexpr ScreenLayout CustomLayout = {1, 77, 3, 18, -1, -1, 20};

// Frame characters (code page 437).
constexpr uint8_t Horizontal = 205, Vertical = 186, TopLeft = 201, TopRight = 187, BottomLeft = 200, BottomRight = 188,
                  TeeDown = 203, TeeUp = 202;

void put_at(int col, int row, const std::string& text, int attribute) {
  set_cursor(col, row);
  write_text(text.c_str(), attribute);
}

void draw_frame() {
  const ScreenLayout& s = screen_layout;
  int right = s.window_right + 1;
  // Column 19 in section mode, between the names and the text. In custom mode it is -1, which no
  // column equals in the first loop and which the second loop skips.
  int divider = s.section_column >= 0 ? s.window_left - 1 : -1;
  for (int col = 0; col <= right; ++col) {
    uint8_t top = Horizontal, bottom = Horizontal;
    if (col == 0)
      top = TopLeft, bottom = BottomLeft;
    else if (col == right)
      top = TopRight, bottom = BottomRight;
    else if (col == divider)
      top = TeeDown, bottom = TeeUp;
    set_cursor(col, s.window_top - 1);
    write_cell(top, 0);
    set_cursor(col, s.window_bottom + 1);
    write_cell(bottom, 0);
  }
  for (int row = s.window_top; row <= s.window_bottom; ++row) {
    for (int col : {0, right, divider}) {
      if (col < 0) continue;
      set_cursor(col, row);
      write_cell(Vertical, 0);
    }
  }
}

// The section's name: from the name to the end of its .section line, at
// most 16 characters.
std::string section_name_of(const LineRecord& r) {
  // r.section is the offset of the name within the line. Values 0 and 1 are marks that
  // draw_window_row handles itself, so this is called for larger ones. Sixteen characters from
  // column 1 end at column 16, clear of the marker in column 18.
  const char* name = line_text(r) + r.section;
  std::string out;
  while (out.size() < 16 && *name != '\n' && name < text_buffer.text_limit) out += *name++;
  return out;
}

}  // namespace

void set_screen_layout() { screen_layout = editor_state.mode == EditMode::section ? SectionLayout : CustomLayout; }

// One less than the cells between the window's edges: 77 - 20 = 57 characters in columns 20 to 76,
// with column 77 left blank.
int line_width() { return screen_layout.window_right - screen_layout.window_left; }

int cursor_record() {
  // With the window top at row 4, cursor row 10 and first_shown 30, the record is 10 - 4 + 30 =
  // 36.
  int index = editor_state.cursor_row - screen_layout.window_top + line_table.first_shown;
  // The inner max keeps the upper bound from falling below 0 when last_line is negative, as
  // std::clamp requires. The result is then 0 although no such record exists, so callers must
  // check for an open page themselves.
  return std::clamp(index, 0, std::max(line_table.last_line, 0));
}

void restore_text_cursor() { set_cursor(editor_state.cursor_col, editor_state.cursor_row); }

void draw_status_lines() {
  // From here on show_message knows that it has status rows to restore.
  editor_state.status_drawn = true;
  invalidate_status_fields();
  for (int row = 0; row < 2; ++row) {
    set_cursor(0, row);
    clear_to_line_end();
  }
  put_at(1, 0, "File", 0);
  put_at(24, 0, "Page", 0);
  put_at(44, 0, "Line", 0);
  std::string name = editor_state.file_name;
  std::size_t cut = name.find_last_of(":\\");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  // Pads or cuts to exactly 14 characters, columns 6 to 19, so the name cannot run into "Page" at
  // column 24.
  name.resize(14, ' ');
  put_at(6, 0, name, 0);
  char number[16];
  std::snprintf(number, sizeof number, "%2d", page_table.current_page + 1);
  put_at(29, 0, number, 0);
  std::snprintf(number, sizeof number, "%3d", text_buffer.page_open ? cursor_record() + 1 : 1);
  put_at(49, 0, number, 0);
  put_at(65, 0, editor_state.insert_mode ? "   INSERT" : "OVERWRITE", 0);
  if (editor_state.counting) {
    const char* unit = editor_state.counting_unit == 'd' ? "dots" : editor_state.counting_unit == 'm' ? "mm. " : "in. ";
    put_at(1, 1, "Line length:       0 of       0", 0);
    put_at(33, 1, unit, 0);
    put_at(40, 1, "Page length:       0 of       0", 0);
    put_at(72, 1, unit, 0);
  } else {
    put_at(1, 1, "Counting turned off.  Use F10 to restore counting.", 0);
  }
  // Row 2 holds the headings in section mode only; in custom mode the top of the frame lies there.
  if (editor_state.mode == EditMode::section) {
    set_cursor(0, 2);
    clear_to_line_end();
    put_at(1, 2, " Section Name ", 1);
    put_at(20, 2, " Text ", 1);
  }
}

void draw_window_row(int row) {
  const ScreenLayout& s = screen_layout;
  set_cursor(s.window_left, row);
  // The row is blanked first, so a shorter line leaves no remains of the one shown before, and
  // rows below the last record stay empty.
  for (int col = s.window_left; col < s.window_right + 1; ++col) write_cell(' ', 0);
  if (s.section_column >= 0) {
    set_cursor(s.section_column, row);
    // Stops before the divider: columns 1 to 18 are cleared, which takes the "*" marker with the
    // name.
    for (int col = s.section_column; col < s.window_left - 1; ++col) write_cell(' ', 0);
  }
  int index = row - s.window_top + line_table.first_shown;
  if (!text_buffer.page_open || index > line_table.last_line) return;
  const LineRecord& r = line_record(index);
  if (s.section_column >= 0) {
    std::string label = r.section == 0 ? "---" : r.section == 1 ? "+" : section_name_of(r);
    put_at(s.section_column, row, label, 0);
    if (r.null_line) put_at(s.marker_column, row, "*", 0);
  }
  set_cursor(s.window_left, row);
  const char* text = line_text(r);
  // Clipped to the window, so a longer record cannot overwrite the frame. The cast keeps codes
  // above 127 positive as cell values.
  for (int i = 0; i < r.length && i < line_width(); ++i) write_cell(static_cast<uint8_t>(text[i]), 0);
}

void draw_window() {
  for (int row = screen_layout.window_top; row <= screen_layout.window_bottom; ++row) draw_window_row(row);
}

void clear_menu_area() {
  for (int row = screen_layout.menu_row; row < TextRows; ++row) {
    set_cursor(0, row);
    clear_to_line_end();
  }
}

void redraw_menu_bar() {
  // The help viewer replaced the whole screen, so the menu rows alone are not enough. The flag is
  // cleared first and the full redraw includes the menu bar and the cursor.
  if (editor_state.help_used) {
    editor_state.help_used = false;
    redraw_screen();
    return;
  }
  clear_menu_area();
  if (editor_state.top_menu) draw_menu(editor_state.top_menu);
  restore_text_cursor();
}

void redraw_screen() {
  set_text_mode();
  draw_frame();
  draw_status_lines();
  clear_menu_area();
  if (editor_state.top_menu) draw_menu(editor_state.top_menu);
  draw_window();
  // Must come last, because each drawing step before it moves the screen cursor.
  restore_text_cursor();
}

}  // namespace lf

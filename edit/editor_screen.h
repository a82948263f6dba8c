// The editor's 80 by 25 screen: status rows 0..2, the framed text window and
// the menu area below it, laid out by mode.
#pragma once

namespace lf {

struct ScreenLayout {
  int window_left, window_right, window_top, window_bottom;
  int section_column;  // -1 in custom mode
  int marker_column;   // -1 in custom mode
  int menu_row;
};

extern ScreenLayout screen_layout;

// Sets the layout of the editor's mode.
void set_screen_layout();
// Characters a text line may hold (57 in section mode, 76 in custom mode).
int line_width();

// Clears the screen, draws the frame, the status rows, the menu bar and
// the text window, and puts the cursor back.
void redraw_screen();
// Rows 0..2: file, page, line and mode fields, the counting row, the
// section headings.
void draw_status_lines();
// One row of the text window (the record shown there, or blank).
void draw_window_row(int row);
// Every row of the text window.
void draw_window();
// Blanks rows menu_row..24.
void clear_menu_area();
// The top bar of the mode in the menu area (or the whole screen when the
// help viewer ran while a menu was open).
void redraw_menu_bar();

// Index of the record on the cursor row (clamped to the page's records).
int cursor_record();
// Puts the screen cursor at the editor's text cursor.
void restore_text_cursor();

}  // namespace lf

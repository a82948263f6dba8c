// BIOS text services over the emulated display memory.
#include "screen/text_screen.h"

#include <algorithm>

#include "platform/tone.h"

namespace lf {

// Text output is kept as character and attribute pairs in one array, which the cell writes, clears
// and scrolls change in place together with the cursor. Nothing shows until present_text_screen
// hands that array and the cursor to the installed presenter. Single cells go through put, which
// drops positions off the screen, while the window services clip their bounds first because whole
// rows are copied without a check.
const uint8_t AttributeTable[7] = {0x07, 0x70, 0x0F, 0x0C, 0x0F, 0x07, 0x02};

TextScreen text_screen;

namespace {

TextPresenter* presenter = nullptr;

// Callers rely on the bounds test: after a write in column 79 the cursor stands at column 80,
// which would otherwise address the first cell of the next row.
void put(int col, int row, uint8_t ch, uint8_t attribute) {
  if (col < 0 || col >= TextColumns || row < 0 || row >= TextRows) return;
  uint8_t* cell = text_screen.memory + (row * TextColumns + col) * 2;
  cell[0] = ch;
  cell[1] = attribute;
}

// The window clipped to the screen; false when nothing of it is left.
bool clip(int& left, int& top, int& right, int& bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, TextColumns - 1);
  bottom = std::min(bottom, TextRows - 1);
  return left <= right && top <= bottom;
}

// The bounds must already be clipped. The end is exclusive, hence right + 1: columns 10 to 19 copy
// 20 bytes.
void copy_row(int from, int to, int left, int right) {
  std::copy(text_screen.memory + (from * TextColumns + left) * 2,
            text_screen.memory + (from * TextColumns + right + 1) * 2,
            text_screen.memory + (to * TextColumns + left) * 2);
}

void blank_row(int row, int left, int right) {
  for (int col = left; col <= right; ++col) put(col, row, ' ', 0x07);
}

}  // namespace

void set_text_presenter(TextPresenter* p) { presenter = p; }

void present_text_screen() {
  if (presenter)
    presenter->present(text_screen.memory, text_screen.cursor_col, text_screen.cursor_row, !text_screen.cursor_hidden);
}

void set_text_mode() {
  for (int row = 0; row < TextRows; ++row) blank_row(row, 0, TextColumns - 1);
  text_screen.cursor_col = text_screen.cursor_row = 0;
  text_screen.cursor_hidden = false;
}

void write_cell(uint8_t ch, int attribute_index) {
  if (attribute_index < 0 || attribute_index > 6) attribute_index = 0;
  put(text_screen.cursor_col, text_screen.cursor_row, ch, AttributeTable[attribute_index]);
  // The cursor may rest at 80 but not beyond, so the rest of a long text is dropped instead of
  // overwriting column 79 again and again.
  if (text_screen.cursor_col < TextColumns) ++text_screen.cursor_col;
}

void write_text(const char* text, int attribute_index) {
  for (; *text; ++text) write_cell(static_cast<uint8_t>(*text), attribute_index);
}

void set_cursor(int col, int row) {
  // Hiding leaves the stored position alone, and col is ignored.
  if (row < 0) {
    text_screen.cursor_hidden = true;
    return;
  }
  text_screen.cursor_hidden = false;
  text_screen.cursor_col = static_cast<int16_t>(std::clamp(col, 0, TextColumns - 1));
  text_screen.cursor_row = static_cast<int16_t>(std::min(row, TextRows - 1));
}

void get_cursor(int16_t& col, int16_t& row) {
  col = text_screen.cursor_col;
  row = text_screen.cursor_row;
}

void clear_to_line_end() {
  for (int col = text_screen.cursor_col; col < TextColumns; ++col) put(col, text_screen.cursor_row, ' ', 0x07);
}

void scroll_window_up(int lines, int left, int top, int right, int bottom) {
  if (!clip(left, top, right, bottom)) return;
  int height = bottom - top + 1;
  // The height is that of the clipped window: rows 20 to 30 leave 20 to 24, so 5 lines already
  // blank it.
  if (lines <= 0 || lines >= height) return clear_window(left, top, right, bottom);
  // Going from the top down reads each row before it is overwritten. For rows 2 to 6 and 2 lines,
  // 4, 5 and 6 move to 2, 3 and 4, then 5 and 6 are blanked.
  for (int row = top; row + lines <= bottom; ++row) copy_row(row + lines, row, left, right);
  for (int row = bottom - lines + 1; row <= bottom; ++row) blank_row(row, left, right);
}

void scroll_window_down(int lines, int left, int top, int right, int bottom) {
  if (!clip(left, top, right, bottom)) return;
  int height = bottom - top + 1;
  if (lines <= 0 || lines >= height) return clear_window(left, top, right, bottom);
  // Here the copy runs from the bottom up, since each source row lies above its destination and
  // would otherwise be overwritten before it is read.
  for (int row = bottom; row - lines >= top; --row) copy_row(row - lines, row, left, right);
  for (int row = top; row < top + lines; ++row) blank_row(row, left, right);
}

void clear_window(int left, int top, int right, int bottom) {
  if (!clip(left, top, right, bottom)) return;
  for (int row = top; row <= bottom; ++row) blank_row(row, left, right);
}

void play_tone(int frequency, int ticks) {
  if (presenter)
    presenter->tone(frequency, ticks);
  else
    host_tone(frequency, ticks);  // lfprint: the graphics presenter or the bell
}

}  // namespace lf

// The 80 by 25 text screen: display memory (character and attribute per
// cell) with the BIOS text services that work on it. What is in memory is
// pushed to the presenter (the terminal, or a test's fake) whenever the
// program waits for a key.
#pragma once
#include <cstdint>

#include "platform/terminal_screen.h"

namespace lf {

// Attribute index -> attribute byte: 0 normal, 1 reverse, 2 bright, 3 error
// red, 4 bright, 5 normal, 6 green.
extern const uint8_t AttributeTable[7];

struct TextScreen {
  uint8_t memory[TextMemorySize];
  int16_t cursor_col = 0, cursor_row = 0;
  bool cursor_hidden = false;
};

// The one text display of the program.
extern TextScreen text_screen;

// Who shows the display memory and plays tones; null shows nothing.
void set_text_presenter(TextPresenter* presenter);
// Pushes the display memory to the presenter (called before every wait).
void present_text_screen();

// 80 by 25 text mode: blanks with attribute 07h everywhere, cursor at the top
// left and shown.
void set_text_mode();

// Writes the character with AttributeTable[index] at the cursor and moves the
// cursor one column right (no wrap, no scroll; nothing is written past 79).
void write_cell(uint8_t ch, int attribute_index);
// write_cell for each character of a NUL-terminated string.
void write_text(const char* text, int attribute_index);
// Moves the cursor; a negative row hides it instead.
void set_cursor(int col, int row);
void get_cursor(int16_t& col, int16_t& row);
// Blanks (07h) from the cursor to column 79; the cursor stays.
void clear_to_line_end();
// Scrolls the window up or down by `lines`, filling with blanks (07h); 0
// lines, or more than the window holds, blanks the window.
void scroll_window_up(int lines, int left, int top, int right, int bottom);
void scroll_window_down(int lines, int left, int top, int right, int bottom);
void clear_window(int left, int top, int right, int bottom);

// The character and attribute of a cell.
inline uint8_t cell_char(int col, int row) { return text_screen.memory[(row * TextColumns + col) * 2]; }
inline uint8_t cell_attribute(int col, int row) { return text_screen.memory[(row * TextColumns + col) * 2 + 1]; }

// A tone of `frequency` Hz for `ticks` clock ticks, through the text
// presenter, or without one (lfprint) through the graphics presenter or the
// terminal bell.
void play_tone(int frequency, int ticks);

}  // namespace lf

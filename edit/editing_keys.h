// Editing the open page through its line records: typing, Enter and the
// cursor movements within the window.
#pragma once

namespace lf {

void cursor_left();
void cursor_right();
void cursor_up();
void cursor_down();
void cursor_line_start();
void cursor_line_end();
// Types `ch` at the cursor (insert or overwrite); false when refused.
bool type_char(int ch);
// Splits the line at the cursor (insert mode) or moves to the next line.
bool enter_key();
// Types each character of `text` with insert mode forced on, until one is
// refused.
void insert_inline(const char* text);
// Inserts `text` as a new line above the cursor line.
void insert_command_line(const char* text);

}  // namespace lf

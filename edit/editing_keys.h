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
// Del: the character at the cursor, or the next line joined to this one.
void delete_char();
// Backspace: the character before the cursor, or this line joined to the
// one above.
void backspace();
// Ctrl-N: an empty line above the cursor line.
void insert_empty_line();
// Ctrl-Y: the cursor line.
void delete_line();
// Ctrl-Home: from the line start to the cursor.
void delete_to_line_start();
// Ctrl-End: from the cursor to the line end.
void delete_to_line_end();
// Ctrl-PgUp / Ctrl-PgDn: the window's lines back or forward by a window.
void scroll_back();
void scroll_forward();

// Custom mode, after each command: when the cursor has left the line
// `before` and that line was changed, a .font or .tab command on it is
// interpreted again and the following lines that shared its list take the
// new one.
void left_line(int before);

// Types each character of `text` with insert mode forced on, until one is
// refused.
void insert_inline(const char* text);
// Inserts `text` as a new line above the cursor line.
void insert_command_line(const char* text);

}  // namespace lf

/*
 * Edits the open page in place. The text is one run of characters ending at page_end, and the line
 * table gives each line's start and length. An insertion or deletion first moves the tail of the
 * text, while page_end still marks the old end, then brings page_end, the line's length, the later
 * starts and the counts into step. The cursor is kept as a screen position from which record and
 * column are worked out, so scrolling and cursor row must change together. Text changes set
 * line_changed, which left_line reads later.
 */
#include "edit/editing_keys.h"

#include <algorithm>
#include <cstring>

#include "compose/dot_commands.h"
#include "compose/format_state.h"

#include "edit/editor_messages.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/line_table.h"
#include "edit/page_table.h"
#include "edit/text_buffer.h"
#include "screen/text_screen.h"

namespace lf {
namespace {

constexpr int MaxLineText = 255;  // a record holds at most this many characters

// Stays set through several edits of one line; left_line clears it once the cursor has moved off.
bool line_changed = false;  // the cursor line's text changed since it was entered

LineRecord& cursor_line() { return line_record(cursor_record()); }
int column() { return editor_state.cursor_col - screen_layout.window_left; }
bool section_mode() { return editor_state.mode == EditMode::section; }
int window_height() { return screen_layout.window_bottom - screen_layout.window_top + 1; }

void set_col(int c) { editor_state.cursor_col = static_cast<int16_t>(screen_layout.window_left + c); }

// Moves the cursor to record `index`, scrolling the window to show it.
void go_to_record(int index) {
  // If last_line is below 0, the inner max keeps the upper bound from falling under the lower one,
  // which std::clamp does not allow.
  index = std::clamp(index, 0, std::max(line_table.last_line, 0));
  bool redraw = false;
  if (index < line_table.first_shown) {
    line_table.first_shown = index;
    redraw = true;
  } else if (index >= line_table.first_shown + window_height()) {
    // Scrolls just far enough to put the record on the bottom row: with a height of 10, record 12
    // gives first_shown 3 and row window_top + 9.
    line_table.first_shown = index - window_height() + 1;
    redraw = true;
  }
  editor_state.cursor_row = static_cast<int16_t>(screen_layout.window_top + index - line_table.first_shown);
  if (redraw) draw_window();
}

void limit_col() { set_col(std::min(column(), static_cast<int>(cursor_line().length))); }

// Shifts the starts of the records after `index` by `delta` characters.
void shift_records_after(int index, long delta) {
  for (int i = index + 1; i <= line_table.last_line; ++i)
    line_record(i).start = static_cast<uint32_t>(line_record(i).start + delta);
}

}  // namespace

void cursor_left() {
  if (column() > 0) return set_col(column() - 1);
  int index = cursor_record();
  if (index == 0) return;
  go_to_record(index - 1);
  set_col(cursor_line().length);
}

void cursor_right() {
  int index = cursor_record();
  if (column() < cursor_line().length) return set_col(column() + 1);
  if (index >= line_table.last_line) return;
  go_to_record(index + 1);
  set_col(0);
}

void cursor_up() {
  int index = cursor_record();
  if (index == 0) return;
  go_to_record(index - 1);
  limit_col();
}

void cursor_down() {
  int index = cursor_record();
  if (index >= line_table.last_line) return set_col(cursor_line().length);
  go_to_record(index + 1);
  limit_col();
}

void cursor_line_start() { set_col(0); }
void cursor_line_end() { set_col(cursor_line().length); }

bool type_char(int ch) {
  editor_state.page_modified = true;
  LineRecord& r = cursor_line();
  int at = column();
  if (section_mode() && ch == '.' && at == 0) {
    show_message(MsgDotAtLineStart);
    return false;
  }
  char* text = line_text(r);
  // Overwriting replaces an existing character and moves nothing. At the line's end there is none
  // to replace, so overwrite mode falls through to the insertion below.
  if (!editor_state.insert_mode && at < r.length) {
    if (editor_state.cursor_col >= screen_layout.window_right) return false;
    text[at] = static_cast<char>(ch);
    draw_window_row(editor_state.cursor_row);
    set_col(at + 1);
    line_changed = true;
    return true;
  }
  if (screen_layout.window_left + r.length >= screen_layout.window_right) {
    play_tone(700, 3);
    return false;
  }
  if (!room_for_chars(1)) return false;
  move_text(text + at + 1, text + at, text_buffer.page_end - (text + at));
  text[at] = static_cast<char>(ch);
  ++text_buffer.page_end;
  ++r.length;
  // A null line that receives text is an ordinary line again, and hidden_nulls has to drop with
  // the flag.
  if (r.null_line) {
    r.null_line = 0;
    --text_buffer.hidden_nulls;
  }
  shift_records_after(cursor_record(), 1);
  draw_window_row(editor_state.cursor_row);
  set_col(at + 1);
  line_changed = true;
  return true;
}

// In overwrite mode Enter just moves to the next line's start; on the last line it goes to the
// line's end and splits there, which appends an empty line.
bool enter_key() {
  editor_state.page_modified = true;
  int index = cursor_record();
  if (!editor_state.insert_mode) {
    if (index < line_table.last_line) {
      go_to_record(index + 1);
      set_col(0);
      return true;
    }
    set_col(cursor_line().length);
  }
  LineRecord& r = cursor_line();
  int at = column();
  if (section_mode() && editor_state.insert_mode) {
    if (r.null_line) {
      r.null_line = 0;
      --text_buffer.hidden_nulls;
      draw_window_row(editor_state.cursor_row);
      return true;
    }
    if (at < r.length && line_text(r)[at] == '.') {
      show_message(MsgDotAtLineStart);
      return false;
    }
  }
  if (!room_for_chars(2) || !room_for_lines(1)) return false;
  char* text = line_text(r);
  move_text(text + at + 1, text + at, text_buffer.page_end - (text + at));
  text[at] = '\n';
  ++text_buffer.page_end;
  ++text_buffer.total_lines;
  // Runs from the last record down so that none is overwritten before it is copied; slot index + 1
  // is then free for the new line.
  for (int i = line_table.last_line; i > index; --i) line_record(i + 1) = line_record(i);
  ++line_table.last_line;
  LineRecord& next = line_record(index + 1);
  LineRecord& split = line_record(index);
  // The copy hands on the font and tab entries. With start 100, length 10 and at 4, the line end
  // sits at 104, the upper part keeps 4 characters and next gets start 105 and length 6.
  next = split;
  next.start = split.start + static_cast<uint32_t>(at) + 1;
  next.length = static_cast<uint8_t>(split.length - at);
  next.null_line = 0;
  if (section_mode()) next.section = 1;
  split.length = static_cast<uint8_t>(at);
  // Enter at column 0 in custom mode leaves an empty line above the moved text. It takes the
  // entries of the line before it, since a .font or .tab command on the moved line must not reach
  // upwards.
  if (!section_mode() && at == 0 && index > 0) {
    split.font_entry = line_record(index - 1).font_entry;
    split.tab_entry = line_record(index - 1).tab_entry;
  }
  shift_records_after(index + 1, 1);
  line_changed = true;
  go_to_record(index + 1);
  set_col(0);
  draw_window();
  return true;
}

namespace {

// Removes n characters of the cursor line from column `at`.
void remove_chars(int at, int n) {
  if (n <= 0) return;
  LineRecord& r = cursor_line();
  char* from = line_text(r) + at;
  move_text(from, from + n, text_buffer.page_end - (from + n));
  text_buffer.page_end -= n;
  r.length = static_cast<uint8_t>(r.length - n);
  shift_records_after(cursor_record(), -n);
  draw_window_row(editor_state.cursor_row);
  line_changed = true;
}

// Section mode: the empty only line of a section becomes a .null line
// instead of being removed. True when the rule applied.
bool mark_only_line_null() {
  int index = cursor_record();
  LineRecord& r = line_record(index);
  // A negative section value marks the first line of a section and 1 a later one, so a first line
  // with no 1 behind it is the only line.
  if (r.length != 0 || r.null_line || r.section >= 0) return false;
  if (index < line_table.last_line && line_record(index + 1).section == 1) return false;
  // Still true without room: the callers must then leave the line alone and not go on to join
  // lines.
  if (!room_for_chars(3)) return true;
  r.null_line = 1;
  ++text_buffer.hidden_nulls;
  draw_window_row(editor_state.cursor_row);
  return true;
}

// Joins the next line to the cursor line, the cursor being at its end.
void join_next_line() {
  int index = cursor_record();
  if (index >= line_table.last_line) return;
  LineRecord& r = line_record(index);
  LineRecord& next = line_record(index + 1);
  char* line_end = line_text(r) + r.length;
  // In section mode only a later line of the same section that follows
  // directly in the text (no dot command between) can join.
  if (section_mode() && (next.section != 1 || line_end + 1 != line_text(next))) return;
  if (r.length + next.length > line_width()) {
    play_tone(700, 3);
    return;
  }
  move_text(line_end, line_end + 1, text_buffer.page_end - (line_end + 1));
  --text_buffer.page_end;
  --text_buffer.total_lines;
  if (next.null_line) --text_buffer.hidden_nulls;
  r.length = static_cast<uint8_t>(r.length + next.length);
  for (int i = index + 1; i < line_table.last_line; ++i) line_record(i) = line_record(i + 1);
  --line_table.last_line;
  shift_records_after(index, -1);
  line_changed = true;
  draw_window();
}

// The deletion at the cursor that Del and Backspace share.
void delete_step() {
  LineRecord& r = cursor_line();
  int at = column();
  if (at < r.length) {
    if (section_mode() && at == 0 && r.length > 1 && line_text(r)[1] == '.') {
      show_message(MsgDotAtLineStart);
      return;
    }
    remove_chars(at, 1);
    return;
  }
  if (section_mode() && mark_only_line_null()) return;
  join_next_line();
}

}  // namespace

void delete_char() {
  editor_state.page_modified = true;
  if (section_mode() && cursor_line().null_line) return cursor_down();
  delete_step();
}

void backspace() {
  editor_state.page_modified = true;
  if (section_mode() && mark_only_line_null()) return;
  int col = editor_state.cursor_col, row = editor_state.cursor_row, first = line_table.first_shown;
  cursor_left();
  // Backspace is a step left followed by a deletion, which from a line start joins the line to the
  // one above. first_shown is compared too because a scroll can leave row and column unchanged; if
  // nothing moved, at the page's start, nothing may be deleted.
  if (col != editor_state.cursor_col || row != editor_state.cursor_row || first != line_table.first_shown)
    delete_step();
}

void insert_empty_line() {
  bool mode = editor_state.insert_mode;
  editor_state.insert_mode = true;
  set_col(0);
  if (enter_key()) cursor_up();
  editor_state.insert_mode = mode;
}

void delete_line() {
  editor_state.page_modified = true;
  set_col(0);
  delete_to_line_end();
  int index = cursor_record();
  bool last_of_section = index >= line_table.last_line || line_record(index + 1).section != 1;
  // The emptied last line of a section cannot take in the line after it, which is not part of the
  // section, so it is joined to the line above. backspace leaves the cursor at that line's end and
  // cursor_right takes it on to the following line, if there is one.
  if (section_mode() && cursor_line().section == 1 && last_of_section) {
    backspace();
    cursor_right();
  } else {
    delete_char();
  }
}

void delete_to_line_start() {
  editor_state.page_modified = true;
  int at = column();
  if (at <= 0) return;
  const LineRecord& r = cursor_line();
  if (section_mode() && at < r.length && line_text(r)[at] == '.') {
    show_message(MsgDotAtLineStart);
    return;
  }
  remove_chars(0, at);
  set_col(0);
}

void delete_to_line_end() {
  editor_state.page_modified = true;
  remove_chars(column(), cursor_line().length - column());
}

void scroll_forward() {
  int visible = std::min(line_table.last_line - line_table.first_shown + 1, window_height());
  // The last visible line becomes the top one. With a height of 10 and last_line 24, first_shown
  // goes 0, 9, 18, 24 and then stays.
  int n = visible - 1;
  if (visible < 1 || n <= 0) return;
  line_table.first_shown += n;
  draw_window();
  editor_state.cursor_row = static_cast<int16_t>(screen_layout.window_top);
  set_col(0);
}

void scroll_back() {
  int n = std::min(line_table.first_shown, window_height() - 1);
  if (n < 1) return;
  line_table.first_shown -= n;
  draw_window();
  editor_state.cursor_row = static_cast<int16_t>(screen_layout.window_top);
  set_col(0);
}

void left_line(int before) {
  // The flag stays set while the cursor is still on the line, so a command being typed is not
  // interpreted half finished.
  if (!line_changed || !text_buffer.page_open || before == cursor_record()) return;
  line_changed = false;
  if (before < 0 || before > line_table.last_line || !editor_state.counting) return;
  LineRecord& r = line_record(before);
  char text[MaxLineText + 2];
  std::memcpy(text, line_text(r), r.length);
  text[r.length] = '\0';
  interpret_line(text);
  int type = format_state.command_type;
  if (type != CmdFont && type != CmdTab) return;
  uint16_t LineRecord::*field = type == CmdFont ? &LineRecord::font_entry : &LineRecord::tab_entry;
  // Saved first because the loop rewrites this record too. The change stops at the first record
  // with another entry: entries 3, 3, 5 with a new 7 become 7, 7, 5.
  uint16_t old_entry = r.*field;
  uint16_t new_entry = type == CmdFont ? font_entry_from_state() : tab_entry_from_state();
  for (int i = before; i <= line_table.last_line && line_record(i).*field == old_entry; ++i)
    line_record(i).*field = new_entry;
}

void insert_inline(const char* text) {
  bool mode = editor_state.insert_mode;
  editor_state.insert_mode = true;
  for (; *text; ++text)
    if (!type_char(static_cast<uint8_t>(*text))) break;
  editor_state.insert_mode = mode;
}

void insert_command_line(const char* text) {
  int remembered = column();
  bool mode = editor_state.insert_mode;
  editor_state.insert_mode = true;
  set_col(0);
  // Enter at column 0 opens the empty line, Up steps onto it, and Down returns to the original
  // line, where the old column is restored. If Enter is refused, the cursor is left at column 0.
  if (enter_key()) {
    cursor_up();
    for (; *text; ++text)
      if (!type_char(static_cast<uint8_t>(*text))) break;
    cursor_down();
    set_col(std::min(remembered, static_cast<int>(cursor_line().length)));
  }
  editor_state.insert_mode = mode;
}

}  // namespace lf

/*
 * Deletes the current page, or copies or deletes the cursor line's section, by moving text inside
 * the buffer and then bringing the tables and counters back in step. The page operation closes the
 * page first and works on the joined text, then rebuilds the page table and opens a page again.
 * The section operations work on the open page: cursor_section finds the span, the text and its
 * records are moved, and shift_records corrects the offsets.
 */
#include "edit/page_operations.h"

#include <algorithm>

#include "compose/dot_commands.h"
#include "compose/format_state.h"
#include "edit/editor_messages.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/line_table.h"
#include "edit/menu_engine.h"
#include "edit/page_table.h"
#include "edit/text_buffer.h"

namespace lf {
namespace {

// The text and the records of one section of the open page.
struct SectionSpan {
  char* start;
  char* end;
  int first_record, last_record;
  long lines, nulls;
};

char* start_of_line(char* p) {
  while (p > text_buffer.page_start && p[-1] != '\n') --p;
  return p;
}

char* next_line(char* p) {
  while (p < text_buffer.page_end && *p != '\n') ++p;
  return p < text_buffer.page_end ? p + 1 : p;
}

// A record begins a section: the first line after a .section line, or the
// first of a run of lines outside any section.
bool begins_section(int index) {
  // A negative section value marks a section's first line, 0 a line outside sections and 1 a later
  // line of a section.
  const LineRecord& r = line_record(index);
  if (r.section < 0) return true;
  return r.section == 0 && (index == 0 || line_record(index - 1).section != 0);
}

// The section holding the cursor line: from its .section line (or its
// first line when it has none) up to the next .section line, or past a
// ".section end" line.
SectionSpan cursor_section() {
  SectionSpan s{};
  int first = cursor_record();
  while (first > 0 && !begins_section(first)) --first;
  const LineRecord& head = line_record(first);
  s.first_record = first;
  // The negative value is the distance from the line back to the section name. For ".section a"
  // followed by a text line, the name is at 9 and the text at 11, giving -2; start_of_line then
  // finds the start of the .section line.
  s.start = head.section < 0 ? start_of_line(line_text(head) + head.section) : line_text(head);
  char* p = next_line(head.section < 0 ? s.start : line_text(head));
  bool outside = head.section == 0;
  while (p < text_buffer.page_end) {
    if (*p == '.') {
      interpret_line(p);
      if (format_state.command_type == CmdSection) {
        // The end line belongs to the section it closes, but a run outside sections stops in front
        // of it.
        if (format_state.section_end && !outside) p = next_line(p);
        break;
      }
    }
    p = next_line(p);
  }
  s.end = p;
  // Dot lines have no record, so the last record is found by its position in the text.
  s.last_record = first;
  while (s.last_record < line_table.last_line && line_text(line_record(s.last_record + 1)) < s.end) ++s.last_record;
  s.lines = std::count(s.start, s.end, '\n');
  for (int i = s.first_record; i <= s.last_record; ++i) s.nulls += line_record(i).null_line;
  return s;
}

int section_count() {
  int n = 0;
  for (int i = 0; i <= line_table.last_line; ++i) n += begins_section(i) ? 1 : 0;
  return n;
}

// Runs up to last_line, so that must already have its new value.
void shift_records(int from, long delta) {
  for (int i = from; i <= line_table.last_line; ++i)
    line_record(i).start = static_cast<uint32_t>(line_record(i).start + delta);
}

}  // namespace

void delete_page() {
  if (!ask_yes_no("Delete current page? (y/n) ")) return;
  close_page();
  int page = page_table.page_count - 1;
  for (int i = 0; i < page_table.page_count; ++i) {
    // A cursor at the very end of the text matches no page and falls to the last one, set above.
    if (page_table.entries[i + 1] > closed_cursor_position) {
      page = i;
      break;
    }
  }
  char* from = page_table.entries[page];
  char* to = page_table.entries[page + 1];
  // Counted before move_text overwrites the page.
  text_buffer.total_lines -= static_cast<int32_t>(std::count(from, to, '\n'));
  move_text(from, to, text_buffer.text_end - to);
  text_buffer.text_end -= to - from;
  if (text_buffer.text_end == text_buffer.text_start) {
    *text_buffer.text_start = '\n';
    text_buffer.text_end = text_buffer.text_start + 1;
    text_buffer.total_lines = 1;
  }
  // The old entries point into text that has moved. `from` now holds the page that followed, or is
  // the text's end when the last page went, in which case find_current_page picks the new last
  // page.
  build_page_table();
  text_buffer.page_start = std::min(from, text_buffer.text_end);
  find_current_page();
  open_page();
  redraw_screen();
}

void copy_section() {
  if (editor_state.mode != EditMode::section || line_table.last_line < 0) return;
  SectionSpan s = cursor_section();
  long size = s.end - s.start;
  int records = s.last_record - s.first_record + 1;
  // Three more characters per null line leave room for the .nu that close_page writes back.
  if (!room_for_chars(size + s.lines + 3 * s.nulls) || !room_for_lines(records)) return;
  // The text behind the section must move away first, or the copy would overwrite it.
  move_text(s.end + size, s.end, text_buffer.page_end - s.end);
  move_text(s.end, s.start, size);
  text_buffer.page_end += size;
  // Goes from the last record down so that none is overwritten before it has moved.
  for (int i = line_table.last_line; i > s.last_record; --i) line_record(i + records) = line_record(i);
  for (int i = 0; i < records; ++i) {
    // The section value can be copied as it is, because it is relative to the line.
    line_record(s.last_record + 1 + i) = line_record(s.first_record + i);
    line_record(s.last_record + 1 + i).start += static_cast<uint32_t>(size);
  }
  line_table.last_line += records;
  shift_records(s.last_record + 1 + records, size);
  text_buffer.total_lines += static_cast<int32_t>(s.lines);
  text_buffer.hidden_nulls += static_cast<int32_t>(s.nulls);
  editor_state.page_modified = true;
  draw_window();
}

void delete_section() {
  if (editor_state.mode != EditMode::section || line_table.last_line < 0) return;
  if (section_count() < 2) {
    show_message(MsgOnlySection);
    return;
  }
  SectionSpan s = cursor_section();
  long size = s.end - s.start;
  int records = s.last_record - s.first_record + 1;
  move_text(s.start, s.end, text_buffer.page_end - s.end);
  text_buffer.page_end -= size;
  for (int i = s.last_record + 1; i <= line_table.last_line; ++i) line_record(i - records) = line_record(i);
  line_table.last_line -= records;
  shift_records(s.first_record, -size);
  text_buffer.total_lines -= static_cast<int32_t>(s.lines);
  text_buffer.hidden_nulls -= static_cast<int32_t>(s.nulls);
  editor_state.page_modified = true;
  line_table.first_shown = std::min(line_table.first_shown, std::max(line_table.last_line, 0));
  // The cursor goes to the record that took the place of the removed ones, or to the last one when
  // the section was at the end.
  int index = std::min(s.first_record, line_table.last_line);
  editor_state.cursor_row = static_cast<int16_t>(screen_layout.window_top + index - line_table.first_shown);
  editor_state.cursor_col = static_cast<int16_t>(screen_layout.window_left);
  draw_window();
}

}  // namespace lf

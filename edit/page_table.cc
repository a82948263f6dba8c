// Pages of the presentation: the page table, and opening and closing the one
// page that is edited.
#include "edit/page_table.h"

#include <cstring>

#include "compose/dot_commands.h"
#include "compose/format_state.h"
#include "edit/editor_messages.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/line_table.h"
#include "edit/status_line.h"
#include "edit/text_buffer.h"
#include "platform/heap.h"

namespace lf {

PageTable page_table;
// Set by close_page, as an address in the joined text; delete_page uses it to find the page of the
// cursor.
char* closed_cursor_position = nullptr;

namespace {

// Free heap once the old font and tab entries are released; close_page expects the same figure
// after releasing its own.
long heap_at_open = 0;
// Entries given to the records being added, replaced when a font or tab command is met.
uint16_t current_font_entry = 0, current_tab_entry = 0;

char* end_of_line(char* p, char* limit) {
  void* lf = std::memchr(p, '\n', static_cast<std::size_t>(limit - p));
  return lf ? static_cast<char*>(lf) : limit;
}

}  // namespace

// The lists in force now, as ring entries (only while counting is on).
uint16_t font_entry_from_state() {
  int16_t numbers[MaxFonts + 1];
  int n = 0;
  // counting is tested on each round and again below, so if it goes off while a font number is
  // being looked up, no entry is added.
  for (; n < MaxFonts && format_state.font_list[n] && editor_state.counting; ++n) {
    int number = editor_font_number(format_state.font_list[n]);
    if (number == 0) break;  // a font that cannot be had ends the list
    numbers[n] = static_cast<int16_t>(number);
  }
  if (!editor_state.counting) return 0;
  return add_font_tab_entry(numbers, n, true);
}

uint16_t tab_entry_from_state() {
  if (!editor_state.counting) return 0;
  // The list ends at a 0 or at MaxTabStops, whichever comes first.
  int n = 0;
  while (n < MaxTabStops && format_state.tab_stops[n] != 0) ++n;
  return add_font_tab_entry(format_state.tab_stops, n, false);
}

// Entry i is the start of page i and entry i + 1 its end, so the table needs one slot more than
// there are pages. Text "a", a line end and a page command at offset 2 give entries 0, 2 and the
// end of the text. A page command on the very first line starts no second page, since the search
// looks behind line ends.
void build_page_table() {
  page_table.page_count = 1;
  page_table.entries[0] = text_buffer.text_start;
  char* end = text_buffer.text_end;
  for (char* p = text_buffer.text_start; p + 3 < text_buffer.text_end; ++p) {
    if (p[0] != '\n' || !is_page_command(p + 1)) continue;
    if (page_table.page_count == MaxPages) {
      // With the table full, the last page ends here. The text beyond belongs to no page, but
      // open_page still carries it along as part of the rest.
      end = p + 1;
      break;
    }
    page_table.entries[page_table.page_count++] = p + 1;
  }
  page_table.entries[page_table.page_count] = end;
}

void find_current_page() {
  int last = page_table.page_count - 1;
  // Stands when page_start is at or past the end of the last page, as after that page was deleted.
  page_table.current_page = last < 0 ? 0 : last;
  for (int i = 0; i < page_table.page_count; ++i) {
    if (page_table.entries[i + 1] > text_buffer.page_start) {
      page_table.current_page = i;
      return;
    }
  }
}

// Splits the text at the end of the current page, then reads the page line by line to build its
// records. In section mode text and null lines get a record; in custom mode dot lines do too.
void open_page() {
  const bool section_mode = editor_state.mode == EditMode::section;
  editor_state.cursor_col = static_cast<int16_t>(screen_layout.window_left);
  editor_state.cursor_row = static_cast<int16_t>(screen_layout.window_top);
  release_font_tab_entries();
  // Taken after the release and before new entries are made, or the comparison in close_page would
  // not balance.
  heap_at_open = heap_free();
  reset_page_state();
  current_font_entry = font_entry_from_state();
  current_tab_entry = tab_entry_from_state();

  int page = page_table.current_page;
  text_buffer.page_start = page_table.entries[page];
  char* after = page_table.entries[page + 1];
  long rest = text_buffer.text_end - after;
  // The following pages move to the top of the buffer, leaving a gap for typing behind the page.
  // With text_limit at 1000, text_end at 600 and the page ending at 400, 200 characters go to 800
  // and the gap is 400 to 800.
  text_buffer.rest_start = text_buffer.text_limit - rest;
  move_text(text_buffer.rest_start, after, rest);
  text_buffer.page_end = after;
  text_buffer.page_open = true;
  text_buffer.hidden_nulls = 0;
  line_table.last_line = -1;
  line_table.first_shown = 0;
  editor_state.page_modified = false;
  invalidate_counts();

  int records = 0;
  bool table_full_shown = false;
  // Section state: the name of the open section, whether it has a line yet,
  // and whether a dot command came after its first line.
  const char* section_name = nullptr;
  bool section_open = false, section_has_line = false, dot_after_line = false;
  bool first_record_of_section = false, contiguity_shown = false;

  auto add_record = [&](char* start, long length, bool null_line) {
    // Further lines get no record, but the walk goes on; the message appears once.
    if (records >= work_areas.line_capacity) {
      if (!table_full_shown) show_message(MsgPageFullOnOpen);
      table_full_shown = true;
      return;
    }
    LineRecord& r = line_record(records++);
    // An offset from text_start, not a pointer, so moving the text means adjusting it.
    r.start = static_cast<uint32_t>(start - text_buffer.text_start);
    r.font_entry = current_font_entry;
    r.tab_entry = current_tab_entry;
    r.length = static_cast<uint8_t>(length > 255 ? 255 : length);
    r.null_line = null_line ? 1 : 0;
    r.section = 0;
    if (section_mode && section_open) {
      if (first_record_of_section) {
        long back = section_name - start;
        // The distance is held within 16 bits; its negative sign is what marks the first line of a
        // section.
        r.section = static_cast<int16_t>(back < -32768 ? -32768 : back);
      } else {
        r.section = 1;
      }
    }
    first_record_of_section = false;
  };

  for (char* p = text_buffer.page_start; p < text_buffer.page_end;) {
    char* end = end_of_line(p, text_buffer.page_end);
    format_state.first_page_line = (page == 0 && p == text_buffer.page_start) ? 1 : 0;
    interpret_line(p);
    int type = format_state.command_type;
    // Done before the line's record is added, so in custom mode a font command's own record
    // already carries the new fonts.
    if (type == CmdFont) current_font_entry = font_entry_from_state();
    if (type == CmdTab) current_tab_entry = tab_entry_from_state();
    if (!section_mode) {
      add_record(p, end - p, false);
    } else if (type == CmdSection) {
      // Noticed when the next section command arrives, whether it opens another section or ends
      // this one.
      if (section_open && !section_has_line) show_message(MsgEmptySection);
      section_open = !format_state.section_end;
      section_name = format_state.section_name;
      section_has_line = dot_after_line = false;
      first_record_of_section = section_open;
    } else if (type == CmdNull || type == CmdText) {
      if (section_open && dot_after_line && !contiguity_shown) {
        show_message(MsgSectionNotContiguous);
        contiguity_shown = true;
      }
      if (type == CmdNull) {
        // The line is shown empty; close_page writes ".nu" back.
        long cut = end - p;
        // The line end stays, so the record keeps a line of its own. page_end shrinks by the cut,
        // and `end` must follow to p for the walk to continue at the next line.
        move_text(p, end, text_buffer.page_end - end);
        text_buffer.page_end -= cut;
        end = p;
        ++text_buffer.hidden_nulls;
        add_record(p, 0, true);
      } else {
        add_record(p, end - p, false);
      }
      section_has_line = true;
    } else if (section_open && section_has_line) {
      dot_after_line = true;
    }
    p = end < text_buffer.page_end ? end + 1 : text_buffer.page_end;
  }
  // In section mode a page of dot commands alone also gets here. The added line is a null line
  // there, so closing writes it as .nu; without a gap to hold it, last_line becomes -1.
  if (records == 0) {
    show_message(MsgEmptyPage);
    if (text_buffer.page_end < text_buffer.rest_start) {
      *text_buffer.page_end = '\n';
      add_record(text_buffer.page_end, 0, section_mode);
      ++text_buffer.page_end;
      ++text_buffer.total_lines;
      if (section_mode) ++text_buffer.hidden_nulls;
    }
  }
  line_table.last_line = records - 1;
}

// Undoes open_page: notes the cursor, releases the font and tab entries, writes the null lines
// back and joins the rest to the page.
void close_page() {
  if (!text_buffer.page_open) return;
  closed_cursor_position = text_buffer.page_start;
  if (line_table.last_line >= 0) {
    int index = cursor_record();
    const LineRecord& r = line_record(index);
    long column = editor_state.cursor_col - screen_layout.window_left;
    // The cursor may stand beyond the line's text, so the column is held between 0 and the line's
    // length.
    if (column < 0) column = 0;
    if (column > r.length) column = r.length;
    closed_cursor_position = line_text(r) + column;
  }

  release_font_tab_entries();
  if (heap_free() != heap_at_open) internal_message("Fonts/tabs not released properly.");

  // Goes backwards because an insertion moves the text behind it; the offsets of the earlier
  // records still to be handled stay right.
  for (int i = line_table.last_line; i >= 0; --i) {
    LineRecord& r = line_record(i);
    if (!r.null_line) continue;
    char* at = line_text(r);
    move_text(at + 3, at, text_buffer.page_end - at);
    std::memcpy(at, ".nu", 3);
    text_buffer.page_end += 3;
    // Keeps the position on the same character. With null lines at 10 and 30, a cursor at 50 moves
    // to 53 and then 56.
    if (at <= closed_cursor_position) closed_cursor_position += 3;
  }

  // The length comes from the parked copy at the top of the buffer, which editing the page leaves
  // in place.
  long rest = text_buffer.text_limit - text_buffer.rest_start;
  move_text(text_buffer.page_end, text_buffer.rest_start, rest);
  text_buffer.text_end = text_buffer.page_end + rest;
  text_buffer.page_open = false;
  text_buffer.hidden_nulls = 0;
  line_table.last_line = -1;
  // Edits may have added or removed page commands, and the pages behind have moved.
  build_page_table();
}

}  // namespace lf

// The cut of the presentation into pages: entry i is the first character of
// page i, entry page_count the end of the last page. Page 0 starts at
// text_start, every later page at a line beginning ".pa" in either case.
#pragma once
#include <cstdint>

namespace lf {

constexpr int MaxPages = 200;

struct PageTable {
  char* entries[MaxPages + 1] = {};
  int page_count = 0;
  int current_page = 0;
};
extern PageTable page_table;

// With the text closed: rebuilds the entries and page_count. Text from the
// 201st page line onward lies after the last page: kept, saved, not shown.
void build_page_table();
// current_page := the page that holds page_start.
void find_current_page();

// Opens current_page: its lines get records, the pages after it move to the
// end of the area, .null lines of section mode are shown empty.
void open_page();
// Closes the open page (nothing when none is open): ".nu" written back into
// hidden .null lines, the text made one piece again, the page table rebuilt.
void close_page();

// The font and tab lists in force in format_state now, as ring entries of
// the line records (0: none, or counting is off).
uint16_t font_entry_from_state();
uint16_t tab_entry_from_state();

// The text position of the cursor noted by the last close_page.
extern char* closed_cursor_position;

}  // namespace lf

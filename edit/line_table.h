// One record per displayed line of the open page, and the font and tab
// lists in force for each line (FontTabEntry), so that every line can be
// measured with its own fonts and tab stops.
#pragma once
#include <cstdint>

namespace lf {

// 12 bytes, as the line area's capacity is counted in records of 12 bytes.
// The start is an offset from text_start because the area may exceed 64K.
struct LineRecord {
  uint32_t start;       // first character of the line, from text_start
  uint16_t font_entry;  // FontTabEntry number of the font list; 0 = none
  uint16_t tab_entry;   // FontTabEntry number of the tab list; 0 = none
  int16_t section;      // 0 outside, 1 later line, < 0 first line: name - start
  uint8_t length;       // characters before the LF (lines hold at most 76)
  uint8_t null_line;    // section mode: the line stands for .null
};
static_assert(sizeof(LineRecord) == 12);

// The records of the open page: lines[0..last_line].
struct LineTable {
  int last_line = -1;
  int first_shown = 0;  // record shown on the first window row
};
extern LineTable line_table;

LineRecord& line_record(int index);
char* line_text(const LineRecord& record);

// A list copied from the formatting state: font numbers of the editor's
// loaded-font table ended by 0, or tab stops ended by 0. Entries are chained
// in one ring, taken from the heap when a page is opened and all given back
// when it is closed.
struct FontTabEntry {
  FontTabEntry* next;
  FontTabEntry* previous;
  int16_t size;   // 6 + 2 x (values + 1), the size the list occupies
  int16_t count;  // values before the terminator
  int16_t* values() { return reinterpret_cast<int16_t*>(this + 1); }
};

// The entry of a record's number, or null for 0.
FontTabEntry* font_tab_entry(uint16_t number);
// A new entry in the ring holding `count` values and a 0; its number, or 0
// when the heap has no room (message 30 for a tab list, 31 for a font list).
uint16_t add_font_tab_entry(const int16_t* values, int count, bool is_font);
// Gives every entry back; the checks report through internal messages.
void release_font_tab_entries();

// The editor's table of loaded fonts for measuring: up to 10 names, numbered
// from 1, whose 2048-byte key part sits in font key block n - 1.
struct LoadedFonts {
  char names[10][41];
  int count = 0;
};
extern LoadedFonts loaded_fonts;

// The number of the font `name` (loaded now if new), or 0 when it cannot be
// had; the failure has been shown and counting turned off.
int editor_font_number(const char* name);
// The key part of loaded font n (1..count).
const uint8_t* editor_font_key(int number);
// Forgets every loaded font (a new run, tests).
void forget_loaded_fonts();

}  // namespace lf

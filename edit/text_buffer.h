// The editor's work areas, taken once from the heap budget, and the text
// area that holds the whole presentation. Lines end with LF alone. The text
// is closed (one piece from text_start to text_end) or open: the pages
// before the current one, the current page (page_start..page_end), a gap,
// and the pages after it at the end of the area (rest_start..text_limit).
#pragma once
#include <cstdint>

namespace lf {

struct LineRecord;

struct TextBuffer {
  char* text_start = nullptr;
  char* text_limit = nullptr;
  char* text_end = nullptr;  // closed shape only
  char* page_start = nullptr;
  char* page_end = nullptr;
  char* rest_start = nullptr;
  bool page_open = false;
  int32_t total_lines = 0;   // LF characters in the whole presentation
  int32_t hidden_nulls = 0;  // .null lines of the open page shown empty
};

struct WorkAreas {
  uint8_t* font_keys = nullptr;  // one 2048-byte block per loaded font
  int font_blocks = 0;
  LineRecord* lines = nullptr;  // the LineTable of the open page
  int line_capacity = 0;
  uint8_t* preview = nullptr;  // object memory of a preview composition
  long preview_size = 0;
};

extern TextBuffer text_buffer;
extern WorkAreas work_areas;

constexpr int FontKeyBlock = 2048;

// Divides the free heap: 45% font key blocks (whole 2048-byte blocks), 22%
// text, 17% line records of 12 bytes, 13% preview; the rest stays free for
// the font and tab lists. 0, or 1 (under 5000 bytes free) .. 5 (the area
// that could not be taken: font keys, text, lines, preview).
int allocate_work_areas();
// Gives the areas back (tests and the end of a run).
void release_work_areas();

// Bytes in use as "Memory limits" counts them: the text, the CR of every
// line in the file and the 3 bytes each hidden .null gets back.
long used_text_space();

// Whether n more characters fit into the open page; message 24 when not.
bool room_for_chars(long n);
// Whether n more line records fit; message 23 when not.
bool room_for_lines(int n);

// Moves the bytes [from, from + n) to `to` (the areas may overlap).
void move_text(char* to, const char* from, long n);

}  // namespace lf

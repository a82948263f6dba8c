// The text line formatter: one text line becomes a text-line object and its
// character records, with backslash commands, kerning, tabs, columns,
// elastic points and the four justifications.
#pragma once
#include <cstdint>

#include "compose/font_table.h"
#include "compose/page_objects.h"

namespace lf {

constexpr int MaxLineChars = 255;
// A line of MaxLineChars accented letters, each expanded to the letter, \B
// and the accent: a line's limit counts its characters, not the expansion.
constexpr int MaxExpandedChars = MaxLineChars * 4;
constexpr int MaxElasticPoints = 40;
constexpr int MaxLetterGap = 10;  // most extra dots per letter gap in full justification
constexpr int BlankWeight = 2;    // a word space against a letter gap

// Marker codes made by the backslash commands.
constexpr uint8_t MarkColumn = 170;         // \c: invisible column separator
constexpr uint8_t MarkRule = 171;           // \r: vertical rule
constexpr uint8_t MarkVisibleColumn = 172;  // \v: visible column separator
constexpr uint8_t MarkUnderlineEnd = 173;   // \u switched off

// Bits of a character record's flags (the record is in page_objects.h).
constexpr int FlagFontMask = 0x1F, FlagUnderline = 1 << 5, FlagShadingShift = 6, FlagLetter = 1 << 9, FlagHueShift = 10;

// A character on the recent-character stack, which \b and \o step back over.
struct RecentChar {
  int16_t raw_width;
  int16_t kerning_adjust;  // w - raw of the character that followed it
};

// The state of the line being formatted; reset at the start of every line.
struct LineState {
  int16_t line_x = 0;
  int16_t line_max_x = 0;
  int16_t line_font = 1;
  int16_t line_underline = 0;
  int16_t line_shading = 3;
  int16_t line_hue = 0;
  int16_t line_fixed_spacing = 0;
  int16_t overlay_pending = 0;
  int16_t overlay_saved_x = 0;
  uint8_t overlay_saved_prev = 0;
  int16_t elastic_points[MaxElasticPoints] = {};
  int16_t elastic_point_count = 0;
  int16_t column_count = 1;
  int16_t explicit_position = 0;
  int16_t emitted_count = 0;
  int16_t prev_start_x = 0;
  int16_t illegal_backslash = 0, font_out_of_range = 0, trailing_blank = 0;
  // The line's measure so far (raised by GETKEY).
  int16_t line_height = 0;
  int16_t baseline_offset = 0;
  int16_t last_raw_width = 0;
  ObjAddr first_record = 0;  // address of the line's first character record
  // What the line is set with: the page's font map and the tab stops.
  const FontSlots* font_map = nullptr;
  const int16_t* tab_stops = nullptr;
  RecentChar recent[MaxLineChars + 16] = {};
  int16_t recent_count = 0;
  uint8_t prev_char = 0;       // the character the next one kerns against; 0 = none
  bool emit_as_letter = true;  // false while an overlaid character is recorded
};

extern LineState line_state;

// The editor's exact position: while the page is composed in position mode,
// the character under the cursor stands in the text as this marker, which
// cannot be typed or read from a file.
constexpr uint8_t CursorMarker = 178;
struct CursorMark {
  uint8_t saved_char = 0;   // the character the marker stands for
  bool found = false;       // the formatter met the marker
  ObjAddr line_object = 0;  // the text-line object of its line
  ObjAddr record = 0;       // its character record
};
extern CursorMark cursor_mark;

// Rewrites codes 128..168 in place: accented letters become the letter, a
// backspace command and the accent glyph; a few codes vanish. Returns false
// when the result had to be cut to fit `capacity` (or MaxExpandedChars).
bool expand_special_chars(char* line, int capacity);

// Formats the line from line_state.line_x. Returns line_max_x when
// want_max is non-zero, else the final line_x; 0 for a dot-command line.
int16_t format_text_line(const char* line, const int16_t* tab_stops, const FontSlots& font_map, int want_max);

// Appends one character record with the current line state (nothing when
// the editor only measures).
void GETKEY(uint8_t code, int16_t advance);

// The text-line branch of the object builder (type 128).
void build_text_line(const char* line);

}  // namespace lf

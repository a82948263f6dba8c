// The text line formatter. Characters are measured in their font with the
// kerning of the pair they form with the one before; the line is then placed
// by elastic points, automatic columns or the justification mode. All
// arithmetic is in signed 16-bit dots like the records it fills.
#include "compose/format_line.h"

#include <algorithm>
#include <cstring>

#include "compose/composition_mode.h"
#include "compose/composition_state.h"
#include "compose/fatal_error.h"
#include "compose/font_format.h"
#include "compose/format_state.h"
#include "compose/line_objects.h"
#include "compose/run_state.h"
#include "compose/warnings.h"

namespace lf {

// Working state of the line being set, shared by all functions here. format_text_line resets it,
// keeping only the fields its caller fills beforehand.
LineState line_state;
CursorMark cursor_mark;

namespace {

// Special characters 128..168: a base character and an accent glyph (codes
// 1..9) joined by a backspace command; 0 as base means the code vanishes,
// and an accent of 0 means the base stands alone.
struct Special {
  uint8_t base;
  uint8_t accent;
};
// Indexed by code - 128, so its 41 entries must cover exactly the range that is_special accepts.
constexpr Special SpecialChars[41] = {
    {'C', 7}, {'u', 3}, {'e', 1}, {'a', 4}, {'a', 3}, {'a', 2}, {'a', 5}, {'c', 7},  // 128..135
    {'e', 4}, {'e', 3}, {'e', 2}, {3, 9},   {4, 9},   {2, 9},   {0, 0},   {0, 0},    // 136..143
    {0, 0},   {0, 0},   {0, 0},   {'o', 4}, {'o', 3}, {'o', 2}, {'u', 4}, {'u', 2},  // 144..151
    {'y', 3}, {0, 0},   {0, 0},   {0, 0},   {8, 0},   {0, 0},   {0, 0},   {0, 0},    // 152..159
    {'a', 1}, {1, 9},   {'o', 1}, {'u', 1}, {'n', 6}, {0, 0},   {0, 0},   {0, 0},    // 160..167
    {0, 0},                                                                          // 168
};

bool is_special(uint8_t c) { return c >= 128 && c <= 168; }

// Asked for anew at each use rather than kept: loading one font may release the index block of
// another.
const uint8_t* current_index() { return get_font_index(*line_state.font_map, line_state.line_font); }

// The font table entry behind the current slot, which is what a character record stores; 0 when
// the slot is out of range.
int font_entry_number() {
  int slot = line_state.line_font;
  return (slot >= 1 && slot <= FontTableSize) ? (*line_state.font_map)[slot - 1] : 0;
}

// The code whose glyph stands for `c` in the font: a special character not
// yet rewritten counts as its base, and a code the font has no glyph for
// is a blank.
int glyph_code(const uint8_t* index, uint8_t c) {
  int code = c;
  if (is_special(c)) code = SpecialChars[c - 128].base ? SpecialChars[c - 128].base : ' ';
  if (code < FontCodeCount && glyph_number(index, code) != 0) return code;
  return ' ';
}

inline GlyphRecord glyph_of(const uint8_t* index, int code) { return glyph_record(index, glyph_number(index, code)); }

// One width for every character in fixed spacing: that of the 8 plus a quarter, rounded down, so
// 10 dots give 12.
int16_t fixed_width(const uint8_t* index) {
  int16_t w8 = glyph_of(index, '8').advance;
  return s16(w8 + w8 / 4);
}

// Sets one character: line_x moves to its right edge, and its record gets the distance from the
// previous character's start to its own. Starting at 100 with widths 10 and 12 and a kerning of 2,
// the first record gets 100 and line_x 110; the second ends at 120, starts at 108 and gets 8. The
// first record thus holds an absolute position and the others follow from it.
void emit(uint8_t c) {
  int16_t raw = 0, w = 0;
  uint8_t stored = c;
  if (c == MarkColumn || c == MarkRule || c == MarkVisibleColumn) {
    CurrentLineValues v = current_line_values();
    raw = w = s16(v.vertical_line + v.space_beside);
  } else if (c != MarkUnderlineEnd) {
    const uint8_t* index = current_index();
    if (index) {
      int code = glyph_code(index, c);
      // A code without a glyph is recorded as the blank it was measured as; a special character
      // keeps its own code.
      if (!is_special(c)) stored = static_cast<uint8_t>(code);
      const GlyphRecord g = glyph_of(index, code);
      raw = line_state.line_fixed_spacing ? fixed_width(index) : g.advance;
      w = raw;
      // A prev_char of 0 means no pair. Commands that change the font clear it, so both classes
      // come from the same index. A positive kerning value draws the pair together.
      if (!line_state.line_fixed_spacing && line_state.prev_char != 0) {
        int left = glyph_of(index, glyph_code(index, line_state.prev_char)).left_class;
        int right = g.right_class;
        w = s16(w - kerning_value(index, left, right));
      }
    }
  }
  line_state.line_x = s16(line_state.line_x + w);
  bool overlay = line_state.overlay_pending != 0;
  // Centres the character on the one before. Over a character from 100 to 110, one 6 wide first
  // ends at 116, then moves back (10 + 6) / 2 = 8 and so lies from 102 to 108.
  if (overlay && line_state.recent_count > 0) {
    int16_t r = line_state.recent[--line_state.recent_count].raw_width;
    line_state.line_x = s16(line_state.line_x - (r + w) / 2);
  }
  // The kerning is kept with the left character of the pair, so \o can take characters back from
  // the end. In the example above \o goes from 120 to 108 by the raw 12, and a second one goes to
  // 100 by 10 - 2.
  if (line_state.recent_count > 0) line_state.recent[line_state.recent_count - 1].kerning_adjust = s16(w - raw);
  if (line_state.recent_count < static_cast<int>(std::size(line_state.recent)))
    line_state.recent[line_state.recent_count++] = {raw, 0};
  int16_t start = s16(line_state.line_x - raw);
  // An accent does not count as a letter, so full justification never opens a gap between it and
  // its base.
  line_state.emit_as_letter = !overlay;
  GETKEY(stored, s16(start - line_state.prev_start_x));
  line_state.emit_as_letter = true;
  line_state.prev_start_x = start;
  line_state.last_raw_width = raw;
  line_state.prev_char = c;
  if (overlay && line_state.line_x < line_state.overlay_saved_x) {
    // The line goes on after the wider of the two characters.
    line_state.line_x = line_state.overlay_saved_x;
    // The next character must kern against the one that reaches furthest right, here the base and
    // not the accent.
    line_state.prev_char = line_state.overlay_saved_prev;
  }
  line_state.overlay_pending = 0;
  ++line_state.emitted_count;
}

int font_list_count() {
  int n = 0;
  while (n < MaxFonts && format_state.font_list[n]) ++n;
  return n;
}

// With 0 digits the number is written as long as it is; otherwise exactly that many low digits are
// shown, padded with zeros: 42 gives 0042 for four digits and 2 for one. The digits are produced
// from the lowest up and therefore emitted in reverse.
void emit_serial(int digits) {
  int value = print_options.serial_number & 0x7FFF;
  char text[16];
  int n = 0;
  if (digits == 0) {
    do {
      text[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value);
  } else {
    for (int i = 0; i < digits; ++i) {
      text[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
  }
  while (n > 0) emit(static_cast<uint8_t>(text[--n]));
  // Clearing the recent characters keeps a following \b or \o from reaching into the number.
  line_state.recent_count = 0;
}

// The tab command (\t, or a TAB character): on to the first tab stop right
// of the line's position; the line is then placed where it was set.
void move_to_next_tab_stop() {
  for (const int16_t* t = line_state.tab_stops; t && *t; ++t) {
    if (*t > line_state.line_x) {
      line_state.line_x = *t;
      break;
    }
  }
  line_state.explicit_position = 1;
  line_state.prev_char = 0;
  line_state.recent_count = 0;
}

// One backslash command; `p` points at the command letter and is left on
// the last character the command used.
void backslash_command(const char*& p) {
  char cmd = *p;
  if (cmd >= 'A' && cmd <= 'Z') cmd = static_cast<char>(cmd - 'A' + 'a');
  auto digit = [&p]() -> int {
    if (p[1] >= '0' && p[1] <= '9') return *++p - '0';
    return 0;
  };
  switch (cmd) {
    case '\\':
    case '.': emit(static_cast<uint8_t>(cmd)); break;
    case 'a':
      line_state.line_fixed_spacing = !line_state.line_fixed_spacing;
      line_state.prev_char = 0;
      break;
    case 'b':
      if (line_state.recent_count > 0) {
        line_state.overlay_pending = 1;
        line_state.overlay_saved_x = line_state.line_x;
        line_state.overlay_saved_prev = line_state.prev_char;
        line_state.prev_char = 0;
      }
      break;
    case 'c':
    case 'v':
      emit(cmd == 'c' ? MarkColumn : MarkVisibleColumn);
      line_state.recent_count = 0;
      ++line_state.column_count;
      break;
    case 'e':
      if (line_state.elastic_point_count < MaxElasticPoints)
        line_state.elastic_points[line_state.elastic_point_count++] = line_state.emitted_count;
      line_state.recent_count = 0;
      break;
    case 'f': {
      int n = digit();
      if (n >= 1 && n <= font_list_count())
        line_state.line_font = s16(n);
      else
        line_state.font_out_of_range = 1;
      line_state.prev_char = 0;
      break;
    }
    case 'h':
      if (p[1] == '?') {
        ++p;
        line_state.line_hue = format_state.hue_foreground;
      } else {
        line_state.line_hue = s16(digit());
      }
      break;
    case 'm': line_state.line_x = s16(line_state.line_x + digit()); break;
    case 'n': line_state.line_x = s16(line_state.line_x - digit()); break;
    case 'o':
      if (line_state.recent_count > 0) {
        const RecentChar& r = line_state.recent[--line_state.recent_count];
        line_state.line_x = s16(line_state.line_x - r.raw_width - r.kerning_adjust);
      }
      line_state.prev_char = 0;
      break;
    case 'r':
      emit(MarkRule);
      line_state.recent_count = 0;
      break;
    case 's': line_state.line_shading = s16(digit()); break;
    case 't': move_to_next_tab_stop(); break;
    case 'u':
      line_state.line_underline = !line_state.line_underline;
      if (!line_state.line_underline) emit(MarkUnderlineEnd);
      break;
    case '#': emit_serial(digit()); break;
    default:
      line_state.illegal_backslash = 1;
      line_state.prev_char = 0;
      break;
  }
}

// The line's character records by their number on the line.
ObjAddr record_at(int i) { return static_cast<ObjAddr>(line_state.first_record + i * CharRecordSize); }
// Gives a copy; a change takes effect only when written back, as add_advance does.
CharRecord record(int i) { return read_object<CharRecord>(record_at(i)); }
int16_t advance_of(int i) { return record(i).advance; }
// Moves record i and, since each advance is relative to the record before, everything after it by
// d dots.
void add_advance(int i, int d) {
  CharRecord r = record(i);
  r.advance = s16(r.advance + d);
  write_object(record_at(i), r);
}

// How far a column's text moves within its free room; modes other than centred and right leave it
// at the left.
int16_t column_move(int room) {
  if (format_state.justification == 'c') return s16(room / 2);
  if (format_state.justification == 'r') return s16(room);
  return 0;
}

// Divides the width into n equal columns with n - 1 rules between them and moves each column mark
// onto its boundary. With margins 0 and 302, three columns and 1-dot rules, a column is (302 - 2)
// / 3 = 100 wide and the marks stand at 100 and 201.
void justify_columns(const char* line) {
  CurrentLineValues v = current_line_values();
  int n = line_state.column_count, left = format_state.left_margin_x, right = format_state.right_margin_x;
  int t = v.vertical_line, s = v.space_beside;
  int width, boundary;
  if (composition_state.open_box_count == 0) {
    width = (right - left - (n - 1) * t) / n;
    boundary = left + width;
  } else {
    // Columns reach the frame: the box is no longer fitted to its text.
    ObjAddr box_at = composition_state.open_boxes[composition_state.open_box_count - 1];
    auto box = read_object<BoxObject>(box_at);
    box.kind = 'm';
    write_object(box_at, box);
    // In a box the columns span from left - s to right + s. With margins 10 and 210, s = 5, t = 2
    // and two columns, each is 104 wide; the first ends at 109 and the second at 215.
    width = (right - left + 2 * s - (n - 1) * t) / n;
    boundary = left - s + width;
  }
  if (width < 0) fatal_error(141);
  int e = 0;
  int column_first = -1;  // record index of the current column's first character
  bool too_wide = false;
  for (int i = 0; i < line_state.emitted_count; ++i) {
    const CharRecord r = record(i);
    uint8_t code = r.code;
    e += r.advance;
    if (code != MarkColumn && code != MarkVisibleColumn) {
      if (column_first < 0) column_first = i;
      continue;
    }
    int d = boundary - e;
    // A mark is pulled to its boundary even when the text is too wide (d negative), so later
    // columns keep their places.
    add_advance(i, d);
    if (column_first >= 0 && d > 0) {
      int16_t move = column_move(d);
      // What the column's first character gains, its mark gives up again, so the text moves while
      // the boundary stays.
      add_advance(column_first, move);
      add_advance(i, -move);
    }
    if (d > 0) line_state.line_max_x = s16(line_state.line_max_x + d);
    if (d < 0) too_wide = true;
    e = boundary;
    boundary += width + t;
    column_first = -1;
  }
  // The last column has no mark behind it. The end marker's advance is the last character's raw
  // width, so e plus that is the right edge of the text.
  int g = right - (e + advance_of(line_state.emitted_count));
  if (column_first >= 0 && g > 0) {
    int16_t move = column_move(g);
    add_advance(column_first, move);
    line_state.line_max_x = s16(line_state.line_max_x + move);
  }
  if (too_wide) report_warning(212, 1, line);
}

// Adds shares to blanks and to every letter but the first, left to right,
// until `total` is placed; what the objects cannot take is not placed.
void distribute(int total, int letter_share, int blank_share) {
  int added = 0;
  bool first_letter = true;
  for (int i = 0; i < line_state.emitted_count && added < total; ++i) {
    const CharRecord r = record(i);
    int add = 0;
    // Blanks are tested first because GETKEY flags them as letters too.
    if (r.code == ' ') {
      add = blank_share;
    } else if (r.flags & FlagLetter) {
      // A share opens a gap in front of a letter; given to the first one it would shift the start
      // of the line.
      if (!first_letter) add = letter_share;
      first_letter = false;
    }
    if (add <= 0) continue;
    // Trims the last share so that the sum never exceeds the total.
    if (added + add > total) add = total - added;
    add_advance(i, add);
    added += add;
  }
}

// Spreads the a free dots over the gaps: each letter after the first counts as one unit, each
// blank as BlankWeight units.
void justify_full(int a) {
  int blanks = 0, letters = 0;
  for (int i = 0; i < line_state.emitted_count; ++i) {
    const CharRecord r = record(i);
    if (r.code == ' ')
      ++blanks;
    else if (r.flags & FlagLetter)
      ++letters;
  }
  // A single letter has no gap to widen, and the check also keeps units from being 0.
  if (letters < 2) return;
  int units = (letters - 1) + BlankWeight * blanks;
  int per = a / units;
  int letter_share, blank_share, leftover;
  // Once letter gaps would exceed MaxLetterGap they stop there and the blanks take the rest: 17
  // dots over 5 blanks give 3 each with 2 left over. Without blanks the letters take everything,
  // whatever the gap.
  if (per > MaxLetterGap && blanks > 0) {
    letter_share = MaxLetterGap;
    int rest = a - MaxLetterGap * (letters - 1);
    blank_share = rest / blanks;
    leftover = rest % blanks;
  } else {
    letter_share = per;
    blank_share = BlankWeight * per;
    leftover = a - per * units;
  }
  distribute(a, letter_share, blank_share);
  // The remainder is smaller than the number of units, so one more pass from the left places it
  // and the line ends exactly at the margin.
  if (leftover > 0) distribute(leftover, 1, BlankWeight);
  line_state.line_max_x = s16(format_state.right_margin_x - 1);
}

// The first rule that applies wins: an explicit position blocks any move, then come columns, then
// elastic points, and only then the justification mode. Needs the end marker's record to exist
// already.
void justify(const char* line) {
  if (line_state.explicit_position) return;
  if (line_state.column_count > 1) return justify_columns(line);
  // Free dots up to the last one before the margin: with a margin of 500 and text up to 460 this
  // is 39, and a filled line ends at 499.
  int a = format_state.right_margin_x - line_state.line_max_x - 1;
  if (a <= 0) return;
  if (line_state.elastic_point_count > 0) {
    int share = a / line_state.elastic_point_count;
    for (int k = 0; k < line_state.elastic_point_count; ++k) add_advance(line_state.elastic_points[k], share);
    // The first point also takes the remainder: 39 dots over two points give 19 each and 1 more
    // here.
    add_advance(line_state.elastic_points[0], a - share * line_state.elastic_point_count);
    line_state.line_max_x = s16(format_state.right_margin_x - 1);
    return;
  }
  switch (format_state.justification) {
    case 'c':
      // Moving the first record moves the whole line.
      add_advance(0, a / 2);
      line_state.line_max_x = s16(line_state.line_max_x + a / 2);
      break;
    case 'r':
      add_advance(0, a);
      line_state.line_max_x = s16(format_state.right_margin_x - 1);
      break;
    case 'f': justify_full(a); break;
    default: break;
  }
}

}  // namespace

bool expand_special_chars(char* line, int capacity) {
  char out[MaxExpandedChars + 1];
  const int limit = std::min(capacity - 1, MaxExpandedChars);
  int n = 0;
  bool cut = false;
  auto put = [&](char c) {
    if (n < limit)
      out[n++] = c;
    else
      cut = true;
  };
  for (const char* p = line; *p && *p != '\n'; ++p) {
    uint8_t c = static_cast<uint8_t>(*p);
    if (!is_special(c)) {
      put(*p);
      continue;
    }
    const Special& s = SpecialChars[c - 128];
    if (!s.base) continue;
    put(static_cast<char>(s.base));
    if (s.accent) {
      put('\\');
      put('B');
      put(static_cast<char>(s.accent));
    }
  }
  out[n] = '\0';
  std::memcpy(line, out, static_cast<std::size_t>(n) + 1);
  return !cut;
}

// Appends one character record and raises the line's height and baseline to those of the current
// font. The end marker comes through here as well, so a line without characters still gets a
// height.
void GETKEY(uint8_t code, int16_t advance) {
  // A measuring pass creates no records; emit still moves line_x, so widths come out as usual.
  if (composition_mode == CompositionMeasure) return;
  const uint8_t* index = current_index();
  if (!index) fatal_error(100, "GETKEY failed.");
  ObjAddr at = append_char_record();
  int16_t height = index_field(index, 14);
  if (height > line_state.line_height) line_state.line_height = height;
  int16_t baseline = glyph_of(index, 'A').baseline;
  if (baseline > line_state.baseline_offset) line_state.baseline_offset = baseline;

  int hue = line_state.line_hue;
  int16_t glyph_top = 0, glyph_bitmap = 0;
  if (code == MarkRule || code == MarkVisibleColumn) {
    CurrentLineValues v = current_line_values();
    hue = v.hue;
    // For a rule this field holds its thickness instead of an offset into the glyph data.
    glyph_bitmap = v.vertical_line;
  } else if (code >= 1 && code < FontCodeCount) {
    GlyphRecord g = glyph_of(index, code);
    glyph_top = g.top;
    // The offset is unsigned in the index but stored signed: 40000 becomes -25536 and must be read
    // back as unsigned.
    glyph_bitmap = static_cast<int16_t>(g.data_offset);
  }
  unsigned flags = static_cast<unsigned>(font_entry_number()) & FlagFontMask;
  if (line_state.line_underline) flags |= FlagUnderline;
  flags |= (static_cast<unsigned>(line_state.line_shading) & 7u) << FlagShadingShift;
  if (code != 0 && line_state.emit_as_letter) flags |= FlagLetter;
  // The hue takes the top bits; whatever does not fit in 16 bits is cut off below.
  flags |= static_cast<unsigned>(hue) << FlagHueShift;
  CharRecord r = read_object<CharRecord>(at);
  r.code = code;
  r.flags = static_cast<int16_t>(flags & 0xFFFF);
  r.glyph_top = glyph_top;
  r.glyph_bitmap = glyph_bitmap;
  r.advance = advance;
  write_object(at, r);
}

int16_t format_text_line(const char* line, const int16_t* tab_stops, const FontSlots& map, int want_max) {
  // A line that became a lone dot sets nothing, but the line's end marker
  // is still looked up in the page's fonts.
  line_state.font_map = &map;
  if (*line == '.') return 0;
  int16_t start_x = line_state.line_x;
  int16_t explicit_position = line_state.explicit_position;
  ObjAddr first = line_state.first_record;
  line_state = LineState{};
  line_state.line_x = line_state.line_max_x = start_x;
  line_state.explicit_position = explicit_position;
  line_state.first_record = first;
  line_state.line_hue = format_state.hue_foreground;
  line_state.font_map = &map;
  line_state.tab_stops = tab_stops;
  const char* p = line;
  for (; *p && *p != '\n'; ++p) {
    if (*p == '\\') {
      if (!p[1] || p[1] == '\n') break;  // a lone backslash at the end does nothing
      ++p;
      backslash_command(p);
    } else if (*p == '\t' && !line_state.overlay_pending) {
      // Code 9 behind \B is the dotless i of an accented i (\xa1 and the
      // like), not a TAB.
      move_to_next_tab_stop();
    } else if (static_cast<uint8_t>(*p) == CursorMarker && run_state.position_mode) {
      // The cursor's character: set as itself, its record remembered.
      cursor_mark.found = true;
      cursor_mark.line_object = static_cast<ObjAddr>(line_state.first_record - sizeof(TextLineObject));
      cursor_mark.record = object_list.char_pos;
      emit(cursor_mark.saved_char);
    } else {
      // The marker codes come only from their backslash commands: the same
      // code in the text (¬ ½ ¼ ¡ of the code page) has no glyph and
      // is set as a blank, as every other code the fonts lack is.
      const auto c = static_cast<uint8_t>(*p);
      emit(c >= MarkColumn && c <= MarkUnderlineEnd ? ' ' : c);
    }
    if (line_state.line_x > line_state.line_max_x) line_state.line_max_x = line_state.line_x;
  }
  const char* end = line_end(line);
  line_state.trailing_blank = end > line && end[-1] == ' ';
  return want_max ? line_state.line_max_x : line_state.line_x;
}

void build_text_line(const char* line) {
  ObjAddr at = object_list.current;
  reserve_object(sizeof(TextLineObject));
  object_list.char_pos = static_cast<ObjAddr>(at + sizeof(TextLineObject));
  line_state.first_record = object_list.char_pos;

  // The bullet symbol sits at the first tab stop in the bullet font; the
  // text of the item begins at the next.
  char text[MaxExpandedChars + 16];
  int n = 0;
  if (composition_state.bullet_state == 1) {
    const char prefix[] = {
        '\\', 'T',  '\\', 'F', static_cast<char>('0' + format_state.bullet_font), format_state.bullet_symbol, '\\',
        'T',  '\\', 'F',  '1'};
    std::memcpy(text, prefix, sizeof prefix);
    n = sizeof prefix;
    composition_state.bullet_state = 2;
  } else if (composition_state.bullet_state == 2) {
    std::memcpy(text, "\\T\\T", 4);
    n = 4;
  }
  for (const char* p = line; *p && *p != '\n' && n < static_cast<int>(sizeof text) - 1; ++p) text[n++] = *p;
  text[n] = '\0';
  if (!expand_special_chars(text, sizeof text)) report_warning(207, 1, line);

  line_state.explicit_position = 0;
  if (format_state.pending_line_x != 0) {
    line_state.line_x = format_state.pending_line_x;
    line_state.explicit_position = 1;
    format_state.pending_line_x = 0;
  } else {
    line_state.line_x = format_state.left_margin_x;
  }
  int16_t right = format_text_line(text, format_state.tab_stops, composition_state.font_slots, 1);
  if (line_state.illegal_backslash) report_warning(203, 1, line);
  if (line_state.font_out_of_range) report_warning(208, 1, line);
  if (line_state.trailing_blank) report_warning(204, 0, line);

  // The end marker carries the last raw width, so the last column knows
  // where the line's ink ends.
  GETKEY(0, line_state.last_raw_width);
  int16_t left = -1;
  right = 0;
  if (line_state.emitted_count > 0) {
    justify(line);
    left = advance_of(0);
    right = line_state.line_max_x;
  }
  int16_t top = composition_state.current_y;
  int16_t bottom = s16(top + line_state.line_height - 1);
  if (bottom > format_state.bottom_limit_y) report_warning(211, 1, line);
  composition_state.last_used_y = bottom;
  composition_state.last_line_bottom = bottom;
  if (right > format_state.right_margin_x) {
    report_warning(209, 1, line);
    right = format_state.right_margin_x;
  }
  auto text_line = read_object<TextLineObject>(at);
  text_line.top = top;
  text_line.bottom = bottom;
  text_line.left = left;
  text_line.right = right;
  text_line.own_top = top;
  text_line.baseline = line_state.baseline_offset;
  text_line.next = static_cast<int16_t>(object_list.char_pos);  // after its records
  write_object(at, text_line);
  composition_state.current_y = s16(bottom + format_state.line_spacing_adjust + 1);
  format_state.pending_line_x = 0;
  finish_line_object(ObjTextLine);
}

}  // namespace lf

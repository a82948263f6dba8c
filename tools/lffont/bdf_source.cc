// BDF bitmap fonts: a line-oriented text format. Only what a cell font
// needs is read; unknown keywords are skipped.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/lffont/font_sources.h"

namespace lf {
namespace {

// Reads a BDF file line by line into records of this type, then turns those that serve a code into
// the glyphs of a SourceFont. Parsing is a small state machine: STARTFONT must come first,
// STARTCHAR opens a record, BITMAP switches to counting rows, and ENDCHAR stores the record.
// Metrics are settled only after the last line, since the cell height and ascent decide where each
// glyph's rows fall and which are cut.
struct BdfChar {
  int encoding = -1;
  int advance = 0;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  std::vector<uint8_t> ink;
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast matters: tolower is undefined for a negative char other than EOF.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The codes of the map that an encoding serves (none, one, or two when a
// text character is also an accent glyph).
std::vector<int> codes_for(int encoding) {
  std::vector<int> codes;
  if (encoding >= FirstTextCode && encoding <= LastTextCode) codes.push_back(encoding);
  for (int code = 1; code < static_cast<int>(AccentCodePoints.size()); ++code)
    if (AccentCodePoints[code] == static_cast<uint32_t>(encoding)) codes.push_back(code);
  return codes;
}

}  // namespace

bool read_bdf_font(const std::string& path, SourceFont& font, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open font file " + path;
    return false;
  }
  // A file that cannot be opened leaves the caller's font untouched; any later failure leaves it
  // reset or partly filled.
  font = SourceFont{};
  std::string line;
  int number = 0;
  bool started = false;
  int ascent = -1, descent = -1, box_h = 0, box_y = 0;
  int underline_pos = 0, underline_rows = 0;
  bool have_underline = false;
  std::vector<BdfChar> chars;
  BdfChar cur;
  bool in_char = false;
  int bitmap_rows = -1;  // rows of BITMAP still to read, -1 when not in one
  auto fail = [&](const std::string& what) {
    error = path + ":" + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (!started) {
      if (key.empty() || key == "COMMENT") continue;
      if (key != "STARTFONT") return fail("not a BDF font (no STARTFONT)");
      started = true;
      continue;
    }
    // While rows are due, every line except ENDCHAR is taken as a row, so a BBX can no longer
    // change the size that ink was allocated for.
    if (bitmap_rows >= 0 && key != "ENDCHAR") {
      if (bitmap_rows == 0) return fail("more BITMAP rows than BBX says");
      int row = cur.h - bitmap_rows;
      for (int c = 0; c < cur.w; ++c) {
        std::size_t digit = static_cast<std::size_t>(c / 4);
        // Missing digits count as bad ones, while digits beyond the width are ignored as padding.
        int v = digit < key.size() ? hex_digit(key[digit]) : -1;
        if (v < 0) return fail("bad BITMAP row");
        // Each hex digit holds four dots, the leftmost in its high bit: A (1010) gives ink, blank,
        // ink, blank.
        cur.ink[static_cast<std::size_t>(row * cur.w + c)] = (v >> (3 - c % 4)) & 1;
      }
      --bitmap_rows;
      continue;
    }
    if (key == "FONT_ASCENT") {
      if (!(words >> ascent)) return fail("bad number after FONT_ASCENT");
    } else if (key == "FONT_DESCENT") {
      if (!(words >> descent)) return fail("bad number after FONT_DESCENT");
    } else if (key == "FONTBOUNDINGBOX") {
      int w;
      // The width and x offset are read into w only to step over them.
      words >> w >> box_h >> w >> box_y;
    } else if (key == "UNDERLINE_POSITION") {
      words >> underline_pos;
      have_underline = true;
    } else if (key == "UNDERLINE_THICKNESS") {
      words >> underline_rows;
    } else if (key == "STARTCHAR") {
      cur = BdfChar{};
      in_char = true;
    } else if (in_char && key == "ENCODING") {
      if (!(words >> cur.encoding)) return fail("bad number after ENCODING");
    } else if (in_char && key == "DWIDTH") {
      if (!(words >> cur.advance)) return fail("bad number after DWIDTH");
    } else if (in_char && key == "BBX") {
      words >> cur.w >> cur.h >> cur.xoff >> cur.yoff;
      // The 4096 limit also keeps w * h, at most 16777216, within an int.
      if (!words || cur.w < 0 || cur.h < 0 || cur.w > 4096 || cur.h > 4096) return fail("bad BBX");
    } else if (in_char && key == "BITMAP") {
      cur.ink.assign(static_cast<std::size_t>(cur.w * cur.h), 0);
      bitmap_rows = cur.h;
    } else if (key == "ENDCHAR") {
      if (!in_char) return fail("ENDCHAR without STARTCHAR");
      if (bitmap_rows > 0) return fail("fewer BITMAP rows than BBX says");
      // A character without BITMAP becomes a blank box, so ink holds w * h dots for the slicing
      // below.
      if (cur.ink.empty()) cur.ink.assign(static_cast<std::size_t>(cur.w * cur.h), 0);
      chars.push_back(cur);
      in_char = false;
      bitmap_rows = -1;
    }
  }
  if (!started) return fail("not a BDF font (no STARTFONT)");
  if (in_char) return fail("the font ends inside a character");
  if (ascent < 0 || descent < 0) {
    // Without the two properties the bounding box gives the cell.
    ascent = box_h + box_y;
    // A box of 8 16 0 -4 gives ascent 12 and descent 4, thus 16 rows.
    descent = -box_y;
  }
  font.cell_height = ascent + descent;
  if (font.cell_height < MinCellHeight || font.cell_height > MaxCellHeight) {
    error = path + ": cell height " + std::to_string(font.cell_height) + " is impossible; it must be " +
            std::to_string(MinCellHeight) + " to " + std::to_string(MaxCellHeight) + " dots";
    return false;
  }
  font.ascent = ascent;
  // The thickness is limited to the cell first, so the upper bound for the offset below cannot be
  // negative.
  font.underline_rows = std::clamp(underline_rows, 1, font.cell_height);
  // Row `ascent` is the first below the baseline; with no position given, one row is left between.
  font.underline_offset = ascent + (have_underline ? underline_pos : 1);
  font.underline_offset = std::clamp(font.underline_offset, 0, font.cell_height - font.underline_rows);

  std::map<int, const BdfChar*> by_encoding;
  // For a repeated encoding emplace keeps the first character. The pointers hold because chars no
  // longer grows.
  for (const BdfChar& c : chars) by_encoding.emplace(c.encoding, &c);
  for (const auto& [encoding, c] : by_encoding) {
    std::vector<int> codes = codes_for(encoding);
    if (codes.empty()) continue;
    // Rows outside the cell are cut, so no glyph reaches into the next line.
    int top = ascent - (c->yoff + c->h);
    // With ascent 12, 16 cell rows, h 20 and yoff -6, top is -2: first is 2, last is 18, and 16
    // rows stay. A glyph wholly outside the cell gets first equal to last and so no rows.
    int first = std::clamp(-top, 0, c->h);
    int last = std::clamp(font.cell_height - top, first, c->h);
    GlyphBitmap g;
    g.advance = c->advance;
    g.left = c->xoff;
    g.top = top + first;
    g.width = c->w;
    g.height = last - first;
    g.ink.assign(c->ink.begin() + static_cast<long>(first) * c->w,
                 c->ink.begin() + static_cast<long>(first + g.height) * c->w);
    int index = static_cast<int>(font.glyphs.size());
    font.glyphs.push_back(std::move(g));
    // Codes served by the same character share one glyph index.
    for (int code : codes) font.code_glyph[code] = index;
  }
  if (!font.has_text_glyphs()) {
    error = path + " has no glyphs for the codes 33 to 126";
    return false;
  }
  return true;
}

}  // namespace lf

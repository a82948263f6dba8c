// A font as lffont holds it between reading a source font (outline or BDF)
// and writing the two font files: one bitmap per distinct glyph placed in
// the character cell, the code map and the kerning pairs in dots.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "compose/outline_record.h"

namespace lf {

constexpr int MinCellHeight = 4;
constexpr int MaxCellHeight = 255;

// The character codes a font gets: 32..126 from the font's map, and 1..9
// the accent glyphs of the text formatter, looked up by these code points.
constexpr int FirstTextCode = 32;
constexpr int LastTextCode = 126;
constexpr std::array<uint32_t, 10> AccentCodePoints = {
    0,       // code 0 has no glyph
    0x00B4,  // 1 acute
    0x0060,  // 2 grave
    0x00A8,  // 3 diaeresis
    0x02C6,  // 4 circumflex
    0x02DA,  // 5 ring
    0x02DC,  // 6 tilde
    0x00B8,  // 7 cedilla
    0x00A3,  // 8 pound sign
    0x0131,  // 9 dotless i
};

struct GlyphBitmap {
  int advance = 0;  // dots
  int left = 0;     // x of column 0 from the character's x (may be negative)
  int top = 0;      // cell row of bitmap row 0 (may be negative)
  int width = 0;
  int height = 0;
  int origin = 0;            // dots from the character's x to the outline's origin (moved ink)
  std::vector<uint8_t> ink;  // width * height, row-major, 1 = ink

  bool at(int col, int row) const { return ink[static_cast<std::size_t>(row * width + col)] != 0; }
};

struct KernPair {
  int left = 0;  // glyph index (into SourceFont::glyphs)
  int right = 0;
  int value = 0;  // dots subtracted from the left glyph's width
};

// Kerning classes and their table given with a font instead of fitted to
// its pairs: a font built for another resolution kerns as its namesake does.
struct GivenKerning {
  std::vector<uint8_t> left_class, right_class;  // per glyph, 0..25
  int8_t table[26][26] = {};                     // [left class][right class], dots
};

struct SourceFont {
  int cell_height = 0;
  int ascent = 0;            // cell top to baseline
  int underline_offset = 0;  // cell top to the underline's first row
  int underline_rows = 1;
  std::vector<GlyphBitmap> glyphs;    // glyph i becomes glyph record i + 1
  std::array<int, 128> code_glyph{};  // per code: glyph index, -1 = none
  std::vector<KernPair> kerning;
  long namesake_size = 0;      // outline fonts of a size_at_72: the namesake's size, 1/64 point
  bool kerning_given = false;  // the files take `given_kerning` instead of fitting `kerning`
  GivenKerning given_kerning;
  // Fonts made from an outline: what they were made from (the codes' sources
  // set, their origins filled in from the glyphs when the files are made).
  bool has_outline = false;
  OutlineRecord outline;

  SourceFont() { code_glyph.fill(-1); }

  // Whether a character beyond the space has a glyph: without one a text
  // prints as blanks.
  bool has_text_glyphs() const {
    for (int code = FirstTextCode + 1; code <= LastTextCode; ++code)
      if (code_glyph[static_cast<std::size_t>(code)] >= 0) return true;
    return false;
  }
};

}  // namespace lf

// A glyph's dots turned on their side: for each column a word whose bit r is
// the dot of row r. A black glyph is set on a band plane (a byte a column,
// a bit a pin row) a column at a time from these, instead of run by run and
// row by row from the font's run bytes. Glyphs are read into columns once a
// run and kept while a font with the same run bytes asks for them again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lf {

struct GlyphColumns {
  static constexpr int MaxRows = 64;      // a column is one word
  static constexpr int MaxColumns = 512;  // wider glyphs are drawn run by run

  bool fits = false;               // else it is drawn run by run, and the rest is empty
  int rows = 0;                    // the glyph's rows, ink or not
  uint64_t ink_rows = 0;           // bit r: row r has a dot
  std::vector<uint64_t> columns;   // from the glyph's left edge to its last dot
  std::vector<uint64_t> reversed;  // the same with bit 63 - r for row r: for heads whose top pin is the high bit
  std::vector<uint8_t> run_bytes;  // the glyph's bytes in the font, kept to know it again
};

// The columns of the glyph at `offset` in a font's `size` bytes of glyph
// `data`, read as GlyphReader reads it; they do not fit (and the glyph is
// drawn run by run) when it has more than MaxRows rows or dots MaxColumns
// or more columns right of its left edge. Null when there is no such glyph
// data, or too many glyphs are kept already. The result stays valid until
// forget_glyph_columns.
const GlyphColumns* glyph_columns(const uint8_t* data, std::size_t size, uint16_t offset);

// Lets go of every glyph kept.
void forget_glyph_columns();

// True once so many glyphs are kept that glyph_columns gives no more: the
// renderer lets go of them all between pages.
bool glyph_columns_full();

}  // namespace lf

// A glyph's dots turned on their side: for each column a word whose bit r is
// the dot of row r. A black glyph is set on a band plane (a byte a column,
// a bit a pin row) a column at a time from these, instead of run by run and
// row by row from the font's run bytes. Glyphs are read into columns once a
// run and kept while a font with the same run bytes asks for them again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lf {

// A glyph cut into bands: bands of `band_height` rows (16 at most), the
// glyph's first row `phase` rows below a band's top, band row r's dots on
// the bits `masks[r]`. Slice k holds the plane byte of each column for the
// k-th band the glyph reaches, and the last column with a dot in it (-1 for
// none): a band's part of the glyph is then its bytes, as they stand.
struct GlyphSlices {
  int band_height = 0, phase = 0;
  uint8_t masks[16] = {};
  int width = 0, count = 0;    // columns of each slice, slices
  int stride = 0;              // width and 16 zero bytes: a slice may be read 16 bytes at a time
  std::vector<uint8_t> bytes;  // slice k's column c at k * stride + c
  std::vector<int16_t> last;   // of each slice
};

struct GlyphColumns {
  static constexpr int MaxRows = 64;      // a column is one word
  static constexpr int MaxColumns = 512;  // wider glyphs are drawn run by run

  bool fits = false;               // else it is drawn run by run, and the rest is empty
  int rows = 0;                    // the glyph's rows, ink or not
  uint64_t ink_rows = 0;           // bit r: row r has a dot
  std::vector<uint64_t> columns;   // from the glyph's left edge to its last dot
  std::vector<uint64_t> reversed;  // the same with bit 63 - r for row r: for heads whose top pin is the high bit
  std::vector<uint8_t> run_bytes;  // the glyph's bytes in the font, kept to know it again
  mutable std::vector<std::unique_ptr<GlyphSlices>> slices;  // made by glyph_slices
};

// The columns of the glyph at `offset` in a font's `size` bytes of glyph
// `data`, read as GlyphReader reads it; they do not fit (and the glyph is
// drawn run by run) when it has more than MaxRows rows or dots MaxColumns
// or more columns right of its left edge. Null when there is no such glyph
// data, or too many glyphs are kept already. The result stays valid until
// forget_glyph_columns.
const GlyphColumns* glyph_columns(const uint8_t* data, std::size_t size, uint16_t offset);

// Lets every kept glyph and its slices go (a run's start): nothing of a
// page's walk may still hold them.
void forget_glyph_columns();

// The glyph's slices for bands of `band_height` rows (1..16) whose row r
// has the mask `masks[r]`, its first row `phase` (0 .. band_height - 1)
// rows below a band's top; made once and kept with the glyph. Null when the
// glyph does not fit in columns or too much is kept already.
const GlyphSlices* glyph_slices(const GlyphColumns& g, int band_height, int phase, const uint8_t (&masks)[16]);

// Glyphs are kept for the run: a glyph is known by its bytes, whatever font
// block holds them. Once so much is kept that no more glyphs or slices
// are made, the glyphs after those are drawn run by run.

}  // namespace lf

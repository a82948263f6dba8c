// The row bytes of a band and the glyphs set one at a time.
#include "compose/column_setter.h"

#include <bit>
#include <iterator>

namespace lf {

void RowBytes::make(RunBatch& batch, int16_t band_height) {
  RowBytes& b = *this;
  b.rows = band_height;
  uint8_t(&mask)[16] = b.mask;
  std::fill(std::begin(mask), std::end(mask), uint8_t{0});
  for (int16_t row = 0; row < band_height && row < 16; ++row) mask[row] = static_cast<uint8_t>(batch.row_mask(row));
  for (int v = 1; v < 256; ++v) {
    const int low_bit = std::countr_zero(static_cast<unsigned>(v));
    b.low[v] = static_cast<uint8_t>(b.low[v & (v - 1)] | mask[low_bit]);
    b.high[v] = static_cast<uint8_t>(b.high[v & (v - 1)] | mask[8 + low_bit]);
  }
  b.top_bit = std::countr_zero(static_cast<unsigned>(mask[0]));
  bool low_first = band_height <= 8, high_first = band_height <= 8 && b.top_bit >= band_height - 1;
  for (int row = 0; row < band_height && row < 8; ++row) {
    low_first = low_first && mask[row] == 1 << row;
    high_first = high_first && mask[row] == 1 << (b.top_bit - row);
  }
  b.order = low_first ? RowBytes::top_row_low : high_first ? RowBytes::top_row_high : RowBytes::looked_up;
}

// Kept out of line: the column loops then have the registers to themselves.
[[gnu::noinline]] bool draw_glyph_columns(RunBatch& batch, const RowBytes& bytes, const GlyphColumns& g, int hue,
                                          int16_t x, int16_t band_row, int16_t skip_rows) {
  if (skip_rows >= g.rows) return false;  // it ended above the band
  ColumnSetter setter(batch, hue, bytes);
  return setter.set(g, x, band_row, skip_rows);
}

}  // namespace lf

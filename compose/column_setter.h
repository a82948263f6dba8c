// Black glyphs set a column at a time from their column words (see
// glyph_columns.h) into the first plane of the band buffer: the map of a
// band's rows onto the bits of a plane byte, and the setter that ORs each
// column's byte into the plane.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "compose/band_bytes.h"
#include "compose/glyph_columns.h"
#include "compose/renderer.h"
#include "compose/run_batch.h"

namespace lf {

// How a page's band rows map to the bits of a plane byte, made once a page
// for its band height. Most heads put the band's rows on the bits in order,
// top row low or top row high (bit `top_bit`, counting down): a glyph
// column's byte is then its word shifted and masked. Otherwise the byte is
// looked up: low[v] for rows 0..7 where v has their bits, high[v] for rows
// 8..15.
struct RowBytes {
  enum Order { looked_up, top_row_low, top_row_high };
  int rows = 0;           // the band height they were made for; 0 before
  uint8_t mask[16] = {};  // of each row
  Order order = looked_up;
  int top_bit = 0;
  uint8_t low[256] = {}, high[256] = {};

  // Makes them for bands of `band_height` rows of the batch's printer,
  // unless they are made for that height already.
  void fit(RunBatch& batch, int16_t band_height) {
    if (rows != band_height) make(batch, band_height);
  }

 private:
  void make(RunBatch& batch, int16_t band_height);
};

// Sets black glyphs a column at a time from their columns into the band's
// first plane, for one text line in one band: what stays the same from one
// glyph to the next (the plane, the line's right end, the order of the
// band's rows on the bits) is taken once. The widest column set goes to the
// batch at the end.
class ColumnSetter {
 public:
  // `bytes` are the band's, made for the batch's printer (RowBytes::fit).
  ColumnSetter(RunBatch& batch, int hue, const RowBytes& bytes)
      : batch_(batch), band_height_(static_cast<int16_t>(bytes.rows)), bytes_(bytes) {
    (void)batch.take_solid(3, hue);
    plane_ = batch.black_plane();
    limit_ = batch.solid_limit(render_state.right_limit);
  }
  ColumnSetter(const ColumnSetter&) = delete;
  ColumnSetter& operator=(const ColumnSetter&) = delete;
  ~ColumnSetter() { batch_.note_widest(widest_); }

  // The glyph's rows from `skip_rows` on, set at band row `band_row` and
  // column `x`. Returns false when the glyph has no rows below the band.
  [[gnu::always_inline]] bool set(const GlyphColumns& g, int16_t x, int16_t band_row, int16_t skip_rows) {
    if (skip_rows >= g.rows) return false;  // it ended above the band
    const int rows = std::min(g.rows - skip_rows, band_height_ - band_row);
    const int down = skip_rows, up = band_row;
    const uint64_t in_band = (uint64_t{1} << rows) - 1;  // rows <= 16
    const bool below = skip_rows + rows < g.rows;
    if (!((g.ink_rows >> down) & in_band)) return below;
    // Held in locals: a store through the plane's bytes could otherwise be
    // taken to change the columns or the tables.
    const uint64_t* column = g.columns.data();
    const int first = std::max(0, -x);
    int end = std::min(static_cast<int>(g.columns.size()), limit_ - x);
    while (end > first && !((column[end - 1] >> down) & in_band)) --end;  // the last column set is the widest
    if (end <= first) return below;
    uint8_t* at = plane_ + x;
    // Each column's word shifted by `shift` (right, or left when negative)
    // and masked gives its byte.
    auto set_shifted = [&](const uint64_t* words, int shift, uint64_t mask) {
      if (shift >= 0)
        for (int c = first; c < end; ++c) at[c] |= static_cast<uint8_t>((words[c] >> shift) & mask);
      else
        for (int c = first; c < end; ++c) at[c] |= static_cast<uint8_t>((words[c] << -shift) & mask);
    };
    switch (bytes_.order) {
      case RowBytes::top_row_low: set_shifted(column, down - up, in_band << up); break;
      case RowBytes::top_row_high:
        // Row r is bit 63 - r of the reversed word, and band row j goes on
        // bit top_bit - j.
        set_shifted(g.reversed.data(), 63 - bytes_.top_bit - down + up, in_band << (bytes_.top_bit - up - rows + 1));
        break;
      case RowBytes::looked_up: {
        const uint8_t *low = bytes_.low, *high = bytes_.high;
        for (int c = first; c < end; ++c) {
          const auto bits = static_cast<uint32_t>(((column[c] >> down) & in_band) << up);
          at[c] |= static_cast<uint8_t>(low[bits & 0xFF] | high[bits >> 8]);
        }
        break;
      }
    }
    widest_ = std::max(widest_, x + end - 1);
    return below;
  }

  // Slice k of a glyph cut into the band's rows, at column `x`.
  [[gnu::always_inline]] void set_slice(const GlyphSlices& s, int k, int16_t x) {
    const int last = s.last[static_cast<std::size_t>(k)];
    const int first = std::max(0, -x);
    int end = std::min(last + 1, limit_ - x);
    const uint8_t* bytes = s.bytes.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(s.stride);
    uint8_t* at = plane_ + x;
    if (end <= last) {
      // Cut at the right: the last byte set is the widest, and none after it.
      while (end > first && !bytes[end - 1]) --end;
      for (int c = first; c < end; ++c) at[c] |= bytes[c];
    } else {
      // Sixteen bytes at a time: past the slice's last dot they are zero and
      // change nothing, and the band buffer's planes after the first one
      // hold the bytes past this plane's end.
      static_assert(BandBufferSize >= BandPlaneSize + 16);
      for (int c = first; c < end; c += 16) {
        uint64_t into[2], from[2];
        std::memcpy(into, at + c, sizeof into);
        std::memcpy(from, bytes + c, sizeof from);
        into[0] |= from[0];
        into[1] |= from[1];
        std::memcpy(at + c, into, sizeof into);
      }
    }
    if (end <= first) return;
    widest_ = std::max(widest_, x + end - 1);
  }

  // The masks of the band's rows.
  const uint8_t (&row_masks() const)[16] { return bytes_.mask; }

 private:
  RunBatch& batch_;
  const int16_t band_height_;
  const RowBytes& bytes_;
  uint8_t* plane_ = nullptr;
  int limit_ = 0;
  int widest_ = -1;
};

// One black glyph set from its columns (see ColumnSetter::set), in a band
// of bytes.rows rows.
bool draw_glyph_columns(RunBatch& batch, const RowBytes& bytes, const GlyphColumns& g, int hue, int16_t x,
                        int16_t band_row, int16_t skip_rows);

}  // namespace lf

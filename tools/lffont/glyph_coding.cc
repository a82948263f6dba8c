/*
 * Codes a bitmap row by row as blank and ink runs, with encode_glyph trimming the inkless rows at
 * top and bottom and measuring each run, and encode_run turning the lengths into bytes.
 */
#include "tools/lffont/glyph_coding.h"

#include <algorithm>

namespace lf {

void encode_run(bool ink, int length, std::vector<uint8_t>& out) {
  const uint8_t ink_bit = ink ? 0x80 : 0x00;
  const int max_long = ink ? 62 : 63;
  // 200 dots of ink become 0xC3 (3 x 64) and then 0x88 (the remaining 8).
  while (length >= 64) {
    int k = std::min(length / 64, max_long);
    out.push_back(static_cast<uint8_t>(ink_bit | 0x40 | k));
    length -= k * 64;
  }
  if (length > 0) out.push_back(static_cast<uint8_t>(ink_bit | length));
}

int encode_glyph(const GlyphBitmap& g, std::vector<uint8_t>& out) {
  // Columns at or right of the character's x; ink further left is dropped.
  const int first_col = std::max(0, -g.left);
  auto row_has_ink = [&](int row) {
    for (int c = first_col; c < g.width; ++c)
      if (g.at(c, row)) return true;
    return false;
  };
  int first = 0, last = g.height - 1;
  while (first <= last && !row_has_ink(first)) ++first;
  while (last >= first && !row_has_ink(last)) --last;
  if (first > last) {
    out.push_back(0xFF);
    out.push_back(0xFF);
    return 0;
  }
  for (int row = first; row <= last; ++row) {
    int x = 0;  // dots from the character's x already covered
    int c = first_col;
    bool wrote = false;
    while (c < g.width) {
      bool ink = g.at(c, row);
      int end = c;
      while (end < g.width && g.at(end, row) == ink) ++end;
      if (ink) {
        // The gap since the last ink: with left 2, c 3 and x 0 it is 5 dots. A gap of 0 adds no
        // byte, and blank after the last ink is not written.
        encode_run(false, g.left + c - x, out);
        encode_run(true, end - c, out);
        x = g.left + end;
        wrote = true;
      }
      c = end;
    }
    if (!wrote) out.push_back(0x00);
    out.push_back(0xFF);
  }
  out.push_back(0xFF);
  return g.top + first;
}

}  // namespace lf

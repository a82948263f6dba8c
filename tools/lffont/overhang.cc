/*
 * Measures overhang from inked dots, then clears it by changing glyph and kerning together, so a
 * second run finds nothing to move.
 */
#include "tools/lffont/overhang.h"

#include <algorithm>
#include <map>
#include <utility>

namespace lf {

int ink_left_of_start(const GlyphBitmap& glyph) {
  int leftmost = 0;
  // Blank columns do not count: left -3 with the first ink in column 1 gives 2.
  for (int row = 0; row < glyph.height; ++row)
    for (int col = 0; col < glyph.width && glyph.left + col < leftmost; ++col)
      if (glyph.at(col, row)) leftmost = glyph.left + col;
  return -leftmost;
}

OverhangMoves keep_left_overhang(SourceFont& font) {
  OverhangMoves moves;
  const int n = static_cast<int>(font.glyphs.size());
  std::map<std::pair<int, int>, int> pairs;
  for (const KernPair& k : font.kerning) pairs[{k.left, k.right}] = k.value;
  for (int g = 0; g < n; ++g) {
    GlyphBitmap& glyph = font.glyphs[g];
    const int d = ink_left_of_start(glyph);
    if (d == 0) continue;
    glyph.left += d;
    glyph.advance += d;
    glyph.origin += d;
    // A pair not in the map starts at 0, so every glyph, g itself included, gets one with g on its
    // right.
    for (int left = 0; left < n; ++left) pairs[{left, g}] += d;
    ++moves.glyphs;
    moves.largest = std::max(moves.largest, d);
  }
  if (moves.glyphs) {
    font.kerning.clear();
    // A pair of -2 whose right glyph moved by 2 comes to 0 and is dropped.
    for (const auto& [glyphs, value] : pairs)
      if (value != 0) font.kerning.push_back(KernPair{glyphs.first, glyphs.second, value});
  }
  return moves;
}

}  // namespace lf

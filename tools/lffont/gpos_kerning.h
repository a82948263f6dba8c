// Kerning pairs of an OpenType font's GPOS table (the "kern" feature's pair
// adjustments), which FreeType's own kerning call does not read.
#pragma once
#include <cstdint>
#include <vector>

namespace lf {

struct GlyphPairAdjust {
  int left = 0;  // position in the glyph list
  int right = 0;
  int x_advance = 0;  // font units added to the left glyph's advance
};

// The pairs among `glyphs` (font glyph ids) that the GPOS table adjusts; for
// each pair the first subtable that covers it decides. A damaged table gives
// the pairs read before the damage.
std::vector<GlyphPairAdjust> gpos_pair_kerning(const std::vector<uint8_t>& gpos, const std::vector<unsigned>& glyphs);

}  // namespace lf

// The widths of a font built for another resolution than its namesake's:
// each glyph's advance and each kerning value is the namesake's in inches,
// in whole dots of the new resolution. Rounding each on its own makes a
// line longer or shorter by the sum of its characters' remainders, so the
// roundings are chosen together, for the lines of a sample of text
// (width_sample.h) to keep their length.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "tools/lffont/kerning_classes.h"

namespace lf {

struct SpreadWidths {
  std::vector<int> advance;   // per glyph, dots
  int8_t table[26][26] = {};  // the kerning classes' values, dots
};

// The advances and kerning values at `dpi_x` dots per inch of a font whose
// namesake has `advances` (as its files have them) and kerns by `kerning`
// at `namesake_dpi_x`; `code_glyph` maps the codes 0..127 to the glyphs (-1:
// none), for the sample's characters. Each value is the namesake's scaled,
// rounded down or up; the figures that share a width keep one width.
SpreadWidths spread_widths(const std::vector<int>& advances, const KerningFit& kerning,
                           const std::array<int, 128>& code_glyph, int namesake_dpi_x, int dpi_x);

// A kerning value (or any distance across) of the namesake in dots of
// `dpi_x`, rounded to the nearest.
int scaled_across(int dots, int namesake_dpi_x, int dpi_x);

}  // namespace lf

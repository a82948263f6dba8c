// The widths of a font built for another resolution than its namesake's:
// each glyph's advance is the namesake's in inches, in whole dots of the new
// resolution. Rounding each width on its own makes a line longer or shorter
// by the sum of its characters' remainders, so the roundings are chosen
// together, for the lines of a sample of English text to keep their length.
#pragma once
#include <array>
#include <vector>

#include "tools/lffont/source_font.h"

namespace lf {

// The advance of each glyph at `dpi_x` dots per inch, from `namesake`, the
// advances of the same glyphs at `namesake_dpi_x`; `code_glyph` maps the
// codes 0..127 to the glyphs (-1: none), for the sample's characters, and
// `kerning` holds the namesake's pairs, which the font gets scaled by
// scaled_across: what their rounding adds to a line is made up for too.
// Each width is the namesake's scaled, rounded down or up; the figures are
// rounded to the nearest, so they keep one width when they had one.
std::vector<int> spread_widths(const std::vector<int>& namesake, const std::array<int, 128>& code_glyph,
                               const std::vector<KernPair>& kerning, int namesake_dpi_x, int dpi_x);

// A kerning value (or any distance across) of the namesake in dots of
// `dpi_x`, rounded to the nearest.
int scaled_across(int dots, int namesake_dpi_x, int dpi_x);

}  // namespace lf

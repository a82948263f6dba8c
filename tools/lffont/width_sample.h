// The text the widths of a font at another resolution are chosen for
// (glyph_widths.h): a fixed sample, so that a font comes out the same on
// every build.
#pragma once
#include <span>

namespace lf {

// The sample's lines, each a line of printable ASCII.
std::span<const char* const> width_sample_lines();

}  // namespace lf

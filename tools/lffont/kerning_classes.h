// The 26 by 26 kerning class table: every glyph gets a class as the left and
// one as the right character of a pair, and the table holds one value per
// pair of classes. Fonts have more distinct kerning behaviours than 26, so
// the classes are chosen to reproduce the font's pairs as closely as they
// can (least squares over all pairs of glyphs, pairs without kerning
// counting as 0), and the fit reports how close it came.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/lffont/source_font.h"

namespace lf {

struct KerningFit {
  std::vector<uint8_t> left_class;   // per glyph, 0..25
  std::vector<uint8_t> right_class;  // per glyph, 0..25
  int8_t table[26][26] = {};         // [left class][right class]
  int pairs = 0;                     // pairs of the font with a non-zero value
  int exact = 0;                     // of those, how many the table gives exactly
  int spurious = 0;                  // glyph pairs without kerning that the table kerns
  int worst = 0;                     // largest difference in dots over all glyph pairs
};

// Chooses the classes for `glyph_count` glyphs and the pairs given (glyph
// indices below glyph_count, later duplicates win). Deterministic.
KerningFit fit_kerning_classes(int glyph_count, const std::vector<KernPair>& pairs);

// The fit of classes given, not chosen: how near they come to the pairs.
KerningFit given_kerning_classes(int glyph_count, const GivenKerning& given, const std::vector<KernPair>& pairs);

// The table's value for a pair of glyphs.
int fitted_kerning(const KerningFit& fit, int left, int right);

}  // namespace lf

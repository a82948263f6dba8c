// A page's memo of its lines and glyphs, and its lines' plans.
#include "compose/line_plans.h"

#include <algorithm>

#include "compose/format_state.h"
#include "compose/renderer.h"

namespace lf {

bool PageMemo::plan_glyph(LinePlan& plan, const GlyphColumns* columns, int top, int16_t x, int hue) {
  // Rows far from the page's could wrap round in the 16-bit band rows.
  if (!columns || top < 0 || top > INT16_MAX - GlyphColumns::MaxRows) return false;
  planned_glyphs_.push_back(PlannedGlyph{columns, top, x, static_cast<uint8_t>(hue)});
  plan.bottom = std::max({plan.bottom, top, top + columns->rows - 1});
  return true;
}

void PageMemo::keep_plan(LinePlace& place, LinePlan& plan, int16_t right) {
  plan.count = planned_glyphs_.size() - plan.first;
  plan.right = right;
  place.plan = static_cast<int>(line_plans_.size());
  line_plans_.push_back(plan);
}

[[gnu::noinline]] bool PageMemo::draw_planned_line(LinePlace& place) {
  const LinePlan& plan = line_plans_[static_cast<std::size_t>(place.plan)];
  const int16_t band_height = render_state.band_height, band_top = render_state.band_top;
  bool current = band_height <= 16;
  for (int i = 0; i < plan.fonts && current; ++i) current = plan.same_load(i, font_entry(plan.font_entry[i]));
  if (!current) {
    place.plan = -1;
    return false;
  }
  render_state.right_limit = plan.right;
  if (plan.count == 0) return true;
  RunBatch batch;
  PlannedGlyph* glyph = planned_glyphs_.data() + plan.first;
  // The line's glyphs are all black: each one's hue would only have runs
  // gathered before it sent, and a plan has none.
  ColumnSetter setter(batch, glyph->hue, row_bytes(batch, band_height));
  // The page's whole bands lie on one grid: their tops are `grid` rows
  // below a multiple of their height. There each glyph's part is a slice
  // of it cut into bands.
  const bool whole = band_height == format_state.band_height;
  const int grid = band_top % band_height, band = band_top / band_height;
  for (std::size_t i = 0; i < plan.count; ++i, ++glyph) {
    if (whole) {
      if (!glyph->cut) {
        const int from_grid = glyph->top - grid;  // may be negative: a glyph that starts in a short first band
        glyph->first_band = from_grid >= 0 ? from_grid / band_height : -((band_height - 1 - from_grid) / band_height);
        glyph->slices =
            glyph_slices(*glyph->columns, band_height, from_grid - glyph->first_band * band_height, setter.row_masks());
        glyph->cut = true;
      }
      if (glyph->slices) {
        const int k = band - glyph->first_band;
        if (k >= 0 && k < glyph->slices->count) setter.set_slice(*glyph->slices, k, glyph->x);
        continue;
      }
    }
    int band_row = glyph->top - band_top;
    if (band_row >= band_height) continue;  // it starts below the band
    int skip = 0;
    if (band_row < 0) {
      skip = -band_row;
      band_row = 0;
    }
    (void)setter.set(*glyph->columns, glyph->x, s16(band_row), s16(skip));
  }
  place.finished = render_state.band_bottom >= plan.bottom;
  return true;
}

}  // namespace lf

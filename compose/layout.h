// Free-space sharing (.goto) and the layout pass over a finished page.
#pragma once
#include <cstdint>

namespace lf {

// .goto x [y]: spreads the free space below the lowest object since the last
// .goto over its elastic spaces, then moves to y (when not negative) and arms
// x as the next text line's start (when not negative). `line` goes with
// diagnostic 206.
void share_free_space(int16_t x, int16_t y, const char* line);

// The layout pass: centres blocks, closes boxes and fits them to their
// contents, gives open rule ends the box's inner edges, joins text lines to
// the object above and cuts hue bands at the next band.
void layout_objects();

}  // namespace lf

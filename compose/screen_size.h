// Screen size by display adapter code: 0 and 1 give 640 by 200 pixels (the
// Color/Graphics Adapter), 2 gives 720 by 348 (the monochrome graphics card).
#pragma once
#include <cstdint>

namespace lf {

struct ScreenSize {
  int16_t width;
  int16_t height;
};

extern const ScreenSize ScreenSizeTable[3];

// Copies the pair for the display adapter code into format_state's
// screen_width and screen_height (codes outside 0..2 count as 0).
void set_screen_size(int adapter_code);

}  // namespace lf

/*
 * Looks the pixel size up in a three-entry table and stores both numbers in the shared
 * format_state.
 */
#include "compose/screen_size.h"

#include "compose/format_state.h"

namespace lf {

const ScreenSize ScreenSizeTable[3] = {{640, 200}, {640, 200}, {720, 348}};

void set_screen_size(int adapter_code) {
  const ScreenSize& s = ScreenSizeTable[(adapter_code >= 0 && adapter_code <= 2) ? adapter_code : 0];
  format_state.screen_width = s.width;
  format_state.screen_height = s.height;
}

}  // namespace lf

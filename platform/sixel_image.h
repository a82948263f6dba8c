// Sixel images of the graphics screen (graphics_sixel.cc): the scale a frame
// is drawn at, and reading a frame back into dots, which is how a recording
// made with LUMAFOIL_DISPLAY=sixel:FILE is checked against the screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lf {

// Each screen dot becomes sx by sy pixels.
struct SixelScale {
  int sx = 1, sy = 1;
};

// The terminal's size in pixels and text rows; 0 where it reports none.
struct TerminalPixels {
  int width = 0, height = 0, rows = 0;
};

// The largest whole-number scale at which the adapter's screen looks 4:3
// and fits the terminal with one text row to spare below it; where the
// terminal reports no size, 1 across and the 4:3 height for that (640 by
// 400 pixels on the Color/Graphics Adapter, 720 by 696 on the monochrome
// card). A terminal too low for that gets the rows that fit, at least 1.
SixelScale sixel_scale(int adapter_code, TerminalPixels terminal);

// Appends display memory as one sixel image at the scale (the DCS sequence
// from ESC P to ESC \, two colours: dark and lit). False when libsixel
// cannot be loaded or fails.
bool encode_sixel_frame(const uint8_t* memory, int adapter_code, SixelScale scale, std::string& out);

// A decoded image, one byte a pixel: 0 dark, 255 lit (a bright colour).
struct DecodedSixel {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row by row
};

// Decodes the one sixel image in `bytes` (ESC P ... ESC \). False when
// libsixel cannot be loaded or cannot read it.
bool decode_sixel_image(const std::string& bytes, DecodedSixel& image);

}  // namespace lf

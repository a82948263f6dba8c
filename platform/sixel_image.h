// Sixel images of the graphics screen (graphics_sixel.cc): making a frame,
// and reading a frame back into dots, which is how a recording
// made with LUMAFOIL_DISPLAY=sixel:FILE is checked against the screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lf {

// Appends display memory stretched to width by height pixels (each pixel
// the dot dot_for_pixel of picture_fit.h names) as one sixel image (the DCS
// sequence from ESC P to ESC \, two colours: dark and lit). False when
// libsixel cannot be loaded or fails.
bool encode_sixel_frame(const uint8_t* memory, int adapter_code, int width, int height, std::string& out);

// A decoded image, one byte a pixel: 0 dark, 255 lit (a bright colour).
struct DecodedSixel {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row by row
};

// Decodes the one sixel image in `bytes` (ESC P ... ESC \). False when
// libsixel cannot be loaded or cannot read it.
bool decode_sixel_image(const std::string& bytes, DecodedSixel& image);

}  // namespace lf

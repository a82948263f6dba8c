// Pictures as red, green and blue bytes, from a PNG that lfpif wrote or from
// the PBM, PGM or PPM file a PDF renderer wrote, so that the two can be
// compared dot for dot.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lf::test {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // three bytes a pixel, row by row
  // The pixel as 0xRRGGBB.
  uint32_t at(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return static_cast<uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  }
};

// False when the file cannot be read as a PNG.
bool read_png_rgb(const std::string& path, RgbImage& image);
// Binary PBM (P4), PGM (P5) or PPM (P6) with a maximum of 255. False when
// the file is none of those.
bool read_pnm(const std::string& path, RgbImage& image);

// Where two pictures differ: their sizes, or the number of pixels that
// differ and the first few; empty when they are the same.
std::string image_differences(const RgbImage& want, const RgbImage& got);

}  // namespace lf::test

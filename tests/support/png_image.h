// Reads a PNG that the png presenter wrote, as one byte per pixel (0 dark,
// 255 lit), so end-to-end tests can look at what a show or preview showed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lf::test {

struct GreyImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row by row
  bool lit(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)] > 127; }
  // The rows that hold a lit pixel in columns [x0, x1], as "a..b c" ranges.
  std::string lit_rows(int x0, int x1) const;
  // The same for the columns within rows [y0, y1].
  std::string lit_columns(int y0, int y1) const;
};

// False when the file cannot be read as a PNG.
bool read_png(const std::string& path, GreyImage& image);

}  // namespace lf::test

/*
 * Decodes a PNG to grey bytes through libpng's simplified interface and sums up where lit pixels
 * lie as short text. Both summaries hand `ranges` a test for one row or column, and it joins
 * neighbouring hits.
 */
#include "tests/support/png_image.h"

#include <png.h>

#include <cstring>
#include <functional>

namespace lf::test {
namespace {

std::string ranges(int count, const std::function<bool(int)>& any) {
  std::string out;
  int first = -1;
  // Goes one step past the end, where `on` is false, so that a run reaching the last index is
  // closed too. Hits at 0, 1, 2 and 5 give "0..2 5".
  for (int i = 0; i <= count; ++i) {
    bool on = i < count && any(i);
    if (on && first < 0) first = i;
    if (!on && first >= 0) {
      if (!out.empty()) out += ' ';
      out += first == i - 1 ? std::to_string(first) : std::to_string(first) + ".." + std::to_string(i - 1);
      first = -1;
    }
  }
  return out;
}

}  // namespace

std::string GreyImage::lit_rows(int x0, int x1) const {
  return ranges(height, [&](int y) {
    for (int x = x0; x <= x1; ++x)
      if (lit(x, y)) return true;
    return false;
  });
}

std::string GreyImage::lit_columns(int y0, int y1) const {
  return ranges(width, [&](int x) {
    for (int y = y0; y <= y1; ++y)
      if (lit(x, y)) return true;
    return false;
  });
}

bool read_png(const std::string& path, GreyImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // Set after the header is read, because that call fills in the file's own format.
  png.format = PNG_FORMAT_GRAY;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.assign(PNG_IMAGE_SIZE(png), 0);
  bool ok = png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

}  // namespace lf::test

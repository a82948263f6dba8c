/*
 * Loads two kinds of picture file into the same layout of three bytes a pixel and describes how
 * two pictures differ. The PNG route leaves decoding to libpng, while the PNM route parses the
 * header and widens bits or grey values itself. Since both end in an RgbImage, image_differences
 * need not know where a picture came from.
 */
#include "tests/support/rgb_image.h"

#include <png.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace lf::test {

bool read_png_rgb(const std::string& path, RgbImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // Chosen after the header is read, since that call stores the file's own format; libpng converts
  // to this one when it finishes the read.
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
  bool ok = png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

bool read_pnm(const std::string& path, RgbImage& image) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t pos = 0;
  // The header's numbers, each after white space (no comments: the
  // renderer writes none).
  auto number = [&](int& value) {
    while (pos < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    std::size_t start = pos;
    value = 0;
    while (pos < bytes.size() && bytes[pos] >= '0' && bytes[pos] <= '9') value = value * 10 + (bytes[pos++] - '0');
    // False when no digit stood here, which tells a missing number from a real 0.
    return pos > start;
  };
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '4' || bytes[1] > '6') return false;
  const char kind = bytes[1];
  pos = 2;
  int w = 0, h = 0, max = 1;
  // A bitmap's header has no maximum, so a third number is read just for kinds 5 and 6.
  if (!number(w) || !number(h) || (kind != '4' && (!number(max) || max != 255))) return false;
  ++pos;  // the one white space byte before the data
  // Bitmap rows are padded to whole bytes: 10 pixels take (10 + 7) / 8 = 2 bytes, while 10 colour
  // pixels take 30.
  const std::size_t row_bytes =
      kind == '4' ? (static_cast<std::size_t>(w) + 7) / 8 : static_cast<std::size_t>(w) * (kind == '6' ? 3 : 1);
  if (bytes.size() - pos < row_bytes * static_cast<std::size_t>(h)) return false;
  image.width = w;
  image.height = h;
  image.rgb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint8_t*>(bytes.data() + pos + row_bytes * static_cast<std::size_t>(y));
    for (int x = 0; x < w; ++x) {
      uint8_t* px =
          &image.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
      if (kind == '4') {
        // The leftmost pixel is the highest bit, so x = 10 is bit 5 of byte 1.
        uint8_t v = (row[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;  // a 1 bit is black
        px[0] = px[1] = px[2] = v;
      } else if (kind == '5') {
        px[0] = px[1] = px[2] = row[x];
      } else {
        std::memcpy(px, row + 3 * x, 3);
      }
    }
  }
  return true;
}

std::string image_differences(const RgbImage& want, const RgbImage& got) {
  std::ostringstream o;
  // Sizes are compared first because the loop below uses the bounds of `want` to index both
  // pictures.
  if (want.width != got.width || want.height != got.height) {
    o << "size " << got.width << " by " << got.height << ", want " << want.width << " by " << want.height;
    return o.str();
  }
  // Counts all differing pixels but spells out just the first five, which keeps the message short.
  long count = 0;
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x)
      if (want.at(x, y) != got.at(x, y) && ++count <= 5) {
        char text[64];
        std::snprintf(text, sizeof text, " (%d,%d) want %06X got %06X", x, y, want.at(x, y), got.at(x, y));
        o << text;
      }
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ:" + o.str();
}

}  // namespace lf::test

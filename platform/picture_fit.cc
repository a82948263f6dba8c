// The 4:3 picture's size and place on a terminal (picture_fit.h).
#include "platform/picture_fit.h"

#include <algorithm>
#include <cstring>

#include "platform/video.h"

namespace lf {
namespace {

// The width that makes `height` look 4:3, to the nearest pixel.
int width_for(int height) { return (height * 4 + 1) / 3; }

}  // namespace

PictureFit fit_picture(int adapter_code, const TerminalGeometry& t, bool sixel_rows) {
  PictureFit fit;
  int cell_w = t.cols > 0 ? t.width / t.cols : 0, cell_h = t.rows > 0 ? t.height / t.rows : 0;
  bool sized = t.width > 0 && t.height > 0;
  int area_w = sized ? t.width : display_width(adapter_code);
  int area_h = sized ? t.height - cell_h : display_width(adapter_code) * 3 / 4;
  int max_w = area_w, max_h = area_h;
  if (t.limit_width > 0) max_w = std::min(max_w, t.limit_width);
  // The last band of six rows must stay inside the limit too.
  if (t.limit_height > 0) max_h = std::min(max_h, sixel_rows ? t.limit_height - t.limit_height % 6 : t.limit_height);
  fit.height = std::max(1, std::min(max_h, max_w * 3 / 4));
  fit.width = std::max(1, std::min(max_w, width_for(fit.height)));
  if (sized && cell_w > 0 && cell_h > 0) {
    fit.col = std::max(0, (area_w - fit.width) / 2 / cell_w);
    fit.row = std::max(0, (area_h - fit.height) / 2 / cell_h);
  }
  return fit;
}

PictureFit fit_cells(const TerminalGeometry& t) {
  int cols = t.cols > 0 ? t.cols : 80, rows = t.rows > 0 ? t.rows : 24;
  bool sized = t.width > 0 && t.height > 0 && t.cols > 0 && t.rows > 0;
  // A cell's shape in pixels; a cell twice as high as wide where unknown.
  int cell_w = sized ? t.width / cols : 1, cell_h = sized ? t.height / rows : 2;
  if (cell_w <= 0 || cell_h <= 0) cell_w = 1, cell_h = 2;
  int free_rows = std::max(1, rows - 1);
  PictureFit fit;
  fit.height = std::max(1, std::min(free_rows, cols * cell_w * 3 / (4 * cell_h)));
  fit.width = std::max(1, std::min(cols, (fit.height * cell_h * 4 + cell_w * 3 / 2) / (3 * cell_w)));
  fit.col = (cols - fit.width) / 2;
  fit.row = (free_rows - fit.height) / 2;
  return fit;
}

std::vector<unsigned char> stretch_screen(const uint8_t* memory, int adapter_code, int width, int height) {
  int w = display_width(adapter_code), h = display_height(adapter_code);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
  std::vector<int> column(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) column[static_cast<std::size_t>(x)] = dot_for_pixel(x, w, width);
  int made_for = -1;  // the dot row the previous pixel row shows
  for (int y = 0; y < height; ++y) {
    unsigned char* line = pixels.data() + static_cast<std::size_t>(y) * width;
    int dot_row = dot_for_pixel(y, h, height);
    if (dot_row == made_for) {
      std::memcpy(line, line - width, static_cast<std::size_t>(width));
      continue;
    }
    made_for = dot_row;
    const uint8_t* row = memory + display_row_address(adapter_code, dot_row);
    for (int x = 0; x < width; ++x) {
      int dot = column[static_cast<std::size_t>(x)];
      line[x] = (row[dot / 8] & (0x80 >> (dot % 8))) ? 1 : 0;
    }
  }
  return pixels;
}

}  // namespace lf

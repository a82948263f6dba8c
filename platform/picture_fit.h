// Where and how large the graphics screen is drawn on a terminal: the
// largest picture that looks 4:3, fits the terminal (and the largest image
// the terminal takes) with one text row to spare below it, and sits in the
// middle. The screen's dots are stretched by any factors, not only whole
// ones: 640 by 200 dots become 640 by 480 pixels with rows drawn 2 and 3
// times in turn.
#pragma once
#include <cstdint>
#include <vector>

namespace lf {

// What a terminal told of itself; 0 where it told nothing.
struct TerminalGeometry {
  int cols = 0, rows = 0;                 // text cells
  int width = 0, height = 0;              // the text area in pixels
  int limit_width = 0, limit_height = 0;  // the largest sixel image it draws
};

// A picture of width by height pixels (or cells, for text pictures) whose
// top left corner is at text cell (col, row), counted from 0.
struct PictureFit {
  int width = 0, height = 0;
  int col = 0, row = 0;
  bool operator==(const PictureFit&) const = default;
};

// The picture in pixels for the adapter's screen. Where the terminal gives
// no pixel size: the screen's own width and the height for 4:3 (640 by 480,
// 720 by 540) at the top left corner. `sixel_rows` keeps the height a
// multiple of 6 within the limit, since a sixel image is drawn six rows at
// a time.
PictureFit fit_picture(int adapter_code, const TerminalGeometry& terminal, bool sixel_rows);

// The picture in text cells for a picture of block characters: 4:3 by the
// cells' own shape (1 by 2 where the terminal gives no pixel size), one row
// to spare, centred; 80 by 24 cells where the terminal gives no size.
PictureFit fit_cells(const TerminalGeometry& terminal);

// The screen dot that frame pixel `pixel` of `pixels` shows, of `dots`.
inline int dot_for_pixel(int pixel, int dots, int pixels) {
  return static_cast<int>(static_cast<long long>(pixel) * dots / pixels);
}

// Display memory stretched to width by height pixels, one byte a pixel (0
// dark, 1 lit), row by row: each pixel shows the dot dot_for_pixel names.
std::vector<unsigned char> stretch_screen(const uint8_t* memory, int adapter_code, int width, int height);

}  // namespace lf

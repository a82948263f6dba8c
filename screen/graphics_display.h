// The graphics page display: line primitives that work directly in the
// emulated display memory of the adapter in use (the Color/Graphics Adapter
// at 640 by 200 or the 720 by 348 monochrome card), inverting and scrolling
// the whole screen, the preview scale, and the renderer's screen side.
#pragma once
#include <cstdint>

namespace lf {

// How a line primitive changes the pixels it covers.
enum LineMode : int {
  LineClear = 0,  // also every value not listed here
  LineSet = 1,
  LineInvert = 128,        // a vertical run inverts for every value with bit 7 set
  LineCheckerboard = 129,  // pattern 55h in even rows, AAh in odd rows
  LineStripes = 130,       // pattern 55h in every row (every odd x)
};

// A horizontal run from x0 to x1 (either order) on row y, clipped to the
// screen's columns; nothing when it lies wholly off the screen or y is not a
// screen row. Each display byte is changed once with its mask.
void draw_hline(int mode, int x0, int x1, int y);
// A vertical run at x from y0 to y1 (either order), clipped to the rows.
void draw_vline(int mode, int x, int y0, int y1);
// Inverts every bit of the visible display memory.
void invert_screen();
// Moves the picture up by n rows; the n bottom rows become dark. n < 1 does
// nothing; n of 199 and more on the Color/Graphics Adapter, or of 348 and
// more on the monochrome card, clears the screen.
void scroll_screen_up(int n);

// The preview's divisors and horizontal offset, recomputed for every page.
struct PreviewScale {
  int16_t sx = 1, sy = 1, ox = 0;
};
extern PreviewScale preview_scale;

// Fits the page (format_state's page width and length) into the screen: at
// most 480 columns wide, the full screen height, centred across.
void set_preview_scale();
int preview_x(int x);
int preview_y(int y);

// One run of `count` dots from page column x on band row `row`, as the
// renderer hands it over: scaled in a preview (rows at or below the bottom
// limit dropped), moved down by the show scroll offset in a show, with the
// renderer's mode mapped to a LineMode. The hue plays no part on the screen.
void draw_screen_run(int x, int row, int count, int mode, int hue);
// Frames the previewed page and waits for a continue key (Esc ends the run).
void draw_preview_frame();

}  // namespace lf

// PRSCAN, the page renderer: walks the laid-out object list once per band
// and draws glyphs, rules and box frames into the band buffer through the
// printer's plot operation, or onto the graphics screen in a show or
// preview. Blank bands only move the paper.
#pragma once
#include <cstdint>

#include "compose/page_objects.h"

namespace lf {

// Columns of one plane of the band buffer: the widest line of any model.
constexpr int BandPlaneSize = 2176;

struct RenderState {
  int16_t band_top = 0, band_bottom = 0, band_height = 0;
  int16_t clip_top = 0, clip_bottom = -1;  // band rows; empty when top > bottom
  int16_t last_used_column = -1;
  int16_t right_limit = 0;
  int16_t rows_since_page_boundary = 0;
  int16_t pending_advance = 0;
  // The show scroll offset is run_state.show_scroll_offset.
  int16_t carried_rows = 0;  // rows the previous page left on the screen
  // The printer's pin_bit answer for band rows 0 to 15, asked at a row's
  // first run of dots on a page (-1: not asked yet), not at every run.
  int8_t pin_bit_of_row[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // The printer's PrinterPlaneRuns answer, asked once a page (-1: not yet).
  int8_t plane_runs = -1;
};

extern RenderState render_state;

// The graphics screen as the renderer draws on it; the screen services
// install these for a show or a preview. A null entry does nothing.
struct ScreenPort {
  // One run from x to end_x on band row `row` with a drawing mode; the screen
  // side applies the preview scale or the show offset.
  void (*draw_run)(int16_t x, int16_t end_x, int16_t row, int mode) = nullptr;
  void (*scroll_up)(int16_t rows) = nullptr;
  void (*invert)() = nullptr;
  void (*set_video_mode)(int mode) = nullptr;
  void (*draw_preview_frame)() = nullptr;
  // A presenter's black (lit 0) or white (lit 1) screen shown in place of
  // the picture, and the picture back as it was.
  void (*blank)(int lit) = nullptr;
  void (*unblank)() = nullptr;
  // Before a page is drawn on the screen (the preview scale is fitted here).
  void (*start_page)() = nullptr;
  // The preview's warning tone for a page with errors.
  void (*play_tone)(int frequency, int ticks) = nullptr;
};

extern ScreenPort screen_port;

void PRSCAN();
void render_text_line(ObjAddr line);
void draw_glyph(int font_entry, ObjAddr record, int16_t x, int16_t band_row, int16_t skip_rows);
void draw_run(int16_t x, int16_t band_row, int16_t length, int mode, int hue);
void clip_rows(int16_t top, int16_t bottom);
void send_band();
void end_printed_page();

// The layout pass with the font release that goes before it.
void layout_page();

}  // namespace lf

// Display memory as the adapters lay it out: one bit per pixel, bit 7 the
// leftmost, rows interleaved over banks 2000h bytes apart (see video.h).
#include "screen/graphics_display.h"

#include <algorithm>
#include <cstring>

#include "compose/format_state.h"
#include "compose/run_state.h"
#include "platform/video.h"

namespace lf {

PreviewScale preview_scale;

namespace {

constexpr int BankSize = 0x2000;
constexpr int CgaBankBytes = 8000;  // 4000 words of each bank are shown

int16_t s16(long v) { return static_cast<int16_t>(v); }

uint8_t* row_start(int y) { return display_memory() + display_row_address(display_adapter(), y); }

void apply(uint8_t& byte, uint8_t mask, int mode, int y) {
  switch (mode) {
    case LineSet: byte |= mask; break;
    case LineInvert: byte ^= mask; break;
    case LineCheckerboard: byte |= mask & ((y & 1) ? 0xAA : 0x55); break;
    case LineStripes: byte |= mask & 0x55; break;
    default: byte &= static_cast<uint8_t>(~mask); break;
  }
}

}  // namespace

void draw_hline(int mode, int x0, int x1, int y) {
  int adapter = display_adapter();
  int width = display_width(adapter), height = display_height(adapter);
  if (x0 > x1) std::swap(x0, x1);
  if (x1 < 0 || x0 >= width) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width - 1);
  if (static_cast<unsigned>(y) >= static_cast<unsigned>(height)) return;
  uint8_t* at = row_start(y) + x0 / 8;
  uint8_t bit = static_cast<uint8_t>(0x80 >> (x0 % 8));
  uint8_t mask = 0;
  for (int col = x0; col <= x1; ++col) {
    mask |= bit;
    if (bit == 0x01 || col == x1) {
      apply(*at++, mask, mode, y);
      mask = 0;
      bit = 0x80;
    } else {
      bit >>= 1;
    }
  }
}

void draw_vline(int mode, int x, int y0, int y1) {
  int adapter = display_adapter();
  int width = display_width(adapter), height = display_height(adapter);
  if (y0 > y1) std::swap(y0, y1);
  if (y1 < 0 || y0 >= height) return;
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(width)) return;
  y0 = std::max(y0, 0);
  y1 = std::min(y1, height - 1);
  uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  for (int y = y0; y <= y1; ++y) {
    uint8_t& byte = row_start(y)[x / 8];
    if (mode == LineSet)
      byte |= bit;
    else if (mode & 0x80)
      byte ^= bit;
    else
      byte &= static_cast<uint8_t>(~bit);
  }
}

void invert_screen() {
  uint8_t* memory = display_memory();
  if (display_adapter() == MonochromeAdapter) {
    for (int i = 0; i < DisplayMemorySize; ++i) memory[i] ^= 0xFF;
    return;
  }
  for (int bank : {0, BankSize})
    for (int i = 0; i < CgaBankBytes; ++i) memory[bank + i] ^= 0xFF;
}

void scroll_screen_up(int n) {
  int adapter = display_adapter();
  int height = display_height(adapter), row_bytes = display_bytes_per_row(adapter);
  if (n < 1) return;
  // The Color/Graphics Adapter clears from 199 rows on, the way a mode set
  // clears it; the monochrome card's copy is good below 348 rows, and a
  // larger move leaves nothing either.
  if (n >= (adapter == MonochromeAdapter ? height : height - 1)) return set_video_mode(6);
  for (int r = 0; r + n < height; ++r) std::memcpy(row_start(r), row_start(r + n), static_cast<std::size_t>(row_bytes));
  for (int r = height - n; r < height; ++r) std::memset(row_start(r), 0, static_cast<std::size_t>(row_bytes));
}

void set_preview_scale() {
  int adapter = display_adapter();
  long width = display_width(adapter), height = display_height(adapter);
  // The divisors are 16-bit numbers; a page too large for them (or of no
  // size) still gets a divisor of at least 1, never a division by zero.
  long sx = (8L * format_state.page_width + 479) / 480;
  long sy = (8L * format_state.page_length + height - 1) / height;
  preview_scale.sx = s16(std::clamp(sx, 1L, 32767L));
  preview_scale.sy = s16(std::clamp(sy, 1L, 32767L));
  preview_scale.ox = 0;
  long ox = (width - preview_x(format_state.page_width - 1)) / 2;
  preview_scale.ox = s16(std::clamp(ox, 0L, 32767L));
}

int preview_x(int x) { return static_cast<int>(8L * x / preview_scale.sx + preview_scale.ox); }
int preview_y(int y) { return static_cast<int>(8L * y / preview_scale.sy); }

void draw_screen_run(int x, int row, int count, int mode, int /*hue*/) {
  bool preview = print_options.preview != 0;
  int x1 = x + count - 1;
  if (preview) {
    if (row >= format_state.bottom_limit_y) return;
    x = preview_x(x);
    x1 = preview_x(x1);
    row = preview_y(row);
  } else {
    row += run_state.show_scroll_offset;
  }
  int line_mode;
  switch (mode) {
    case 0: line_mode = LineClear; break;
    case 1: line_mode = LineCheckerboard; break;
    case 2: line_mode = LineStripes; break;
    case 3: line_mode = LineSet; break;
    case 4: line_mode = preview ? LineSet : LineInvert; break;
    default: return;  // modes 5 and above draw nothing
  }
  draw_hline(line_mode, x, x1, row);
}

void draw_preview_frame() {
  int left = preview_x(0), right = preview_x(format_state.page_width - 1);
  int top = preview_y(0), bottom = preview_y(format_state.page_length - 1);
  draw_hline(LineSet, left, right, top);
  draw_hline(LineSet, left, right, bottom);
  draw_vline(LineSet, left, top, bottom);
  draw_vline(LineSet, right, top, bottom);
  wait_for_key(-1);
}

}  // namespace lf

// The renderer's screen port over the graphics display. Every scroll step
// is shown as one frame, so a smooth scroll is seen row by row.
#include "screen/screen_show.h"

#include <cstring>

#include "compose/fatal_error.h"
#include "compose/format_state.h"
#include "compose/renderer.h"
#include "compose/run_state.h"
#include "platform/graphics_presenter.h"
#include "platform/video.h"
#include "screen/graphics_display.h"
#include "screen/text_screen.h"

namespace lf {
namespace {

void run(int16_t x, int16_t end_x, int16_t row, int mode) { draw_screen_run(x, row, end_x - x + 1, mode, 0); }

void scroll(int16_t rows) {
  scroll_screen_up(rows);
  if (!run_state.show_skipping) present_display(PresentReason::ScrollStep);
}

// The picture under a presenter's black or white screen.
uint8_t kept_picture[DisplayMemorySize];

void blank(int lit) {
  std::memcpy(kept_picture, display_memory(), DisplayMemorySize);
  std::memset(display_memory(), lit ? 0xFF : 0x00, DisplayMemorySize);
  present_display(PresentReason::Wait);
}

void unblank() {
  std::memcpy(display_memory(), kept_picture, DisplayMemorySize);
  present_display(PresentReason::Wait);
}

// .reverse: a show's page is the whole screen; a preview's page is its
// framed rectangle, so only that turns over and the screen around the
// shrunk page stays dark.
void reverse() {
  if (!print_options.preview) return invert_screen();
  int left = preview_x(0), right = preview_x(format_state.page_width - 1);
  for (int y = preview_y(0); y <= preview_y(format_state.page_length - 1); ++y) draw_hline(LineInvert, left, right, y);
}

void start_page() {
  if (print_options.preview) set_preview_scale();
}

void mode(int m) { set_video_mode(m); }

}  // namespace

void install_screen_services(int adapter_code) {
  set_display_adapter(adapter_code);
  screen_port.draw_run = run;
  screen_port.scroll_up = scroll;
  screen_port.invert = reverse;
  screen_port.blank = blank;
  screen_port.unblank = unblank;
  screen_port.set_video_mode = mode;
  screen_port.draw_preview_frame = draw_preview_frame;
  screen_port.start_page = start_page;
  screen_port.play_tone = play_tone;
  // A picture that cannot be written ends the show: the rest would be lost.
  display_output_failed = display_output_stop;
}

void remove_screen_services() {
  screen_port = ScreenPort{};
  display_output_failed = nullptr;
}

}  // namespace lf

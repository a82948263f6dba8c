/*
 * Overwrites the shared screen records with fresh ones; text memory becomes zeros, not 07h blanks.
 */
#include "screen/library_reset.h"

#include "screen/graphics_display.h"
#include "screen/screen_show.h"
#include "screen/text_screen.h"

namespace lf {

void reset_screen_state() {
  remove_screen_services();
  preview_scale = PreviewScale{};
  text_screen = TextScreen{};
}

}  // namespace lf

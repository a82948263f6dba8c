#include "edit/set_options.h"

#include <cstdio>

#include "edit/editor_messages.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/help_viewer.h"
#include "edit/line_table.h"
#include "edit/page_table.h"
#include "edit/preview.h"
#include "edit/status_line.h"
#include "edit/text_buffer.h"
#include "platform/heap.h"
#include "screen/text_screen.h"

namespace lf {

long heap_before_work_areas = 0;

namespace {

// Lines of the memory display, each ended by CR LF: what is used of an
// area and its size, or one amount of memory.
void usage_line(const char* format, unsigned long used, unsigned long size) {
  char text[96];
  std::snprintf(text, sizeof text, format, used, size);
  console_text(text);
  console_text("\r\n");
}

void amount_line(const char* format, unsigned long bytes) {
  char text[96];
  std::snprintf(text, sizeof text, format, bytes);
  console_text(text);
  console_text("\r\n");
}

unsigned long count(long n) { return n < 0 ? 0UL : static_cast<unsigned long>(n); }

}  // namespace

void set_counting_unit(char unit) {
  editor_state.counting_unit = unit;
  invalidate_counts();
  if (editor_state.counting) {
    draw_status_lines();
    redraw_menu_bar();
    return;
  }
  // The font and tab lists are built only while counting is on, so the page
  // is opened again to have them.
  editor_state.counting = true;
  bool modified = editor_state.page_modified;
  close_page();
  open_page();
  editor_state.page_modified = modified;
  redraw_screen();
}

void counting_off() {
  editor_state.counting = false;
  invalidate_counts();
  draw_status_lines();
  redraw_menu_bar();
}

void set_warn_with_message(bool on) {
  editor_state.warn_with_message = on;
  redraw_menu_bar();
}

void show_memory_limits() {
  set_text_mode();
  usage_line("Using %5lu out of %5lu characters in presentation file.", count(used_text_space()),
             count(text_buffer.text_limit - text_buffer.text_start));
  usage_line("Using %5lu out of %5lu commands and lines on this page.", count(line_table.last_line + 1L),
             count(work_areas.line_capacity));
  usage_line("Using %5lu out of %5lu fonts in presentation file.", count(loaded_fonts.count),
             count(work_areas.font_blocks));
  usage_line("Using %5lu out of %5lu bytes memory for screen preview.", count(preview_bytes_used),
             count(work_areas.preview_size));
  console_text("\r\n");
  amount_line("Total memory available  = %lu bytes", count(heap_before_work_areas));
  amount_line("Remaining memory        = %lu bytes", count(heap_free()));
  prompt_keys(0, 20, "\r\x1b", "Type %s ", EnterSymbol);
  redraw_screen();
}

}  // namespace lf

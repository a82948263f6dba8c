#include "edit/set_options.h"

#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/page_table.h"
#include "edit/status_line.h"

namespace lf {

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

}  // namespace lf

/*
 * Carries out a finished menu selection by passing on its action letter, with the text behind it
 * where one is needed, to the page, template, preview or counting code.
 */
#include "edit/editor_actions.h"

#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/page_operations.h"
#include "edit/preview.h"
#include "edit/save_exit_dialog.h"
#include "edit/set_options.h"
#include "edit/start_template.h"

namespace lf {

void do_editor_action(const std::string& selection) {
  // The leading mark and the action letter must both be there before selection[1] and substr(2)
  // are used: "!afoo" gives the letter 'a' and the rest "foo".
  if (selection.size() < 2) return;
  const bool section_mode = editor_state.mode == EditMode::section;
  std::string rest = selection.substr(2);
  switch (selection[1]) {
    case 'p': preview_open_page(); break;
    case 'a': insert_template(rest); break;
    case 'm': copy_file(rest); break;
    // Outside section mode the copy and delete actions leave the page alone, but the menu bar is
    // still drawn again.
    case 'c':
      if (section_mode) copy_section();
      redraw_menu_bar();
      break;
    case 'd':
      if (section_mode) delete_section();
      redraw_menu_bar();
      break;
    case 'r': delete_page(); break;
    case '1': set_counting_unit('d'); break;
    case '2': set_counting_unit('i'); break;
    case '3': set_counting_unit('m'); break;
    case '4': counting_off(); break;
    case '5': show_memory_limits(); break;
    case '6': set_warn_with_message(false); break;
    case '7': set_warn_with_message(true); break;
    default: break;
  }
}

}  // namespace lf

/*
 * Turns a typed or chosen template name into a checked name with a drive, kept in typed_name, and
 * inserts that template as new pages. Both ways in go through settle_template_name, so typed_name
 * is replaced only after the check succeeds.
 */
#include "edit/start_template.h"

#include "compose/file_names.h"
#include "compose/format_state.h"
#include "edit/editor_messages.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/menu_engine.h"
#include "edit/page_table.h"
#include "edit/presentation_file.h"

namespace lf {

int settle_template_name(const std::string& typed) {
  std::string name;
  int r = check_file_name(typed, name, ".tem", "", KeepExtension);
  if (r != 0) {
    show_message(MsgBadTemplateName, r, typed);
    redraw_menu_bar();
    return r;
  }
  add_default_drive(name, format_state.file_drive);
  typed_name = name;
  return 0;
}

void insert_template(const std::string& typed) {
  if (settle_template_name(typed) != 0) return;
  // On success insert_file has already opened a page; after a failure the page is closed and must
  // be found and opened here.
  if (insert_file(typed_name, false) != 0) {
    find_current_page();
    open_page();
    redraw_screen();
  }
  redraw_menu_bar();
}

int choose_start_template() {
  if (run_menu(editor_state.top_menu, 184) != nullptr) return 1;  // F3
  const std::string& s = editor_state.menu_selection;
  // The name starts at the third character, so a selection of two characters or fewer holds none
  // and gives 2.
  if (s.size() > 2 && s[0] == '!') {
    if (settle_template_name(s.substr(2)) != 0) return 3;
    return 0;
  }
  return 2;
}

}  // namespace lf

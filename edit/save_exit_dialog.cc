/*
 * Carries out the choice made in the save menu and inserts a typed file into the open page. Both
 * jobs check the name and add the default drive before they touch the text. A save closes the
 * page, writes and opens the page again, while a refusal before that point leaves it open and only
 * redraws the menu bar.
 */
#include "edit/save_exit_dialog.h"

#include <cstring>

#include "compose/file_names.h"
#include "compose/format_state.h"
#include "edit/editor_messages.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/menu_engine.h"
#include "edit/menus.h"
#include "edit/page_table.h"
#include "edit/presentation_file.h"
#include "platform/files.h"

namespace lf {
namespace {

void reopen_page() {
  find_current_page();
  open_page();
  redraw_screen();
}

}  // namespace

void save_exit_dialog() {
  const std::string& file_name = editor_state.file_name;
  std::strncpy(current_file_name_text, file_name.c_str(), sizeof current_file_name_text - 1);
  current_file_name_text[sizeof current_file_name_text - 1] = '\0';
  std::strcpy(current_file_label, file_name.empty() ? "                    " : " Current file name: ");
  typed_name.clear();
  if (run_menu(editor_state.save_menu) != nullptr) {
    redraw_menu_bar();
    return;
  }
  // An empty selection counts as 'c', which matches no branch below, so only the menu bar is
  // redrawn.
  char choice = editor_state.menu_selection.empty() ? 'c' : editor_state.menu_selection[0];
  if (choice == 's' || choice == 'f') {
    bool typed = !typed_name.empty();
    std::string name;
    int r = check_file_name(typed ? typed_name : file_name, name, ".pre", forbidden_extension(), KeepExtension);
    if (r != 0) {
      show_message(MsgBadSaveName, r, typed ? typed_name : file_name);
      redraw_menu_bar();
      return;
    }
    add_default_drive(name, format_state.file_drive);
    // A name whose ".." climbs above its drive's folder names no file: the
    // name is at fault, not the disk.
    if (host_path(name).empty()) {
      show_message(MsgBadSaveName, 1, typed ? typed_name : file_name);
      redraw_menu_bar();
      return;
    }
    // Only a typed name can lead to the overwrite question; saving under the current name goes
    // straight on. A negative result from file_exists ends the save without asking.
    if (typed) {
      int exists = file_exists(name);
      if (exists < 0 || (exists == 1 && !ask_yes_no("Rewrite existing file? (y/n) "))) {
        redraw_menu_bar();
        return;
      }
    }
    close_page();
    int failed = save_presentation(name);
    // With 'f', or after a failed save, the page closed above has to be opened again.
    if (choice == 's' && failed == 0) end_editor(0);
    reopen_page();
    return;
  }
  if (choice == 'x') {
    if (ask_yes_no("Are you sure? (y/n) ")) end_editor(0);
  }
  redraw_menu_bar();
}

void copy_file(const std::string& typed) {
  std::string name;
  int r = check_file_name(typed, name, ".pre", "", KeepExtension);
  if (r != 0) {
    show_message(MsgBadTemplateName, r, typed);
    redraw_menu_bar();
    return;
  }
  add_default_drive(name, format_state.file_drive);
  if (insert_file(name, true) != 0) reopen_page();
}

}  // namespace lf

/*
 * Starts the editor and runs its commands. edit_main resets the state, reads the mode and file
 * name from the command line, loads the configuration, makes a backup copy, allocates the work
 * areas and loads the presentation; it then hands over to command_loop, which repeats command_pass
 * without end. Each pass fetches one command and dispatches it to the editing, menu, page or help
 * functions. The steps share editor_state, page_table and screen_layout, and the startup order
 * matters because later steps use what earlier ones set.
 */
#include "edit/edit_main.h"

#include <cerrno>
#include <memory>
#include <string>

#include "compose/composition_mode.h"
#include "compose/configuration.h"
#include "compose/file_names.h"
#include "compose/format_state.h"
#include "compose/library_reset.h"
#include "edit/editing_keys.h"
#include "edit/editor_actions.h"
#include "edit/editor_messages.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/help_viewer.h"
#include "edit/key_table.h"
#include "edit/library_reset.h"
#include "edit/line_table.h"
#include "edit/menu_engine.h"
#include "edit/menus.h"
#include "edit/page_operations.h"
#include "edit/page_table.h"
#include "edit/presentation_file.h"
#include "edit/preview.h"
#include "edit/save_exit_dialog.h"
#include "edit/set_options.h"
#include "edit/special_chars.h"
#include "edit/start_template.h"
#include "edit/status_line.h"
#include "edit/text_buffer.h"
#include "platform/heap.h"
#include "screen/library_reset.h"
#include "screen/text_screen.h"

namespace lf {
namespace {

void beep() { play_tone(39, 3); }

// Replaces the whole editor_state, so anything stored there earlier is lost and the menus must be
// assigned afterwards. The cursor is placed only after set_screen_layout, because it starts at the
// window's top left corner.
void init_editor_state(EditMode mode, const std::string& name) {
  editor_state = EditorState{};
  editor_state.mode = mode;
  editor_state.file_name = name;
  editor_state.warn_with_message = mode == EditMode::section;
  set_screen_layout();
  editor_state.cursor_col = static_cast<int16_t>(screen_layout.window_left);
  editor_state.cursor_row = static_cast<int16_t>(screen_layout.window_top);
  typed_name.clear();
  typed_value.clear();
}

// Moves by step pages (1 or -1). With three pages and page 2 current, a step of 1 only beeps if
// the page is unmodified; if it is modified, the page is closed and opened again and the number
// stays 2.
void change_page(int step) {
  int last = page_table.page_count - 1;
  int page = page_table.current_page;
  bool at_end = step > 0 ? page >= last : page <= 0;
  if (at_end && !editor_state.page_modified) return beep();
  close_page();
  if (!at_end) page_table.current_page = page + step;
  open_page();
  redraw_screen();
}

// What the command loop does with a finished selection.
void run_selection() {
  // Taken as a copy, so the text stays whole even if the action it starts changes menu_selection.
  const std::string s = editor_state.menu_selection;
  if (s.empty()) return;
  if (s[0] == '!')
    do_editor_action(s);
  else if (s[0] == '.')
    insert_command_line(s.c_str());
  else if (s[0] == '\\')
    insert_inline(s.c_str());
}

}  // namespace

void command_pass() {
  update_status();
  restore_text_cursor();
  // Noted before the command runs, since the command may move the cursor or change the page; -1
  // means no page was open.
  int before = text_buffer.page_open ? cursor_record() : -1;
  int command = next_command(0);
  if (command == EdSpecialChar) {
    // The result replaces the command and goes through the same switch, so a chosen character is
    // handled like any other command.
    command = select_special_char();
    redraw_menu_bar();
  }
  switch (command) {
    case EdCursorLeft: cursor_left(); break;
    case EdCursorRight: cursor_right(); break;
    case EdCursorUp: cursor_up(); break;
    case EdCursorDown: cursor_down(); break;
    case EdLineStart: cursor_line_start(); break;
    case EdLineEnd: cursor_line_end(); break;
    case EdDeleteChar: delete_char(); break;
    case EdBackspace: backspace(); break;
    case EdTab: insert_inline("\\T"); break;
    case EdToggleInsert: editor_state.insert_mode = !editor_state.insert_mode; break;
    case EdEnter: enter_key(); break;
    case EdSaveExit: save_exit_dialog(); break;
    case EdShowLanding: show_position(KeyCtrlT); break;
    case EdShowPosition: show_position(KeyCtrlS); break;
    case EdTypeChar:
      if (type_char(editor_state.last_key)) status_counts.typed = true;
      break;
    case EdRedraw: redraw_screen(); break;
    case EdNextPage: change_page(1); break;
    case EdPreviousPage: change_page(-1); break;
    case EdScrollBack: scroll_back(); break;
    case EdScrollForward: scroll_forward(); break;
    case EdInsertLine: insert_empty_line(); break;
    case EdDeleteLine: delete_line(); break;
    case EdDeleteToStart: delete_to_line_start(); break;
    case EdDeleteToEnd: delete_to_line_end(); break;
    case EdRepeatMenu: {
      // Only dot commands and backslash commands are repeated; a '!' action or an empty selection
      // does nothing, without a beep.
      const std::string& s = editor_state.menu_selection;
      if (!s.empty() && s[0] == '.')
        insert_command_line(s.c_str());
      else if (!s.empty() && s[0] == '\\')
        insert_inline(s.c_str());
      break;
    }
    case EdMenuKey:
      prepare_menu_texts(editor_state.last_key);
      // The selection is carried out only on a null result; the menu bar is redrawn either way.
      if (run_menu(editor_state.top_menu, editor_state.last_key) == nullptr) run_selection();
      redraw_menu_bar();
      break;
    case EdHelp: show_help(editor_state.top_menu, nullptr); break;
    case EdCopyLine: {
      const LineRecord& r = line_record(cursor_record());
      // Copies exactly r.length characters into a string of its own, so later edits to the line do
      // not alter the copy.
      editor_state.copy_line.assign(line_text(r), r.length);
      break;
    }
    case EdInsertCopy: insert_command_line(editor_state.copy_line.c_str()); break;
    // These four are accepted silently, where an unknown command beeps.
    case EdAlt1:
    case EdAlt2:
    case EdAlt3:
    case EdAlt4: break;
    default: beep(); break;
  }
  // Called after each command in custom mode, even when the cursor has stayed on its line.
  if (editor_state.mode == EditMode::custom) left_line(before);
}

// Has no exit of its own; ending the program is left to what a command calls.
void command_loop() {
  for (;;) command_pass();
}

void edit_main(int argc, char** argv) {
  // Nothing of an earlier run in the same process (the tests) carries over.
  reset_compose_state();
  reset_screen_state();
  reset_edit_state();
  // 1. The critical-error word starts clear; host errors set it (note_host_error).
  editor_state.critical_error_word = 0;
  // 2. The mode.
  EditMode mode = EditMode::section;
  int next = 1;
  // Only the first argument can be the switch, and only its first two characters count: with "/e
  // talk", next becomes 2 and "talk" is the file name.
  if (next < argc && argv[next][0] == '/' && (argv[next][1] == 'e' || argv[next][1] == 'E')) {
    mode = EditMode::custom;
    ++next;
  }
  init_editor_state(mode, next < argc ? argv[next] : "");
  // The library only measures for the editor; previews switch it for a while.
  composition_mode = CompositionMeasure;
  // 3. 80 by 25 text mode.
  set_text_mode();
  // 4, 5.
  if (next >= argc) fatal_message(MsgNameRequired);
  // 6. (init_editor_state above)
  editor_state.top_menu = mode == EditMode::section ? qtop : etop;
  editor_state.save_menu = mode == EditMode::section ? qexit : eexit;
  // 7, 8.
  int r = read_configuration();
  if (r != 0) fatal_message(MsgBadConfiguration, r, "LFCONF.DAT");
  editor_state.counting_unit = format_state.display_unit;
  // 9. The memory allocator: the heap budget of the environment.
  heap_init_from_environment();
  // 10, 11.
  std::string name;
  r = check_file_name(editor_state.file_name, name, ".pre", forbidden_extension(), KeepExtension);
  if (r != 0) fatal_message(MsgBadStartName, r, editor_state.file_name);
  add_default_drive(name, format_state.file_drive);
  editor_state.file_name = name;
  // 12. The copy is made now, while the heap is whole, and replaces the
  // old backup only once the presentation has been opened (16).
  auto backup = std::make_unique<ReplacementFile>();
  r = make_backup(name, *backup);
  if (r == 1 || r == 2) fatal_message(MsgBadBackupName, r, name);
  if (r > 2) fatal_message(MsgBackupFailed, r, name);
  // 13.
  forget_loaded_fonts();
  release_font_tab_entries();
  // Measured after the fonts are released and before the work areas are taken, so it counts the
  // heap without either.
  heap_before_work_areas = heap_free();
  r = allocate_work_areas();
  if (r != 0) fatal_message(MsgNoWorkAreas, r);
  page_table = PageTable{};
  // 14, 15.
  set_screen_layout();
  redraw_screen();
  // 16.
  editor_state.startup = true;
  // The startup flag covers this first load only; loads from the template loop below run with it
  // off.
  int failed = insert_file(name, false);
  editor_state.startup = false;
  if (failed == 0 && !backup->temporary().empty()) {
    // Cleared so that an error code found after a failure comes from put_in_place and not from an
    // earlier call.
    errno = 0;
    if (!backup->put_in_place()) {
      note_host_error(true);
      report_dos_error();
      fatal_message(MsgBackupFailed, 8, name);
    }
  }
  backup.reset();  // a copy not put in place is removed
  // 17.
  while (failed != 0) {
    int choice = choose_start_template();
    if (choice == 1 || choice == 2) fatal_message(MsgNoPresentation, choice);
    // Asks again with failed unchanged; a failed load of typed_name also comes back to the
    // question.
    if (choice == 3) continue;
    failed = insert_file(typed_name, false);
  }
  command_loop();
}

}  // namespace lf

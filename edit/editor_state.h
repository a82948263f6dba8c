// The run-wide state of the editor: the mode fixed by the command line, the
// file name, the cursor, the typing mode, the copy and selection buffers and
// the critical-error word. One instance for the whole run.
#pragma once
#include <cstdint>
#include <string>

namespace lf {

struct MenuItem;

enum class EditMode {
  section,  // pages as named sections; short menus; .tem files allowed
  custom,   // every line of the page, dot commands included ("Custom Editor")
};

struct EditorState {
  EditMode mode = EditMode::section;
  std::string file_name;  // as validated at start-up (extension, file drive)
  bool startup = false;   // while the presentation is first read
  bool insert_mode = true;
  bool counting = true;
  char counting_unit = 'i';
  bool warn_with_message = true;
  int16_t cursor_col = 0, cursor_row = 0;
  int16_t last_key = 0;
  std::string copy_line;
  std::string menu_selection;
  bool page_modified = false;
  int16_t critical_error_word = 0;  // 0xFF00 + DOS error code; 0 = none
  const MenuItem* top_menu = nullptr;
  const MenuItem* save_menu = nullptr;
  bool status_drawn = false;  // the status rows have been drawn once
  bool help_used = false;     // the help viewer ran while a menu was open
  // What to do about the message the editor ended on, written to standard
  // error once the terminal is given back; empty for most ends.
  std::string exit_hint;
  // The form the presentation was read in, which saving keeps: UTF-8 (with
  // or without a byte-order mark) or the code page, CR LF or LF line ends. A new presentation is code page
  // with CR LF.
  bool file_utf8 = false;
  bool file_crlf = true;
  bool file_bom = false;  // a UTF-8 file's byte-order mark
};

extern EditorState editor_state;

// How the program ends: every end of the editor throws this after the
// screen was set back to text mode; lfedit's main gives the terminal back
// and exits with `status`.
struct EditorExit {
  int status;
};
[[noreturn]] void end_editor(int status);

// The next key for the editor, after the screen was shown. When the key
// input has ended the editor ends as "exit without saving".
int editor_read_key();

// The extra extension a mode accepts, as check_file_name's forbidden one:
// section mode accepts .tem names, custom mode only .pre ones.
const char* forbidden_extension();

}  // namespace lf

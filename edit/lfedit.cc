// lfedit: the presentation editor. The terminal (or a stream of key bytes on
// a standard input that is not a terminal) is set up here; everything else
// is edit_main.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "edit/edit_main.h"
#include "edit/editor_state.h"
#include "platform/console.h"
#include "platform/key_source.h"
#include "platform/program_info.h"
#include "platform/terminal_ncurses.h"
#include "screen/text_screen.h"

namespace {

constexpr const char* Usage =
    "usage: lfedit [/e] NAME\n"
    "Edits NAME.pre (or the template NAME.tem) on an 80 by 25 terminal: as pages of\n"
    "named sections, or with /e in the Custom Editor, every line and dot command.\n"
    "F1 help, F2 preview, F3 to F10 menus, Esc save and exit; in section mode a new\n"
    "NAME starts from a template. lfedit --version prints the version; man lfedit\n"
    "tells more.\n";

}  // namespace

int main(int argc, char** argv) {
  // Only as the sole argument: anything else is a presentation's name, and
  // a new name would start a new presentation.
  lf::ignore_broken_pipes();
  if (lf::answer_help_or_version(argc, argv, "lfedit", Usage)) return 0;
  std::setlocale(LC_ALL, "");
  // The key source first: its terminal mode is restored after curses'.
  std::unique_ptr<lf::KeySource> keys = lf::make_stdin_key_source();
  lf::set_key_source(keys.get());
  lf::NcursesTerminal terminal;
  bool interactive = false;
  if (lf::terminal_is_interactive()) {
    std::string error;
    if (!terminal.start(error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    lf::set_text_presenter(&terminal);
    interactive = true;
    lf::hold_standard_error_notes(true);  // written below the screen's lines once it is gone
  }
  int status = 0;
  try {
    lf::edit_main(argc, argv);
  } catch (const lf::EditorExit& e) {
    status = e.status;
  }
  if (interactive) {
    lf::NcursesTerminal::stop();
    lf::hold_standard_error_notes(false);
  }
  if (!lf::editor_state.exit_hint.empty()) std::fprintf(stderr, "%s\n", lf::editor_state.exit_hint.c_str());
  return status;
}

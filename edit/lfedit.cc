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
#include "platform/key_source.h"
#include "platform/terminal_ncurses.h"
#include "screen/text_screen.h"

int main(int argc, char** argv) {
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
  }
  int status = 0;
  try {
    lf::edit_main(argc, argv);
  } catch (const lf::EditorExit& e) {
    status = e.status;
  }
  if (interactive) lf::NcursesTerminal::stop();
  return status;
}

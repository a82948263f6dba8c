/*
 * Holds the one editor state and the common ways to read a key and to end the run, which unwinds
 * by exception to the program's main.
 */
#include "edit/editor_state.h"

#include "platform/keyboard.h"
#include "screen/text_screen.h"

namespace lf {

EditorState editor_state;

void end_editor(int status) {
  set_text_mode();
  present_text_screen();
  throw EditorExit{status};
}

int editor_read_key() {
  for (;;) {
    present_text_screen();
    int key = read_key();
    // Tested before the mask below, which would turn the end of input into an ordinary key.
    if (key == KeyEnd) end_editor(0);
    if (key >= 0) return key & 0xFF;
  }
}

const char* forbidden_extension() { return editor_state.mode == EditMode::custom ? ".tem" : ""; }

}  // namespace lf

// lfedit's entry: the command line and its two modes, the start-up in its
// fixed order, and the command loop that turns each key into a command.
#pragma once

namespace lf {

// Never returns: the editor ends by throwing EditorExit (editor_state.h).
[[noreturn]] void edit_main(int argc, char** argv);

// The command loop alone (start-up done).
[[noreturn]] void command_loop();
// One pass of it: the status fields, one key and its command.
void command_pass();

}  // namespace lf

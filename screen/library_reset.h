// The start state of the screen library's records, set at the start of
// every run (see compose/library_reset.h). The text presenter a program's
// main installed stays: it belongs to the program, not to a run.
#pragma once

namespace lf {

// No screen services in the renderer's port, the preview's scale as at
// start, and the text screen's memory and cursor cleared.
void reset_screen_state();

}  // namespace lf

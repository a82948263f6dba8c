// lfprint's stop sequence that every early end of a run goes through: screen
// back to text, files closed, the printed page ended and the printer
// finished, then the termination line and the message (its texts are in
// compose/fatal_error.h, shared with the editor's previews).
#pragma once

#include "compose/fatal_error.h"

namespace lf {

// Carries out the stop for `stop` and returns the exit status: 0 for a quiet
// stop, 2 otherwise. Failures while closing and finishing are not reported.
int stop_run(const FatalStop& stop);

}  // namespace lf

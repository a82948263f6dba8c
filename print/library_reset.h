// The start state of lfprint's records, set at the start of every run (see
// compose/library_reset.h): a driver family's state points into the band
// buffer of the run that set it, and the output channel may hold bytes of a
// run that stopped.
#pragma once

namespace lf {

// The driver families' states (the expansion table included) as at program
// start, and the output channel empty.
void reset_print_state();

}  // namespace lf

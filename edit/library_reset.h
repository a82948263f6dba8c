// The start state of the editor's records, set by edit_main at the start of
// every run (see compose/library_reset.h): its work areas and font-and-tab
// entries go back to the heap budget, and its tables, counters and kept
// answers start empty.
#pragma once

namespace lf {

void reset_edit_state();

}  // namespace lf

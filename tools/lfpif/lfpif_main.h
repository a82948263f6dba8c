// The lfpif command: shows what a print image file would print, one PNG per
// sheet, or a summary of the stream. Kept apart from main() so tests run it.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace lf {

// Runs lfpif with its arguments (without the program name). Returns the
// exit status: 0 done, 1 the file could not be read, decoded or its
// pictures written (no picture is then left behind), 2 a bad command line
// or a model without a driver. Messages go to `err`, reports to `out`.
int lfpif_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lf

// The lfpif command: shows what a print image file would print, one PNG per
// sheet, one PDF, or a summary of the stream. Kept apart from main() so
// tests run it.
#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace lf {

// Runs lfpif with its arguments (without the program name). Returns the
// exit status: 0 done, 1 the file could not be read, decoded or its
// pictures or PDF written (nothing is then left behind), 2 a bad command
// line, no model to read the stream as, or a model without a driver.
// Messages go to `err`, reports (and a PDF for "--pdf -") to `out`; "-" as
// the file reads `in`.
int lfpif_main(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
// The same reading the program's standard input.
int lfpif_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lf

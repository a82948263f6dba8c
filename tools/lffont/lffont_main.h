// The lffont command: builds the two files of a font from a source font, or
// shows a font's files as text. Kept apart from main() so tests run it.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace lf {

// Runs lffont with its arguments (without the program name). Returns the
// exit status: 0 done, 1 the font could not be read, built or written, 2 a
// bad command line. Messages go to `err`, the report and --show to `out`.
int lffont_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lf

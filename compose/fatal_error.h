// The one way a run stops before its normal end. Library code raises a
// numbered message (100..143, or the reserved -1 and -2) with an optional file
// name; the program that drives the library catches it: lfprint restores the
// screen, ends the printed page, finishes the printer, prints the termination
// line and exits, while the editor's preview returns to the editor.
#pragma once
#include <string>

namespace lf {

struct FatalStop {
  int message;       // FatalMessage number
  std::string name;  // file name shown behind the message, or empty
};

[[noreturn]] void fatal_error(int message, const std::string& name = std::string());

}  // namespace lf

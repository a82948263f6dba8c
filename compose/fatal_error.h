// The one way a run stops before its normal end. Library code raises a
// numbered message (100..143, or the reserved -1 and -2) with an optional file
// name; the program that drives the library catches it: lfprint restores the
// screen, ends the printed page, finishes the printer, prints the termination
// line and exits, while the editor's preview returns to the editor.
#pragma once
#include <string>

namespace lf {

constexpr int FirstFatalMessage = 100;
constexpr int FatalMessageCount = 44;
// Reserved codes: Esc outside a screen show ends with the termination line
// only; Esc in a screen show (or in a timed wait) ends quietly with status 0.
constexpr int StopWithTerminationLine = -1;
constexpr int StopQuietly = -2;

// The texts of 100..143, indexed by number - 100; do not renumber: these
// numbers are shown to users. Texts ending in "File" are followed by a blank
// and the file name when there is one.
extern const char* const FatalMessage[FatalMessageCount];

// The text for a number; numbers outside 100..143 get the text of 100.
const char* fatal_message_text(int number);

struct FatalStop {
  int message;       // FatalMessage number
  std::string name;  // file name shown behind the message, or empty
};

[[noreturn]] void fatal_error(int message, const std::string& name = std::string());

}  // namespace lf

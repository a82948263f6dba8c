// The one way a run stops before its normal end. Library code raises a
// numbered message (100..144, or the reserved -1 and -2) with an optional file
// name; the program that drives the library catches it: lfprint restores the
// screen, ends the printed page, finishes the printer, prints the termination
// line and exits, while the editor's preview returns to the editor.
#pragma once
#include <string>

namespace lf {

constexpr int FirstFatalMessage = 100;
constexpr int FatalMessageCount = 45;
// Reserved codes: Esc outside a screen show ends with the termination line
// only; Esc in a screen show (or in a timed wait) ends quietly with status 0.
constexpr int StopWithTerminationLine = -1;
constexpr int StopQuietly = -2;

// The texts of 100..144, indexed by number - 100; do not renumber: these
// numbers are shown to users. Texts ending in "File" are followed by a blank
// and the file name when there is one.
extern const char* const FatalMessage[FatalMessageCount];

// The text for a number; numbers outside 100..144 get the text of 100.
const char* fatal_message_text(int number);

struct FatalStop {
  int message;       // FatalMessage number
  std::string name;  // file name shown behind the message, or empty
  // What the host said of a file that could not be opened or written (its
  // path and the reason, "/tmp/talk.pif: No space left on device"), shown on
  // standard error after the message; empty when there is nothing to add.
  std::string reason = {};
};

[[noreturn]] void fatal_error(int message, const std::string& name = std::string());
[[noreturn]] void fatal_error(int message, const std::string& name, const std::string& reason);

// Message 144 for a display output (a png snapshot, the sixel file) that
// could not be written, with the host's reason for errno `error`.
[[noreturn]] void display_output_stop(const std::string& name, int error);

}  // namespace lf

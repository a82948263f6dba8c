// lfprint's stop messages 100..143 and the stop sequence that every early end
// of a run goes through: screen back to text, files closed, the printed page
// ended and the printer finished, then the termination line and the message.
#pragma once

#include "compose/fatal_error.h"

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

// Carries out the stop for `stop` and returns the exit status: 0 for a quiet
// stop, 2 otherwise. Failures while closing and finishing are not reported.
int stop_run(const FatalStop& stop);

}  // namespace lf

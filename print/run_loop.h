// lfprint's run: start-up (options, configuration, files, buffers, printer),
// one pass over the selected pages per copy, and shut-down. Every early end
// goes through the stop sequence of fatal_messages.h.
#pragma once

namespace lf {

// The version text of the banner, with its leading and trailing blank. The
// number is the project's version, set in the top CMakeLists.txt.
constexpr const char* VersionText = " version " LUMAFOIL_VERSION " ";

// Runs lfprint with its command line; returns the exit status: 0 after a
// normal end or a quiet stop, 2 after any other stop.
int run_print(int argc, const char* const* argv);

}  // namespace lf

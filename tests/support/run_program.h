// Runs a built program in the current directory with bytes on its standard
// input (a file, so it is not a terminal), or on a pseudo-terminal, and
// collects its standard output (and standard error) and exit status.
#pragma once
#include <string>
#include <vector>

namespace lf::test {

struct ProgramRun {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error (run_program only)
};

// `env` holds NAME=value settings added to the program's environment.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args, const std::string& input = "",
                       const std::vector<std::string>& env = {});

// The same on a pseudo-terminal: standard input and output are the terminal.
// `keys` are typed after `delay_ms`, each group of bytes (split at '|') as
// one write, with a pause between groups; the output is collected until the
// program exits.
ProgramRun run_on_terminal(const std::string& program, const std::vector<std::string>& args, const std::string& keys,
                           const std::vector<std::string>& env = {}, int delay_ms = 200);

}  // namespace lf::test

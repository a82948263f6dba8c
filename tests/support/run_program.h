// Runs a built program in the current directory with bytes on its standard
// input (a file, so it is not a terminal) and collects its standard output
// and exit status.
#pragma once
#include <string>
#include <vector>

namespace lf::test {

struct ProgramRun {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;  // standard output
};

// `env` holds NAME=value settings added to the program's environment.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::string& input = "", const std::vector<std::string>& env = {});

}  // namespace lf::test

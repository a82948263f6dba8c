/*
 * Matches a lone argument against two exact words and prints the reply, leaving the exit to the
 * caller.
 */
#include "platform/program_info.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace lf {

std::string version_line(const char* program) { return std::string(program) + " (Lumafoil) " LUMAFOIL_VERSION "\n"; }

bool answer_help_or_version(int argc, char** argv, const char* program, const char* usage) {
  // argc counts the program's name too, so 2 means argv[1] is the one argument.
  if (argc != 2) return false;
  if (std::strcmp(argv[1], "--help") == 0) {
    std::fputs(usage, stdout);
    return true;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::fputs(version_line(program).c_str(), stdout);
    return true;
  }
  return false;
}

// An ignored signal stays ignored across exec, so commands started later inherit this.
void ignore_broken_pipes() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace lf

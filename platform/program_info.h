// What the programs say of themselves: the version line of --version, and
// --help and --version answered for the programs that take them only as
// their one argument (anything else there is a presentation's name); and the
// signal setting every program starts with.
#pragma once
#include <string>

namespace lf {

// "PROGRAM (Lumafoil) 1.11" and a line end.
std::string version_line(const char* program);

// When argv holds just --help or just --version, writes `usage` or the
// version line to standard output and returns true (the program then ends
// with status 0); false for any other command line.
bool answer_help_or_version(int argc, char** argv, const char* program, const char* usage);

// A write to a pipe or FIFO whose reader has gone fails with EPIPE instead
// of ending the program by SIGPIPE, so that it is reported as the failed
// write it is, with a message and the program's failure status.
void ignore_broken_pipes();

}  // namespace lf

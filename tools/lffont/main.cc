// lffont: the font builder and viewer (see lffont_main.h).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/program_info.h"
#include "tools/lffont/lffont_main.h"

int main(int argc, char** argv) {
  lf::ignore_broken_pipes();
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = lf::lffont_main(args, std::cout, std::cerr);
  // A --show or report that did not reach its reader (a full disk, a pipe
  // closed early) is a failed write, not a done job.
  // The reason is known when the last flush fails too (an earlier write's
  // errno is gone by now).
  errno = 0;
  std::cout.flush();
  int reason = errno;
  if ((!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) && status == 0) {
    std::cerr << "lffont: cannot write standard output";
    if (reason != 0) std::cerr << ": " << std::strerror(reason);
    std::cerr << "\n";
    return 1;
  }
  return status;
}

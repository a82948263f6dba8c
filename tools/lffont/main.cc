// lffont: the font builder and viewer (see lffont_main.h).
#include <iostream>

#include "platform/program_info.h"
#include "tools/lffont/lffont_main.h"

int main(int argc, char** argv) {
  lf::ignore_broken_pipes();
  std::vector<std::string> args(argv + 1, argv + argc);
  return lf::lffont_main(args, std::cout, std::cerr);
}

// lfpif: what a print image file would print (see lfpif_main.h).
#include <iostream>

#include "platform/program_info.h"
#include "tools/lfpif/lfpif_main.h"

int main(int argc, char** argv) {
  lf::ignore_broken_pipes();
  std::vector<std::string> args(argv + 1, argv + argc);
  return lf::lfpif_main(args, std::cin, std::cout, std::cerr);
}

// lffont: the font builder and viewer (see lffont_main.h).
#include <iostream>

#include "tools/lffont/lffont_main.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return lf::lffont_main(args, std::cout, std::cerr);
}

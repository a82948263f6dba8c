// lfhelpidx TEXT INDEX: checks the help text and writes its 200-byte index.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/lfhelpidx/help_index_builder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lfhelpidx lfhelp lfhelp.ind\n");
    return 2;
  }
  // Binary mode keeps the line ends as they are, since the index stores byte offsets.
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "lfhelpidx: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  // Left unset here; the words are used only after the builder reports no fault.
  lf::HelpIndexWordsArray words;
  std::string fault = lf::build_help_index(text.str(), words);
  if (!fault.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], fault.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << lf::help_index_bytes(words);
  // Closing flushes the buffered bytes, so a failed write shows in the test below.
  out.close();
  if (!out) {
    std::fprintf(stderr, "lfhelpidx: cannot write %s\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}

/*
 * Runs shell commands through a pipe and scans pdfinfo's report for page sizes.
 */
#include "tests/support/pdf_tools.h"

#include <cstdio>
#include <sstream>

namespace lf::test {

std::string shell(const std::string& command) {
  std::string out;
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  ::pclose(p);
  return out;
}

std::vector<PdfPageSize> pdf_page_sizes(const std::string& pdf) {
  std::vector<PdfPageSize> pages;
  std::istringstream info(shell("pdfinfo -f 1 -l 9999 '" + pdf + "' 2>&1"));
  std::string line;
  while (std::getline(info, line)) {
    int number;
    PdfPageSize p;
    // Each blank in the format matches a run of spaces, so "Page    2 size: 595 x 842 pts"
    // converts three values; lines converting fewer are skipped.
    if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &number, &p.width, &p.height) == 3) pages.push_back(p);
  }
  return pages;
}

}  // namespace lf::test

// Whole files as bytes, and the editor's CR LF line ends, for the tests that
// compare what a program wrote with what it should have.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace lf::test {

// The file's bytes; empty when it cannot be read.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `text` with each line feed written as the editor writes it, CR LF.
inline std::string with_crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace lf::test

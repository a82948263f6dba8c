// Byte streams in tests: written field by field and shown as hex on a
// mismatch, so that printer escape sequences read as the manuals write them.
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>

namespace lf::test {

constexpr int ESC = 0x1B, CR = 0x0D, LF = 0x0A, FF = 0x0C;

// Bytes written field by field: {ESC, 'L', 0x03, 0x00, ...}.
inline std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Compared as hex so that a mismatch shows both streams byte by byte.
inline std::string hex(const std::string& data) {
  std::string out;
  char cell[4];
  for (unsigned char c : data) {
    std::snprintf(cell, sizeof cell, "%02X ", c);
    out += cell;
  }
  return out;
}

}  // namespace lf::test

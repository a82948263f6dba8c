// A console that records what lfprint writes: the code page 437 bytes as
// written (UTF-8 text as it came), and the same text with attribute runs
// marked as <3>...</3>.
#pragma once
#include <string>

#include "platform/console.h"

namespace lf::test {

class FakeConsole : public Console {
 public:
  FakeConsole() { set_console(this); }
  ~FakeConsole() override { set_console(nullptr); }
  void write(std::string_view text, int attribute) override;
  void write_utf8(std::string_view utf8, int attribute) override { write(utf8, attribute); }
  std::string text;    // every byte written
  std::string marked;  // attribute texts wrapped in <n>...</n>
};

}  // namespace lf::test

// A page as lfprint composes it, for composition tests: a fresh formatting
// state, a temporary folder holding the presentation, a recording console,
// the object buffer, and list bytes recorded instead of printed.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/support/fake_console.h"
#include "tests/support/temp_dir.h"

namespace lf::test {

class PageTest : public ::testing::Test {
 public:
  static std::string listed;  // bytes sent to the output channel

 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes the presentation and reads its first line, as a copy starts.
  void open(const std::string& bytes);

  TempDir dir;
  FakeConsole console;
};

}  // namespace lf::test

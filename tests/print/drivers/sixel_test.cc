#include <gtest/gtest.h>

#include "compose/fatal_error.h"
#include "tests/print/drivers/mono_fixture.h"

// The expected streams are laid out as the printer manuals write them, a
// case a row or a command a group, so this file keeps its own layout.
// clang-format off

namespace lf::test::mono {
namespace {

using SixelFamily = MonoPrinter;

TEST_F(SixelFamily, Sequences) {
  expect_cases({
      {"start", 16, {start()},
       bytes({ESC, '[', '0', '"', 'z', ESC, '[', '0', 'w', ESC, '[', '0', '1', ' ', ESC, 'P', 'q'})},
      {"columns are 3F plus their six bits", 17, {band(2, bytes({0x00, 0x01, 0x3F}))}, bytes({0x3F, 0x40, 0x7E, '-'})},
      {"blank band", 18, {band(-1)}, bytes({'-'})},
      {"finish", 16, {finish()}, bytes({ESC, '\\'})},
      {"advance 12", 16, {advance(12)}, bytes({'-', '-'})},
      {"advance 0 and below send nothing", 16, {advance(0), advance(-6)}, ""},
  });
}

// A move that is not whole bands stops the run with message 100, after the
// whole bands it holds.
TEST_F(SixelFamily, AnAdvanceOfPartBandsStopsWith100) {
  fresh(16);
  try {
    run({advance(10)});
    FAIL() << "no stop";
  } catch (const FatalStop& s) {
    EXPECT_EQ(s.message, 100);
    EXPECT_EQ(s.name, "");
  }
  flush_output();
  EXPECT_EQ(printer.bytes, "-");
}

}  // namespace
}  // namespace lf::test::mono
// clang-format on

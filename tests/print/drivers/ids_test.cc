#include <gtest/gtest.h>

#include "tests/print/drivers/mono_fixture.h"

// The expected streams are laid out as the printer manuals write them, a
// case a row or a command a group, so this file keeps its own layout.
// clang-format off

namespace lf::test::mono {
namespace {

using IdsFamily = MonoPrinter;

const std::string Leave = bytes({0x03, 0x02});

TEST_F(IdsFamily, Sequences) {
  expect_cases({
      {"start", 6, {start()}, bytes({0x03})},
      {"a data byte 03 is doubled", 6, {band(2, bytes({0x41, 0x03, 0x00}))},
       bytes({0x41, 0x03, 0x03, 0x00, 0x03, 0x0E})},
      {"blank band", 7, {band(-1)}, bytes({0x03, 0x0E})},
      {"finish", 7, {finish()}, Leave + bytes({ESC, 'D', ',', '-', '4', ',', '$'})},
      {"advance 0", 6, {advance(0)}, Leave + bytes({0x03})},
      {"advance 7", 6, {advance(7)}, Leave + bytes({ESC, 'D', ',', '4', ',', '$', 0x19, 0x03})},
      // a = 3692: one form of 527 lines, remainder 3.
      {"advance of one long form", 6, {advance(923)},
       Leave + bytes({ESC, 'D', ',', '5', '2', '7', ',', '$', 0x19, 0x03})},
      // a = 8000: two forms of 527 lines and 88 more, remainder 6.
      {"advance of long forms and a rest", 7, {advance(2000)},
       Leave + bytes({ESC, 'D', ',', '5', '2', '7', ',', '$', 0x19, 0x19}) +
           bytes({ESC, 'D', ',', '8', '8', ',', '$', 0x19, 0x03})},
  });
}

// Four sevenths of a line a row: the sevenths left over by one move go into
// the next one, page after page and copy after copy (start runs once a run,
// and is the only thing that clears them).
TEST_F(IdsFamily, TheRemainderCarriesUntilTheNextStart) {
  const std::string none = Leave + bytes({0x03});
  const std::string one_line = Leave + bytes({ESC, 'D', ',', '1', ',', '$', 0x19, 0x03});
  expect_cases({
      // a = 4 (remainder 4), then a = 8 (one line, remainder 1), then a = 5.
      {"short moves add up", 6, {advance(1), advance(1), advance(1)}, none + one_line + none},
      {"a band and a finish keep it", 6, {advance(1), band(-1), finish(), advance(1)},
       none + bytes({0x03, 0x0E}) + Leave + bytes({ESC, 'D', ',', '-', '4', ',', '$'}) + one_line},
      {"start clears it", 6, {advance(1), start(), advance(1)}, none + bytes({0x03}) + none},
  });
  fresh(6);
  run({advance(5)});  // a = 20: two lines, remainder 6
  EXPECT_EQ(ids_driver_state.row_remainder, 6);
}

}  // namespace
}  // namespace lf::test::mono
// clang-format on

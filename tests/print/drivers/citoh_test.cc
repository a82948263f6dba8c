#include <gtest/gtest.h>

#include "tests/print/drivers/mono_fixture.h"

// The expected streams are laid out as the printer manuals write them, a
// case a row or a command a group, so this file keeps its own layout.
// clang-format off

namespace lf::test::mono {
namespace {

using CItohFamily = MonoPrinter;

const std::string BandPitch = bytes({ESC, 'T', '1', '6'});
const std::string LongestPitch = bytes({ESC, 'T', '9', '8'});

TEST_F(CItohFamily, Sequences) {
  const std::string five = bytes({0x01, 0x02, 0x03, 0x1B, 0x80});
  expect_cases({
      {"start", 4, {start()}, bytes({ESC, 'T', '1', '6', ESC, 'P'})},
      {"type 12 band", 12, {band(4, five)}, bytes({ESC, 'G', '0', '0', '0', '5'}) + five + bytes({CR, LF})},
      {"type 4 band", 4, {band(4, five)}, bytes({ESC, 'S', '0', '0', '0', '5'}) + five + bytes({CR, LF})},
      {"type 5 band of four-digit width", 5, {band(1279, std::string(1280, '\x81'))},
       bytes({ESC, 'S', '1', '2', '8', '0'}) + std::string(1280, '\x81') + bytes({CR, LF})},
      {"blank band", 12, {band(-1)}, bytes({CR, LF})},
      {"finish", 4, {finish()}, bytes({ESC, 'A', ESC, 'N'})},
      {"advance 100", 4, {advance(100)},
       LongestPitch + bytes({CR, LF, CR, LF, ESC, 'T', '0', '4', CR, LF}) + BandPitch},
      {"advance of exactly 49 rows", 5, {advance(49)}, LongestPitch + bytes({CR, LF}) + BandPitch},
      {"advance of one row", 12, {advance(1)}, LongestPitch + bytes({ESC, 'T', '0', '2', CR, LF}) + BandPitch},
      {"advance 0 and below send nothing", 4, {advance(0), advance(-3)}, ""},
  });
}

}  // namespace
}  // namespace lf::test::mono
// clang-format on

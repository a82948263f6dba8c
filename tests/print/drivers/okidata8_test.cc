#include <gtest/gtest.h>

#include "tests/print/drivers/mono_fixture.h"

// The expected streams are laid out as the printer manuals write them, a
// case a row or a command a group, so this file keeps its own layout.
// clang-format off

namespace lf::test::mono {
namespace {

using Okidata8Family = MonoPrinter;

std::string spacing(int value) { return bytes({ESC, '%', '9', value}); }

TEST_F(Okidata8Family, Sequences) {
  const std::string wide(200, '\x55');
  expect_cases({
      {"start", 8, {start()}, bytes({0x1D}) + spacing(0x10)},
      {"band of 200 columns: 7-bit parts", 8, {band(199, wide)},
       bytes({ESC, '%', '1', 0x01, 0x48}) + wide + bytes({CR, LF})},
      {"band of 128 columns", 8, {band(127, std::string(128, '\x01'))},
       bytes({ESC, '%', '1', 0x01, 0x00}) + std::string(128, '\x01') + bytes({CR, LF})},
      {"blank band", 8, {band(-1)}, bytes({CR, LF})},
      {"finish", 8, {finish()}, bytes({0x1E}) + spacing(0x18) + bytes({CR})},
      {"advance 130", 8, {advance(130)},
       spacing(0x7E) + bytes({CR, LF, CR, LF}) + spacing(0x08) + bytes({CR, LF}) + spacing(0x10)},
      {"advance of exactly 63 rows", 8, {advance(63)}, spacing(0x7E) + bytes({CR, LF}) + spacing(0x10)},
      {"advance 0 still sets the band spacing", 8, {advance(0)}, spacing(0x10)},
  });
}

}  // namespace
}  // namespace lf::test::mono
// clang-format on

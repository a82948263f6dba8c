#include <gtest/gtest.h>

#include "tests/print/drivers/mono_fixture.h"

// The expected streams are laid out as the printer manuals write them, a
// case a row or a command a group, so this file keeps its own layout.
// clang-format off

namespace lf::test::mono {
namespace {

using Okidata7Family = MonoPrinter;

const std::string Leave = bytes({0x03, 0x02});
std::string spacing(int value) { return bytes({ESC, '%', '9', value}); }

TEST_F(Okidata7Family, Sequences) {
  expect_cases({
      {"type 9 start", 9, {start()}, bytes({0x18, 0x1D, 0x03})},
      {"type 10 start", 10, {start()}, bytes({0x18, 0x1C, 0x03})},
      {"type 11 start", 11, {start()}, bytes({0x18, 0x1C, 0x03})},
      {"a data byte 03 is doubled", 10, {band(1, bytes({0x03, 0x7F}))}, bytes({0x03, 0x03, 0x7F, 0x03, 0x0E})},
      {"blank band", 9, {band(-1)}, bytes({0x03, 0x0E})},
      {"finish", 11, {finish()}, Leave + bytes({0x1E, ESC, '5', CR})},
      // m = 200 half rows: one line of 127 and one of 73.
      {"advance 100", 9, {advance(100)},
       Leave + spacing(0x7F) + bytes({CR, LF}) + spacing(0x49) + bytes({CR, LF}) + spacing(0x00) + bytes({0x03})},
      {"advance below one long line", 10, {advance(10)},
       Leave + spacing(0x7F) + spacing(0x14) + bytes({CR, LF}) + spacing(0x00) + bytes({0x03})},
      {"advance of whole long lines", 11, {advance(127)},
       Leave + spacing(0x7F) + bytes({CR, LF, CR, LF}) + spacing(0x00) + bytes({0x03})},
      {"advance 0 and below send nothing", 9, {advance(0), advance(-1)}, ""},
  });
}

}  // namespace
}  // namespace lf::test::mono
// clang-format on

/*
 * Checks the exact bytes the Epson driver sends for start, bands, advances and finish, on heads
 * that print a band row as one, two or three dots. Each case gives a model, the requests in order
 * and the stream expected. Eight-pin models send band bytes as they stand; models 23, 25 and 26
 * widen them through a table that start builds in plane 2, so their cases with ink begin with
 * start(). The last test looks at that table directly.
 */
#include <gtest/gtest.h>

#include "tests/print/drivers/mono_fixture.h"

// The expected streams are laid out as the printer manuals write them, a
// command a group, so this file keeps its own layout.
// clang-format off

namespace lf::test::mono {
namespace {

using EpsonFamily = MonoPrinter;

const std::string Start1 = bytes({ESC, '@', ESC, 'A', 0x08});
const std::string Start23 = bytes({ESC, '@', ESC, 'A', 0x08});
// Spacings are doubled on these heads: 16 here where the eight-pin start sends 8.
const std::string Start25 = bytes({ESC, 'A', 0x10, ESC, '2'});

// advance 200 = two lines of 85 rows by form feed and one line of 30.
const std::string Advance200 = bytes({ESC, 'A', 0x55, ESC, 'C', 0x02, FF, ESC, 'A', 0x1E, CR, LF,  //
                                      ESC, 'A', 0x0C, ESC, 'C', 0x42, ESC, 'A', 0x08});

// Steps by 7 and wraps at 256, so column 37 holds 260 - 256 = 4. As 7 is odd, 256 columns in a row
// all differ, and a lost or swapped one shows.
std::string columns(int count) {
  std::string out;
  for (int c = 0; c < count; ++c) out += static_cast<char>(c * 7 + 1);
  return out;
}

// Column counts go low byte first: 300 is 0x12C, sent as 2C 01. An advance that moves at all ends
// by setting the band spacing of 8 again, or the next band would be spaced wrongly.
TEST_F(EpsonFamily, EightPinHeads) {
  expect_cases({
      {"type 1 start", 1, {start()}, Start1},
      {"type 2 start", 2, {start()}, Start1},
      {"type 3 start adds ESC 2", 3, {start()}, bytes({ESC, '@', ESC, 'A', 0x08, ESC, '2'})},
      {"type 21 start has no reset", 21, {start()}, bytes({ESC, 'A', 0x08, ESC, '2'})},
      {"band of three columns", 1, {band(2, bytes({0x80, 0x00, 0x01}))},
       bytes({ESC, 'L', 0x03, 0x00, 0x80, 0x00, 0x01, CR, LF})},
      {"band bytes 0A and 1B go unchanged", 1, {band(1, bytes({LF, ESC}))}, bytes({ESC, 'L', 0x02, 0x00, LF, ESC, CR, LF})},
      {"count above 255 has a high byte", 2, {band(299, columns(300))},
       bytes({ESC, 'L', 0x2C, 0x01}) + columns(300) + bytes({CR, LF})},
      {"blank band is a line end", 1, {band(-1)}, bytes({CR, LF})},
      {"advance 200", 1, {advance(200)}, Advance200},
      {"advance of whole form lines only", 1, {advance(170)},
       bytes({ESC, 'A', 0x55, ESC, 'C', 0x02, FF, ESC, 'A', 0x0C, ESC, 'C', 0x42, ESC, 'A', 0x08})},
      {"advance below one form line", 1, {advance(8)},
       bytes({ESC, 'A', 0x08, CR, LF, ESC, 'A', 0x0C, ESC, 'C', 0x42, ESC, 'A', 0x08})},
      {"advance 0 and below send nothing", 1, {advance(0), advance(-5)}, ""},
      // 300 form lines do not fit the one-byte form length: two form feeds.
      {"advance of more than 255 form lines", 1, {advance(300 * 85)},
       bytes({ESC, 'A', 0x55, ESC, 'C', 0xFF, FF, ESC, 'C', 0x2D, FF,  //
              ESC, 'A', 0x0C, ESC, 'C', 0x42, ESC, 'A', 0x08})},
      {"type 3 advance applies each spacing", 3, {advance(90)},
       bytes({ESC, 'A', 0x55, ESC, '2', ESC, 'C', 0x01, FF, ESC, 'A', 0x05, ESC, '2', CR, LF,  //
              ESC, 'A', 0x0C, ESC, '2', ESC, 'C', 0x42, ESC, 'A', 0x08, ESC, '2'})},
      {"finish", 1, {finish()}, bytes({ESC, 'A', 0x0C, ESC, 'C', 0x42})},
      {"type 21 finish", 21, {finish()}, bytes({ESC, 'A', 0x0C, ESC, '2', ESC, 'C', 0x42})},
  });
}

// Bit 7 is the top row and each row drives three needles, so a column takes three bytes while the
// count stays in columns. Row 2 (0x20) drives needles 6 to 8, counted from 0 at the top: two bits
// end the first byte and one opens the second, giving 03 80 00.
TEST_F(EpsonFamily, TwentyFourPinHead) {
  expect_cases({
      {"start", 23, {start()}, Start23},
      {"top, bottom and full rows", 23, {start(), band(2, bytes({0x80, 0x01, 0xFF}))},
       Start23 + bytes({ESC, '*', 0x21, 0x03, 0x00, 0xE0, 0x00, 0x00, 0x00, 0x00, 0x07, 0xFF, 0xFF, 0xFF, CR, LF})},
      // The rows whose three needles straddle two table bytes.
      {"rows 2 and 5", 23, {start(), band(1, bytes({0x20, 0x04}))},
       Start23 + bytes({ESC, '*', 0x21, 0x02, 0x00, 0x03, 0x80, 0x00, 0x00, 0x01, 0xC0, CR, LF})},
      {"the table serves every later band", 23, {start(), band(0, bytes({0x40})), band(0, bytes({0x10}))},
       Start23 + bytes({ESC, '*', 0x21, 0x01, 0x00, 0x1C, 0x00, 0x00, CR, LF}) +
           bytes({ESC, '*', 0x21, 0x01, 0x00, 0x00, 0x70, 0x00, CR, LF})},
      {"blank band", 23, {band(-1)}, bytes({CR, LF})},
      {"advance without ESC 2 or doubling", 23, {advance(200)}, Advance200},
      {"finish", 23, {finish()}, bytes({ESC, 'A', 0x0C, ESC, 'C', 0x42})},
  });
}

// Here bit 0 is the top row and each row makes two dots, so 0x18, rows 3 and 4, sets dots 6 to 9:
// 03 C0. Advances double the spacings (85 to AA, 30 to 3C) but not the form length, which counts
// lines. Bands end in ESC J, with no CR LF.
TEST_F(EpsonFamily, SixteenDotHeads) {
  expect_cases({
      {"type 25 start", 25, {start()}, Start25},
      {"type 26 start", 26, {start()}, Start25},
      {"top and bottom rows", 25, {start(), band(1, bytes({0x01, 0x80}))},
       Start25 + bytes({ESC, 'I', 0x02, 0x00, 0xC0, 0x00, 0x00, 0x03, ESC, 'J', 0x20})},
      {"rows 3 and 4, and every row", 26, {start(), band(1, bytes({0x18, 0xFF}))},
       Start25 + bytes({ESC, 'I', 0x02, 0x00, 0x03, 0xC0, 0xFF, 0xFF, ESC, 'J', 0x20})},
      {"blank band moves one band", 25, {band(-1)}, bytes({ESC, 'J', 0x20})},
      {"advance with doubled spacings", 26, {advance(200)},
       bytes({ESC, 'A', 0xAA, ESC, '2', ESC, 'C', 0x02, FF, ESC, 'A', 0x3C, ESC, '2', CR, LF,  //
              ESC, 'A', 0x18, ESC, '2', ESC, 'C', 0x42, ESC, 'A', 0x10, ESC, '2'})},
      {"finish", 25, {finish()}, bytes({ESC, 'A', 0x18, ESC, '2', ESC, 'C', 0x42})},
  });
}

// The tables live in plane 2 and nowhere else; planes 0, 1 and 3 stay empty
// and the rest of plane 2 is untouched.
TEST_F(EpsonFamily, ExpansionTablesFillOnlyTheirPartOfPlaneTwo) {
  // The width is the bytes a table entry takes, one entry for each of the 256 band bytes: 768
  // bytes for model 23, 512 for the others.
  const struct {
    int model, width;
  } cases[] = {{23, 3}, {25, 2}, {26, 2}};
  for (const auto& c : cases) {
    // Model 25 needs an empty plane 2, or bytes 512 to 767 of the longer table before it would
    // fail the check of the rest.
    fresh(c.model);
    run({start()});
    const uint8_t* table = buffer.data() + 2 * BandPlaneSize;
    EXPECT_EQ(epson_driver_state.expansion_table, table) << c.model;
    for (int k = 0; k < c.width; ++k) EXPECT_EQ(table[c.width * 0xFF + k], 0xFF) << c.model;
    for (int k = 0; k < c.width; ++k) EXPECT_EQ(table[k], 0x00) << c.model;
    bool rest_zero = true;
    for (int i = 256 * c.width; i < BandPlaneSize; ++i) rest_zero &= table[i] == 0;
    EXPECT_TRUE(rest_zero) << c.model;
    EXPECT_TRUE(plane_zero(0) && plane_zero(1) && plane_zero(3)) << c.model;
  }
  // An eight-pin model needs no table, so the pointer stays null and plane 2 empty.
  fresh(1);
  run({start()});
  EXPECT_EQ(epson_driver_state.expansion_table, nullptr);
  EXPECT_TRUE(plane_zero(2));
}

}  // namespace
}  // namespace lf::test::mono
// clang-format on

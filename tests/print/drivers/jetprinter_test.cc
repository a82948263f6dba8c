// The ink-jet printer, type 20: the band's class, the single-pass form of a
// band of one or two colours, the eight-row form of any other, the feed.
#include <gtest/gtest.h>

#include "tests/print/drivers/colour_fixture.h"

namespace lf {
namespace {

using test::bytes;
using test::CR;
using test::ESC;
using test::hex;

// ESC [ U 01 00 n: the paper moves n dot rows.
std::string feed(int rows) { return bytes({ESC, '[', 'U', 0x01, 0x00, rows}); }

// ESC [ M 01 00 a, ESC [ N 01 00 b: the colour pair of a single pass.
std::string colours(int a, int b) { return bytes({ESC, '[', 'M', 0x01, 0x00, a, ESC, '[', 'N', 0x01, 0x00, b}); }

// The header of a raster line of `length` bytes after ESC [ O lo hi.
std::string header(int length, int mode0, int mode1) {
  return bytes({ESC, '[', 'O', length & 0xFF, length >> 8, mode0, mode1, 0x00, 0x64, 0x48});
}

// The printer's colour code of a hue: 2 for red, 4 for green, 1 for blue.
int colour_code(int hue) { return 2 * (hue & 1) + 4 * ((hue >> 1) & 1) + ((hue >> 2) & 1); }

class Jetprinter : public test::ColourPrinter {
 protected:
  void SetUp() override {
    ColourPrinter::SetUp();
    use_model(20);
  }
};

TEST_F(Jetprinter, BlackTextOnWhiteIsOnePassOfPlaneZero) {
  ink(0, 0x81, 0x81, 0x81);
  ink(1, 0x3C, 0x3C, 0x3C);
  band(2);
  EXPECT_EQ(hex(sent()), hex(colours(0, 7) + header(3 + 5, 0x10, 0x03) + bytes({0x81, 0x3C, 0x00, CR}) + feed(8)));
  EXPECT_TRUE(all_zero());
}

TEST_F(Jetprinter, EmptyBandOnlyFeeds) {
  // A white fill raises the last column but leaves no ink: class E38.
  fill(7, 0, 100, 0, 7);
  band(render_state.last_used_column);
  EXPECT_EQ(hex(sent()), hex(feed(8)));
}

TEST_F(Jetprinter, EveryBandOfOneOrTwoColoursIsOnePassInThoseColours) {
  // Upper four rows in one hue, lower four in another, over two columns:
  // the pass must print every dot in its own hue.
  for (int upper = 0; upper < 8; ++upper)
    for (int lower = upper; lower < 8; ++lower) {
      SCOPED_TRACE(testing::Message() << "hues " << upper << " and " << lower);
      for (int col : {0, 1}) {
        plot(col, 0xF0, 3, upper);
        plot(col, 0x0F, 3, lower);
      }
      band(1);
      std::string out = sent();
      EXPECT_TRUE(all_zero());
      if (upper == 7 && lower == 7) {
        EXPECT_EQ(hex(out), hex(feed(8)));
        continue;
      }
      ASSERT_EQ(out.size(), 12u + 10u + 2u + 1u + 6u) << hex(out);
      std::string pair = out.substr(0, 12), head = out.substr(12, 10), tail = out.substr(24);
      int a = static_cast<uint8_t>(out[5]), b = static_cast<uint8_t>(out[11]);
      EXPECT_EQ(hex(pair), hex(colours(a, b)));
      EXPECT_EQ(hex(head), hex(header(7, 0x10, 0x03)));
      EXPECT_EQ(hex(tail), hex(bytes({CR}) + feed(8)));
      for (int col : {0, 1}) {
        auto sent_byte = static_cast<uint8_t>(out[22 + col]);
        for (int row = 0; row < 8; ++row) {
          int hue = row < 4 ? upper : lower;
          int code = (sent_byte >> (7 - row)) & 1 ? a : b;
          EXPECT_EQ(code, colour_code(hue)) << "column " << col << " row " << row;
        }
      }
    }
}

TEST_F(Jetprinter, RedGreenAndBlueAreEightRasterRows) {
  plot(0, 0x80, 3, 1);  // red, row 0: magenta and yellow ink
  plot(1, 0x80, 3, 2);  // green, row 0: cyan and yellow
  plot(9, 0x20, 3, 4);  // blue, row 2: cyan and magenta
  band(9);
  // Two groups of eight columns: 3 * 2 + 5 bytes a raster row; a 0 bit is a
  // dot, the leftmost column of a group in bit 7.
  std::string empty_row = header(5, 0x80, 0x1F) + feed(1);
  std::string expected = header(11, 0x80, 0x1F) + bytes({0xBF, 0xFF, 0x7F, 0xFF, 0x3F, 0xFF, CR}) + empty_row +
                         header(11, 0x80, 0x1F) + bytes({0xFF, 0xBF, 0xFF, 0xBF, 0xFF, 0xFF, CR});
  for (int row = 3; row < 8; ++row) expected += empty_row;
  EXPECT_EQ(hex(sent()), hex(expected));
  EXPECT_TRUE(all_zero());
}

TEST_F(Jetprinter, RasterRowsCoverTheLastGroupWhole) {
  // Last column 15 is two whole groups; 16 starts a third of one column.
  const struct { int last_column, length; } cases[] = {{7, 8}, {15, 11}, {16, 14}, {1847, 3 * 231 + 5}};
  for (const auto& c : cases) {
    plot(0, 0x80, 3, 1);
    plot(c.last_column, 0x80, 3, 4);
    band(c.last_column);
    std::string out = sent();
    EXPECT_EQ(hex(out.substr(0, 10)), hex(header(c.length, 0x80, 0x1F))) << "last column " << c.last_column;
    EXPECT_EQ(out.size(), 10u + (c.length - 5) + 1 + 7 * 16) << "last column " << c.last_column;
    EXPECT_TRUE(all_zero());
  }
}

TEST_F(Jetprinter, AdvanceInStepsOf255Rows) {
  const struct {
    int rows;
    std::string sent;
  } cases[] = {
      {600, feed(0xFF) + feed(0xFF) + feed(0x5A)},
      {255, feed(0xFF)},
      {256, feed(0xFF) + feed(0x01)},
      {8, feed(8)},
      {0, ""},
      {-4, ""},
  };
  for (const auto& c : cases) {
    request(PrinterAdvance, {c.rows});
    EXPECT_EQ(hex(sent()), hex(c.sent)) << "advance " << c.rows;
  }
}

TEST_F(Jetprinter, FinishRestoresBlackOnWhiteAfterAPair) {
  plot(0, 0xF0, 3, 1);  // red on white: a pair other than black and white
  band(0);
  EXPECT_EQ(hex(sent().substr(0, 12)), hex(colours(2, 7)));
  request(PrinterFinish);
  EXPECT_EQ(hex(sent()), hex(colours(0, 7)));
}

}  // namespace
}  // namespace lf

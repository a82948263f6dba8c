// The two ribbon printers, types 22 and 27: the separation band with its
// ribbon selections, and their paper moves.
#include <gtest/gtest.h>

#include "tests/print/drivers/colour_fixture.h"

namespace lf {
namespace {

using test::bytes;
using test::CR;
using test::ESC;
using test::hex;
using test::LF;

class RibbonBand : public test::ColourPrinter {};

TEST_F(RibbonBand, BlackOnlyBandIsOnePassWithoutSelection) {
  // All three planes equal: the dots go to the black plane and nothing else
  // is printed; the ribbon is already black.
  ink(0, 0x80, 0x80, 0x80);
  ink(2, 0x01, 0x01, 0x01);
  band(2);
  EXPECT_EQ(hex(sent()), hex(bytes({ESC, 'L', 0x03, 0x00, 0x80, 0x00, 0x01, CR, LF})));
  EXPECT_TRUE(all_zero());
  EXPECT_EQ(colour_driver_state.ribbon_colour, 0);
}

TEST_F(RibbonBand, EveryInkInItsOrderUpToItsOwnLastColumn) {
  const struct {
    int model;
    std::string yellow, magenta, cyan, black;  // the selections
  } cases[] = {
      {22, bytes({ESC, 'r', 0x04}), bytes({ESC, 'r', 0x01}), bytes({ESC, 'r', 0x02}), bytes({ESC, 'r', 0x00})},
      {27, bytes({ESC, 'y'}), bytes({ESC, 'm'}), bytes({ESC, 'c'}), bytes({ESC, 'b'})},
  };
  for (const auto& c : cases) {
    use_model(c.model);
    reset_colour_driver_state();
    // Yellow, magenta, cyan, black and red columns, a blank one, and one
    // black in its four lower rows; column 7 is blank too.
    ink(0, 0x00, 0x00, 0xFF);
    ink(1, 0x00, 0xFF, 0x00);
    ink(2, 0xFF, 0x00, 0x00);
    ink(3, 0xFF, 0xFF, 0xFF);
    ink(4, 0x00, 0xFF, 0xFF);
    ink(6, 0x0F, 0x0F, 0x0F);
    band(7);
    std::string expected = c.yellow + bytes({ESC, 'L', 0x05, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, CR}) + c.magenta +
                           bytes({ESC, 'L', 0x05, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, CR}) + c.cyan +
                           bytes({ESC, 'L', 0x03, 0x00, 0x00, 0x00, 0xFF, CR}) + c.black +
                           bytes({ESC, 'L', 0x07, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x0F, CR}) + bytes({LF});
    EXPECT_EQ(hex(sent()), hex(expected)) << "type " << c.model;
    EXPECT_TRUE(all_zero()) << "type " << c.model;
    EXPECT_EQ(colour_driver_state.ribbon_colour, 0);
  }
}

TEST_F(RibbonBand, Type27SelectsTheRibbonOnlyWhenItChanges) {
  use_model(27);
  // Pin row 0 is bit 6 on the seven-pin head.
  ink(0, 0x00, 0x00, 0x40);
  band(0);
  EXPECT_EQ(hex(sent()), hex(bytes({ESC, 'y', ESC, 'L', 0x01, 0x00, 0x40, CR, LF})));
  ink(0, 0x00, 0x00, 0x40);
  band(0);
  EXPECT_EQ(hex(sent()), hex(bytes({ESC, 'L', 0x01, 0x00, 0x40, CR, LF}))) << "yellow again: no selection";
  ink(0, 0x40, 0x40, 0x40);
  band(0);
  EXPECT_EQ(hex(sent()), hex(bytes({ESC, 'b', ESC, 'L', 0x01, 0x00, 0x40, CR, LF})));
}

TEST_F(RibbonBand, TheRibbonColourOutlivesStartFinishAndPages) {
  use_model(27);
  ink(0, 0x00, 0x00, 0x40);
  band(0);
  sent();
  request(PrinterFinish);
  EXPECT_EQ(hex(sent()), hex(bytes({ESC, 'A', 0x0C, ESC, '2', ESC, 'b'})));
  // Only a band changes the selected ribbon: a new run of pages still
  // counts on yellow.
  request(PrinterStart);
  request(PrinterAdvance, {100});
  sent();
  ink(0, 0x00, 0x00, 0x40);
  band(0);
  EXPECT_EQ(hex(sent()), hex(bytes({ESC, 'L', 0x01, 0x00, 0x40, CR, LF})));
}

TEST_F(RibbonBand, BandWithoutDotsOnlyFeedsTheLine) {
  // A fill in white raises the last used column without leaving ink.
  for (int model : {22, 27}) {
    use_model(model);
    fill(7, 0, 10, 0, 5);
    band(render_state.last_used_column);
    EXPECT_EQ(hex(sent()), hex(bytes({LF}))) << "type " << model;
  }
}

TEST_F(RibbonBand, Type27AdvanceCarriesItsRemainder) {
  use_model(27);
  const struct {
    int rows;
    std::string sent;
    int remainder;
  } steps[] = {
      {300, bytes({ESC, 'J', 0xFF, ESC, 'J', 0xFF, ESC, 'J', 0x04}), 1},  // c = 1800, m = 514
      {1, bytes({ESC, 'J', 0x02}), 0},                                    // c = 7
      {8, bytes({ESC, 'J', 0x0C}), 6},                                    // c = 48, m = 12
      {1, bytes({ESC, 'J', 0x02}), 5},                                    // c = 12, m = 2
      {0, "", 5},                                                         // the page end of a full page
      {1, bytes({ESC, 'J', 0x02}), 4},                                    // c = 11
      {299, bytes({ESC, 'J', 0xFF, ESC, 'J', 0xFF, ESC, 'J', 0x02}), 6},  // c = 1798, m = 512
  };
  for (const auto& s : steps) {
    request(PrinterAdvance, {s.rows});
    EXPECT_EQ(hex(sent()), hex(s.sent)) << "advance " << s.rows;
    EXPECT_EQ(colour_driver_state.row_remainder, s.remainder) << "advance " << s.rows;
  }
}

TEST_F(RibbonBand, Type27RemainderOutlivesStart) {
  use_model(27);
  request(PrinterAdvance, {1});  // c = 6: nothing moves yet
  EXPECT_EQ(sent(), "");
  request(PrinterStart);
  sent();
  request(PrinterAdvance, {1});
  EXPECT_EQ(hex(sent()), hex(bytes({ESC, 'J', 0x02})));
}

TEST_F(RibbonBand, Type22AdvanceIsTheEpsonOne) {
  const struct {
    int rows;
    std::string sent;
  } cases[] = {
      {200, bytes({ESC, 'A', 0x55, ESC,  'C', 0x02, 0x0C, ESC, 'A', 0x1E, CR,
                   LF,  ESC, 'A',  0x0C, ESC, 'C',  0x42, ESC, 'A', 0x08})},
      {85, bytes({ESC, 'A', 0x55, ESC, 'C', 0x01, 0x0C, ESC, 'A', 0x0C, ESC, 'C', 0x42, ESC, 'A', 0x08})},
      {8, bytes({ESC, 'A', 0x08, CR, LF, ESC, 'A', 0x0C, ESC, 'C', 0x42, ESC, 'A', 0x08})},
      {0, ""},
      {-8, ""},
  };
  for (const auto& c : cases) {
    request(PrinterAdvance, {c.rows});
    EXPECT_EQ(hex(sent()), hex(c.sent)) << "advance " << c.rows;
  }
}

}  // namespace
}  // namespace lf

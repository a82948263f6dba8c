// What the three colour families share: the three-ink plot and fill, the pin
// bits, and each family's start and finish.
#include <gtest/gtest.h>

#include "tests/print/drivers/colour_fixture.h"
#include "tests/print/drivers/plot_runs.h"

// The tables of cases keep a row a case with its comment, so this file
// keeps its own layout.
// clang-format off

namespace lf {
namespace {

using test::bytes;
using test::CR;
using test::ESC;
using test::hex;
using test::LF;

class ColourShared : public test::ColourPrinter {};

TEST_F(ColourShared, PlotGivesTheDotsExactlyTheHuesInks) {
  // Every plane starts as 0F; the mask 3C (only its low 8 bits count) covers
  // two set and two clear bits of it.
  const struct {
    int mode, hue;
    uint8_t cyan, magenta, yellow;
  } cases[] = {
      {0, 0, 0x03, 0x03, 0x03},  // clear in all three planes, whatever the hue
      {1, 1, 0x03, 0x3F, 0x3F},  // red: magenta and yellow ink, cyan cleared
      {2, 1, 0x03, 0x3F, 0x3F},
      {3, 1, 0x03, 0x3F, 0x3F},
      {3, 0, 0x3F, 0x3F, 0x3F},  // black inks all three
      {3, 3, 0x03, 0x03, 0x3F},  // yellow: the yellow plane only
      {3, 6, 0x3F, 0x03, 0x03},  // cyan
      {3, 7, 0x03, 0x03, 0x03},  // white paints the paper: no ink anywhere
      {4, 1, 0x0F, 0x33, 0x33},  // invert only where the hue has ink
      {4, 7, 0x0F, 0x0F, 0x0F},
      {5, 0, 0x0F, 0x0F, 0x0F},  // unknown modes change nothing
      {-1, 0, 0x0F, 0x0F, 0x0F},
  };
  for (int model : {20, 22, 27}) {
    use_model(model);
    for (const auto& c : cases) {
      ink(5, 0x0F, 0x0F, 0x0F);
      plot(5, 0x13C, c.mode, c.hue);
      EXPECT_EQ(plane(CyanPlane)[5], c.cyan) << "model " << model << " mode " << c.mode << " hue " << c.hue;
      EXPECT_EQ(plane(MagentaPlane)[5], c.magenta) << "model " << model << " mode " << c.mode << " hue " << c.hue;
      EXPECT_EQ(plane(YellowPlane)[5], c.yellow) << "model " << model << " mode " << c.mode << " hue " << c.hue;
      EXPECT_EQ(plane(BlackPlane)[5], 0) << "plot never writes the black plane";
      EXPECT_EQ(plane(CyanPlane)[4] | plane(CyanPlane)[6], 0) << "only the column plotted";
    }
  }
  EXPECT_EQ(sent(), "");
}

TEST_F(ColourShared, RowMaskTableFollowsTheRule) {
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b) {
      int mask = 0;
      for (int row = a; row <= b; ++row) mask |= 1 << (7 - row);
      EXPECT_EQ(RowMaskTable[8 * a + b], mask) << "rows " << a << " to " << b;
    }
}

TEST_F(ColourShared, FillPlotsTheAreaAndRaisesTheLastUsedColumn) {
  const struct {
    int model, hue, first, end, first_row, last_row;
    int from, to;          // columns inked
    uint8_t mask;          // in the planes the hue inks
    bool cyan, magenta, yellow;
    int last_used;         // the renderer's last used column afterwards
  } cases[] = {
      {22, 3, 10, 20, 2, 4, 10, 19, 0x38, false, false, true, 19},    // end column is exclusive
      {22, 0, -1, -1, 0, 7, 0, 959, 0xFF, true, true, true, 959},     // -1: the paper width
      {20, 4, -1, -1, 7, 7, 0, 799, 0x01, true, true, false, 799},
      {27, 5, 0, 3, 0, 6, 0, 2, 0x7F, false, true, false, 2},         // seven pins: bits 6 to 0
      {27, 0, 0, 1, 0, 0, 0, 0, 0x40, true, true, true, 0},
      {22, 0, 0, 4, 5, 3, 0, 3, 0x00, true, true, true, 3},           // rows a > b: no dots, column raised
      {22, 0, -5, 3, 0, 7, 0, 2, 0xFF, true, true, true, 2},          // left of the paper: cut at column 0
      {22, 0, 2100, 2300, 0, 7, 2100, 2175, 0xFF, true, true, true, 2175},  // cut at the plane's end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " hue " << c.hue << " columns " << c.first << ".."
                                    << c.end << " rows " << c.first_row << ".." << c.last_row);
    use_model(c.model);
    buffer.assign(BandBufferSize, 0);
    render_state.last_used_column = -1;
    fill(c.hue, c.first, c.end, c.first_row, c.last_row);
    EXPECT_EQ(render_state.last_used_column, c.last_used);
    const bool inked[3] = {c.cyan, c.magenta, c.yellow};
    for (int k = 0; k < 4; ++k)
      for (int col = 0; col < BandPlaneSize; ++col) {
        uint8_t want = k < 3 && inked[k] && col >= c.from && col <= c.to ? c.mask : 0;
        ASSERT_EQ(plane(k)[col], want) << "plane " << k << " column " << col;
      }
  }
  EXPECT_EQ(sent(), "");
}

TEST_F(ColourShared, FillReplacesWhatWasThereAndNeverLowersTheLastUsedColumn) {
  // A white box inside over a black column: the upper four rows lose their
  // ink, the lower four keep it.
  ink(3, 0xFF, 0xFF, 0xFF);
  render_state.last_used_column = 500;
  fill(7, 2, 6, 0, 3);
  EXPECT_EQ(render_state.last_used_column, 500);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(plane(k)[3], 0x0F) << "plane " << k;
    EXPECT_EQ(plane(k)[2] | plane(k)[4] | plane(k)[5], 0) << "plane " << k;
  }
}

TEST_F(ColourShared, FillWithTheNeutralHueDoesNothing) {
  ink(3, 0x0F, 0xF0, 0x55);
  for (int first : {-1, 0, 3}) {
    render_state.last_used_column = -1;
    fill(8, first, 900, 0, 7);
    EXPECT_EQ(render_state.last_used_column, -1) << "first column " << first;
  }
  EXPECT_EQ(plane(CyanPlane)[3], 0x0F);
  EXPECT_EQ(plane(MagentaPlane)[3], 0xF0);
  EXPECT_EQ(plane(YellowPlane)[3], 0x55);
}

TEST_F(ColourShared, PinBits) {
  const struct {
    int model, row, bit;
  } cases[] = {{20, 0, 7}, {20, 7, 0}, {22, 0, 7}, {22, 3, 4}, {22, 7, 0}, {27, 0, 6}, {27, 6, 0}};
  for (const auto& c : cases) {
    use_model(c.model);
    EXPECT_EQ(request(PrinterPinBit, {c.row}), c.bit) << "model " << c.model << " row " << c.row;
  }
}

TEST_F(ColourShared, StartAndFinish) {
  const struct {
    int model;
    std::string start, finish;
  } cases[] = {
      {20, "", bytes({ESC, '[', 'M', 0x01, 0x00, 0x00, ESC, '[', 'N', 0x01, 0x00, 0x07})},
      {22, bytes({ESC, '@', ESC, 'A', 0x08}), bytes({ESC, 'A', 0x0C, ESC, 'C', 0x42})},
      {27, bytes({ESC, 'A', 0x06, ESC, '2', ESC, 'n', 0x00}), bytes({ESC, 'A', 0x0C, ESC, '2'})},
  };
  for (const auto& c : cases) {
    use_model(c.model);
    request(PrinterStart);
    EXPECT_EQ(hex(sent()), hex(c.start)) << "model " << c.model << " start";
    request(PrinterFinish);
    EXPECT_EQ(hex(sent()), hex(c.finish)) << "model " << c.model << " finish";
  }
  EXPECT_TRUE(all_zero());
}

// The runs of one request leave the planes as plotting each of their
// columns in turn would: every mode and hue, both steps, runs that start
// anywhere in a word and end anywhere after it, some overlapping the one
// before in other pin rows.
TEST_F(ColourShared, RunsPlotWhatTheirColumnsWouldOneByOne) {
  for (int model : {20, 22, 27}) {
    use_model(model);
    for (int mode = -1; mode <= 5; ++mode)
      for (int hue = 0; hue <= 8; ++hue)
        for (int step : {1, 2})
          for (int start = 100; start < 109; ++start) {
            std::vector<PlotRunSpan> runs = test::mixed_runs(start, step);
            test::fill_pattern(buffer);
            const std::vector<uint8_t> expected =
                test::plotted_by_column(buffer, runs, step, [&](uint8_t* byte, int16_t mask) {
                  plot_colour(byte, mask, static_cast<int16_t>(mode), static_cast<int16_t>(hue));
                });
            request(PrinterPlotRuns, {mode, hue, static_cast<int>(runs.size())}, buffer.data(), runs.data());
            ASSERT_EQ(buffer, expected) << "model " << model << " mode " << mode << " hue " << hue << " step "
                                        << step << " from " << start;
          }
  }
  EXPECT_EQ(sent(), "");
}

TEST_F(ColourShared, UnknownOperationsAreIgnored) {
  for (int model : {20, 22, 27}) {
    use_model(model);
    for (int op : {0, 1, int{PrinterPlaneRuns}, 11, -1}) EXPECT_EQ(request(op, {1, 2, 3, 4, 5}, buffer.data()), 0);
  }
  EXPECT_EQ(sent(), "");
  EXPECT_TRUE(all_zero());
}

TEST_F(ColourShared, MonochromePrintersIgnoreFills) {
  use_model(1);
  if (!family_handler(DriverFamily::Epson)) GTEST_SKIP() << "the Epson driver family is not built yet";
  render_state.last_used_column = -1;
  fill(0, -1, -1, 0, 7);
  EXPECT_EQ(render_state.last_used_column, -1);
  EXPECT_TRUE(all_zero());
  EXPECT_EQ(sent(), "");
}

}  // namespace
}  // namespace lf
// clang-format on

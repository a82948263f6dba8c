// What all six monochrome families share: the pin bit answers, plot, the
// operations they ignore, and the models that borrow another's driver type.
#include "print/drivers/drivers.h"

#include <gtest/gtest.h>

#include "compose/fatal_error.h"
#include "tests/print/drivers/mono_fixture.h"
#include "tests/print/drivers/plot_runs.h"

namespace lf::test::mono {
namespace {

class MonoFamilies : public MonoPrinter {
 protected:
  // A page as the renderer sends it: start, dots drawn through pin_bit and
  // plot, blank rows, a band, the page end and finish.
  std::string print_a_page() {
    request(PrinterStart);
    for (int row : {0, 3, 5}) {
      int bit = request(PrinterPinBit, {row});
      for (int column = 2; column < 9; ++column) request(PrinterPlot, {1 << bit, 3, 0}, &buffer[column]);
    }
    request(PrinterAdvance, {24});
    request(PrinterBand, {8}, buffer.data());
    request(PrinterAdvance, {760});
    request(PrinterFinish);
    flush_output();
    return printer.bytes;
  }
};

// One model of every family and variant.
constexpr int EveryFamily[] = {1, 3, 21, 23, 25, 4, 12, 6, 8, 9, 10, 16};

TEST_F(MonoFamilies, PinBitOfTheTopAndBottomRows) {
  const struct {
    int model, row, bit;
  } cases[] = {
      {1, 0, 7}, {1, 7, 0}, {21, 0, 7}, {23, 0, 7}, {23, 7, 0}, {25, 0, 0}, {26, 7, 7}, {4, 0, 0},  {12, 7, 7},
      {6, 0, 0}, {7, 6, 6}, {8, 0, 7},  {8, 7, 0},  {9, 0, 0},  {11, 6, 6}, {16, 0, 0}, {18, 5, 5},
  };
  for (const auto& c : cases) {
    fresh(c.model);
    EXPECT_EQ(request(PrinterPinBit, {c.row}), c.bit) << "model " << c.model << " row " << c.row;
  }
  EXPECT_EQ(printer.bytes, "");
}

TEST_F(MonoFamilies, PlotClearsSetsOrInvertsTheMaskBitsWhateverTheHue) {
  const struct {
    int mode, hue;
    uint8_t after;
  } cases[] = {{0, 0, 0xA0}, {1, 0, 0xAF}, {2, 3, 0xAF}, {3, 7, 0xAF}, {4, 8, 0xA5}, {5, 0, 0xAA}};
  for (int model : EveryFamily) {
    fresh(model);
    for (const auto& c : cases) {
      buffer[40] = 0xAA;
      EXPECT_EQ(request(PrinterPlot, {0x10F, c.mode, c.hue}, &buffer[40]), 0);
      EXPECT_EQ(buffer[40], c.after) << "model " << model << " mode " << c.mode;
    }
  }
  EXPECT_EQ(printer.bytes, "");
}

// The runs of one request leave plane 0 as plotting each of their columns
// in turn would: every mode, both steps, runs that start anywhere in a word
// and end anywhere after it, some overlapping the one before in other pin
// rows.
TEST_F(MonoFamilies, RunsPlotWhatTheirColumnsWouldOneByOne) {
  for (int model : EveryFamily) {
    fresh(model);
    for (int mode = -1; mode <= 5; ++mode)
      for (int step : {1, 2})
        for (int start = 100; start < 109; ++start) {
          std::vector<PlotRunSpan> runs = test::mixed_runs(start, step);
          test::fill_pattern(buffer);
          const std::vector<uint8_t> expected = test::plotted_by_column(
              buffer, runs, step,
              [&](uint8_t* byte, int16_t mask) { plot_mono(byte, mask, static_cast<int16_t>(mode)); });
          request(PrinterPlotRuns, {mode, 3, static_cast<int>(runs.size())}, buffer.data(), runs.data());
          ASSERT_EQ(buffer, expected) << "model " << model << " mode " << mode << " step " << step << " from " << start;
        }
  }
  EXPECT_EQ(printer.bytes, "");
}

TEST_F(MonoFamilies, FillAndUnknownOperationsDoNothing) {
  for (int model : EveryFamily) {
    fresh(model);
    for (int op : {0, 1, int{PrinterFill}, 11, -1})
      EXPECT_EQ(request(op, {0, -1, 100, 0, 7}), 0) << model << " op " << op;
    EXPECT_TRUE(plane_zero(0) && plane_zero(1) && plane_zero(2) && plane_zero(3)) << model;
    EXPECT_EQ(printer.bytes, "") << model;
  }
}

TEST_F(MonoFamilies, ModelsThatBorrowADriverTypeSendTheSameBytes) {
  const struct { int model, same_as; } cases[] = {{13, 1}, {14, 4}, {15, 5}, {19, 3}};
  for (const auto& c : cases) {
    fresh(c.same_as);
    std::string expected = print_a_page();
    fresh(c.model);
    std::string got = print_a_page();
    EXPECT_FALSE(got.empty()) << c.model;
    EXPECT_EQ(hex(got), hex(expected)) << "model " << c.model << " against " << c.same_as;
  }
}

}  // namespace
}  // namespace lf::test::mono

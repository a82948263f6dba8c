/*
 * Runs texts through parse_measure and checks both the number it returns and whether it raised
 * format_state.command_error. Each test first sets up the shared format state, because inches and
 * millimetres are scaled by the resolution set there. The table-driven tests then hand their cases
 * to one checking loop, which resets the error flag between calls.
 */
#include "compose/measure.h"

#include <gtest/gtest.h>

#include "compose/format_state.h"
#include "tests/support/format_fixture.h"

namespace lf {
namespace {

// `error` tells only whether the flag ends up nonzero, not which value it holds.
struct MeasureCase {
  const char* text;
  int mode;
  int16_t expected;
  bool error;
};

void check_cases(const MeasureCase* cases, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const MeasureCase& c = cases[i];
    // Without this reset, one bad text would make each later valid case look like an error, since
    // a successful parse leaves the flag as it was.
    format_state.command_error = 0;
    EXPECT_EQ(parse_measure(c.text, c.mode), c.expected) << "text \"" << c.text << "\" mode " << c.mode;
    EXPECT_EQ(format_state.command_error != 0, c.error) << "text \"" << c.text << "\" mode " << c.mode;
  }
}

TEST(ParseMeasure, At120By72) {
  test::fresh_format_state(120, 72);
  // Dots round to the nearest, halves away from zero: 0.07i is 0.07 * 120 = 8.4, giving 8, while
  // -0.5 gives -1. MeasureCount drops the fraction, so 3.7 gives 3. A lone sign or point reads as
  // 0 without an error, but empty text, a leading space or a unit with no number raises one.
  const MeasureCase cases[] = {
      {"1i", MeasureHorizontal, 120, false},     {"1i", MeasureVertical, 72, false},
      {"0.8i", MeasureHorizontal, 96, false},    {"25.4m", MeasureHorizontal, 120, false},
      {"25.4mm", MeasureHorizontal, 120, false}, {".5i", MeasureVertical, 36, false},
      {"-.5i", MeasureVertical, -36, false},     {"-0.5", MeasureHorizontal, -1, false},
      {"0.5", MeasureHorizontal, 1, false},      {"1.49", MeasureHorizontal, 1, false},
      {"5", MeasureHorizontal, 5, false},        {"5d", MeasureHorizontal, 5, false},
      {"5x", MeasureVertical, 5, false},         {"-", MeasureHorizontal, 0, false},
      {"+", MeasureHorizontal, 0, false},        {".", MeasureHorizontal, 0, false},
      {"", MeasureHorizontal, 0, true},          {"i", MeasureHorizontal, 0, true},
      {" 1i", MeasureHorizontal, 0, true},       {"3.7", MeasureCount, 3, false},
      {"-2x", MeasureCount, -2, false},          {"+7", MeasureCount, 7, false},
      {"1inch", MeasureHorizontal, 120, false},  {"11i", MeasureVertical, 792, false},
      {"8i", MeasureHorizontal, 960, false},     {"10m", MeasureVertical, 28, false},
      {"12.0i", MeasureHorizontal, 1440, false}, {"0.07i", MeasureHorizontal, 8, false},
      {".07i", MeasureVertical, 5, false},       {".25i", MeasureVertical, 18, false},
  };
  check_cases(cases, std::size(cases));
}

TEST(ParseMeasure, AtAnotherResolution) {
  test::fresh_format_state(140, 84, 1848);
  // A number without a unit is already in dots, so 7 stays 7, whereas 0.8i becomes 0.8 * 140 =
  // 112.
  const MeasureCase cases[] = {
      {"1i", MeasureHorizontal, 140, false},   {"1i", MeasureVertical, 84, false},
      {"0.8i", MeasureHorizontal, 112, false}, {"25.4m", MeasureVertical, 84, false},
      {".5i", MeasureVertical, 42, false},     {"-1.5i", MeasureHorizontal, -210, false},
      {"2.54m", MeasureHorizontal, 14, false}, {"7", MeasureVertical, 7, false},
  };
  check_cases(cases, std::size(cases));
}

TEST(ParseMeasure, NeverClearsTheErrorFlag) {
  test::fresh_format_state();
  format_state.command_error = 1;
  EXPECT_EQ(parse_measure("1i", MeasureHorizontal), 120);
  EXPECT_EQ(format_state.command_error, 1);
}

// The fraction steps round through single precision and the constants sit
// one unit in the last place below their decimal value: each of these texts
// lands on another dot when the arithmetic is done in plain double precision
// or with the exact decimal constants.
TEST(ParseMeasure, BitExactArithmetic) {
  test::fresh_format_state(120, 72);
  // In decimal, 1250 * 0.03937 * 120 is exactly 5905.5, which would round up; the slightly smaller
  // constant keeps it at 5905.
  const MeasureCase cases[] = {
      {"8.3375i", MeasureHorizontal, 1000, false},  // double steps give 1001
      {"6.9625i", MeasureHorizontal, 836, false},   // double steps give 835
      {"2.6625i", MeasureHorizontal, 319, false},   // double steps give 320
      {"7.0625i", MeasureVertical, 509, false},     // double steps give 508
      {"1250m", MeasureHorizontal, 5905, false},    // 0.03937 exactly gives 5906
      {"-1250m", MeasureHorizontal, -5905, false}, {"2.5", MeasureHorizontal, 3, false},
      {"-2.5", MeasureHorizontal, -3, false},
  };
  check_cases(cases, std::size(cases));
}

TEST(ParseMeasure, OutOfRangeHoldsAtTheLimit) {
  test::fresh_format_state(120, 72);
  // 400 * 120 is 48000, too large for int16_t. The limits are symmetric, so the negative one is
  // -32767 and not -32768.
  EXPECT_EQ(parse_measure("400i", MeasureHorizontal), 32767);
  EXPECT_EQ(parse_measure("-400i", MeasureHorizontal), -32767);
}

}  // namespace
}  // namespace lf

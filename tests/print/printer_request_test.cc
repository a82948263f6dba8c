/*
 * Checks how a printer request finds its driver: driver_family maps a driver type from the printer
 * table to a family, and printer_request uses the family of the model in
 * format_state.printer_entry. Screen and list modes return 0 before any of that, and a model
 * without a family ends the run with message 114.
 */
#include "print/printer_request.h"

#include <gtest/gtest.h>

#include "compose/fatal_error.h"
#include "compose/format_state.h"
#include "compose/printer_table.h"
#include "tests/support/recorded_printer.h"

namespace lf {
namespace {

// Covers the gaps in the numbering (0, 13 to 15, 19, 24) and a number beyond each end (-1, 29),
// all of which must give None rather than a neighbour's family.
TEST(DriverFamily, EveryDriverTypeOfTheTable) {
  const struct {
    int type;
    DriverFamily family;
  } cases[] = {
      {1, DriverFamily::Epson},      {2, DriverFamily::Epson},       {3, DriverFamily::Epson},
      {21, DriverFamily::Epson},     {23, DriverFamily::Epson},      {25, DriverFamily::Epson},
      {26, DriverFamily::Epson},     {4, DriverFamily::CItoh},       {5, DriverFamily::CItoh},
      {12, DriverFamily::CItoh},     {6, DriverFamily::Ids},         {7, DriverFamily::Ids},
      {8, DriverFamily::Okidata8},   {9, DriverFamily::Okidata7},    {10, DriverFamily::Okidata7},
      {11, DriverFamily::Okidata7},  {16, DriverFamily::Sixel},      {17, DriverFamily::Sixel},
      {18, DriverFamily::Sixel},     {20, DriverFamily::Jetprinter}, {22, DriverFamily::EpsonColour},
      {27, DriverFamily::IbmColour}, {0, DriverFamily::None},        {13, DriverFamily::None},
      {14, DriverFamily::None},      {15, DriverFamily::None},       {19, DriverFamily::None},
      {24, DriverFamily::None},      {28, DriverFamily::Pdf},        {-1, DriverFamily::None},
      {29, DriverFamily::None},
  };
  for (const auto& c : cases) EXPECT_EQ(driver_family(c.type), c.family) << "type " << c.type;
}

class PrinterRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    print_options = PrintOptions{};
    format_state = FormatState{};
  }
  test::RecordedPrinter printer;
};

TEST_F(PrinterRequest, ScreenAndListModeNeverTouchThePrinter) {
  // Model 24 has no driver family, so a request that got past the mode check would throw 114 here
  // instead of returning 0.
  format_state.printer_entry = find_printer_model(24);
  for (int16_t PrintOptions::*mode : {&PrintOptions::screen, &PrintOptions::list}) {
    // Resets the options so that each mode is tried alone; otherwise list would be tested with
    // screen still set.
    print_options = PrintOptions{};
    print_options.*mode = 1;
    for (int op = PrinterStart; op <= PrinterFill; ++op) EXPECT_EQ(printer_request(op), 0);
  }
  EXPECT_EQ(printer.bytes, "");
}

TEST_F(PrinterRequest, AModelWithoutAFamilyStopsWith114AndNoName) {
  format_state.printer_entry = find_printer_model(24);
  try {
    printer_request(PrinterStart);
    FAIL() << "no stop";
  } catch (const FatalStop& s) {
    EXPECT_EQ(s.message, 114);
    // The name stays empty because no file is involved, unlike the stops with 115, which name the
    // printer or the print image.
    EXPECT_EQ(s.name, "");
  }
}

}  // namespace
}  // namespace lf

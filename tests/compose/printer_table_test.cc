/*
 * Checks the printer table through its lookup by model number: which numbers are found, which
 * models share a driver, and what a few rows hold. The last two tests dereference lookup results
 * without a null check, so the models they name must stay within 1 to 28, the range the first test
 * covers.
 */
#include "compose/printer_table.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lf {
namespace {

TEST(PrinterTable, Lookups) {
  EXPECT_EQ(find_printer_model(0), nullptr);
  EXPECT_EQ(find_printer_model(29), nullptr);
  EXPECT_EQ(find_printer_model(-1), nullptr);
  // Row order matters: model m sits at index m - 1, so model 28 is at index 27, and the lookup
  // returns the table's own row.
  for (int m = 1; m <= 28; ++m) {
    const PrinterModel* p = find_printer_model(m);
    ASSERT_NE(p, nullptr) << m;
    EXPECT_EQ(p->model_number, m);
    EXPECT_EQ(p, &PrinterTable[m - 1]);
  }
  // The row behind the last model carries number 0, yet looking up 0 must give null, not this row.
  EXPECT_EQ(PrinterTable[28].model_number, 0);
}

// Models that borrow another's driver match it in every value but the name.
TEST(PrinterTable, BorrowedDrivers) {
  // Borrower first, then the driver's owner: {13, 1} requires model 13 to have driver_type 1.
  const int pairs[][2] = {{13, 1}, {14, 4}, {15, 5}, {19, 3}};
  for (const auto& pair : pairs) {
    const PrinterModel* a = find_printer_model(pair[0]);
    const PrinterModel* b = find_printer_model(pair[1]);
    EXPECT_EQ(a->driver_type, b->model_number);
    EXPECT_EQ(a->max_width, b->max_width);
    EXPECT_EQ(a->pins, b->pins);
    EXPECT_EQ(a->dots_per_inch_x, b->dots_per_inch_x);
    EXPECT_EQ(a->dots_per_inch_y, b->dots_per_inch_y);
  }
}

TEST(PrinterTable, ValuesOfSomeModels) {
  struct Row {
    int model, type, width, pins, x, y;
    const char* name;
  };
  const Row rows[] = {
      {6, 6, 672, 7, 84, 84, "Dataproducts P-80 or IDS Prism 80 or Microprism 480 printer"},
      {9, 9, 1023, 7, 103, 72, "Okidata Microline 84 Step 2 printer"},
      {17, 17, 1440, 6, 180, 72, "DEC LA50 (180 dots per inch) printer"},
      {23, 23, 1632, 8, 120, 60, "Epson LQ-1500 printer"},
      {27, 27, 1848, 7, 140, 84, "IBM Color Graphics printer"},
      {28, 28, 2160, 8, 120, 72, "PDF document"},
  };
  for (const Row& r : rows) {
    const PrinterModel* p = find_printer_model(r.model);
    EXPECT_EQ(p->driver_type, r.type);
    EXPECT_EQ(p->max_width, r.width);
    EXPECT_EQ(p->pins, r.pins);
    EXPECT_EQ(p->dots_per_inch_x, r.x);
    EXPECT_EQ(p->dots_per_inch_y, r.y);
    EXPECT_STREQ(p->name, r.name);
  }
}

}  // namespace
}  // namespace lf

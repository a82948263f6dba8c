// The printer model table. Models 13, 14, 15 and 19 borrow the driver type of
// 1, 4, 5 and 3: the drivers test the type, never the model number. Model 28
// is a page printer that takes PDF documents: it composes as model 1 does
// (the 120 by 72 fonts) on paper up to 18 inches wide.
#include "compose/printer_table.h"

namespace lf {

const PrinterModel PrinterTable[29] = {
    {1, 1, 960, 8, 120, 72, "Epson MX-80 or FX-80 printer"},
    {2, 2, 1632, 8, 120, 72, "Epson MX-100 or FX-100 printer"},
    {3, 3, 960, 8, 120, 72, "IBM Graphics printer"},
    {4, 4, 1280, 8, 160, 72, "C. Itoh 8510 or Prowriter printer"},
    {5, 5, 2176, 8, 160, 72, "C. Itoh 1550 or Prowriter II printer"},
    {6, 6, 672, 7, 84, 84, "Dataproducts P-80 or IDS Prism 80 or Microprism 480 printer"},
    {7, 7, 1142, 7, 84, 84, "Dataproducts P-132 or IDS Prism 132 printer"},
    {8, 8, 1956, 8, 144, 72, "Okidata Microline 84 printer"},
    {9, 9, 1023, 7, 103, 72, "Okidata Microline 84 Step 2 printer"},
    {10, 10, 576, 7, 72, 72, "Okidata Microline 92 printer"},
    {11, 11, 979, 7, 72, 72, "Okidata Microline 93 printer"},
    {12, 12, 1280, 8, 160, 72, "Apple Matrix printer"},
    {13, 1, 960, 8, 120, 72, "Texas Instruments Model 850/855 printer"},
    {14, 4, 1280, 8, 160, 72, "NEC PC-8023A-C (narrow) printer"},
    {15, 5, 2176, 8, 160, 72, "NEC PC-8023A-C (wide) printer"},
    {16, 16, 1152, 6, 144, 72, "DEC LA50 (144 dots per inch) printer"},
    {17, 17, 1440, 6, 180, 72, "DEC LA50 (180 dots per inch) printer"},
    {18, 18, 1736, 6, 132, 72, "DEC LA100 printer"},
    {19, 3, 960, 8, 120, 72, "DATA GENERAL/One Portable printer"},
    {20, 20, 800, 8, 100, 72, "IBM Color Jetprinter"},
    {21, 21, 960, 8, 120, 72, "IBM Proprinter"},
    {22, 22, 960, 8, 120, 72, "Epson JX-80 printer"},
    {23, 23, 1632, 8, 120, 60, "Epson LQ-1500 printer"},
    {24, 24, 1632, 8, 120, 72, "Toshiba 1350 printer"},
    {25, 25, 960, 8, 120, 60, "NEC Pinwriter P2 printer"},
    {26, 26, 1632, 8, 120, 60, "NEC Pinwriter P3 printer"},
    {27, 27, 1848, 7, 140, 84, "IBM Color Graphics printer"},
    {28, 28, 2160, 8, 120, 72, "PDF document"},
    {0, 0, 0, 0, 0, 0, nullptr},
};

// The result points into the constant table, so it stays valid and is not freed. The int16_t field
// is widened for the comparison, so 65537 does not match model 1.
const PrinterModel* find_printer_model(int model) {
  // The end test comes before the comparison, so asking for 0 never returns the closing record
  // with its null name.
  for (const PrinterModel* p = PrinterTable; p->model_number != 0; ++p)
    if (p->model_number == model) return p;
  return nullptr;
}

}  // namespace lf

// The 27 dot-matrix printer models and the PDF page printer (model 28):
// resolution, band height, widest line and the driver type that picks the
// driver family. Shared by both programs.
#pragma once
#include <cstdint>

namespace lf {

struct PrinterModel {
  int16_t model_number;  // value of .qq; 0 closes the table
  int16_t driver_type;   // model number of the model whose driver it uses
  int16_t max_width;     // widest printable line in dots
  int16_t pins;          // dot rows per band: 6, 7 or 8
  int16_t dots_per_inch_x;
  int16_t dots_per_inch_y;
  const char* name;  // shown in the configuration information
};

// 28 models in model-number order, then one record of zeros.
constexpr int PdfPrinterModel = 28;
extern const PrinterModel PrinterTable[29];

// The first record whose model number equals `model`, or null (0 and numbers
// outside the table find nothing).
const PrinterModel* find_printer_model(int model);

// Whether the model prints in colour: the ink-jet and the two ribbon
// printers, by the driver they use.
constexpr bool colour_model(const PrinterModel& model) {
  return model.driver_type == 20 || model.driver_type == 22 || model.driver_type == 27;
}

}  // namespace lf

// A printed sheet as a PNG file: white paper, the dots in the colour their
// inks make, at the printer's resolution (recorded in the file) or with the
// rows or columns repeated so that the dots come out square.
#pragma once
#include <string>

#include "platform/output_file.h"
#include "tools/lfpif/print_image.h"

namespace lf {

struct SheetImage {
  int dots_per_inch_x = 0, dots_per_inch_y = 0;
  bool colour = false;  // eight colours; else black and white
  bool square = false;  // stretch the coarser direction to the finer one
};

// The picture's size in pixels for a sheet.
int image_width(const Sheet& sheet, const SheetImage& how);
int image_height(const Sheet& sheet, const SheetImage& how);

// Writes `sheet` as a PNG into `file` (left open). False when libpng
// failed or the file refused a write (its error() then says why).
bool write_sheet_png(OutputFile& file, const Sheet& sheet, const SheetImage& how);

}  // namespace lf

// The printed sheets as one PDF: every sheet a page of the sheet's size in
// inches, its dots one image at the printer's own resolution (one bit a dot
// for the monochrome models, the eight colours of the inks for the colour
// ones), compressed with CCITT G4 or Flate. Built with libharu.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/lfpif/print_image.h"
#include "tools/lfpif/sheet_png.h"

namespace lf {

// Why a sheet of `width` by `length` dots cannot be a PDF page (a side under
// 3 or over 14400 points), or empty when it can.
std::string pdf_page_problem(int width, int length, const SheetImage& how);

// A page side in points: `dots` at `dots_per_inch`. A side that is no whole
// number of points is made a thousandth of a dot short, so that a renderer
// at the printer's resolution, which rounds the page up to whole pixels,
// makes it `dots` pixels and not one more.
float page_points(int dots, int dots_per_inch);

class SheetPdf {
 public:
  // `how` gives the resolution and whether the pages are in colour; its
  // `square` is not used (the page keeps the sheet's proportions anyway).
  explicit SheetPdf(const SheetImage& how);
  ~SheetPdf();
  SheetPdf(const SheetPdf&) = delete;
  SheetPdf& operator=(const SheetPdf&) = delete;

  // Adds `sheet` as the next page. False when the library refused it (no
  // memory, or a page size outside what pdf_page_problem allows).
  bool add(const Sheet& sheet);
  // The whole document. False when it could not be put together.
  bool save(std::vector<uint8_t>& bytes);
  // What the library last reported, for the message.
  const std::string& error() const { return error_; }

 private:
  struct Doc;
  std::unique_ptr<Doc> doc_;
  SheetImage how_;
  std::string error_;
};

}  // namespace lf

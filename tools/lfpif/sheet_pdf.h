// The printed sheets as one PDF: every sheet a page, its dots drawn at the
// printer's own resolution as one-bit masks (one for black on the
// monochrome models, one for each colour the inks made on the colour ones).
// The page is the paper: the sheet at its top left corner, or centred on a
// paper of another size, unscaled either way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tools/lfpif/print_image.h"
#include "tools/lfpif/sheet_png.h"

namespace lf {

// Where the sheets go on the pages: every page `page_width` by
// `page_height` points, the sheet's top left corner at `left`, `top`
// (points from the page's top left corner, negative when the sheet is
// larger than the page), its first `columns` columns drawn (the paper's
// width; ink beyond it would have missed the paper).
struct PdfPlacement {
  double page_width = 0, page_height = 0;
  double left = 0, top = 0;
  int columns = 0;
};

// A paper size in inches; 0 for a side not known.
struct PaperInches {
  double width = 0, length = 0;
};

// Places sheets of `sheet_width` by `sheet_length` dots on pages. `paper`
// is the paper they were printed on (its width; the carriage's when 0);
// `page` is the paper to draw them on: the printed paper itself when its
// sides are 0, else a size of its own, the sheet centred on it.
PdfPlacement place_sheets(int sheet_width, int sheet_length, const SheetImage& how, const PaperInches& paper,
                          const PaperInches& page);

// Why a page of the placement cannot be a PDF page (a side under 3 or over
// 14400 points), or empty when it can.
std::string pdf_page_problem(const PdfPlacement& place);

// A page side in points: `dots` at `dots_per_inch`. A side that is no whole
// number of points is made a thousandth of a dot short, so that a renderer
// at the printer's resolution, which rounds the page up to whole pixels,
// makes it `dots` pixels and not one more.
double page_points(int dots, int dots_per_inch);

// Takes the next bytes of the document; false when they could not be
// written.
using SheetPdfSink = std::function<bool(const uint8_t* bytes, std::size_t count)>;

class SheetPdf {
 public:
  // `how` gives the resolution and whether the pages are in colour; its
  // `square` is not used (the page keeps the sheet's proportions anyway).
  // The document goes to `sink` as it is made.
  SheetPdf(const SheetImage& how, const PdfPlacement& place, const std::string& title, SheetPdfSink sink);
  ~SheetPdf();
  SheetPdf(const SheetPdf&) = delete;
  SheetPdf& operator=(const SheetPdf&) = delete;

  // Adds `sheet` as the next page. False when the document failed.
  bool add(const Sheet& sheet);
  // Ends the document. False when it failed.
  bool finish();
  // Why the document failed, for the message.
  const std::string& error() const { return error_; }

 private:
  struct Doc;
  std::unique_ptr<Doc> doc_;
  SheetImage how_;
  PdfPlacement place_;
  std::string error_;
};

}  // namespace lf

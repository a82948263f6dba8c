#include "tools/lfpif/sheet_pdf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/pdf_document.h"

namespace lf {

namespace {

constexpr double PointsPerInch = 72;

// The rectangle of a sheet's dots that holds its ink, within its first
// `columns` columns; empty for a sheet of bare paper.
struct InkBounds {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom one past the ink
  bool empty() const { return right <= left; }
};

InkBounds ink_bounds(const Sheet& sheet, int columns) {
  InkBounds b;
  if (sheet.ink.empty()) return b;
  b.left = columns;
  for (int y = 0; y < sheet.length; ++y) {
    const uint8_t* row = sheet.ink.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(sheet.width);
    const uint8_t* first = std::find_if(row, row + columns, [](uint8_t ink) { return ink != 0; });
    if (first == row + columns) continue;
    const uint8_t* last = row + columns;
    while (last[-1] == 0) --last;
    if (b.right == 0) b.top = y;
    b.bottom = y + 1;
    b.left = std::min(b.left, static_cast<int>(first - row));
    b.right = std::max(b.right, static_cast<int>(last - row));
  }
  if (b.right == 0) b = {};
  return b;
}

// One bit a dot of the rectangle `b`, rows padded to whole bytes, 1 where
// the dot shows `colour` (any ink at all when `colour` is 0). False when no
// dot does.
bool mask_rows(const Sheet& sheet, const InkBounds& b, uint8_t colour, std::vector<uint8_t>& bits) {
  const std::size_t row_bytes = (static_cast<std::size_t>(b.right - b.left) + 7) / 8;
  bits.assign(row_bytes * static_cast<std::size_t>(b.bottom - b.top), 0);
  bool any = false;
  for (int y = b.top; y < b.bottom; ++y) {
    const uint8_t* row = sheet.ink.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(sheet.width);
    uint8_t* to = bits.data() + static_cast<std::size_t>(y - b.top) * row_bytes;
    for (int x = b.left; x < b.right; ++x) {
      if (!row[x]) continue;
      uint8_t c = ink_colour(row[x]);
      if (colour ? c == colour : c != 0) {
        to[(x - b.left) / 8] |= static_cast<uint8_t>(0x80 >> ((x - b.left) % 8));
        any = true;
      }
    }
  }
  return any;
}

// The light a dot of cyan, magenta and yellow bits reflects: each ink takes
// one away (cyan red, magenta green, yellow blue), as in the PNG palette.
PdfColour light_of(uint8_t colour) { return {colour & 1 ? 0.0 : 1.0, colour & 2 ? 0.0 : 1.0, colour & 4 ? 0.0 : 1.0}; }

}  // namespace

double page_points(int dots, int dots_per_inch) {
  double exact = dots * PointsPerInch / dots_per_inch;
  if (exact == std::floor(exact)) return exact;
  return (dots - 0.001) * PointsPerInch / dots_per_inch;
}

PdfPlacement place_sheets(int sheet_width, int sheet_length, const SheetImage& how, const PaperInches& paper,
                          const PaperInches& page) {
  PdfPlacement p;
  int paper_columns = paper.width > 0 ? static_cast<int>(std::lround(paper.width * how.dots_per_inch_x)) : sheet_width;
  if (paper_columns < 1) paper_columns = 1;
  p.columns = paper_columns < sheet_width ? paper_columns : sheet_width;
  const double paper_width = page_points(paper_columns, how.dots_per_inch_x);
  const double sheet_height = page_points(sheet_length, how.dots_per_inch_y);
  if (page.width > 0 && page.length > 0) {
    p.page_width = page.width * PointsPerInch;
    p.page_height = page.length * PointsPerInch;
    p.left = (p.page_width - paper_width) / 2;
    p.top = (p.page_height - sheet_height) / 2;
  } else {
    p.page_width = paper_width;
    p.page_height = sheet_height;
  }
  return p;
}

std::string pdf_page_problem(const PdfPlacement& place) {
  const double w = place.page_width, h = place.page_height;
  if (w >= SmallestPdfPage && w <= LargestPdfPage && h >= SmallestPdfPage && h <= LargestPdfPage) return "";
  char text[160];
  std::snprintf(text, sizeof text, "a page of %.4g by %.4g points; a PDF page is %g to %g points a side", w, h,
                SmallestPdfPage, LargestPdfPage);
  return text;
}

struct SheetPdf::Doc {
  explicit Doc(PdfSink sink) : pdf(std::move(sink)) {}
  PdfDocument pdf;
  std::vector<uint8_t> bits;  // one mask's rows, kept for the next sheet
};

SheetPdf::SheetPdf(const SheetImage& how, const PdfPlacement& place, const std::string& title, SheetPdfSink sink)
    : doc_(new Doc(std::move(sink))), how_(how), place_(place) {
  doc_->pdf.set_title(title);
  doc_->pdf.set_creator("Lumafoil lfpif " LUMAFOIL_VERSION);
}

SheetPdf::~SheetPdf() = default;

bool SheetPdf::add(const Sheet& sheet) {
  PdfDocument& pdf = doc_->pdf;
  pdf.begin_page(place_.page_width, place_.page_height);
  const int columns = place_.columns < sheet.width ? place_.columns : sheet.width;
  const InkBounds b = ink_bounds(sheet, columns);
  if (!b.empty()) {
    // Only the rectangle that holds ink is drawn, each dot at its place. Its
    // masks cover that rectangle less a quarter dot at each edge: a renderer
    // that snaps an image's edges to whole pixels takes an edge lying
    // exactly on a pixel boundary as reaching into the next pixel, and would
    // stretch the dots over one more row and column; inside the dot the
    // edges round to the rectangle's own size.
    const double dot_w = PointsPerInch / how_.dots_per_inch_x, dot_h = PointsPerInch / how_.dots_per_inch_y;
    const int w = b.right - b.left, h = b.bottom - b.top;
    const double x = place_.left + (b.left + 0.25) * dot_w, y = place_.top + (b.top + 0.25) * dot_h;
    const int stride = (w + 7) / 8;
    // Black for a monochrome printer; each of the seven colours the inks
    // make, on its own, for a colour one.
    for (uint8_t colour = how_.colour ? 1 : 0; colour <= (how_.colour ? 7 : 0); ++colour)
      if (mask_rows(sheet, b, colour, doc_->bits))
        pdf.fill_mask(doc_->bits.data(), w, h, stride, x, y, (w - 0.5) * dot_w, (h - 0.5) * dot_h,
                      light_of(colour ? colour : 7));
  }
  pdf.end_page();
  if (pdf.failed()) error_ = pdf.error();
  return !pdf.failed();
}

bool SheetPdf::finish() {
  PdfDocument& pdf = doc_->pdf;
  if (!pdf.finish()) {
    error_ = pdf.error();
    return false;
  }
  return true;
}

}  // namespace lf

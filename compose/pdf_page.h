// The PDF back end: the laid-out page objects drawn as vector PDF, beside the
// band renderer as a second reader of the same objects. Text is drawn from
// the outline fonts the bitmap fonts were made from (their outline records),
// at the dots the composition placed each character; a font without an
// outline is drawn from its own glyph bitmaps as it prints. Rules, boxes,
// underlines, rule marks and hue bands are filled rectangles.
#pragma once
#include "platform/pdf_document.h"

namespace lf {

struct PdfPageOptions {
  // The printer prints hues: text, rules and frames in their colours, box
  // fills and hue bands drawn. Otherwise every hue is black and fills and
  // bands are left out, as a monochrome printer prints them.
  bool colour = false;
  // Each wait on the page also ends a PDF page that shows the page as far
  // as the wait.
  bool builds = false;
};

// Draws the composed, laid-out page of the object list as one PDF page the
// size of the paper (format_state's paper at the printer's resolution), or
// with builds one page more for each wait before it. Stops with 100 at an
// object of an illegal type, as the band renderer does.
void write_pdf_page(PdfDocument& document, const PdfPageOptions& options);

// Lets go of the outline fonts and glyph masks kept for the run's pages;
// call it once the document that drew them is finished.
void release_pdf_page_fonts();

}  // namespace lf

// A listing as PDF pages: the source lines set one under another in a
// monospace outline, as a printer of plain text would print them, on pages
// the size of the paper. A line too long for the page goes on in the next
// row; a full page, and a form feed, begin a new page. The characters are
// text in the PDF, so the listing can be searched and copied.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdf_document.h"

namespace lf {

// The monospace outline font file a listing is set in: the URW face beside
// the outline the default font `default_font` was made from (its outline
// record), else where Debian keeps the URW faces. The candidates in order.
std::vector<std::string> listing_face_files(const std::string& default_font);

class PdfListing {
 public:
  static constexpr double FontSize = 10;  // points
  static constexpr double Leading = 12;   // points from one row to the next
  static constexpr double Margin = 36;    // points on every side, at most a tenth of the side

  // Draws into `document` with `face`; both must outlive the listing.
  PdfListing(PdfDocument& document, const PdfFont& face);

  // The paper of the pages begun from here on, in points.
  void set_paper(double width, double height);
  // One line of code page 437 text. Tab goes to the next column of eight,
  // backspace back one column, carriage return to the row's start, line
  // feed down a row, form feed to the start of a new page; bell draws
  // nothing; any other byte is the character the code page shows for it.
  void line(std::string_view text);
  // Ends the page in progress: the next line begins a new one.
  void form_feed();
  // Ends the listing's last page.
  void end();

 private:
  void begin_page();
  void end_page();
  void next_row();
  void put(char32_t character);
  void flush_row();

  PdfDocument& document_;
  const PdfFont& face_;
  unsigned question_mark_ = 0;  // drawn for a character the face has no glyph of
  double advance_ = 6;          // points a column
  double paper_width_ = 612, paper_height_ = 792;
  // The page in progress: its margins, its columns and rows, and where the
  // next character goes.
  bool page_open_ = false;
  double margin_x_ = 0, margin_y_ = 0;
  int columns_ = 1, rows_ = 1;
  int row_ = 0, column_ = 0;
  PdfText run_;  // the row's characters not yet drawn
};

}  // namespace lf

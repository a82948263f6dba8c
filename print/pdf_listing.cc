/*
 * Sets code page 437 lines as rows of positioned glyphs on PDF pages. Control bytes move a row and
 * column position, while printable ones gather in a run that is drawn when the row ends. A full
 * page is closed at once, but the next opens only when something needs it, so a listing that
 * exactly fills its last page leaves no blank one behind.
 */
#include "print/pdf_listing.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "compose/outline_record.h"
#include "platform/cp437.h"
#include "platform/text_encoding.h"

namespace lf {

namespace {

constexpr const char* ListingFace = "NimbusMonoPS-Regular";
constexpr const char* UrwOpenTypeFolder = "/usr/share/fonts/opentype/urw-base35";
constexpr int TabColumns = 8;
// The baseline's place in its row, from the row's top: room for capitals
// and accents above it and for descenders below.
constexpr double BaselineInRow = 9;

}  // namespace

std::vector<std::string> listing_face_files(const std::string& default_font) {
  std::vector<std::string> files;
  OutlineRecord record;
  if (read_outline_record(default_font, record)) {
    const std::filesystem::path outline(record.file);
    files.push_back((outline.parent_path() / (ListingFace + outline.extension().string())).string());
  }
  // These two fixed candidates keep the list from being empty, which the caller relies on when it
  // names the last one in its stop message.
  for (const std::string& file : {std::string(UrwBase35Folder) + "/" + ListingFace + ".t1",
                                  std::string(UrwOpenTypeFolder) + "/" + ListingFace + ".otf"})
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  return files;
}

PdfListing::PdfListing(PdfDocument& document, const PdfFont& face) : document_(document), face_(face) {
  question_mark_ = face_.glyph_for('?');
  const double em = face_.advance(face_.glyph_for(' '));
  // A face without a usable space width keeps the default 6 points, as begin_page divides by the
  // advance.
  if (em > 0) advance_ = em * FontSize;
}

void PdfListing::set_paper(double width, double height) {
  paper_width_ = width;
  paper_height_ = height;
}

// Paper of 612 by 792 points with an advance of 6 gives margins of 36, 90 columns and 60 rows. The
// column is left alone, so a line feed onto a new page keeps it.
void PdfListing::begin_page() {
  const double width = std::clamp(paper_width_, SmallestPdfPage, LargestPdfPage);
  const double height = std::clamp(paper_height_, SmallestPdfPage, LargestPdfPage);
  document_.begin_page(width, height);
  page_open_ = true;
  margin_x_ = std::min(Margin, width / 10);
  margin_y_ = std::min(Margin, height / 10);
  // However small the paper, a page holds a character.
  columns_ = std::max(1, static_cast<int>(std::floor((width - 2 * margin_x_) / advance_)));
  rows_ = std::max(1, static_cast<int>(std::floor((height - 2 * margin_y_) / Leading)));
  row_ = 0;
}

void PdfListing::flush_row() {
  if (run_.glyphs.empty()) return;
  document_.show_text(face_, PdfFontSize{FontSize, FontSize, 0}, PdfColour{}, run_);
  run_ = PdfText{};
}

void PdfListing::end_page() {
  // Makes a form feed right after a full page harmless.
  if (!page_open_) return;
  flush_row();
  document_.end_page();
  page_open_ = false;
}

void PdfListing::next_row() {
  flush_row();
  if (++row_ >= rows_) end_page();
}

void PdfListing::put(char32_t character) {
  if (column_ >= columns_) {
    // The rest of a long line goes on at the start of the next row.
    next_row();
    column_ = 0;
  }
  // Must follow the wrap above, which may have just closed the page.
  if (!page_open_) begin_page();
  unsigned glyph = face_.glyph_for(character);
  if (!glyph) glyph = question_mark_;
  const std::string text = utf8_of(character);
  run_.glyphs.push_back(PdfGlyph{glyph, margin_x_ + column_ * advance_, margin_y_ + row_ * Leading + BaselineInRow});
  run_.utf8 += text;
  run_.clusters.emplace_back(static_cast<int>(text.size()), 1);
  ++column_;
}

void PdfListing::line(std::string_view text) {
  if (!page_open_) begin_page();  // an empty line takes its row too
  column_ = 0;
  for (const char byte : text) {
    const auto c = static_cast<uint8_t>(byte);
    switch (c) {
      case 7: break;
      case 8:
        // The earlier glyph stays in the run, so the next character prints over it.
        if (column_ > 0) --column_;
        break;
      case 9:
        // From column 3 this puts five spaces, from column 8 eight; it stops at the right edge
        // instead of wrapping.
        do put(U' ');
        while (column_ % TabColumns != 0 && column_ < columns_);
        break;
      case 10:
        next_row();
        if (!page_open_) begin_page();
        break;
      case 12:
        end_page();
        begin_page();
        column_ = 0;
        break;
      case 13: column_ = 0; break;
      default: put(Cp437ToUnicode[c]); break;
    }
  }
  next_row();
}

void PdfListing::form_feed() { end_page(); }

void PdfListing::end() { end_page(); }

}  // namespace lf

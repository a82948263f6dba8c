#include "print/pdf_output.h"

#include <memory>

#include "compose/fatal_error.h"
#include "compose/format_state.h"
#include "compose/pdf_page.h"
#include "compose/renderer.h"
#include "platform/console.h"
#include "platform/pdf_document.h"
#include "platform/printer_device.h"
#include "print/output_channel.h"
#include "print/pdf_listing.h"

namespace lf {

namespace {

constexpr int MsgCannotWrite = 115;
constexpr int MsgCannotReadFont = 128;

// Destroyed from the last: the listing draws into the document, which needs
// the listing's face until it is gone.
struct PdfOutput {
  std::unique_ptr<PdfFont> listing_face;
  std::unique_ptr<PdfDocument> document;
  std::unique_ptr<PdfListing> listing;
  PdfPageOptions options;
  bool finished_without_page = false;
};
PdfOutput pdf_output;

// Where the document goes, for the message when it cannot be made.
std::string output_name() { return print_options.output ? run_state.print_image_name : printer_device().name(); }

void draw_pdf_page() {
  console_print("\r\nPrinting page %d.\r\n", run_state.page_number);
  write_pdf_page(*pdf_output.document, pdf_output.options);
}

void forget_printer_hooks() {
  run_state.printer.draw_page = nullptr;
  run_state.printer.list_line = nullptr;
  run_state.printer.list_form_feed = nullptr;
}

// The paper in points: the run's paper at the printer's resolution; a sheet
// without a length (continuous paper) is 11 inches long.
void set_listing_paper() {
  const double dot_x = format_state.dots_per_inch_x > 0 ? 72.0 / format_state.dots_per_inch_x : 0.6;
  const double dot_y = format_state.dots_per_inch_y > 0 ? 72.0 / format_state.dots_per_inch_y : 1.0;
  const int width = format_state.paper_width > 0 ? format_state.paper_width : format_state.page_width;
  const int length = format_state.paper_length > 0 ? format_state.paper_length : format_state.page_length;
  pdf_output.listing->set_paper(width * dot_x, length > 0 ? length * dot_y : 792);
}

void list_pdf_line(const char* line) {
  set_listing_paper();
  pdf_output.listing->line(line);
}

void list_pdf_form_feed() { pdf_output.listing->form_feed(); }

// The document's bytes go through the output channel like a driver's: a
// refusal stops the run with 115, which the document hands back once its
// library has returned.
void start_document(const std::string& title) {
  pdf_output.document = std::make_unique<PdfDocument>([](const uint8_t* bytes, std::size_t count) {
    put_bytes(bytes, count);
    return true;
  });
  pdf_output.document->set_title(title);
  pdf_output.document->set_creator("Lumafoil " LUMAFOIL_VERSION);
}

}  // namespace

bool is_pdf_name(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".pdf";
}

void start_pdf_output(const std::string& title, bool colour, bool builds) {
  pdf_output.options = PdfPageOptions{colour, builds};
  start_document(title);
  run_state.printer.draw_page = draw_pdf_page;
}

void start_pdf_listing(const std::string& title) {
  const std::vector<std::string> faces = listing_face_files(format_state.default_font);
  for (const std::string& file : faces)
    if ((pdf_output.listing_face = PdfFont::open(file))) break;
  if (!pdf_output.listing_face) fatal_error(MsgCannotReadFont, faces.back());
  start_document(title);
  pdf_output.listing = std::make_unique<PdfListing>(*pdf_output.document, *pdf_output.listing_face);
  run_state.printer.list_line = list_pdf_line;
  run_state.printer.list_form_feed = list_pdf_form_feed;
}

bool pdf_output_active() { return pdf_output.document != nullptr; }

int pdf_request(int op, const PrinterArgs&) {
  if (op != PrinterFinish || !pdf_output.document) return 0;
  if (pdf_output.listing) pdf_output.listing->end();
  pdf_output.listing.reset();
  std::unique_ptr<PdfDocument> document = std::move(pdf_output.document);
  forget_printer_hooks();
  bool made = document->finish();
  pdf_output.finished_without_page = made && document->pages() == 0;
  document.reset();
  pdf_output.listing_face.reset();
  release_pdf_page_fonts();
  if (!made) fatal_error(MsgCannotWrite, output_name());
  return 0;
}

bool pdf_output_had_no_page() { return pdf_output.finished_without_page; }

void reset_pdf_output() {
  pdf_output.listing.reset();
  pdf_output.document.reset();
  pdf_output.listing_face.reset();
  pdf_output.finished_without_page = false;
  release_pdf_page_fonts();
  forget_printer_hooks();
}

}  // namespace lf

#include "print/pdf_output.h"

#include <memory>

#include "compose/fatal_error.h"
#include "compose/pdf_page.h"
#include "compose/renderer.h"
#include "platform/console.h"
#include "platform/pdf_document.h"
#include "platform/printer_device.h"
#include "print/output_channel.h"

namespace lf {

namespace {

constexpr int MsgCannotWrite = 115;

struct PdfOutput {
  std::unique_ptr<PdfDocument> document;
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

}  // namespace

bool is_pdf_name(const std::string& name) {
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".pdf";
}

void start_pdf_output(const std::string& title, bool colour, bool builds) {
  pdf_output.options = PdfPageOptions{colour, builds};
  // The channel takes the bytes as the document is written: a refusal stops
  // the run with 115, which the document hands back once its library has
  // returned.
  pdf_output.document = std::make_unique<PdfDocument>([](const uint8_t* bytes, std::size_t count) {
    put_bytes(bytes, count);
    return true;
  });
  pdf_output.document->set_title(title);
  pdf_output.document->set_creator("Lumafoil " LUMAFOIL_VERSION);
  run_state.printer.draw_page = draw_pdf_page;
}

bool pdf_output_active() { return pdf_output.document != nullptr; }

int pdf_request(int op, const PrinterArgs&) {
  if (op != PrinterFinish || !pdf_output.document) return 0;
  std::unique_ptr<PdfDocument> document = std::move(pdf_output.document);
  run_state.printer.draw_page = nullptr;
  bool made = document->finish();
  pdf_output.finished_without_page = made && document->pages() == 0;
  document.reset();
  release_pdf_page_fonts();
  if (!made) fatal_error(MsgCannotWrite, output_name());
  return 0;
}

bool pdf_output_had_no_page() { return pdf_output.finished_without_page; }

void reset_pdf_output() {
  pdf_output.document.reset();
  pdf_output.finished_without_page = false;
  release_pdf_page_fonts();
  run_state.printer.draw_page = nullptr;
}

}  // namespace lf

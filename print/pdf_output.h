// lfprint's PDF output: the run's sheets as one vector PDF document, for the
// PDF page printer (model 28) and for any model whose output file is named
// .pdf. The document's bytes go through the output channel like a driver's,
// to the printer device or pipe or into the output file; the PDF back end
// (compose/pdf_page) draws each laid-out page in place of the bands.
#pragma once
#include <string>

#include "compose/run_state.h"

namespace lf {

// Whether an output file name asks for a PDF: it ends in ".pdf", in any case.
bool is_pdf_name(const std::string& name);

// Starts writing the run's sheets as PDF: every composed page is drawn by the
// PDF back end (the run state's page printer), the printer operations go to
// pdf_request. `colour`: the printer prints hues. `builds`: each wait also
// ends a PDF page. `title` is the document's title.
void start_pdf_output(const std::string& title, bool colour, bool builds);
bool pdf_output_active();

// Starts writing the listing as PDF (print/pdf_listing): the lines of the
// list mode go to it instead of to the printer as text. Stops with 128
// naming the monospace face when none of its files can be opened.
void start_pdf_listing(const std::string& title);

// The printer family of PDF output: finish writes the rest of the document
// (stopping with 115 and `output_name` when it cannot be made); the band
// operations draw nothing, as the pages are drawn whole.
int pdf_request(int op, const PrinterArgs& args);

// Whether the document was finished without a page (no copy, no page in
// the range): a PDF needs a page, so its output file is not made.
bool pdf_output_had_no_page();

// Drops a document not finished and forgets the output (a new run).
void reset_pdf_output();

}  // namespace lf

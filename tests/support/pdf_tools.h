// The PDF tools' reports on a document, for the tests that read back the PDFs
// that the programs write: a shell command's output, and the pages' sizes.
#pragma once
#include <string>
#include <vector>

namespace lf::test {

// Standard output of a shell command (empty when it cannot be started).
std::string shell(const std::string& command);

struct PdfPageSize {
  double width = 0, height = 0;  // points
};

// The pages' sizes as pdfinfo reports them, in page order.
std::vector<PdfPageSize> pdf_page_sizes(const std::string& pdf);

}  // namespace lf::test

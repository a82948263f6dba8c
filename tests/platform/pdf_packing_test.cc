// Packing a document into object streams: a small document written by hand
// (a stream whose data looks like PDF syntax, a title with brackets and an
// escaped parenthesis) reads back the same once packed, and documents the
// packer does not understand are refused rather than damaged.
#include "platform/pdf_packing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/pdf_tools.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

using test::shell;

// A document with a classic table: the objects' bodies in number order
// from 1, the trailer's entries after /Size.
std::string classic_pdf(const std::vector<std::string>& bodies, const std::string& trailer,
                        const std::string& version = "1.5", int generation = 0) {
  std::string pdf = "%PDF-" + version + "\n%\xb5\xed\xae\xfb\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " " + std::to_string(generation) + " obj\n" + bodies[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu %05d n \n", offset, generation);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " " + trailer + " >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// Two pages of text; the first page's content stream holds words that are
// PDF keywords, and its length is an object of its own written after it.
std::vector<std::string> two_pages() {
  const std::string text1 = "BT /F1 24 Tf 72 700 Td (endobj 9 0 obj xref trailer) Tj ET";
  const std::string text2 = "BT /F1 24 Tf 72 700 Td (Second page) Tj ET";
  return {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R /Resources << /Font << /F1 7 0 R >> >> "
      ">>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 720 540] /Contents 8 0 R /Resources << /Font << /F1 7 0 R >> >> "
      ">>",
      "<< /Length 6 0 R >>\nstream\n" + text1 + "\nendstream",
      std::to_string(text1.size()),
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Length " + std::to_string(text2.size()) + " >>\nstream\n" + text2 + "\nendstream",
      "<< /Title (Costs <<2026>> \\(draft\\) 100% sure) % the title\n /Creator (Lumafoil test) >>",
  };
}

const std::string TwoPagesTrailer = "/Root 1 0 R /Info 9 0 R";

TEST(PdfPacking, APackedDocumentReadsBackTheSame) {
  test::TempDir dir;
  const std::string pdf = classic_pdf(two_pages(), TwoPagesTrailer);
  std::string packed;
  ASSERT_TRUE(pack_pdf_objects(pdf, packed));
  std::ofstream("packed.pdf", std::ios::binary) << packed;
  std::ofstream("plain.pdf", std::ios::binary) << pdf;
  EXPECT_EQ(shell("qpdf --check packed.pdf >/dev/null 2>&1 && echo ok"), "ok\n");
  // The small objects are in an object stream now, the streams are not.
  const std::string xref = shell("qpdf --show-xref packed.pdf");
  EXPECT_NE(xref.find("1/0: compressed; stream = "), std::string::npos) << xref;
  EXPECT_NE(xref.find("5/0: uncompressed"), std::string::npos) << xref;
  // The first page's length, an object nothing else refers to, is given
  // in its stream's dictionary and goes.
  EXPECT_EQ(xref.find("6/0:"), std::string::npos) << xref;
  EXPECT_NE(packed.find("5 0 obj\n<</Length 58>>\nstream\n"), std::string::npos);
  // The document information stays plain, without its comment.
  EXPECT_NE(xref.find("9/0: uncompressed"), std::string::npos) << xref;
  EXPECT_NE(packed.find("/Creator(Lumafoil test)>>"), std::string::npos);
  EXPECT_EQ(shell("pdftotext packed.pdf -"), shell("pdftotext plain.pdf -"));
  EXPECT_NE(shell("pdftotext -f 1 -l 1 packed.pdf -").find("endobj 9 0 obj xref trailer"), std::string::npos);
  const std::string info = shell("pdfinfo packed.pdf");
  EXPECT_NE(info.find("Title:           Costs <<2026>> (draft) 100% sure"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("PDF version:     1.5"), std::string::npos) << info;
}

TEST(PdfPacking, DocumentsOfAnotherFormAreLeftAlone) {
  const std::string good = classic_pdf(two_pages(), TwoPagesTrailer);
  const struct {
    const char* what;
    std::string pdf;
  } cases[] = {
      {"version 1.4", classic_pdf(two_pages(), TwoPagesTrailer, "1.4")},
      {"generation 1", classic_pdf(two_pages(), TwoPagesTrailer, "1.5", 1)},
      {"encrypted", classic_pdf(two_pages(), TwoPagesTrailer + " /Encrypt 9 0 R")},
      {"updated in place", classic_pdf(two_pages(), TwoPagesTrailer + " /Prev 100")},
      {"no root", classic_pdf(two_pages(), "/Info 9 0 R")},
      {"cut short", good.substr(0, good.size() / 2)},
      {"no table", good.substr(0, good.find("xref\n")) + "startxref\n0\n%%EOF\n"},
      {"offsets moved", std::string(good).insert(9, "XX")},
      {"not a PDF", "hello"},
  };
  for (const auto& c : cases) {
    std::string packed = "old";
    EXPECT_FALSE(pack_pdf_objects(c.pdf, packed)) << c.what;
    EXPECT_TRUE(packed.empty()) << c.what;
  }
}

}  // namespace
}  // namespace lf

// The PDF document as the PDF tools read it back: pages of their own sizes,
// an outline font embedded as a subset whose text reads back (an accent
// drawn over its letter as one character), rectangles and masks, the
// document information; and a sink that fails or throws.
#include "platform/pdf_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/pdf_tools.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

const std::string Sans = std::string(LUMAFOIL_URW_DIR) + "/NimbusSans-Regular.t1";

using test::shell;

// The document's bytes into a file of the test's folder.
PdfSink into(std::string& bytes) {
  return [&bytes](const uint8_t* b, std::size_t n) {
    bytes.append(reinterpret_cast<const char*>(b), n);
    return true;
  };
}

void save(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }

// "Tea café" in the sans, the é drawn as an e with an acute over it.
PdfText tea_cafe(const PdfFont& font) {
  PdfText t;
  double x = 72;
  auto add = [&](uint32_t c, bool advances) {
    const unsigned glyph = font.glyph_for(c);
    t.glyphs.push_back(PdfGlyph{glyph, x, 100});
    if (advances) x += 12 * font.advance(glyph);
  };
  for (char c : std::string("Tea caf")) add(static_cast<unsigned char>(c), true);
  t.utf8 = "Tea caf";
  t.clusters.assign(7, {1, 1});
  add('e', false);
  add(0xB4, true);  // the acute, over the e
  t.utf8 += "\xC3\xA9";
  t.clusters.push_back({2, 2});
  return t;
}

TEST(PdfDocument, PagesTextRectanglesAndMasksReadBack) {
  test::TempDir dir;
  auto font = PdfFont::open(Sans);
  ASSERT_TRUE(font);
  EXPECT_NE(font->glyph_for('A'), 0u);
  EXPECT_EQ(font->character_of(font->glyph_for('A')), uint32_t{'A'});
  std::string bytes;
  {
    PdfDocument doc(into(bytes));
    doc.set_title("Slides");
    doc.set_creator("Lumafoil test");
    doc.begin_page(720, 540);
    doc.fill_rectangle(72, 200, 288, 10, PdfColour{0, 0, 1});
    doc.show_text(*font, PdfFontSize{12, 12, 0}, PdfColour{}, tea_cafe(*font));
    doc.end_page();
    doc.begin_page(612, 792);
    const uint8_t checker[2] = {0xAA, 0x55};
    doc.fill_mask(checker, 8, 2, 1, 10, 10, 80, 20, PdfColour{1, 0, 0});
    doc.end_page();
    ASSERT_TRUE(doc.finish()) << doc.error();
    EXPECT_EQ(doc.pages(), 2);
  }
  save("doc.pdf", bytes);
  EXPECT_EQ(shell("qpdf --check doc.pdf >/dev/null 2>&1 && echo ok"), "ok\n");
  const std::string info = shell("pdfinfo -f 1 -l 2 doc.pdf");
  EXPECT_NE(info.find("Title:           Slides"), std::string::npos) << info;
  EXPECT_NE(info.find("Creator:         Lumafoil test"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    1 size:  720 x 540 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  612 x 792 pts"), std::string::npos) << info;
  const std::string fonts = shell("pdffonts doc.pdf");
  EXPECT_NE(fonts.find("+NimbusSans-Regular"), std::string::npos) << fonts;
  // The Type 1 file's OpenType twin, installed beside it, is what is embedded.
  EXPECT_NE(fonts.find("Type 1C"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find(" no  "), std::string::npos) << "every font embedded and subset:\n" << fonts;
  EXPECT_EQ(shell("pdftotext -f 1 -l 1 doc.pdf - | head -1"), "Tea caf\xC3\xA9\n");
  // The text page holds no picture; the mask is one image, a stencil.
  const std::string images = shell("pdfimages -list doc.pdf | tail -n +3");
  ASSERT_EQ(std::count(images.begin(), images.end(), '\n'), 1) << images;
  EXPECT_EQ(images.substr(0, 5), "   2 ") << images;
  EXPECT_NE(images.find("stencil"), std::string::npos) << images;
}

TEST(PdfDocument, AFailingSinkFailsTheDocumentAndAThrowingOneThrows) {
  PdfDocument refused([](const uint8_t*, std::size_t) { return false; });
  refused.begin_page(100, 100);
  refused.fill_rectangle(0, 0, 10, 10, PdfColour{});
  EXPECT_FALSE(refused.finish());
  EXPECT_FALSE(refused.error().empty());

  PdfDocument throwing([](const uint8_t*, std::size_t) -> bool { throw std::runtime_error("disk gone"); });
  EXPECT_THROW(
      {
        throwing.begin_page(100, 100);
        throwing.end_page();
        throwing.finish();
      },
      std::runtime_error);

  // No page: no bytes at all.
  std::string bytes;
  PdfDocument empty(into(bytes));
  EXPECT_TRUE(empty.finish());
  EXPECT_TRUE(bytes.empty());
}

TEST(PdfDocument, ADocumentPastItsPackingLimitIsWrittenAsItIsDrawn) {
  test::TempDir dir;
  auto font = PdfFont::open(Sans);
  ASSERT_TRUE(font);
  for (const std::size_t limit : {std::size_t{1}, PdfDocument::DefaultPackedLimit}) {
    std::string bytes;
    int calls = 0;
    PdfDocument doc(
        [&](const uint8_t* b, std::size_t n) {
          ++calls;
          bytes.append(reinterpret_cast<const char*>(b), n);
          return true;
        },
        limit);
    for (int page = 0; page < 3; ++page) {
      doc.begin_page(612, 792);
      doc.show_text(*font, PdfFontSize{12, 12, 0}, PdfColour{}, tea_cafe(*font));
      doc.end_page();
    }
    const int while_drawing = calls;
    ASSERT_TRUE(doc.finish()) << doc.error();
    save("doc.pdf", bytes);
    EXPECT_EQ(shell("qpdf --check doc.pdf >/dev/null 2>&1 && echo ok"), "ok\n") << limit;
    EXPECT_EQ(shell("pdfinfo doc.pdf | grep Pages:"), "Pages:           3\n") << limit;
    const bool packed = bytes.find("/ObjStm") != std::string::npos;
    if (limit == 1) {
      EXPECT_GT(while_drawing, 0) << "bytes reach the sink while pages are drawn";
      EXPECT_FALSE(packed);
    } else {
      EXPECT_EQ(while_drawing, 0);
      EXPECT_EQ(calls, 1);
      EXPECT_TRUE(packed);
    }
  }
}

TEST(PdfDocument, AFileThatIsNoOutlineFontIsRefused) {
  test::TempDir dir;
  dir.write("not_a_font.t1", "hello");
  EXPECT_FALSE(PdfFont::open("not_a_font.t1"));
  EXPECT_FALSE(PdfFont::open("missing.t1"));
  // A twin that is no font leaves the Type 1 file to be read.
  std::filesystem::copy_file(Sans, "sans.t1");
  dir.write("sans.otf", "hello");
  EXPECT_TRUE(PdfFont::open("sans.t1"));
}

}  // namespace
}  // namespace lf

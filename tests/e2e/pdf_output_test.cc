// lfprint's PDFs through the real programs, read back with the PDF tools: the
// pages (the paper, one a sheet, copies and builds), the fonts (embedded
// subsets, or the bitmaps of a font without an outline), the text, a rule's
// rectangle; and the text lines' ink where model 1's print puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/png_image.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

const std::string BuildDir = LUMAFOIL_BUILD_DIR;
const std::string Lfprint = BuildDir + "/print/lfprint";
const std::string Lfpif = BuildDir + "/tools/lfpif";
const std::string Lffont = BuildDir + "/tools/lffont";
const std::string FontSearch = "LUMAFOIL_APPEND=" + BuildDir + "/data/fonts";
const std::string Data = std::string(LUMAFOIL_TEST_DATA) + "/../../data";

using test::pdf_page_sizes;
using test::read_file;
using test::shell;

// The rows of pdffonts after its heading: every font must be embedded and
// a subset.
std::vector<std::string> font_rows(const std::string& pdf) {
  std::vector<std::string> rows;
  std::istringstream in(shell("pdffonts '" + pdf + "' | tail -n +3"));
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// The images drawn, and how many objects hold them.
struct Images {
  int drawn = 0;
  std::set<int> objects;
};
Images images(const std::string& pdf) {
  std::istringstream in(shell("pdfimages -list '" + pdf + "' | tail -n +3"));
  Images found;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string field;
    std::vector<std::string> all;
    while (fields >> field) all.push_back(field);
    ++found.drawn;
    if (all.size() > 10) found.objects.insert(std::stoi(all[10]));
  }
  return found;
}

// The content streams uncompressed, for the rectangles drawn.
std::string page_content(const std::string& pdf) {
  shell("qpdf --qdf --object-streams=disable '" + pdf + "' qdf.pdf 2>&1");
  return read_file("qdf.pdf");
}

// A filled rectangle "x y w h re" of the content whose corner and size are
// within a point of the given ones (PDF's y grows upwards from the bottom,
// cairo's content is drawn y down: the first matrix flips it).
bool has_rectangle(const std::string& content, double x, double y, double w, double h) {
  static const std::regex re(R"(([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+) re)");
  for (auto it = std::sregex_iterator(content.begin(), content.end(), re); it != std::sregex_iterator(); ++it) {
    const double rx = std::stod((*it)[1]), ry = std::stod((*it)[2]), rw = std::stod((*it)[3]), rh = std::stod((*it)[4]);
    if (std::fabs(rx - x) < 1 && std::fabs(ry - y) < 1 && std::fabs(rw - w) < 1 && std::fabs(rh - h) < 1) return true;
  }
  return false;
}

// pdftotext of `pdf` has each of `words`, in this order.
void expect_text_in_order(const std::string& pdf, const std::vector<std::string>& words) {
  const std::string text = shell("pdftotext " + pdf + " -");
  std::size_t at = 0;
  for (const std::string& t : words) {
    at = text.find(t, at);
    ASSERT_NE(at, std::string::npos) << "no '" << t << "' in order in:\n" << text;
    at += t.size();
  }
}

struct Case {
  const char* name;
  std::string configuration;
  std::string presentation;
  std::vector<std::string> options;
  std::vector<test::PdfPageSize> pages;
  std::vector<std::string> text;  // what pdftotext must find, in order
};

TEST(PdfOutput, PresentationsMakeThePagesFontsAndTextTheyShould) {
  const std::string Slide =
      ".font c24 c40\n.center\n\\f2A title\n.rule 1i 3i .1i .1i\n\\f1Body text, caf\x82 cr\x8Ame\n";
  const Case cases[] = {
      {"model 28, letter paper", ".qq 28\r\n", ".page\n" + Slide, {}, {{576, 792}}, {"A title", "café crème"}},
      {"16:9 slides from the first page line",
       ".qq 28\r\n",
       ".page .5i -.5i 13.33i 7.5i\n" + Slide + ".page\n" + Slide,
       {},
       {{960, 540}, {960, 540}},
       {"A title", "Body text"}},
      {"A4 landscape configured", ".qq 28\r\n.qs 11.69i 8.27i\r\n", ".page\n" + Slide, {}, {{842, 595}}, {"A title"}},
      {"model 1 into a file named .PDF", ".qq 1\r\n", ".page\n" + Slide, {}, {{576, 792}}, {"A title"}},
      {"two copies of two pages, the second only",
       ".qq 28\r\n",
       ".page\nFirst\n.page\nSecond\n",
       {"/c:2", "/p:2:2"},
       {{576, 792}, {576, 792}},
       {"Second", "Second"}},
      // An accent narrower than its letter, as in the sans serif, must not
      // read as a gap that splits the word.
      {"accented words read whole",
       ".qq 28\r\n",
       ".page\n.font m24 m24i\n.left\nd\x82j\x85 r\x82sum\x82 na\x8Bve\n\\f2d\x82j\x85 r\x82sum\x82\n",
       {},
       {{576, 792}},
       {"d\u00E9j\u00E0 r\u00E9sum\u00E9 na\u00EFve", "d\u00E9j\u00E0 r\u00E9sum\u00E9"}},
      // A page that a later .page line makes larger than the paper is not
      // cut at the paper's edge.
      {"a page wider or longer than the paper grows",
       ".qq 28\r\n",
       ".** slides\n.page .5i -.5i 10i 7.5i\n.font c24\n.right\nAt the right edge\n"
       ".page .5i -.5i 8i 14i\nTop\n.down 12i\nLow down\n",
       {},
       {{576, 792}, {720, 792}, {576, 1008}},
       {"At the right edge", "Top", "Low down"}},
      {"builds end a page at each wait",
       ".qq 28\r\n",
       ".page\n.font c24\nOne\n.wait\nTwo\n.wait\nThree\n.page\nNo waits\n",
       {"/builds"},
       {{576, 792}, {576, 792}, {576, 792}, {576, 792}},
       {"One", "One", "Two", "One", "Two", "Three", "No waits"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    dir.write("lfconf.dat", c.configuration);
    dir.write("talk.pre", c.presentation);
    std::vector<std::string> args = {
        "talk", c.configuration.find("28") != std::string::npos ? "/output:talk" : "/output:talk.PDF"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    test::ProgramRun r = test::run_program(Lfprint, args, "", {FontSearch});
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string pdf = c.configuration.find("28") != std::string::npos ? "talk.pdf" : "talk.PDF";
    EXPECT_EQ(shell("qpdf --check " + pdf + " >/dev/null 2>&1 && echo clean"), "clean\n");
    const std::vector<test::PdfPageSize> pages = pdf_page_sizes(pdf);
    ASSERT_EQ(pages.size(), c.pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
      EXPECT_NEAR(pages[i].width, c.pages[i].width, 1) << "page " << i + 1;
      EXPECT_NEAR(pages[i].height, c.pages[i].height, 1) << "page " << i + 1;
    }
    const std::string info = shell("pdfinfo " + pdf);
    EXPECT_NE(info.find("Title:           talk\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         Lumafoil " LUMAFOIL_VERSION "\n"), std::string::npos) << info;
    for (const std::string& row : font_rows(pdf)) {
      EXPECT_NE(row.find('+'), std::string::npos) << "a subset: " << row;
      EXPECT_NE(row.find(" yes yes yes "), std::string::npos) << "embedded, subset, mapped: " << row;
    }
    EXPECT_EQ(images(pdf).drawn, 0) << "text, rules and boxes are vectors";
    expect_text_in_order(pdf, c.text);
  }
}

TEST(PdfOutput, ARuleIsARectangleOfItsComposedDots) {
  test::TempDir dir;
  dir.write("lfconf.dat", ".qq 28\r\n");
  // From 1 to 3 inches, .1 inch thick (7 rows), an inch below the inch of
  // top margin: 72 points across and 144 down, 144 points long.
  dir.write("rule.pre", ".page\n.down 1i\n.rule 1i 3i .1i 0\n");
  ASSERT_EQ(test::run_program(Lfprint, {"rule", "/output:rule"}, "", {FontSearch}).status, 0);
  const std::string content = page_content("rule.pdf");
  EXPECT_TRUE(has_rectangle(content, 72, 144, 144, 7)) << content.substr(content.find("stream"), 400);
}

// Hues are colours on the PDF page printer and on a colour model, white
// text on a blue band staying white; a monochrome model's PDF prints as the
// model does, every hue in black and no band.
TEST(PdfOutput, HuesAreColoursWhereThePrinterPrintsThem) {
  const struct {
    int model;
    bool colour;
  } cases[] = {{28, true}, {20, true}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model));
    test::TempDir dir;
    dir.write("lfconf.dat", ".qq " + std::to_string(c.model) + "\r\n");
    dir.write("hue.pre", ".page\n.font c40\n.hue 7 -1 4\nWhite on blue\n.hue 1\nRed\n");
    ASSERT_EQ(test::run_program(Lfprint, {"hue", "/output:hue.pdf"}, "", {FontSearch}).status, 0);
    const std::string content = page_content("hue.pdf");
    EXPECT_EQ(content.find("0 0 1 rg") != std::string::npos, c.colour) << "the blue band";
    EXPECT_EQ(content.find("1 1 1 rg") != std::string::npos, c.colour) << "white text";
    EXPECT_EQ(content.find("1 0 0 rg") != std::string::npos, c.colour) << "red text";
    EXPECT_EQ(shell("pdftotext hue.pdf - | head -2"), "White on blue\nRed\n");
  }
}

TEST(PdfOutput, AFontWithoutAnOutlineIsDrawnFromItsBitmaps) {
  test::TempDir dir;
  ASSERT_EQ(test::run_program(Lffont, {std::string(LUMAFOIL_TEST_DATA) + "/fonts/tiny.bdf", "tiny"}).status, 0);
  ASSERT_FALSE(std::ifstream("tiny.otl")) << "a font made from a bitmap font has no outline record";
  // c24's files with a damaged record: drawn from its bitmaps too.
  for (const char* ext : {".key", ".bdy"})
    dir.write(std::string("broken") + ext, read_file(BuildDir + "/data/fonts/c24" + ext));
  dir.write("broken.otl", "lumafoil outline 1\nsize twelve\n");
  dir.write("lfconf.dat", ".qq 28\r\n");
  dir.write("bits.pre", ".page\n.font tiny broken c24\nAA\n\\f2Broken\n\\f3Outline\n");
  test::ProgramRun r = test::run_program(Lfprint, {"bits", "/output:bits"}, "", {FontSearch});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> fonts = font_rows("bits.pdf");
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_NE(fonts[0].find("C059-Roman"), std::string::npos) << fonts[0];
  // The tiny A (one mask, drawn twice) and the six letters of "Broken".
  const Images drawn = images("bits.pdf");
  EXPECT_EQ(drawn.drawn, 8);
  EXPECT_EQ(drawn.objects.size(), 7u);
  EXPECT_EQ(shell("pdftotext bits.pdf - | tr -s '\\n' ' '"), "Outline \f");
}

// The dark rows and columns of a one-bit picture, as "first..last" runs.
struct Ink {
  int top, bottom, left, right;
};

std::vector<Ink> text_lines(const test::GreyImage& image) {
  std::vector<Ink> lines;
  for (int y = 0; y < image.height;) {
    auto dark_row = [&](int row) {
      for (int x = 0; x < image.width; ++x)
        if (!image.lit(x, row)) return true;
      return false;
    };
    if (!dark_row(y)) {
      ++y;
      continue;
    }
    Ink ink{y, y, image.width, -1};
    for (; y < image.height && dark_row(y); ++y) {
      ink.bottom = y;
      for (int x = 0; x < image.width; ++x)
        if (!image.lit(x, y)) {
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x);
        }
    }
    lines.push_back(ink);
  }
  return lines;
}

TEST(PdfOutput, TextLinesInkTheRowsAndColumnsModel1Prints) {
  test::TempDir dir;
  dir.write("demo.pre", read_file(Data + "/examples/demo.pre"));
  dir.write("lfconf.dat", ".qq 1\r\n");
  ASSERT_EQ(test::run_program(Lfprint, {"demo", "/output:demo"}, "", {FontSearch}).status, 0);
  ASSERT_EQ(test::run_program(Lfpif, {"demo.pif", "--out", "printed"}).status, 0);
  dir.write("lfconf.dat", ".qq 28\r\n");
  ASSERT_EQ(test::run_program(Lfprint, {"demo", "/output:demo"}, "", {FontSearch}).status, 0);
  shell("pdftoppm -rx 120 -ry 72 -mono -png demo.pdf drawn");
  for (int page = 1; page <= 5; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    test::GreyImage printed, drawn;
    ASSERT_TRUE(test::read_png("printed-" + std::to_string(page) + ".png", printed));
    ASSERT_TRUE(test::read_png("drawn-" + std::to_string(page) + ".png", drawn));
    const std::vector<Ink> a = text_lines(printed), b = text_lines(drawn);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_LE(std::abs(a[i].top - b[i].top), 2) << "line " << i;
      EXPECT_LE(std::abs(a[i].bottom - b[i].bottom), 2) << "line " << i;
      EXPECT_LE(std::abs(a[i].left - b[i].left), 2) << "line " << i;
      EXPECT_LE(std::abs(a[i].right - b[i].right), 2) << "line " << i;
    }
  }
}

TEST(PdfOutput, TheExamplesAndTemplatesMakeCleanPdfs) {
  std::vector<std::filesystem::path> presentations;
  for (const char* folder : {"/examples", "/templates"})
    for (const auto& f : std::filesystem::directory_iterator(Data + folder)) presentations.push_back(f.path());
  ASSERT_GE(presentations.size(), 16u);
  for (const auto& path : presentations) {
    SCOPED_TRACE(path.filename().string());
    test::TempDir dir;
    dir.write("lfconf.dat", ".qq 28\r\n");
    dir.write("talk.pre", read_file(path.string()));
    ASSERT_EQ(test::run_program(Lfprint, {"talk", "/output:talk"}, "", {FontSearch}).status, 0);
    EXPECT_EQ(shell("qpdf --check talk.pdf >/dev/null 2>&1 && echo clean"), "clean\n");
    EXPECT_FALSE(pdf_page_sizes("talk.pdf").empty());
    EXPECT_EQ(images("talk.pdf").drawn, 0);
  }
}

// The listing of the PDF page printer, and of any model into a file named
// .pdf, is a PDF of the source lines in the monospace outline: pages of the
// paper, a new one when a page is full, at a form feed in a line and for
// each copy; the characters read back as themselves, from code-page and
// from UTF-8 text; no line is cut short.
TEST(PdfOutput, AListingIsAPdfOfItsLinesOnThePaper) {
  std::string lines;
  for (int i = 1; i <= 50; ++i) lines += "line " + std::to_string(i) + "\n";
  std::string long_line;
  for (int i = 1; i <= 20; ++i) long_line += "word" + std::to_string(i) + "__ ";
  const struct {
    const char* name;
    std::string configuration, presentation;
    std::vector<std::string> options, env;
    std::string pdf;
    std::size_t pages;
    test::PdfPageSize paper;
    std::vector<std::string> text;  // what pdftotext must find, in order
  } cases[] = {
      // 45 rows on a landscape letter page: lines 1..43 fill the first.
      {"model 28, two copies, paper from the first page line",
       ".qq 28\r\n",
       ".page .5i -.5i 11i 8.5i\nCaf\x82 cr\x8Ame\n" + lines + long_line + "\nbefore\fafter\n.page\nTwo\n",
       {"/list", "/c:2", "/output:talk"},
       {},
       "talk.pdf",
       6,
       {792, 612},
       {"Café crème", "line 43", "line 44", "word20__", "before", "after", "Two", "Café crème", "after"}},
      {"model 1 into a file named .PDF, UTF-8 text",
       ".qq 1\r\n",
       ".page\nna\xC3\xAFve caf\xC3\xA9 \xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\n",
       {"/l", "/output:talk.PDF"},
       {},
       "talk.PDF",
       1,
       {576, 792},
       {".page", "naïve café ┌─┐"}},
      {"model 28 through the printer pipe",
       ".qq 28\r\n",
       ".page\nWords\n",
       {"/l"},
       {"LUMAFOIL_PRINTER=|cat > piped.pdf"},
       "piped.pdf",
       1,
       {576, 792},
       {".page", "Words"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    dir.write("lfconf.dat", c.configuration);
    dir.write("talk.pre", c.presentation);
    std::vector<std::string> args = {"talk"}, env = {FontSearch};
    args.insert(args.end(), c.options.begin(), c.options.end());
    env.insert(env.end(), c.env.begin(), c.env.end());
    test::ProgramRun r = test::run_program(Lfprint, args, "", env);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(shell("qpdf --check " + c.pdf + " >/dev/null 2>&1 && echo clean"), "clean\n");
    const std::vector<test::PdfPageSize> pages = pdf_page_sizes(c.pdf);
    ASSERT_EQ(pages.size(), c.pages);
    for (const test::PdfPageSize& page : pages) {
      EXPECT_NEAR(page.width, c.paper.width, 1);
      EXPECT_NEAR(page.height, c.paper.height, 1);
    }
    EXPECT_NE(shell("pdfinfo " + c.pdf).find("Title:           talk\n"), std::string::npos);
    const std::vector<std::string> fonts = font_rows(c.pdf);
    ASSERT_FALSE(fonts.empty());
    for (const std::string& row : fonts) {
      EXPECT_NE(row.find("+NimbusMonoPS-Regular "), std::string::npos) << row;
      EXPECT_NE(row.find(" yes yes yes "), std::string::npos) << "embedded, subset, mapped: " << row;
    }
    EXPECT_EQ(images(c.pdf).drawn, 0);
    expect_text_in_order(c.pdf, c.text);
  }
}

// A PDF needs a page: a run that prints none (no copy, a range past the
// end) makes no file, keeps one of that name as it was, and ends with 0.
TEST(PdfOutput, NoPagePrintedMakesNoFileAndKeepsAnOldOne) {
  const struct {
    const char* name;
    int model;
    std::vector<std::string> options;
  } cases[] = {
      {"no copies", 28, {"/c:0"}},
      {"a range past the end", 28, {"/p:5"}},
      {"no copies, model 1 into a PDF", 1, {"/c:0"}},
      {"a listing of no copies", 28, {"/list", "/c:0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    dir.write("lfconf.dat", ".qq " + std::to_string(c.model) + "\r\n");
    dir.write("talk.pre", ".page\nWords\n");
    for (bool old_file : {false, true}) {
      if (old_file) dir.write("talk.pdf", "the old file\n");
      std::vector<std::string> args = {"talk", "/output:talk.pdf"};
      args.insert(args.end(), c.options.begin(), c.options.end());
      test::ProgramRun r = test::run_program(Lfprint, args, "", {FontSearch});
      EXPECT_EQ(r.status, 0) << r.out;
      std::set<std::string> left;
      for (const auto& f : std::filesystem::directory_iterator(".")) left.insert(f.path().filename().string());
      std::set<std::string> expected = {"lfconf.dat", "talk.pre"};
      if (old_file) expected.insert("talk.pdf");
      EXPECT_EQ(left, expected) << "no temporary file either";
      if (old_file) {
        EXPECT_EQ(dir.read("talk.pdf"), "the old file\n");
      }
    }
  }
}

// Model 28 writes a PDF whatever the output file's extension, and says so.
TEST(PdfOutput, TheRunNamesThePdfItWrites) {
  const struct {
    int model;
    std::vector<std::string> options;
    std::string file;
  } cases[] = {
      {28, {"/output:talk.pif"}, "talk.pif"},
      {28, {"/list", "/output:talk.txt"}, "talk.txt"},
      {1, {"/output:talk.pdf"}, "talk.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    test::TempDir dir;
    dir.write("lfconf.dat", ".qq " + std::to_string(c.model) + "\r\n");
    dir.write("talk.pre", ".page\nWords\n");
    std::vector<std::string> args = {"talk"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    test::ProgramRun r = test::run_program(Lfprint, args, "", {FontSearch});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Writing PDF file b:" + c.file + ".\r\n"), std::string::npos) << r.out;
    EXPECT_EQ(dir.read(c.file).substr(0, 5), "%PDF-");
  }
}

TEST(PdfOutput, ThePrinterPipeTakesTheDocumentAndARefusalStopsWith115) {
  test::TempDir dir;
  dir.write("lfconf.dat", ".qq 28\r\n");
  dir.write("talk.pre", ".page\nWords\n");
  test::ProgramRun piped =
      test::run_program(Lfprint, {"talk", "/c:2"}, "", {FontSearch, "LUMAFOIL_PRINTER=|cat > piped.pdf"});
  ASSERT_EQ(piped.status, 0) << piped.out;
  EXPECT_EQ(pdf_page_sizes("piped.pdf").size(), 2u);
  EXPECT_EQ(shell("pdftotext piped.pdf - | tr -s '\\n\\f' '  '"), "Words Words ");

  test::ProgramRun r = test::run_program(Lfprint, {"talk"}, "", {FontSearch, "LUMAFOIL_PRINTER=/dev/full"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("Error 115"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace lf

// lfpif's PDF against its own PNGs, through the real programs: lfprint makes
// the print image, lfpif draws it both ways, and a PDF renderer at the
// printer's resolution must draw the PNGs' dots. Also the stream from
// standard input, the model from lfconf.dat, and the printer pipe that makes
// a PDF of a whole presentation.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/pdf_tools.h"
#include "tests/support/rgb_image.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tools/lfpif/sheet_pdf.h"

namespace lf {
namespace {

const std::string BuildDir = LUMAFOIL_BUILD_DIR;
const std::string Lfprint = BuildDir + "/print/lfprint";
const std::string Lfpif = BuildDir + "/tools/lfpif";
const std::string FontSearch = "LUMAFOIL_APPEND=" + BuildDir + "/data/fonts";

// Text in two fonts, a rule, a framed box; then hues, filled boxes and a
// coloured rule, which the colour models print in their inks.
const std::string Deck =
    ".page\n.font c24 c40\n.center\n\\f2Lumafoil\n\\f1Slides from plain text\n.rule 1i 3i .1i .2i\n"
    ".page\n.font c24\n.box m .05i .05i .2i .1i\nA box to the margins\n.box end\n"
    ".hue 0 3\n.box f .04i .04i .2i .1i\nBlack on yellow\n.box end\n"
    ".hue 4 4\n.box f .04i .04i .2i .1i\n\\h7White on blue\n.box end\n"
    ".hue 1\n.rule 2i 6i .04i .2i\n\\h2Green\\h0 and \\h1red\n";

// Whether two PDFs are the same document, made at whatever time.
bool same_document(std::string a, std::string b) {
  for (std::string* pdf : {&a, &b}) {
    std::string::size_type at = pdf->find("/CreationDate");
    if (at != std::string::npos) pdf->erase(at, pdf->find(')', at) - at);
  }
  return a == b;
}

using test::pdf_page_sizes;
using test::PdfPageSize;
using test::shell;

class LfpifPdf : public ::testing::Test {
 protected:
  // Prints the deck for `model` into deck.pif.
  void print_deck(int model) {
    dir.write("lfconf.dat", ".qq " + std::to_string(model) + "\r\n.qg c\r\n");
    dir.write("deck.pre", Deck);
    test::ProgramRun r = test::run_program(Lfprint, {"deck", "/output:deck"}, "", {FontSearch});
    ASSERT_EQ(r.status, 0) << r.out;
  }
  test::TempDir dir;
};

TEST_F(LfpifPdf, EachPageDrawsThePngsDotsAtThePrintersResolution) {
  const struct {
    int model;
    int dpi_x, dpi_y, width;
    bool colour;
  } models[] = {
      {1, 120, 72, 960, false},    // Epson 8-pin
      {16, 144, 72, 1152, false},  // Sixel
      {18, 132, 72, 1736, false},  // Sixel, a page of no whole number of points across
      {27, 140, 84, 1848, true},   // colour ribbon, 13.2 by 11 inches
      {20, 100, 72, 800, true},    // colour ink-jet
  };
  for (const auto& m : models) {
    SCOPED_TRACE("model " + std::to_string(m.model));
    print_deck(m.model);
    const std::string model = std::to_string(m.model);
    test::ProgramRun png = test::run_program(Lfpif, {"deck.pif", "--model", model});
    ASSERT_EQ(png.status, 0) << png.err;
    test::ProgramRun pdf = test::run_program(Lfpif, {"deck.pif", "--model", model, "--pdf", "deck.pdf"});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_EQ(pdf.out, "deck.pif: 2 sheets, deck.pdf\n");
    EXPECT_EQ(std::system("qpdf --check deck.pdf >/dev/null 2>&1"), 0) << shell("qpdf --check deck.pdf 2>&1");

    // Every sheet a page of its size in inches.
    const int length = 11 * m.dpi_y;
    std::vector<PdfPageSize> pages = pdf_page_sizes(dir.path() + "/deck.pdf");
    ASSERT_EQ(pages.size(), 2u);
    for (const PdfPageSize& p : pages) {
      EXPECT_NEAR(p.width, m.width * 72.0 / m.dpi_x, 0.01);
      EXPECT_NEAR(p.height, length * 72.0 / m.dpi_y, 0.01);
    }
    // Every picture a mask of one bit a dot at the printer's resolution,
    // never smoothed: one a page in black, or one for each colour.
    const std::string images = shell("pdfimages -list deck.pdf | awk 'NR > 2 { print $3, $6, $7, $8, $10 }' | sort -u");
    EXPECT_EQ(images, "stencil - 1 1 no\n");
    if (!m.colour) {
      EXPECT_EQ(shell("pdfimages -list deck.pdf | awk 'NR > 2' | wc -l"), "2\n");
    }

    // Rendered at the printer's resolution, the dots of the PNGs.
    ASSERT_EQ(
        std::system(
            ("pdftoppm -rx " + std::to_string(m.dpi_x) + " -ry " + std::to_string(m.dpi_y) + " deck.pdf page").c_str()),
        0);
    for (int sheet = 1; sheet <= 2; ++sheet) {
      SCOPED_TRACE("sheet " + std::to_string(sheet));
      test::RgbImage want, got;
      ASSERT_TRUE(test::read_png_rgb(dir.path() + "/deck-" + std::to_string(sheet) + ".png", want));
      ASSERT_TRUE(test::read_pnm(dir.path() + "/page-" + std::to_string(sheet) + ".ppm", got));
      EXPECT_EQ(test::image_differences(want, got), "");
    }
  }
}

TEST_F(LfpifPdf, StandardInputAndOutputAndTheModelOfLfconf) {
  print_deck(27);
  ASSERT_EQ(test::run_program(Lfpif, {"deck.pif", "--pdf", "deck.pdf"}).status, 0);
  const std::string pif = dir.read("deck.pif"), pdf = dir.read("deck.pdf");
  // The page is the paper of lfconf.dat (8 by 11 inches), not the carriage
  // (13.2 inches).
  for (const PdfPageSize& p : pdf_page_sizes(dir.path() + "/deck.pdf")) {
    EXPECT_NEAR(p.width, 576, 0.01);
    EXPECT_NEAR(p.height, 792, 0.01);
  }
  EXPECT_EQ(shell("pdfinfo deck.pdf").find("Title:           deck\n"), 0u);

  // "-" reads standard input and writes standard output; the model is the
  // one in lfconf.dat (.qq 27), the report goes to standard error.
  test::ProgramRun r = test::run_program(Lfpif, {"-", "--pdf", "-"}, pif, {"LUMAFOIL_TITLE=deck"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(same_document(r.out, pdf)) << "the PDF on standard output differs from the file's";
  EXPECT_EQ(r.err, "standard input: 2 sheets, standard output\n");
  r = test::run_program(Lfpif, {"-", "--pdf", "piped.pdf"}, pif, {"LUMAFOIL_TITLE=deck"});
  EXPECT_EQ(r.out, "standard input: 2 sheets, piped.pdf\n");
  EXPECT_TRUE(same_document(dir.read("piped.pdf"), pdf));
  r = test::run_program(Lfpif, {"-", "--out", "piped"}, pif);
  EXPECT_EQ(r.out, "standard input: 2 sheets, piped-1.png to piped-2.png\n");

  // lfconf.dat is looked for as lfprint does: here, else in the APPEND
  // folders; its paper length cuts the sheets (two pages of 792 rows).
  print_deck(16);
  ::mkdir((dir.path() + "/conf").c_str(), 0755);
  dir.write("conf/lfconf.dat", ".qq 16\r\n.qs 8i 6i\r\n");
  std::remove((dir.path() + "/lfconf.dat").c_str());
  r = test::run_program(Lfpif, {"deck.pif", "--info"}, "", {"LUMAFOIL_APPEND=" + dir.path() + "/conf"});
  EXPECT_EQ(r.out.substr(0, r.out.find("bands")),
            "deck.pif: model 16, DEC LA50 (144 dots per inch) printer, 144 by 72 dots per inch\n"
            "sheets: 4 of 1152 by 432 dots\n");
  // --page-length still rules, and --model takes the built-in 11 inches.
  r = test::run_program(Lfpif, {"deck.pif", "--info", "--page-length", "500"}, "",
                        {"LUMAFOIL_APPEND=" + dir.path() + "/conf"});
  EXPECT_NE(r.out.find("\nsheets: 4 of 1152 by 500 dots\n"), std::string::npos) << r.out;
  r = test::run_program(Lfpif, {"deck.pif", "--info", "--model", "16"}, "",
                        {"LUMAFOIL_APPEND=" + dir.path() + "/conf"});
  EXPECT_NE(r.out.find("\nsheets: 2 of 1152 by 792 dots\n"), std::string::npos) << r.out;
  // The paper lfprint tells of cuts the sheets, a4 as well as inches; one
  // it cannot read is refused.
  r = test::run_program(Lfpif, {"deck.pif", "--info", "--model", "16"}, "", {"LUMAFOIL_PAPER=8x6"});
  EXPECT_NE(r.out.find("\nsheets: 4 of 1152 by 432 dots\n"), std::string::npos) << r.out;
  r = test::run_program(Lfpif, {"deck.pif", "--info", "--model", "16"}, "", {"LUMAFOIL_PAPER=A4"});
  EXPECT_NE(r.out.find(" by 842 dots\n"), std::string::npos) << r.out;
  r = test::run_program(Lfpif, {"deck.pif", "--info", "--model", "16"}, "", {"LUMAFOIL_PAPER=8"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "lfpif: LUMAFOIL_PAPER=8: not a paper size (WIDTHxLENGTH in inches, a4, a3, a5, letter or legal)\n");
  // No lfconf.dat anywhere.
  r = test::run_program(Lfpif, {"deck.pif", "--info"}, "", {"LUMAFOIL_APPEND=" + dir.path() + "/none"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "lfpif: no --model, and lfconf.dat names no printer (Error 102: Cannot read configuration file.  File "
            "lfconf.dat)\n");
}

// Sheets made by hand: widths that are no multiple of 8 (the colour image
// then takes a byte a component), every colour, and blank sheets, which
// share one image.
TEST_F(LfpifPdf, SheetsOfAnyWidthAndBlankOnes) {
  for (bool colour : {false, true}) {
    SCOPED_TRACE(colour ? "colour" : "monochrome");
    const int width = 13, length = 9;
    Sheet inked;
    inked.number = 1;
    inked.width = width;
    inked.length = length;
    inked.ink.assign(width * length, 0);
    test::RgbImage want;
    want.width = width;
    want.height = length;
    want.rgb.assign(width * length * 3, 255);
    for (int y = 0; y < length; ++y)
      for (int x = 0; x < width; ++x) {
        uint8_t ink = static_cast<uint8_t>((x + 3 * y) % 9);  // 8 is black ink
        if (ink == 8) ink = InkBlack;
        inked.ink[static_cast<std::size_t>(y * width + x)] = ink;
        uint8_t c = ink_colour(ink);
        if (!colour && c) c = 7;
        for (int k = 0; k < 3; ++k)
          if (c & (1 << k)) want.rgb[static_cast<std::size_t>((y * width + x) * 3 + k)] = 0;
      }
    Sheet blank = inked;
    blank.ink.clear();
    Sheet bare = inked;  // ink taken away again
    bare.ink.assign(bare.ink.size(), 0);
    std::string bytes;
    const SheetImage how{72, 72, colour, false};
    SheetPdf pdf(how, place_sheets(width, length, how, {}, {}), "sheets", [&](const uint8_t* data, std::size_t n) {
      bytes.append(reinterpret_cast<const char*>(data), n);
      return true;
    });
    ASSERT_TRUE(pdf.add(inked));
    ASSERT_TRUE(pdf.add(blank));
    ASSERT_TRUE(pdf.add(bare));
    ASSERT_TRUE(pdf.finish()) << pdf.error();
    dir.write("s.pdf", bytes);
    EXPECT_EQ(std::system("qpdf --check s.pdf >/dev/null 2>&1"), 0);
    ASSERT_EQ(std::system("pdftoppm -r 72 s.pdf s"), 0);
    test::RgbImage got, white = want;
    white.rgb.assign(white.rgb.size(), 255);
    ASSERT_TRUE(test::read_pnm(dir.path() + "/s-1.ppm", got));
    EXPECT_EQ(test::image_differences(want, got), "");
    for (const char* page : {"/s-2.ppm", "/s-3.ppm"}) {
      ASSERT_TRUE(test::read_pnm(dir.path() + page, got));
      EXPECT_EQ(test::image_differences(white, got), "");
    }
    // Sheets without ink draw no picture at all.
    EXPECT_EQ(shell("pdfimages -list s.pdf | awk 'NR > 2 { print $1 }' | sort -u"), "1\n");
  }
}

// A sheet is drawn where it lies on its paper: at the top left corner of
// the paper printed on, or in the middle of another paper, unscaled; ink
// beyond the paper's width missed the paper.
TEST_F(LfpifPdf, TheSheetLiesOnItsPaper) {
  Sheet sheet;
  sheet.number = 1;
  sheet.width = 24;
  sheet.length = 12;
  sheet.ink.assign(24 * 12, 0);
  sheet.ink[0] = InkBlack;             // the top left corner
  sheet.ink[11 * 24 + 17] = InkBlack;  // the last dot on an 18-dot paper
  sheet.ink[5 * 24 + 20] = InkBlack;   // beyond it
  const SheetImage how{72, 72, false, false};
  const struct {
    const char* name;
    PaperInches paper, page;
    int page_width, page_height;
    std::string dots;  // where the ink lands, x,y in points from the top left, row by row
  } cases[] = {
      {"the carriage", {}, {}, 24, 12, "0,0 20,5 17,11 "},
      {"the paper printed on", {0.25, 1.0 / 6}, {}, 18, 12, "0,0 17,11 "},
      {"centred on a larger page", {0.25, 1.0 / 6}, {0.5, 0.5}, 36, 36, "9,12 26,23 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    PdfPlacement place = place_sheets(24, 12, how, c.paper, c.page);
    SheetPdf pdf(how, place, "paper", [&](const uint8_t* data, std::size_t n) {
      bytes.append(reinterpret_cast<const char*>(data), n);
      return true;
    });
    ASSERT_TRUE(pdf.add(sheet));
    ASSERT_TRUE(pdf.finish());
    dir.write("p.pdf", bytes);
    std::vector<PdfPageSize> pages = pdf_page_sizes(dir.path() + "/p.pdf");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, c.page_width, 0.01);
    EXPECT_NEAR(pages[0].height, c.page_height, 0.01);
    ASSERT_EQ(std::system("pdftoppm -r 72 p.pdf p"), 0);
    test::RgbImage got;
    ASSERT_TRUE(test::read_pnm(dir.path() + "/p-1.ppm", got));
    std::string dots;
    for (int y = 0; y < got.height; ++y)
      for (int x = 0; x < got.width; ++x)
        if (got.rgb[static_cast<std::size_t>((y * got.width + x) * 3)] < 128)
          dots += std::to_string(x) + "," + std::to_string(y) + " ";
    EXPECT_EQ(dots, c.dots);
  }
}

// The README's recipes: lfprint's printer is a pipe into lfpif, whose PDF
// goes on to the print queue or into a file; the queue here is a stand-in
// lp that keeps what it is given.
// The recipes of lfprint(1): lfprint's printer is a pipe into lfpif, whose
// PDF goes on to the print queue or into a file; the queue here is a
// stand-in lp that keeps what it is given. lfprint tells lfpif the paper the
// first .page line sets (8 by 6 inches here, on a carriage of 13.2), so the
// pages are the slides.
TEST_F(LfpifPdf, ThePrinterPipeMakesAPdfOfTheWholePresentation) {
  print_deck(27);
  dir.write("slides.pre", ".page 0 6i 8i 6i\n" + Deck.substr(Deck.find('\n') + 1));
  ASSERT_EQ(test::run_program(Lfprint, {"slides", "/output:slides"}, "", {FontSearch}).status, 0);
  ASSERT_EQ(test::run_program(Lfpif, {"slides.pif", "--pdf", "slides.pdf"}, "", {"LUMAFOIL_PAPER=8x6"}).status, 0);
  EXPECT_EQ(shell("pdfinfo slides.pdf").find("Title:           slides\n"), 0u);
  ::mkdir((dir.path() + "/bin").c_str(), 0755);
  dir.write("bin/lp", "#!/bin/sh\necho \"$@\" > lp.args\ncat > lp.pdf\n");
  ::chmod((dir.path() + "/bin/lp").c_str(), 0755);
  const std::string path = "PATH=" + dir.path() + "/bin:" + BuildDir + "/tools:/usr/bin:/bin";
  auto page_sizes = [&](const std::string& pdf) {
    std::string sizes;
    for (const PdfPageSize& p : pdf_page_sizes(dir.path() + "/" + pdf))
      sizes += std::to_string(std::lround(p.width)) + "x" + std::to_string(std::lround(p.height)) + " ";
    return sizes;
  };

  test::ProgramRun r = test::run_program(Lfprint, {"slides"}, "",
                                         {"LUMAFOIL_PRINTER=|lfpif - --pdf - | lp -d slides", path, FontSearch});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(dir.read("lp.args"), "-d slides\n");
  EXPECT_EQ(page_sizes("lp.pdf"), "576x432 576x432 ");
  EXPECT_TRUE(same_document(dir.read("lp.pdf"), dir.read("slides.pdf"))) << "the queue got another PDF";

  // On A4, each slide in the middle of its page.
  r = test::run_program(Lfprint, {"slides"}, "",
                        {"LUMAFOIL_PRINTER=|lfpif - --pdf talk.pdf --paper a4", path, FontSearch});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(page_sizes("talk.pdf"), "595x842 595x842 ");
  EXPECT_EQ(std::system("qpdf --check talk.pdf >/dev/null 2>&1"), 0);

  // No copies: nothing is printed and no PDF made, and that is no failure.
  r = test::run_program(Lfprint, {"slides", "/c:0"}, "",
                        {"LUMAFOIL_PRINTER=|lfpif - --pdf none.pdf", path, FontSearch});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/none.pdf"));
}

// The PDF and the pictures follow the one rule for an output's name: a link
// to a file is replaced (its target untouched), a device or /dev/stdout
// behind a link is written and the link kept, a folder is refused and kept,
// and a folder missing on the way is named with the reason.
TEST_F(LfpifPdf, EveryOutputNameFollowsOneRule) {
  print_deck(1);
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string name;   // the output's name in the folder
    std::string setup;  // "link:TARGET", "folder" or ""
    int status;
    std::string err;
    std::string out_starts;  // what standard output begins with
  } cases[] = {
      {"PDF over a link to a file", {"--pdf", "out.pdf"}, "out.pdf", "link:victim", 0, "", "deck.pif: 2 sheets"},
      {"PDF to a link to /dev/null",
       {"--pdf", "out.pdf"},
       "out.pdf",
       "link:/dev/null",
       0,
       "deck.pif: 2 sheets, out.pdf\n",
       ""},
      {"PDF to a link to /dev/stdout",
       {"--pdf", "out.pdf"},
       "out.pdf",
       "link:/dev/stdout",
       0,
       "deck.pif: 2 sheets, out.pdf\n",
       "%PDF-"},
      {"PDF on a folder",
       {"--pdf", "out.pdf"},
       "out.pdf",
       "folder",
       1,
       "lfpif: cannot write out.pdf: Is a directory\n",
       ""},
      {"PDF in a missing folder",
       {"--pdf", "none/out.pdf"},
       "",
       "",
       1,
       "lfpif: cannot write none/out.pdf: No such file or directory\n",
       ""},
      {"picture over a link to a file", {"--out", "pic"}, "pic-1.png", "link:victim", 0, "", "deck.pif: 2 sheets"},
      {"picture to a link to /dev/stdout", {"--out", "pic"}, "pic-1.png", "link:/dev/stdout", 0, "", "\x89PNG"},
      {"picture on a folder",
       {"--out", "pic"},
       "pic-1.png",
       "folder",
       1,
       "lfpif: cannot write pic-1.png: Is a directory\n",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* old : {"out.pdf", "pic-1.png", "pic-2.png", "victim"})
      std::filesystem::remove(dir.path() + "/" + old);
    dir.write("victim", "Victim");
    const std::string at = dir.path() + "/" + c.name;
    if (c.setup.rfind("link:", 0) == 0) std::filesystem::create_symlink(c.setup.substr(5), at);
    if (c.setup == "folder") std::filesystem::create_directory(at);
    std::vector<std::string> args = {"deck.pif", "--model", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    test::ProgramRun r = test::run_program(Lfpif, args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out.substr(0, c.out_starts.size()), c.out_starts);
    EXPECT_EQ(dir.read("victim"), "Victim");
    if (c.setup == "link:victim") {
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(at)));
    } else if (c.setup.rfind("link:", 0) == 0) {
      EXPECT_TRUE(std::filesystem::is_symlink(at));
    } else if (c.setup == "folder") {
      EXPECT_TRUE(std::filesystem::is_directory(at));
      std::filesystem::remove(at);
    }
  }
}

// A reader that goes away before the PDF is all written is a failed write:
// a message and status 1, not the end by a signal.
TEST_F(LfpifPdf, AReaderThatQuitsIsAFailedWrite) {
  std::string stream = "\x1B@";
  for (int sheet = 0; sheet < 400; ++sheet)
    stream += std::string("\x1B\x41\x08\x1B\x4C\x04\x00\x80\x80\x80\x80\x0D\x0A\x0C", 14);
  dir.write("many.pif", stream);
  const std::string status = shell("cd '" + dir.path() + "' && { " + Lfpif +
                                   " many.pif --model 1 --pdf - 2>err; echo $? >status; } | head -c 100 >/dev/null;"
                                   " cat status");
  EXPECT_EQ(status, "1\n");
  EXPECT_EQ(dir.read("err"), "lfpif: cannot write standard output: Broken pipe\n");
}

}  // namespace
}  // namespace lf

// lfpif's PDF against its own PNGs, through the real programs: lfprint makes
// the print image, lfpif draws it both ways, and a PDF renderer at the
// printer's resolution must draw the PNGs' dots. Also the stream from
// standard input, the model from lfconf.dat, and the printer pipe that makes
// a PDF of a whole presentation.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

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

// Standard output of a shell command.
std::string shell(const std::string& command) {
  std::string out;
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  ::pclose(p);
  return out;
}

struct PdfPage {
  double width = 0, height = 0;  // points
};

// The pages' sizes as the PDF tools report them.
std::vector<PdfPage> pdf_pages(const std::string& pdf) {
  std::vector<PdfPage> pages;
  std::istringstream info(shell("pdfinfo -f 1 -l 9999 '" + pdf + "' 2>&1"));
  std::string line;
  while (std::getline(info, line)) {
    int number;
    PdfPage p;
    if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &number, &p.width, &p.height) == 3) pages.push_back(p);
  }
  return pages;
}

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
    std::vector<PdfPage> pages = pdf_pages(dir.path() + "/deck.pdf");
    ASSERT_EQ(pages.size(), 2u);
    for (const PdfPage& p : pages) {
      EXPECT_NEAR(p.width, m.width * 72.0 / m.dpi_x, 0.01);
      EXPECT_NEAR(p.height, length * 72.0 / m.dpi_y, 0.01);
    }
    // One image a page, one pixel a dot: one bit coded G4, or the eight
    // colours in three bits, compressed.
    const std::string images = shell("pdfimages -list deck.pdf");
    const std::string row = " " + std::to_string(m.width) + " +" + std::to_string(length) +
                            (m.colour ? " +rgb +3 +1 +image " : " +gray +1 +1 +ccitt ");
    EXPECT_EQ(shell("pdfimages -list deck.pdf | grep -cE '" + row + "'"), "2\n") << images;
    if (m.colour) {
      EXPECT_NE(shell("strings deck.pdf").find("/FlateDecode"), std::string::npos);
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
  ASSERT_EQ(test::run_program(Lfpif, {"deck.pif", "--model", "27", "--pdf", "deck.pdf"}).status, 0);
  const std::string pif = dir.read("deck.pif"), pdf = dir.read("deck.pdf");

  // "-" reads standard input and writes standard output; the model is the
  // one in lfconf.dat (.qq 27), the report goes to standard error.
  test::ProgramRun r = test::run_program(Lfpif, {"-", "--pdf", "-"}, pif);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out == pdf) << "the PDF on standard output differs from the file's";
  EXPECT_EQ(r.err, "");
  r = test::run_program(Lfpif, {"-", "--pdf", "piped.pdf"}, pif);
  EXPECT_EQ(r.out, "standard input: 2 sheets, piped.pdf\n");
  EXPECT_TRUE(dir.read("piped.pdf") == pdf);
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
    SheetPdf pdf(SheetImage{72, 72, colour, false});
    ASSERT_TRUE(pdf.add(inked));
    ASSERT_TRUE(pdf.add(blank));
    ASSERT_TRUE(pdf.add(blank));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(pdf.save(bytes)) << pdf.error();
    dir.write("s.pdf", std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(std::system("qpdf --check s.pdf >/dev/null 2>&1"), 0);
    ASSERT_EQ(std::system("pdftoppm -r 72 s.pdf s"), 0);
    test::RgbImage got, white = want;
    white.rgb.assign(white.rgb.size(), 255);
    ASSERT_TRUE(test::read_pnm(dir.path() + "/s-1.ppm", got));
    EXPECT_EQ(test::image_differences(want, got), "");
    ASSERT_TRUE(test::read_pnm(dir.path() + "/s-3.ppm", got));
    EXPECT_EQ(test::image_differences(white, got), "");
    // Three pages, two images: the blank pages draw the same one.
    EXPECT_EQ(shell("pdfimages -list s.pdf | awk 'NR > 2 { print $1, $11 }'"), "1 4\n2 9\n3 9\n");
  }
}

// The README's recipes: lfprint's printer is a pipe into lfpif, whose PDF
// goes on to the print queue or into a file; the queue here is a stand-in
// lp that keeps what it is given.
TEST_F(LfpifPdf, ThePrinterPipeMakesAPdfOfTheWholePresentation) {
  print_deck(27);
  ASSERT_EQ(test::run_program(Lfpif, {"deck.pif", "--model", "27", "--pdf", "deck.pdf"}).status, 0);
  ::mkdir((dir.path() + "/bin").c_str(), 0755);
  dir.write("bin/lp", "#!/bin/sh\necho \"$@\" > lp.args\ncat > lp.pdf\n");
  ::chmod((dir.path() + "/bin/lp").c_str(), 0755);
  const std::string path = "PATH=" + dir.path() + "/bin:" + BuildDir + "/tools:/usr/bin:/bin";

  test::ProgramRun r =
      test::run_program(Lfprint, {"deck"}, "", {"LUMAFOIL_PRINTER=|lfpif - --pdf - | lp -d slides", path, FontSearch});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(dir.read("lp.args"), "-d slides\n");
  EXPECT_TRUE(dir.read("lp.pdf") == dir.read("deck.pdf")) << "the queue got another PDF than lfpif makes";

  r = test::run_program(Lfprint, {"deck"}, "", {"LUMAFOIL_PRINTER=|lfpif - --pdf talk.pdf", path, FontSearch});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(dir.read("talk.pdf") == dir.read("deck.pdf")) << "talk.pdf is not the presentation's PDF";
  EXPECT_EQ(std::system("qpdf --check talk.pdf >/dev/null 2>&1"), 0);
}

}  // namespace
}  // namespace lf

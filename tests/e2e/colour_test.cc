// The shipped colour example printed by the built lfprint on the three colour
// models into print image files: each stream is read back command by command,
// every ink must appear, and the paper must travel exactly three sheets.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "print/printer_request.h"
#include "tests/support/file_text.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

using test::read_file;

const std::string LfprintPath = std::string(LUMAFOIL_BUILD_DIR) + "/print/lfprint";
const std::string FontSearch = std::string("LUMAFOIL_APPEND=") + LUMAFOIL_BUILD_DIR + "/data/fonts";
const std::string ExamplePath = std::string(LUMAFOIL_TEST_DATA) + "/../../data/examples/colour.pre";

constexpr int Pages = 3;

// The print image of the example for one model, and what lfprint said.
struct Printed {
  int status = -1;
  std::string out, image;
};

Printed print_example(const test::TempDir& dir, int model, const std::string& presentation) {
  dir.write("lfconf.dat", ".qq " + std::to_string(model) + "\r\n.qg c\r\n.qf c40\r\n");
  dir.write("colour.pre", presentation);
  test::ProgramRun r = test::run_program(LfprintPath, {"colour", "/o:colour"}, "", {FontSearch});
  return {r.status, r.out, dir.read("colour.pif")};
}

uint8_t at(const std::string& s, size_t i) { return i < s.size() ? static_cast<uint8_t>(s[i]) : 0; }

// What a ribbon printer's stream did: the inks it selected, the dots it
// printed in each, and the paper travel in the printer's own units.
struct RibbonRun {
  std::set<int> selected;
  long dots[4] = {};  // yellow, magenta, cyan, black passes
  long travel = 0;
  std::string error;  // the first byte that is no known command
};

// Types 22 and 27: ESC @, ESC A n, ESC 2, ESC n 00, ESC C n, the ribbon
// selections, ESC L with its bytes, ESC J n, CR, LF and FF. Travel counts
// dot rows for type 22 and ESC J steps (12 a band) for type 27.
RibbonRun read_ribbon_stream(const std::string& s, int type) {
  RibbonRun run;
  int spacing = 8, form = 66, ink = 3;  // ink: index into dots[], black
  run.travel = 0;
  for (size_t i = 0; i < s.size();) {
    uint8_t c = at(s, i);
    if (c == 0x0D) {
      ++i;
      continue;
    }
    if (c == 0x0A) {
      run.travel += type == 27 ? 12 : spacing;
      ++i;
      continue;
    }
    if (c == 0x0C) {
      run.travel += form * spacing;
      ++i;
      continue;
    }
    if (c != 0x1B) {
      run.error = "byte " + std::to_string(c) + " at " + std::to_string(i);
      return run;
    }
    uint8_t e = at(s, i + 1);
    i += 2;
    if (e == '@' || e == '2') continue;
    if (e == 'A') {
      spacing = at(s, i++);
      continue;
    }
    if (e == 'C') {
      form = at(s, i++);
      continue;
    }
    if (e == 'n' && type == 27) {
      ++i;
      continue;
    }
    if (e == 'J' && type == 27) {
      run.travel += at(s, i++);
      continue;
    }
    if (e == 'r' && type == 22) {
      uint8_t code = at(s, i++);
      ink = code == 4 ? 0 : code == 1 ? 1 : code == 2 ? 2 : 3;
      run.selected.insert(ink);
      continue;
    }
    if (type == 27 && (e == 'y' || e == 'm' || e == 'c' || e == 'b')) {
      ink = e == 'y' ? 0 : e == 'm' ? 1 : e == 'c' ? 2 : 3;
      run.selected.insert(ink);
      continue;
    }
    if (e == 'L') {
      size_t n = at(s, i) | at(s, i + 1) << 8;
      i += 2;
      if (i + n > s.size()) {
        run.error = "graphics line past the end";
        return run;
      }
      for (size_t k = 0; k < n; ++k) run.dots[ink] += __builtin_popcount(at(s, i + k));
      i += n;
      continue;
    }
    run.error = "ESC " + std::to_string(e) + " at " + std::to_string(i - 2);
    return run;
  }
  return run;
}

class ColourExample : public ::testing::Test {
 protected:
  std::string example = read_file(ExamplePath);
  test::TempDir dir;
};

TEST_F(ColourExample, PrintsWithoutDiagnostics) {
  ASSERT_FALSE(example.empty()) << ExamplePath;
  for (int model : {20, 22, 27}) {
    Printed p = print_example(dir, model, example);
    EXPECT_EQ(p.status, 0) << "model " << model << "\n" << p.out;
    EXPECT_EQ(p.out.find("  Line "), std::string::npos) << "model " << model << "\n" << p.out;
    EXPECT_NE(p.out.find("Printing page 3."), std::string::npos) << "model " << model;
  }
}

TEST_F(ColourExample, RibbonPrintersUseEveryInkAndMoveThreeSheets) {
  const struct {
    int model;
    std::string start, finish;
    long sheet;  // the travel of one page
  } cases[] = {
      // The last band is the red line of page 3, its last pass magenta: the
      // finish puts the black ribbon back.
      {22,
       "\x1b@\x1b"
       "A\x08",
       "\x1b"
       "A\x0c\x1b"
       "C\x42\x1br" +
           std::string(1, '\0'),
       792},
      {27,
       "\x1b"
       "A\x06\x1b"
       "2\x1bn" +
           std::string(1, '\0'),
       "\x1b"
       "A\x0c\x1b"
       "2\x1b"
       "b",
       924 * 12 / 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model));
    Printed p = print_example(dir, c.model, example);
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_EQ(p.image.substr(0, c.start.size()), c.start);
    RibbonRun run = read_ribbon_stream(p.image, c.model);
    ASSERT_EQ(run.error, "");
    EXPECT_EQ(run.selected, (std::set<int>{0, 1, 2, 3})) << "yellow, magenta, cyan and black selected";
    for (int ink = 0; ink < 4; ++ink) EXPECT_GT(run.dots[ink], 1000) << "ink " << ink;
    EXPECT_EQ(run.travel, Pages * c.sheet);
    EXPECT_EQ(p.image.substr(p.image.size() - c.finish.size()), c.finish);
  }
}

TEST_F(ColourExample, InkJetUsesBothBandFormsAndMovesThreeSheets) {
  Printed p = print_example(dir, 20, example);
  ASSERT_EQ(p.status, 0) << p.out;
  const std::string& s = p.image;
  long single = 0, raster_rows = 0, travel = 0;
  std::set<std::pair<int, int>> pairs;
  int a = 0, b = 7;
  std::string error;
  for (size_t i = 0; i < s.size() && error.empty();) {
    if (at(s, i) == 0x0D) {
      ++i;
      continue;
    }
    if (at(s, i) != 0x1B || at(s, i + 1) != '[') {
      error = "byte at " + std::to_string(i);
      break;
    }
    uint8_t letter = at(s, i + 2);
    size_t n = at(s, i + 3) | at(s, i + 4) << 8;
    size_t body = i + 5;
    i = body + n;
    if (i > s.size()) {
      error = "command past the end";
      break;
    }
    switch (letter) {
      case 'M': a = at(s, body); break;
      case 'N': b = at(s, body); break;
      case 'U': travel += at(s, body); break;
      case 'O':
        if (at(s, body) == 0x10) {
          ++single;
          pairs.insert({a, b});
        } else if (at(s, body) == 0x80 && n > 5) {
          ++raster_rows;  // a raster row with dots moves the paper one row
        }
        break;
      default: error = "ESC [ " + std::to_string(letter); break;
    }
  }
  ASSERT_EQ(error, "");
  EXPECT_GT(single, 0);
  EXPECT_GT(raster_rows, 0);
  // Black on white, black on cyan, red on white at least.
  EXPECT_TRUE(pairs.count({0, 7})) << "black on white";
  EXPECT_TRUE(pairs.count({2, 7})) << "red on white";
  EXPECT_EQ(travel + raster_rows, Pages * 792);
  const std::string finish =
      "\x1b[M\x01" + std::string(1, '\0') + std::string(1, '\0') + "\x1b[N\x01" + std::string(1, '\0') + "\x07";
  EXPECT_EQ(s.substr(s.size() - finish.size()), finish);
}

TEST_F(ColourExample, MonochromePrinterIgnoresFillsAndBackgrounds) {
  if (!family_handler(DriverFamily::Epson)) GTEST_SKIP() << "the Epson driver family is not built yet";
  // The same presentation without its hue lines (comments keep the line
  // numbers) prints the same bytes on a monochrome printer.
  std::string plain;
  std::istringstream lines(example);
  for (std::string line; std::getline(lines, line);) plain += (line.rfind(".hue", 0) == 0 ? ".**" : line) + "\n";
  Printed with_hues = print_example(dir, 1, example);
  Printed without = print_example(dir, 1, plain);
  ASSERT_EQ(with_hues.status, 0) << with_hues.out;
  EXPECT_FALSE(with_hues.image.empty());
  EXPECT_TRUE(with_hues.image == without.image) << "the hues left a mark on model 1";
}

}  // namespace
}  // namespace lf

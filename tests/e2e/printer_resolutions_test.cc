// The shipped fonts on every printer resolution, through the built lfprint
// and the lfpif decoder: a line prints the same size in inches as on the
// default printer, the shipped presentation and templates compose without
// a diagnostic on every printer, the editor measures a line as long in
// inches on any printer, and a screen show is the same on every printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "compose/printer_table.h"
#include "platform/key_source.h"
#include "tests/support/editor_run.h"
#include "tests/support/file_text.h"
#include "tests/support/png_image.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tools/lfpif/print_image.h"

namespace lf {
namespace {

using test::read_file;

const std::string Build = LUMAFOIL_BUILD_DIR;
const std::string Source = std::string(LUMAFOIL_TEST_DATA) + "/../..";
const std::string LfprintPath = Build + "/print/lfprint";
const std::string FontSearch = "LUMAFOIL_APPEND=" + Build + "/data/fonts";

// Pages whose count reads "0 errors detected."; -1 when a page had any.
int pages_without_errors(const std::string& out) {
  int pages = 0;
  for (std::size_t at = out.find(" detected."); at != std::string::npos; at = out.find(" detected.", at + 1)) {
    std::size_t line = out.rfind('\n', at);
    if (out.substr(line + 1, at - line - 1) != "0 errors") return -1;
    ++pages;
  }
  return pages;
}

std::string configuration(int model) { return ".qq " + std::to_string(model) + "\r\n.qg c\r\n.qf c40\r\n.qd b:\r\n"; }

// The printed ink of one line: its box in inches.
struct InkBox {
  double across = 0, down = 0;
};

// Prints `line` in `font` on `model` and measures the ink on the sheet.
InkBox print_line(int model, const std::string& font, const std::string& line) {
  test::TempDir dir;
  dir.write("lfconf.dat", configuration(model));
  dir.write("line.pre", ".page\r\n.font " + font + "\r\n" + line + "\r\n");
  test::ProgramRun r = test::run_program(LfprintPath, {"line", "/o:line"}, "", {FontSearch});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("Line "), std::string::npos) << r.out;
  const PrinterModel& m = *find_printer_model(model);
  std::string image = dir.read("line.pif");
  int left = -1, right = -1, top = -1, bottom = -1;
  decode_print_image(reinterpret_cast<const uint8_t*>(image.data()), image.size(), m, default_sheet_length(m),
                     [&](const Sheet& s) {
                       if (s.number != 1) return;
                       for (int y = 0; y < s.length; ++y)
                         for (int x = 0; x < s.width; ++x)
                           if (s.at(x, y)) {
                             if (left < 0 || x < left) left = x;
                             right = std::max(right, x);
                             if (top < 0) top = y;
                             bottom = y;
                           }
                     });
  if (left < 0) {
    ADD_FAILURE() << "no ink on model " << model;
    return {};
  }
  return {double(right - left + 1) / m.dots_per_inch_x, double(bottom - top + 1) / m.dots_per_inch_y};
}

// One model of each resolution of the printer table.
const std::vector<int> OneModelEach = {1, 4, 6, 8, 9, 10, 17, 18, 20, 23, 27};

TEST(PrinterResolutions, TheTableOfModelsCoversEveryResolution) {
  std::set<std::pair<int, int>> listed, all;
  for (int model : OneModelEach)
    listed.emplace(find_printer_model(model)->dots_per_inch_x, find_printer_model(model)->dots_per_inch_y);
  for (const PrinterModel* m = PrinterTable; m->model_number; ++m) all.emplace(m->dots_per_inch_x, m->dots_per_inch_y);
  EXPECT_EQ(listed, all);
  EXPECT_EQ(listed.size(), OneModelEach.size());
}

TEST(PrinterResolutions, ALinePrintsTheSameSizeInInchesOnEveryResolution) {
  for (const char* font : {"c40", "m24"}) {
    const InkBox on_1 = print_line(1, font, "Lumafoil slides");
    for (int model : OneModelEach) {
      SCOPED_TRACE(std::string(font) + " on model " + std::to_string(model));
      const InkBox here = print_line(model, font, "Lumafoil slides");
      EXPECT_NEAR(here.across / on_1.across, 1.0, 0.04) << here.across << " in. against " << on_1.across;
      // Down a line of capitals and ascenders: at 84 rows per inch the hints
      // set C059's ascenders two rows above its capitals, where at 72 they
      // are level, so with the capitals within a dot the ascenders of c40
      // are 1.3 dots (4.1 %) taller.
      EXPECT_NEAR(here.down / on_1.down, 1.0, 0.045) << here.down << " in. against " << on_1.down;
    }
  }
}

TEST(PrinterResolutions, TheShippedFilesComposeWithoutADiagnosticOnEveryPrinter) {
  std::vector<std::pair<std::string, std::string>> files = {{"demo", read_file(Source + "/data/examples/demo.pre")}};
  for (const char* t : {"budget", "compare", "list", "outline", "table", "title", "bullet", "grid", "notes", "prose",
                        "3column", "window"})
    files.emplace_back(t, read_file(Source + "/data/templates/" + t + ".tem"));
  test::TempDir dir;
  for (const auto& [name, text] : files) {
    ASSERT_FALSE(text.empty()) << name;
    dir.write(name + ".pre", text);
  }
  for (const PrinterModel* m = PrinterTable; m->model_number; ++m) {
    if (!model_has_family(*m)) continue;  // model 24 has no driver to print with
    dir.write("lfconf.dat", configuration(m->model_number));
    for (const auto& [name, text] : files) {
      SCOPED_TRACE(name + " on model " + std::to_string(m->model_number));
      // A verify run: every page composed and its errors counted.
      test::ProgramRun r = test::run_program(LfprintPath, {name, "/o"}, "", {FontSearch});
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_EQ(r.out.find("Line "), std::string::npos) << r.out;
      EXPECT_GT(pages_without_errors(r.out), 0) << r.out;
    }
  }
}

// The lit box of a screen show's first snapshot, in pixels: width, height.
std::pair<int, int> shown_box(int model, const std::string& page) {
  test::TempDir dir;
  dir.write("lfconf.dat", configuration(model));
  dir.write("talk.pre", page);
  const std::string shots = dir.path() + "/shots";
  test::ProgramRun r = test::run_program(LfprintPath, {"talk", "/screen", "/lock"}, " ",
                                         {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "LUMAFOIL_SOUND=off",
                                          FontSearch, "LUMAFOIL_DISPLAY=png:" + shots});
  EXPECT_EQ(r.status, 0) << r.out;
  test::GreyImage image;
  if (!test::read_png(shots + "/screen-0001.png", image)) {
    ADD_FAILURE() << "no snapshot on model " << model;
    return {};
  }
  int left = image.width, right = -1, top = image.height, bottom = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.lit(x, y)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  return {right - left + 1, bottom - top + 1};
}

TEST(PrinterResolutions, AScreenShowLooksTheSameWhateverThePrinter) {
  // The screen's dots are the same on every printer, so a show keeps the
  // default printer's fonts: the line takes the same pixels.
  const std::string page = ".page screen\r\n.font c24\r\n.left\r\nLumafoil slides\r\n.wait\r\n.exit\r\n";
  const auto on_1 = shown_box(1, page);
  EXPECT_GT(on_1.first, 100);
  for (int model : {4, 6, 17, 23, 27}) EXPECT_EQ(shown_box(model, page), on_1) << "model " << model;
}

// The editor's row 1 with the counting in dots: the line length of the
// cursor's line, from the page's left edge.
int editor_line_length(int model, const std::string& text) {
  test::EditorRun editor;
  editor.dir.write("lfconf.dat", configuration(model));
  std::remove((editor.dir.path() + "/c40.key").c_str());  // the shipped fonts, not the run's stand-in
  ::setenv("LUMAFOIL_APPEND", (Build + "/data/fonts").c_str(), 1);
  editor.dir.write("talk.pre", text);
  constexpr int F10 = 191;
  std::vector<int> keys = {F10, test::Enter};  // Set Options: count in dots
  keys.insert(keys.end(), 200, KeyNone);
  editor.run({"/e", "talk"}, keys);
  const test::MemoryScreen::Screen& s = editor.screen.shown[editor.screen.shown.size() - 2];
  return std::stoi(test::MemoryScreen::row(&s, 1).substr(14, 7));
}

TEST(PrinterResolutions, TheEditorMeasuresALineAsLongInInchesOnEveryPrinter) {
  const std::string text = "Lumafoil slides for every printer\r\n";
  const double on_1 = editor_line_length(1, text) / 120.0;
  EXPECT_GT(on_1, 3.0);
  // The PDF page printer composes as model 1, dot for dot.
  EXPECT_EQ(editor_line_length(28, text), editor_line_length(1, text));
  for (auto [model, dpi_x] : {std::pair{4, 160}, std::pair{6, 84}, std::pair{20, 100}, std::pair{27, 140}}) {
    SCOPED_TRACE(model);
    EXPECT_NEAR(editor_line_length(model, text) / double(dpi_x), on_1, 0.05);
  }
}

}  // namespace
}  // namespace lf

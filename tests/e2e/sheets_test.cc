// What lfprint puts on paper, read back from its print image files with the
// lfpif decoder: the whole width of the wide carriages, sheets that begin
// where the first one did whatever the band height, decks of more than 999
// pages, page ranges over pages begun in included files, where a rejected
// .page line is counted, the colour printer's finish, and a font's
// descenders that reach below their line's bottom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "compose/printer_table.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tools/lfpif/print_image.h"

namespace lf {
namespace {

const std::string LfprintPath = std::string(LUMAFOIL_BUILD_DIR) + "/print/lfprint";
const std::string FontSearch = std::string("LUMAFOIL_APPEND=") + LUMAFOIL_BUILD_DIR + "/data/fonts";
const std::string ContinueKey = "\u25c4\u2500\u2518";

class Sheets : public ::testing::Test {
 protected:
  // Runs lfprint on `pre` with the configuration `conf`; keys on stdin.
  test::ProgramRun run(const std::string& conf, const std::string& pre, const std::vector<std::string>& args,
                       const std::string& keys = "") {
    dir.write("lfconf.dat", conf);
    dir.write("talk.pre", pre);
    std::vector<std::string> all{"talk"};
    all.insert(all.end(), args.begin(), args.end());
    return test::run_program(LfprintPath, all, keys, {"LUMAFOIL_PRINTER=" + dir.path() + "/printer.out", FontSearch});
  }
  // The sheets of talk.pif for `model`, cut every `length` rows.
  std::vector<Sheet> sheets(int model, int length, PifSummary* summary = nullptr) {
    std::string image = dir.read("talk.pif");
    std::vector<Sheet> out;
    PifSummary s = decode_print_image(reinterpret_cast<const uint8_t*>(image.data()), image.size(),
                                      *find_printer_model(model), length, [&](const Sheet& sh) { out.push_back(sh); });
    if (summary) *summary = s;
    return out;
  }
  test::TempDir dir;
};

long dots(const Sheet& s, int from_row = 0, int to_row = -1) {
  if (to_row < 0) to_row = s.length;
  long n = 0;
  for (int y = from_row; y < to_row; ++y)
    for (int x = 0; x < s.width; ++x) n += s.at(x, y) != 0;
  return n;
}

int rightmost_ink(const Sheet& s) {
  int right = -1;
  for (int y = 0; y < s.length; ++y)
    for (int x = s.width - 1; x > right; --x)
      if (s.at(x, y)) right = x;
  return right;
}

int top_ink_row(const Sheet& s) {
  for (int y = 0; y < s.length; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.at(x, y)) return y;
  return -1;
}

// A rule from edge to edge and one right-justified line, then the same line
// set to the left: the line is whole when both print the same dots.
TEST_F(Sheets, TheWideCarriagesPrintEveryColumnOfThePaper) {
  const std::string page = ".rule 0 14i 16 0\n.down .5i\nThe right-hand side of a wide slide\n";
  for (int model : {5, 15, 8}) {
    SCOPED_TRACE("model " + std::to_string(model));
    const PrinterModel& m = *find_printer_model(model);
    test::ProgramRun r = run(".qq " + std::to_string(model) + "\r\n.qs 14i 11i\r\n",
                             ".page\n.right\n" + page + ".page\n.left\n" + page, {"/o:talk"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Horizontal page size = " + std::to_string(m.max_width)), std::string::npos);
    std::vector<Sheet> got = sheets(model, 11 * m.dots_per_inch_y);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(rightmost_ink(got[0]), m.max_width - 1) << "the rule reaches the last column";
    // The line alone: the rows below the rule.
    int below_rule = 0;
    while (below_rule < got[0].length && got[0].at(0, below_rule) == 0) ++below_rule;
    while (below_rule < got[0].length && got[0].at(0, below_rule) != 0) ++below_rule;
    Sheet right = got[0];
    for (int y = 0; y < below_rule; ++y)
      for (int x = 0; x < right.width; ++x) right.ink[static_cast<size_t>(y * right.width + x)] = 0;
    EXPECT_GT(rightmost_ink(right), 1847) << "the line is set beyond the old plane's end";
    EXPECT_EQ(dots(got[0], below_rule), dots(got[1], below_rule)) << "right and left, the same dots";
  }
}

// Every model whose band height does not divide the page length, with the
// built-in 11-inch paper and two short pages: three pages with ink in their
// first and last rows or only in their last, in two copies (the second
// waiting for a key after each page). Every sheet must hold the dots of the
// first, and the paper must have moved six sheets exactly.
TEST_F(Sheets, EverySheetBeginsWhereTheFirstDid) {
  int tested = 0;
  for (const PrinterModel* m = PrinterTable; m->model_number; ++m) {
    if (!model_has_family(*m)) continue;
    for (double inches : {11.0, 1.5, 1.1}) {
      int length = static_cast<int>(std::lround(inches * m->dots_per_inch_y));
      if (length % m->pins == 0) continue;
      // The heads whose bands always move by all the pins print ink in both
      // the first and the last rows of such a page only with a whole band.
      bool whole_bands_only =
          m->driver_type == 6 || m->driver_type == 7 || (m->driver_type >= 9 && m->driver_type <= 11);
      for (bool ink_at_top : {false, true}) {
        if (ink_at_top && whole_bands_only) continue;
        SCOPED_TRACE("model " + std::to_string(m->model_number) + ", " + std::to_string(inches) + " inches" +
                     (ink_at_top ? ", ink at the top" : ""));
        // A rule from .2 inch above the page end reaches past it (and is
        // cut there, with a diagnostic).
        char bottom[16], near_end[16];
        std::snprintf(bottom, sizeof bottom, "%.1fi", inches - 0.1);
        std::snprintf(near_end, sizeof near_end, "%.1fi", inches - 0.2);
        std::string page = std::string(".page ") + (ink_at_top ? "0" : ".1i") + " " + bottom + "\n" +
                           (ink_at_top ? ".rule 0 1i .05i 0\n" : "") + "Slide\n.goto 0 " + near_end +
                           "\n.rule 0 2i .3i 0\n";
        char paper[32];
        std::snprintf(paper, sizeof paper, ".qs 8i %.1fi\r\n", inches);
        test::ProgramRun r = run(".qq " + std::to_string(m->model_number) + "\r\n" + paper, page + page + page,
                                 {"/o:talk", "/c:2", "/si"}, std::string(6, ' '));
        if (m->driver_type >= 16 && m->driver_type <= 18) {
          // The Sixel heads move in bands of six rows and nothing finer:
          // such a page cannot be printed, whether its last rows hold ink or not.
          EXPECT_EQ(r.status, 2);
          EXPECT_NE(r.out.find("Error 100: Internal error.\r\n"), std::string::npos) << r.out;
          continue;
        }
        ASSERT_EQ(r.status, 0) << r.out;
        PifSummary summary;
        std::vector<Sheet> got = sheets(m->model_number, length, &summary);
        ASSERT_EQ(got.size(), 6u);
        int short_rows = length % m->pins;
        ++tested;
        if (m->driver_type == 6 || m->driver_type == 7 || m->driver_type == 27) {
          // The IDS and IBM colour heads move in steps of which only seven
          // rows make a whole number (four of 1/48 inch, twelve of 1/144): a
          // page of another length begins within a step of its sheet's top,
          // the part of a step left over carried to the next move.
          for (size_t i = 1; i < got.size(); ++i)
            EXPECT_LE(std::abs(top_ink_row(got[i]) - top_ink_row(got[0])), 2) << "sheet " << i + 1;
          EXPECT_LE(std::abs(summary.paper_rows - 6L * length), 2);
          continue;
        }
        ASSERT_GT(dots(got[0], length - short_rows), 0) << "the page's last rows hold ink";
        if (ink_at_top) {
          ASSERT_GT(dots(got[0], 0, 1), 0) << "and its first row";
        }
        for (size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i].ink, got[0].ink) << "sheet " << i + 1;
        EXPECT_EQ(summary.paper_rows, 6L * length);
      }
    }
  }
  EXPECT_GT(tested, 20);
}

// The line's capital A in m24 sets its baseline two rows below p24's, so the
// p24 cell reaches two rows past the line: on model 1 the descenders' last
// two rows fall in the band below the line's bottom. The same line four rows
// lower, where that band holds the line's bottom too, prints the same dots.
TEST_F(Sheets, DescendersBelowTheLineReachTheNextBand) {
  const std::string line = ".font p24 m24\n.left\n\\f2A\\f1gjpqy\n";
  test::ProgramRun r = run(".qq 1\r\n", ".page\n" + line + ".page\n.down 4\n" + line, {"/o:talk"});
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<Sheet> got = sheets(1, 792);
  ASSERT_EQ(got.size(), 2u);
  ASSERT_GT(dots(got[0], 96, 98), 0) << "the rows below the line's bottom row 95";
  for (int y = 0; y + 4 < got[0].length; ++y)
    for (int x = 0; x < got[0].width; ++x) ASSERT_EQ(got[0].at(x, y), got[1].at(x, y + 4)) << x << ", " << y;
}

// 1005 pages, each with its number: without a range all of them print and
// the paper moves 1005 sheets; a range may name pages above 999.
TEST_F(Sheets, DecksOfMoreThan999Pages) {
  std::string deck;
  for (int n = 1; n <= 1005; ++n) deck += ".page\nPage " + std::to_string(n) + "\n";
  const std::string conf = ".qq 1\r\n";
  test::ProgramRun r = run(conf, deck, {"/o:talk"});
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 300 ? r.out.size() - 300 : 0);
  EXPECT_NE(r.out.find("from page 1 to last page.\r\n"), std::string::npos);
  EXPECT_NE(r.out.find("\r\nPrinting page 1005.\r\n"), std::string::npos);
  EXPECT_EQ(r.out.find("page 1006."), std::string::npos);
  PifSummary summary;
  EXPECT_EQ(sheets(1, 792, &summary).size(), 1005u);
  EXPECT_EQ(summary.paper_rows, 1005L * 792);

  const struct {
    std::vector<std::string> args;
    std::string announced, listed;
  } ranges[] = {
      {{"/l", "/p:1003"},
       "from page 1003 to last page.",
       ".page\r\nPage 1003\r\n.page\r\nPage 1004\r\n.page\r\nPage 1005\r\n\f"},
      {{"/l", "/p:1000:1001"}, "from page 1000 to page 1001.", ".page\r\nPage 1000\r\n.page\r\nPage 1001\r\n\f"},
      {{"/l", "/p:998:999"}, "from page 998 to last page.", ""},  // 999 is the end of the deck
  };
  for (const auto& c : ranges) {
    SCOPED_TRACE(c.args[1]);
    r = run(conf, deck, c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(c.announced), std::string::npos) << r.out;
    std::string printed = dir.read("printer.out");
    if (c.listed.empty()) {
      EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2 * 8);
    } else {
      EXPECT_EQ(printed, c.listed);
    }
  }
}

// The text verify mode shows for page `n` of a run: from its heading up to
// the next page's.
std::string page_section(const std::string& out, int n) {
  std::string head = "\r\nComposing page " + std::to_string(n) + ".\r\n";
  size_t from = out.find(head);
  if (from == std::string::npos) return "";
  size_t to = out.find("\r\nComposing page ", from + head.size());
  return out.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// Page 2 begins in the included file and page 3 behind it: a range selects
// the pages a full run composes under those numbers.
TEST_F(Sheets, PageRangesCountThePagesOfIncludedFiles) {
  dir.write("inc5.pre", "B\n.page\n.yy\n.zz\n");
  const std::string conf = ".qq 1\r\n";
  const std::string ipg = ".page\nA\n.in inc5\n.xx\n.page\n.left\nC\n";
  test::ProgramRun full = run(conf, ipg, {"/o"}, std::string(3, ' '));
  ASSERT_EQ(full.status, 0);
  std::string page2 = page_section(full.out, 2);
  ASSERT_NE(page2.find(".yy"), std::string::npos) << full.out;
  ASSERT_NE(page2.find("3 errors detected."), std::string::npos) << full.out;
  ASSERT_NE(page_section(full.out, 3).find("0 errors detected."), std::string::npos) << full.out;
  for (int n : {2, 3}) {
    SCOPED_TRACE("page " + std::to_string(n));
    std::string range = "/p:" + std::to_string(n) + ":" + std::to_string(n);
    test::ProgramRun one = run(conf, ipg, {"/o", range}, " ");
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(page_section(one.out, n), page_section(full.out, n));
  }
  // Skipping keeps the include rules: a second level stops the run.
  dir.write("inc5.pre", "B\n.in other\n.page\n");
  test::ProgramRun nested = run(conf, ipg, {"/o", "/p:3"}, " ");
  EXPECT_EQ(nested.status, 2);
  EXPECT_NE(nested.out.find("Error 119: Nested include files not allowed.  File other\r\n"), std::string::npos)
      << nested.out;
  // Listing shows the file's own lines: its page 2 is the one behind the
  // included file.
  run(conf, ipg, {"/l", "/p:2"});
  EXPECT_EQ(dir.read("printer.out"), ".page\r\n.left\r\nC\r\n\f");
}

// A .page line that is rejected is listed once, as line 1 of its own page,
// under that page's heading, and counted there.
TEST_F(Sheets, ARejectedPageLineBelongsToItsPage) {
  const std::string wait = "Type " + ContinueKey + " to continue. \r\n";
  const std::string rejected = " Ignored an illegal dot command.  Line 1:\r\n.page 3i 2i\r\n";
  const struct {
    std::string pre, pages;
  } cases[] = {
      {".page\nOne\n.page 3i 2i\nTwo\n", "\r\nComposing page 1.\r\n0 errors detected.\r\n" + wait +
                                             "\r\nComposing page 2.\r\n" + rejected + "1 error detected.\r\n" + wait},
      {".page 3i 2i\nOne\n", "\r\nComposing page 1.\r\n" + rejected + "1 error detected.\r\n" + wait},
  };
  for (const auto& c : cases) {
    test::ProgramRun r = run(".qq 1\r\n", c.pre, {"/o"}, "  ");
    EXPECT_EQ(r.status, 0);
    const std::string announced = "Verifying file b:talk.pre from page 1 to last page.\r\n";
    size_t at = r.out.find(announced);
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(at + announced.size()), c.pages);
  }
}

// The Epson colour printer ends a run on the black ribbon: after a page
// whose last pass was yellow its finish selects black; after a black one it
// has nothing to select.
TEST_F(Sheets, TheColourPrinterFinishesOnTheBlackRibbon) {
  const std::string text_finish = std::string(
      "\x1b"
      "A\x0c\x1b"
      "C\x42");
  const struct {
    std::string pre, finish;
  } cases[] = {
      {".page\n.hue 3\nYellow\n", text_finish + std::string("\x1br\0", 3)},
      {".page\nBlack\n", text_finish},
  };
  for (const auto& c : cases) {
    test::ProgramRun r = run(".qq 22\r\n", c.pre, {"/o:talk"});
    ASSERT_EQ(r.status, 0) << r.out;
    std::string image = dir.read("talk.pif");
    ASSERT_GT(image.size(), c.finish.size());
    EXPECT_EQ(image.substr(image.size() - c.finish.size()), c.finish) << c.pre;
  }
}

}  // namespace
}  // namespace lf

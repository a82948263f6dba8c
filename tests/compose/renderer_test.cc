#include "compose/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "compose/composition_mode.h"
#include "compose/composition_state.h"
#include "compose/dot_commands.h"
#include "compose/fatal_error.h"
#include "compose/font_format.h"
#include "compose/font_table.h"
#include "compose/format_line.h"
#include "compose/format_state.h"
#include "compose/layout.h"
#include "compose/library_reset.h"
#include "compose/line_objects.h"
#include "compose/page_objects.h"
#include "compose/run_state.h"
#include "platform/heap.h"
#include "tests/support/format_fixture.h"
#include "tests/support/test_font.h"

namespace lf {
namespace {

FormatState& fs = format_state;
CompositionState& cs = composition_state;

// A printer family stand-in: pin row r is bit 7 - r (or as pin_bit_of
// says), plots (one column or a
// run of them) change the band bytes like a monochrome driver, and each
// other operation is written down; a band is recorded as the columns
// holding ink, then cleared.
struct Op {
  int op;
  std::vector<int> values;
  std::string ink;  // band: "column:byte" for each non-zero column
};
std::vector<Op> ops;
int plane_runs_answer = 0;  // what the stand-in answers PrinterPlaneRuns
int (*pin_bit_of)(int row) = nullptr;
void (*after_band)() = nullptr;  // called once each band is recorded

void plot(uint8_t* byte, int mask, int mode) {
  if (mode == 0)
    *byte &= static_cast<uint8_t>(~mask);
  else if (mode == 4)
    *byte ^= static_cast<uint8_t>(mask);
  else
    *byte |= static_cast<uint8_t>(mask);
}

int record_request(int op, const PrinterArgs& a) {
  switch (op) {
    case PrinterPinBit: return pin_bit_of ? pin_bit_of(a.value[0]) : 7 - a.value[0];
    case PrinterPlaneRuns: return plane_runs_answer;
    case PrinterPlot: plot(a.pointer, a.value[0], a.value[1]); return 0;
    case PrinterPlotRuns:
      for (int i = 0; i < a.value[2]; ++i)
        for (int c = 0; c < a.runs[i].columns; c += a.runs[i].step)
          plot(a.pointer + a.runs[i].first + c, a.runs[i].mask, a.value[0]);
      return 0;
    case PrinterBand: {
      Op o{op, {a.value[0], a.value[1]}, ""};  // the last column and the band's rows
      for (int c = 0; c <= a.value[0]; ++c) {
        if (a.pointer[c]) o.ink += std::to_string(c) + ":" + std::to_string(a.pointer[c]) + " ";
        a.pointer[c] = 0;
      }
      ops.push_back(o);
      if (after_band) after_band();
      return 0;
    }
    default: ops.push_back({op, {a.value[0], a.value[1], a.value[2], a.value[3], a.value[4]}, ""}); return 0;
  }
}

class Renderer : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_compose_state();
    heap_set_budget(DefaultHeapBudget);
    ASSERT_TRUE(take_object_buffer());
    band.assign(BandBufferSize, 0);
    run_state.band_buffer = band.data();
    run_state.printer.request = record_request;
    test::fresh_format_state();
    fs.band_height = 8;
    start_object_list();
    cs.current_y = 0;
    ops.clear();
    plane_runs_answer = 0;
    pin_bit_of = nullptr;
    after_band = nullptr;
  }
  void TearDown() override { reset_compose_state(); }
  static void apply(const std::string& line) {
    int type = test::interpret(line);
    build_line_object(type, line.c_str());
  }
  // Loads the test font as the page's only font, its ascent 15 so that a
  // line's cell top is its own top; returns its entry.
  static FontEntry& one_font() {
    cs.font_slots[0] = static_cast<int16_t>(test::install_test_font("b:one", 20));
    static const char* names[] = {"one", nullptr};
    fs.font_list[0] = names[0];
    fs.font_list[1] = nullptr;
    FontEntry& e = font_entry(cs.font_slots[0]);
    e.ascent = 15;
    return e;
  }
  // Gives the font glyph data in which every glyph is empty (0xFF 0xFF).
  static void empty_glyphs(FontEntry& e) {
    e.glyph_data_size = 4096;
    e.glyph_data = static_cast<uint8_t*>(heap_take(4096));
    e.glyph_load = ++font_table.glyph_loads;
    std::memset(e.glyph_data, 0xFF, 4096);
  }
  // A fresh page and fonts, the printer answering the plane-runs question
  // with `plane_runs`; returns the one font (one_font).
  static FontEntry& fresh_page(int plane_runs) {
    plane_runs_answer = plane_runs;
    ops.clear();
    clear_font_table();
    start_object_list();
    return one_font();
  }
  // The ink of every band sent so far, in order.
  static std::vector<std::string> band_inks() {
    std::vector<std::string> inks;
    for (const Op& o : ops)
      if (o.op == PrinterBand) inks.push_back(o.ink);
    return inks;
  }
  std::vector<uint8_t> band;
};

TEST_F(Renderer, EmptyPageIsOneAdvance) {
  PRSCAN();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].op, PrinterAdvance);
  EXPECT_EQ(ops[0].values[0], 792);
}

TEST_F(Renderer, LastObjectInTheFirstBand) {
  cs.current_y = 2;
  apply(".rule 10 20 2 0");  // columns 10..19, rows 2..3
  layout_objects();
  PRSCAN();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].op, PrinterBand);
  EXPECT_EQ(ops[0].values[0], 19);
  std::string ink;
  for (int c = 10; c <= 19; ++c) ink += std::to_string(c) + ":48 ";  // bits 5 and 4
  EXPECT_EQ(ops[0].ink, ink);
  EXPECT_EQ(ops[1].op, PrinterAdvance);
  EXPECT_EQ(ops[1].values[0], 792 - 8);
}

TEST_F(Renderer, BlankBandsBecomeOneAdvance) {
  cs.current_y = 100;
  apply(".rule 0 1 1 0");  // row 100: band 96..103, row 4 of it
  layout_objects();
  PRSCAN();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].op, PrinterAdvance);
  EXPECT_EQ(ops[0].values[0], 96);
  EXPECT_EQ(ops[1].op, PrinterBand);
  EXPECT_EQ(ops[1].ink, "0:8 ");
  EXPECT_EQ(ops[2].values[0], 792 - 104);
}

// A page of 82 rows in bands of 8 has one band of 2 rows. With ink in the
// last rows it is the first band, unless ink lies in its rows too: a rule on
// row 1 keeps the bands whole from the top, one on row 2 or 3 leaves the
// two top rows a blank band of their own.
TEST_F(Renderer, ShorterBandComesFirstOnlyWithNoInkInItsRows) {
  const struct {
    int top;
    std::vector<std::string> first_ops;
  } cases[] = {
      {1, {"8 rows: 0:64 "}},
      {2, {"advance 2", "8 rows: 0:128 "}},
      {3, {"advance 2", "8 rows: 0:64 "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    ops.clear();
    start_object_list();
    fs.page_length = 82;
    cs.current_y = static_cast<int16_t>(c.top);
    apply(".rule 0 1 1 0");
    cs.current_y = 81;  // the page's last row
    apply(".rule 7 1 1 0");
    layout_objects();
    PRSCAN();
    std::vector<std::string> first;
    for (std::size_t i = 0; i < ops.size() && first.size() < c.first_ops.size(); ++i) {
      const Op& o = ops[i];
      if (o.op == PrinterAdvance)
        first.push_back("advance " + std::to_string(o.values[0]));
      else if (o.op == PrinterBand)
        first.push_back(std::to_string(o.values[1]) + " rows: " + o.ink);
    }
    EXPECT_EQ(first, c.first_ops);
  }
}

// A driver that stops the run on the page-end advance: the stop sequence
// ends the page again, and that second page end moves nothing.
TEST_F(Renderer, PageEndThatStopsIsNotRepeated) {
  run_state.printer.request = [](int op, const PrinterArgs& a) -> int {
    if (op == PrinterAdvance && a.value[0] % 6) fatal_error(100);
    return record_request(op, a);
  };
  fs.page_length = 800;
  EXPECT_THROW(PRSCAN(), FatalStop);
  end_printed_page();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].op, PrinterAdvance);
  EXPECT_EQ(ops[0].values[0], 0);
}

TEST_F(Renderer, RunsStopAtTheLastColumn) {
  render_state.band_height = 8;
  render_state.last_used_column = -1;
  draw_run(959, 0, 1, 3, 0);
  EXPECT_EQ(band[959], 0x80);
  EXPECT_EQ(render_state.last_used_column, 959);
  draw_run(955, 1, 40, 3, 0);
  EXPECT_EQ(band[960], 0);
  EXPECT_EQ(band[959], 0xC0);
  draw_run(960, 2, 5, 3, 0);  // beyond the page: nothing
  EXPECT_EQ(render_state.last_used_column, 959);
  // Half-tones: mode 2 every other column, mode 1 flips its phase on odd pins.
  draw_run(0, 2, 4, 1, 0);  // pin bit 5, odd: the phase flips
  draw_run(0, 3, 4, 2, 0);  // pin bit 4
  EXPECT_EQ(band[0], 0x20);
  EXPECT_EQ(band[1], 0x10);
  EXPECT_EQ(band[2], 0x20);
  EXPECT_EQ(band[3], 0x10);
}

// The widest paper (printer 5 takes 2176 dots) is drawn to its last column;
// a page wider than one plane of the band buffer is drawn up to the plane's
// last column and never beyond it.
TEST_F(Renderer, RunsNeverLeaveThePlane) {
  fs.page_width = 2176;
  render_state.band_height = 8;
  draw_run(1840, 0, 400, 3, 0);
  EXPECT_EQ(band[2175], 0x80);
  EXPECT_EQ(render_state.last_used_column, 2175);
  fs.page_width = BandPlaneSize + 100;
  draw_run(BandPlaneSize - 8, 1, 200, 3, 0);
  EXPECT_EQ(band[BandPlaneSize - 1], 0xC0);
  EXPECT_EQ(band[BandPlaneSize], 0);
  draw_run(-5, 0, 10, 3, 0);
  EXPECT_EQ(band[0], 0x80);
  EXPECT_EQ(band[4], 0x80);
  EXPECT_EQ(band[5], 0);
}

TEST_F(Renderer, BoxFrameAndFillRequest) {
  fs.band_height = 8;
  apply(".box m 2 2 0 0");  // 60..899 from row 0
  apply(".box end");        // at row 2: rows 2..3
  layout_objects();
  PRSCAN();
  ASSERT_GE(ops.size(), 2u);
  // Rows 0..3: the top two rows and the bottom two are full lines, nothing
  // between them, so no fill rows; the band carries the frame.
  EXPECT_EQ(ops[0].op, PrinterBand);
  EXPECT_EQ(ops[0].values[0], 899);
  EXPECT_NE(ops[0].ink.find("60:240 61:240 62:240 "), std::string::npos);
  EXPECT_NE(ops[0].ink.find(" 500:240 "), std::string::npos);
}

TEST_F(Renderer, HueBandIsAFillRequestOnly) {
  cs.page_start_flag = 1;
  apply(".hue 0 8 4");  // rows 18 .. 792 - 18 - 1
  layout_objects();
  PRSCAN();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops[0].op, PrinterFill);  // the band of rows 16..23 is the first it reaches
  EXPECT_EQ(ops[0].values, (std::vector<int>{4, -1, -1, 2, 7}));
  EXPECT_EQ(ops[1].values, (std::vector<int>{4, -1, -1, 0, 7}));
  // Nothing was drawn: the bands are blank and the page is one advance.
  int bands = 0;
  for (const Op& o : ops) bands += o.op == PrinterBand;
  EXPECT_EQ(bands, 0);
  EXPECT_EQ(ops.back().op, PrinterAdvance);
  EXPECT_EQ(ops.back().values[0], 792);
}

TEST_F(Renderer, IllegalObjectTypeStops) {
  apply(".block");  // block starts never reach the renderer
  int message = 0;
  std::string text;
  try {
    PRSCAN();
  } catch (const FatalStop& s) {
    message = s.message;
    text = s.name;
  }
  EXPECT_EQ(message, 100);
  EXPECT_EQ(text, "Illegal object type in PRSCAN.");
}

// A glyph of three rows, its top above the band: drawn from the right row.
TEST_F(Renderer, GlyphStartingAboveTheBand) {
  FontEntry& e = one_font();
  // Every glyph of the test font points at offset glyph * 16; give 'A' rows.
  const uint8_t rows[] = {0xFF, 0x82, 0xFF, 0x01, 0x81, 0xFF, 0x83, 0xFF, 0xFF};
  empty_glyphs(e);
  int glyph = glyph_number(e.index_data, 'A');
  std::memcpy(e.glyph_data + glyph * 16, rows, sizeof rows);
  cs.current_y = 0;
  apply(".left");
  build_line_object(CmdText, "A");
  layout_objects();
  // The cell top is 0 (own top 0 + baseline 15 - ascent 15); glyph rows start
  // 2 below it: rows 2, 3, 4 of the page. Take a band of rows 3..10.
  render_state.band_top = 3;
  render_state.band_bottom = 10;
  render_state.band_height = 8;
  render_text_line(object_list.start);
  // Glyph row 1 (a blank, then one dot) lands on band row 0, glyph row 2
  // (three dots) on band row 1; glyph row 0 lies above the band.
  EXPECT_EQ(band[60], 0x40);
  EXPECT_EQ(band[61], 0xC0);
  EXPECT_EQ(band[62], 0x40);
  EXPECT_EQ(band[63], 0);
}

// A font can put a glyph so far outside its cell that its page row is past
// what 16-bit band rows hold: it draws nothing, where wrapping round would
// have drawn it at the page's top or shifted its columns by a negative
// count. Drawn by runs and by columns.
TEST_F(Renderer, GlyphFarOutsideItsCellDrawsNothing) {
  struct Case {
    int16_t ascent, glyph_top;  // the cell top is 15 - ascent, wrapped to 16 bits
    const char* where;
  };
  const Case cases[] = {
      {-32753, -32768, "65536 rows above the page"},
      {32000, -32000, "63985 rows above the page"},
      {-32752, 32767, "65534 rows below the page's top"},
  };
  const uint8_t rows[] = {0xFF, 0x83, 0xFF, 0x84, 0xFF, 0x85, 0xFF, 0xFF};
  for (const Case& c : cases) {
    for (int answer : {0, 1}) {
      FontEntry& e = fresh_page(answer);
      empty_glyphs(e);
      std::memcpy(e.glyph_data + glyph_number(e.index_data, 'A') * 16, rows, sizeof rows);
      cs.current_y = 0;  // the line's own top is row 0
      apply(".left");
      build_line_object(CmdText, "A");
      layout_objects();
      e.ascent = c.ascent;
      for (auto at = static_cast<ObjAddr>(object_list.start + sizeof(TextLineObject));; at += CharRecordSize) {
        CharRecord r = read_object<CharRecord>(at);
        if (r.code == 0) break;
        r.glyph_top = c.glyph_top;
        write_object(at, r);
      }
      PRSCAN();
      for (const std::string& ink : band_inks()) EXPECT_EQ(ink, "") << c.where << ", plane runs " << answer;
    }
  }
}

// A glyph taller than the band is drawn in three bands, each with its own
// rows: the band after the first goes on from the row the one before stopped at.
TEST_F(Renderer, GlyphOverSeveralBandsDrawsEachRowOnce) {
  FontEntry& e = one_font();
  // Five rows, row k one dot at column 60 + k.
  const uint8_t rows[] = {0xFF, 0x81, 0xFF, 0x01, 0x81, 0xFF, 0x02, 0x81,
                          0xFF, 0x03, 0x81, 0xFF, 0x04, 0x81, 0xFF, 0xFF};
  empty_glyphs(e);
  std::memcpy(e.glyph_data + glyph_number(e.index_data, 'A') * 16, rows, sizeof rows);
  fs.band_height = 3;
  apply(".left");
  build_line_object(CmdText, "A");
  layout_objects();
  PRSCAN();
  // Glyph rows 0..4 are page rows 2..6: band rows 2 | 0, 1, 2 | 0.
  EXPECT_EQ(band_inks(), (std::vector<std::string>{"60:32 ", "61:128 62:64 63:32 ", "64:128 "}));
}

TEST_F(Renderer, UnderlineRunsReachTheNextCharacter) {
  FontEntry& e = one_font();
  e.underline_offset = 17;
  e.underline_thickness = 1;  // rows 17 and 18 below the cell top
  empty_glyphs(e);            // only the underline inks
  apply(".left");
  build_line_object(CmdText, "\\uAB\\u C");
  layout_objects();
  render_state.band_top = 16;
  render_state.band_bottom = 23;
  render_state.band_height = 8;
  render_text_line(object_list.start);
  for (int c = 60; c < 80; ++c) EXPECT_EQ(band[c], 0x60) << c;  // band rows 1 and 2
  EXPECT_EQ(band[80], 0);
}

// A font whose capital sits lower than the line's tallest one has its cell
// set lower, past the line's bottom row: its underline on its cell's last
// row, and a glyph's last rows there, are drawn in the band below the line,
// the underline on that band's first row. Both by plotting each run and by
// setting black glyphs from their columns.
TEST_F(Renderer, ALowerCellDrawsInTheBandBelowItsLine) {
  // A blank 'A' of the line's font, then the lower font's 'A': 16 blank
  // rows, then ink at its first column on its cell's last two rows (page
  // rows 23 and 24).
  std::vector<uint8_t> deep = {0xFF};
  for (int r = 0; r < 16; ++r) deep.insert(deep.end(), {0x01, 0xFF});
  deep.insert(deep.end(), {0x81, 0xFF, 0x81, 0xFF, 0xFF});
  std::string underline;
  for (int c = 70; c < 90; ++c) underline += std::to_string(c) + ":128 ";
  const struct {
    const char* text;
    std::vector<std::string> bands;
  } cases[] = {
      {"A\\f2\\uDE\\u", {underline}},
      {"A\\f2A", {"70:1 ", "70:128 "}},
  };
  for (int answer : {0, 1})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.text) + (answer ? ", plotted by the renderer" : ""));
      empty_glyphs(fresh_page(answer));
      const int low_entry = test::install_test_font("b:low", 20);
      cs.font_slots[1] = static_cast<int16_t>(low_entry);
      static const char* names[] = {"one", "low", nullptr};
      for (int i = 0; i < 3; ++i) fs.font_list[i] = names[i];
      FontEntry& low = font_entry(low_entry);
      auto* index = reinterpret_cast<FontIndexFile*>(low.index_data);
      index->glyphs[glyph_number(low.index_data, 'A')].baseline.set(12);  // the line's is 15: the cell 3 rows lower
      low.ascent = 12;
      low.underline_offset = 19;  // the cell's last row
      low.underline_thickness = 0;
      empty_glyphs(low);
      std::memcpy(low.glyph_data + glyph_number(low.index_data, 'A') * 16, deep.data(), deep.size());
      cs.current_y = 2;  // the line's rows 2..21; the lower cell's 5..24
      apply(".left");
      build_line_object(CmdText, c.text);
      layout_objects();
      PRSCAN();
      EXPECT_EQ(band_inks(), c.bands);
    }
}

// A printer that lets the renderer plot solid runs itself gets the bands of
// one that plots every run: overlapping glyphs in black, exclusive or and
// erase, an underline and a page over several bands, drawn in their order.
TEST_F(Renderer, PlottingRunsItselfGivesTheDriversBands) {
  auto bands_with = [this](int answer) {
    FontEntry& e = fresh_page(answer);
    e.underline_offset = 3;
    e.underline_thickness = 0;
    empty_glyphs(e);
    // Runs wider than the advance of 10, so each glyph overlaps the next.
    const uint8_t rows[] = {0xFF, 0x94, 0xFF, 0x03, 0x90, 0xFF, 0x81, 0x05, 0x8C, 0xFF, 0xFF};
    for (char c : {'A', 'B', 'C', 'D'})
      std::memcpy(e.glyph_data + glyph_number(e.index_data, c) * 16, rows, sizeof rows);
    fs.band_height = 3;
    cs.current_y = 0;
    apply(".left");
    build_line_object(CmdText, "A\\uBC\\u D");
    layout_objects();
    const int mode_of[] = {3, 4, 0, 4};  // A black, B exclusive or, C erase, D exclusive or
    int set = 0;
    for (auto at = static_cast<ObjAddr>(object_list.start + sizeof(TextLineObject));; at += CharRecordSize) {
      CharRecord r = read_object<CharRecord>(at);
      if (r.code == 0) break;
      if (r.code < 'A' || r.code > 'D') continue;
      r.flags =
          static_cast<int16_t>((r.flags & ~(7 << FlagShadingShift)) | (mode_of[r.code - 'A'] << FlagShadingShift));
      write_object(at, r);
      ++set;
    }
    EXPECT_EQ(set, 4);
    PRSCAN();
    return band_inks();
  };
  const std::vector<std::string> by_driver = bands_with(0);
  EXPECT_EQ(bands_with(1), by_driver);
  EXPECT_GE(by_driver.size(), 2u);
}

// Black glyphs set a column at a time give the bands of plotting their
// runs, whatever the order of the head's pins and the band's height: glyphs
// cut at the paper's left edge and at the line's right end, glyphs over
// several bands starting above and in them, one too tall to be held in
// columns, on a page whose first band is a short one; and a font loaded
// again with other glyphs in the middle of the page.
TEST_F(Renderer, BlackGlyphsByColumnGiveTheRunsBands) {
  // Glyph rows: 'A' three rows of ink runs wider than its advance, 'B' 70
  // rows of one dot each; 'C' a dot on rows 0, 5 and 9 only.
  std::vector<uint8_t> tall = {0xFF};
  for (int r = 0; r < 70; ++r) tall.insert(tall.end(), {static_cast<uint8_t>(r % 9), 0x81, 0xFF});
  tall.push_back(0xFF);
  const uint8_t wide[] = {0xFF, 0x94, 0xFF, 0x03, 0x90, 0xFF, 0x81, 0x05, 0x8C, 0xFF, 0xFF};
  // A row without dots is one blank run (a lone 0xFF would end the glyph).
  auto sparse_glyph = [](std::initializer_list<int> dotted) {
    std::vector<uint8_t> rows = {0xFF};
    for (int r = 0; r < 10; ++r) {
      if (std::find(dotted.begin(), dotted.end(), r) != dotted.end())
        rows.insert(rows.end(), {0x02, 0x83, 0xFF});
      else
        rows.insert(rows.end(), {0x05, 0xFF});
    }
    rows.push_back(0xFF);
    return rows;
  };
  const std::vector<uint8_t> sparse = sparse_glyph({0, 5, 9});
  auto bands_with = [&](int answer, int band_height, bool load_again) {
    FontEntry& e = fresh_page(answer);
    e.glyph_data_size = 8192;
    e.glyph_data = static_cast<uint8_t*>(heap_take(8192));
    e.glyph_load = ++font_table.glyph_loads;
    std::memset(e.glyph_data, 0xFF, 8192);
    // The test font's glyphs lie 16 bytes apart: each glyph here is put at
    // the offset of a later one and the record pointed at it.
    const std::pair<char, std::vector<uint8_t>> glyphs[] = {
        {'A', {std::begin(wide), std::end(wide)}}, {'B', tall}, {'C', sparse}};
    std::map<char, uint16_t> offset_of;
    uint16_t offset = 4096;
    for (const auto& [code, bytes] : glyphs) {
      std::memcpy(e.glyph_data + offset, bytes.data(), bytes.size());
      offset_of[code] = offset;
      offset = static_cast<uint16_t>(offset + bytes.size());
    }
    fs.band_height = static_cast<int16_t>(band_height);
    fs.page_length = static_cast<int16_t>(10 * band_height + 2);  // a short first band
    cs.current_y = 3;                                             // the first band, a short one, blank
    apply(".left");
    build_line_object(CmdText, "ACA ACA");
    apply(".down 2");
    build_line_object(CmdText, "CBCA");
    apply(".down 5");
    build_line_object(CmdText, "CAAC");
    layout_objects();
    // With `load_again`, after each band the font is loaded again, into
    // another block, with the other of two 'C's.
    static std::vector<uint8_t> other_c;
    static uint16_t c_offset;
    other_c = sparse_glyph({1, 4, 8});
    c_offset = offset_of['C'];
    after_band = nullptr;
    if (load_again)
      after_band = [] {
        FontEntry& font = font_entry(cs.font_slots[0]);
        auto* again = static_cast<uint8_t*>(heap_take(8192));
        std::memcpy(again, font.glyph_data, 8192);
        std::vector<uint8_t> was(again + c_offset, again + c_offset + other_c.size());
        std::memcpy(again + c_offset, other_c.data(), other_c.size());
        other_c = was;
        heap_give(font.glyph_data);
        font.glyph_data = again;
        font.glyph_load = ++font_table.glyph_loads;
      };
    int lines = 0;
    for (ObjAddr line = object_list.start; obj_type(line) != ObjEnd; line = obj_next(line)) {
      if (obj_type(line) != ObjTextLine) continue;
      auto head = read_object<TextLineObject>(line);
      if (lines++ == 0) {
        head.left = -7;   // the first glyph starts left of the paper
        head.right = 53;  // and the line ends inside a glyph, on its blank columns in some rows
        write_object(line, head);
      }
      // Each glyph of a line a few rows lower than the one before, so that
      // glyphs start on every row of a band.
      int lower = 0;
      for (auto at = static_cast<ObjAddr>(line + sizeof(TextLineObject));; at += CharRecordSize) {
        CharRecord r = read_object<CharRecord>(at);
        if (r.code == 0) break;
        if (!offset_of.count(static_cast<char>(r.code))) continue;
        r.glyph_bitmap = static_cast<int16_t>(offset_of[static_cast<char>(r.code)]);
        r.glyph_top = static_cast<int16_t>(r.glyph_top + lower);
        lower = (lower + 3) % 11;
        write_object(at, r);
      }
    }
    EXPECT_EQ(lines, 3);
    PRSCAN();
    return band_inks();
  };
  const struct {
    const char* order;
    int (*pin_bit)(int row);
    int band_height;
  } heads[] = {
      {"top row high", [](int r) { return 7 - r; }, 8},   {"top row high, 7 pins", [](int r) { return 6 - r; }, 7},
      {"top row low", [](int r) { return r; }, 8},        {"top row low, 3 rows", [](int r) { return r; }, 3},
      {"shuffled", [](int r) { return (r * 3) % 8; }, 8}, {"16 rows", [](int r) { return r; }, 16},
  };
  for (const auto& head : heads)
    for (bool load_again : {false, true}) {
      pin_bit_of = head.pin_bit;
      const std::vector<std::string> by_driver = bands_with(0, head.band_height, load_again);
      EXPECT_EQ(bands_with(1, head.band_height, load_again), by_driver)
          << head.order << (load_again ? ", loaded again" : "");
      EXPECT_GE(by_driver.size(), 2u) << head.order;
    }
}

// The page's walk passes a line over in the bands above anything it draws
// and once everything is drawn: its bands are those of drawing every line
// in every band.
// The lines moved down a row at a time, so that their first ink row falls
// on each row of a band: the band that holds it must not pass the line over.
TEST_F(Renderer, PassingLinesOverKeepsEveryBand) {
  // Five rows of two runs each, the glyph rows 2..6 below the cell top.
  const uint8_t rows[] = {0xFF, 0x84, 0xFF, 0x01, 0x84, 0xFF, 0x02, 0x84, 0xFF, 0x03, 0x84, 0xFF, 0x84, 0xFF, 0xFF};
  auto font = [&] {
    FontEntry& e = one_font();
    e.underline_offset = 18;  // below the glyphs, in a band of its own
    e.underline_thickness = 1;
    empty_glyphs(e);
    for (char c : {'A', 'B'}) std::memcpy(e.glyph_data + glyph_number(e.index_data, c) * 16, rows, sizeof rows);
  };
  for (int16_t shift = 0; shift < 3; ++shift) {
    SCOPED_TRACE(shift);
    fresh_page(0);
    font();
    fs.band_height = 3;
    cs.current_y = shift;
    apply(".left");
    build_line_object(CmdText, "A");
    apply(".down 1i");
    build_line_object(CmdText, "\\uAB\\u \\s4BA");
    layout_objects();
    PRSCAN();
    const std::vector<std::string> walked = band_inks();
    // Every text line drawn in every band, with nothing passed over.
    font();
    ops.clear();
    for (int16_t top = 0; top < fs.page_length; top = static_cast<int16_t>(top + 3)) {
      render_state.band_top = top;
      render_state.band_bottom = static_cast<int16_t>(top + 2);
      render_state.band_height = 3;
      for (ObjAddr at = object_list.start; obj_type(at) != ObjEnd; at = obj_next(at))
        if (obj_type(at) == ObjTextLine) render_text_line(at);
      send_band();
    }
    EXPECT_EQ(walked, band_inks());
    EXPECT_GE(walked.size(), 5u);
  }
}

TEST_F(Renderer, InvertTwiceLeavesNothing) {
  render_state.band_height = 8;
  draw_run(10, 0, 5, 3, 0);
  draw_run(12, 0, 6, 4, 0);
  EXPECT_EQ(band[11], 0x80);
  EXPECT_EQ(band[12], 0);
  EXPECT_EQ(band[16], 0x80);
  draw_run(12, 0, 6, 4, 0);
  EXPECT_EQ(band[12], 0x80);
  EXPECT_EQ(band[16], 0);
  draw_run(10, 0, 3, 0, 0);  // mode 0 clears
  EXPECT_EQ(band[10], 0);
}

// The editor's previews have only the fonts' index: a character is a bar
// from its glyph's top to the baseline over the middle of its advance.
TEST_F(Renderer, PreviewDrawsCharactersAsBars) {
  one_font();
  apply(".left");
  build_line_object(CmdText, "A");
  layout_objects();
  composition_mode = CompositionPreview;
  render_state.band_top = 0;
  render_state.band_bottom = 7;
  render_state.band_height = 8;
  render_text_line(object_list.start);
  composition_mode = CompositionPrint;
  // A is 10 wide, its glyph starts 2 rows below the cell top: rows 2..7 here,
  // columns 62..67.
  EXPECT_EQ(band[61], 0);
  for (int c = 62; c <= 67; ++c) EXPECT_EQ(band[c], 0x3F) << c;
  EXPECT_EQ(band[68], 0);
  EXPECT_EQ(font_entry(cs.font_slots[0]).glyph_data, nullptr);  // no glyph file was read
}

}  // namespace
}  // namespace lf

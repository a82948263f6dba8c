#include "compose/format_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compose/composition_mode.h"
#include "compose/composition_state.h"
#include "compose/dot_commands.h"
#include "compose/fatal_error.h"
#include "compose/format_state.h"
#include "compose/layout.h"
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

struct Rec {
  uint8_t code;
  int x;  // absolute start
  int flags;
};

// A page at 120 by 72 dpi, margins 60..900, with two test fonts loaded.
class FormatLine : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_set_budget(DefaultHeapBudget);
    clear_font_table();
    ASSERT_TRUE(take_object_buffer());
    composition_mode = CompositionPrint;
    test::fresh_format_state();
    cs = CompositionState{};
    start_object_list();
    cs.current_y = fs.top_limit_y;
    cs.font_slots[0] = static_cast<int16_t>(test::install_test_font("b:one", 20));
    cs.font_slots[1] = static_cast<int16_t>(test::install_test_font("b:two", 30));
    static const char* names[] = {"one", "two", nullptr};
    fs.font_list[0] = names[0];
    fs.font_list[1] = names[1];
    fs.font_list[2] = nullptr;
  }
  void TearDown() override {
    clear_font_table();
    give_object_buffer();
  }

  // Builds a text line (after the given dot commands) and returns its
  // records without the end marker.
  ObjAddr line_at = 0;
  std::vector<Rec> build(const std::string& text, const std::vector<std::string>& commands = {}) {
    for (const std::string& c : commands) test::interpret(c);
    line_at = object_list.current;
    static std::string keep;
    keep = text;
    build_line_object(CmdText, keep.c_str());
    std::vector<Rec> out;
    int x = 0;
    for (auto at = static_cast<ObjAddr>(line_at + 16);; at += CharRecordSize) {
      const auto r = read_object<CharRecord>(at);
      if (r.code == 0) break;
      x += r.advance;
      out.push_back({r.code, x, static_cast<uint16_t>(r.flags)});
    }
    return out;
  }
  static std::string codes(const std::vector<Rec>& recs) {
    std::string s;
    for (const Rec& r : recs) s += static_cast<char>(r.code);
    return s;
  }
};

TEST_F(FormatLine, LeftLineWithKerning) {
  auto recs = build("AVi", {".left"});
  ASSERT_EQ(codes(recs), "AVi");
  EXPECT_EQ(recs[0].x, 60);
  EXPECT_EQ(recs[1].x, 67);  // A is 10 wide, the pair A V kerns by 3
  EXPECT_EQ(recs[2].x, 77);
  const auto line = read_object<TextLineObject>(line_at);
  EXPECT_EQ(line.left, 60);
  EXPECT_EQ(line.right, 81);
  EXPECT_EQ(line.top, 72);
  EXPECT_EQ(line.bottom, 91);  // cell height 20
  EXPECT_EQ(line.baseline, 15);
  EXPECT_EQ(cs.current_y, 92);
  EXPECT_EQ(cs.error_count, 0);
  EXPECT_EQ(recs[0].flags & FlagFontMask, cs.font_slots[0]);
  EXPECT_EQ((recs[0].flags >> FlagShadingShift) & 7, 3);
  EXPECT_TRUE(recs[0].flags & FlagLetter);
}

TEST_F(FormatLine, CentreAndRight) {
  auto recs = build("AB");  // centred by default: 20 wide, a = 900 - 80 - 1 = 819
  EXPECT_EQ(recs[0].x, 60 + 409);
  recs = build("AB", {".right"});
  EXPECT_EQ(recs[1].x, 889);
  EXPECT_EQ(read_object<TextLineObject>(line_at).right, 899);
}

TEST_F(FormatLine, SerialNumber) {
  print_options.serial_number = 7;
  EXPECT_EQ(codes(build("Price: 5\\#3", {".left"})), "Price: 5007");
  EXPECT_EQ(codes(build("\\#")), "7");
  print_options.serial_number = 0;
}

TEST_F(FormatLine, FontChangesAndIllegalCommands) {
  auto recs = build("a\\f2b\\f3c", {".left"});
  EXPECT_EQ(codes(recs), "abc");
  EXPECT_EQ(recs[1].flags & FlagFontMask, cs.font_slots[1]);
  EXPECT_EQ(recs[2].flags & FlagFontMask, cs.font_slots[1]);  // \f3: the font stays
  EXPECT_EQ(cs.error_count, 1);                               // 208
  const auto line = read_object<TextLineObject>(line_at);
  EXPECT_EQ(line.bottom - line.top + 1, 30);  // the taller font
  EXPECT_EQ(codes(build("x\\qy")), "xy");
  EXPECT_EQ(cs.error_count, 2);                       // 203
  EXPECT_EQ(codes(build("a\\\\b\\.c\\")), "a\\b.c");  // a lone backslash at the end does nothing
}

TEST_F(FormatLine, TabsAreNeverJustified) {
  auto recs = build("ab\\tcd", {".full"});
  EXPECT_EQ(recs[0].x, 60);
  EXPECT_EQ(recs[1].x, 70);
  EXPECT_EQ(recs[2].x, 96);  // first default tab stop 0.8i
  EXPECT_EQ(recs[3].x, 106);
}

TEST_F(FormatLine, ElasticPointsWinOverTheMode) {
  auto recs = build("A\\e B", {".right"});
  EXPECT_EQ(recs[0].x, 60);
  // All the free space (900 - 86 - 1) goes to the blank that follows the point.
  EXPECT_EQ(recs[1].x, 70 + 813);
  EXPECT_EQ(recs[2].x, 76 + 813);
}

TEST_F(FormatLine, FullJustification) {
  auto one = build("A", {".full"});
  EXPECT_EQ(one[0].x, 60);  // one letter: not stretched
  // Two letters, no blank: the one gap takes all 900 - 80 - 1 = 819.
  auto two = build("AB", {".full"});
  EXPECT_EQ(two[1].x, 70 + 819);
  // A word of five letters is spaced over the column: 789 free dots, 197
  // per gap and the one left over in the first gap.
  auto word = build("ABCDE", {".full"});
  EXPECT_EQ(word[1].x, 70 + 198);
  EXPECT_EQ(word[4].x, 889);
  EXPECT_EQ(read_object<TextLineObject>(line_at).right, 899);
  // With blanks a letter gap takes at most 10 and the blank the rest:
  // 793 free dots, three gaps of 10, 763 before the blank.
  auto words = build("AB CD", {".full"});
  EXPECT_EQ(words[1].x, 80);
  EXPECT_EQ(words[2].x, 853);
  EXPECT_EQ(words[3].x, 869);
  EXPECT_EQ(words[4].x, 889);
}

TEST_F(FormatLine, BackspaceCentresAnAccent) {
  auto recs = build("e\\b'x", {".left"});
  ASSERT_EQ(codes(recs), "e'x");
  EXPECT_EQ(recs[1].x, 63);  // 4 wide over 10: centred
  EXPECT_FALSE(recs[1].flags & FlagLetter);
  EXPECT_EQ(recs[2].x, 70);  // the line goes on after the e
}

TEST_F(FormatLine, SpecialCharacters) {
  char text[64] = "caf\x82 \x8e!";
  EXPECT_TRUE(expand_special_chars(text, sizeof text));
  EXPECT_STREQ(text, "cafe\\B\x01 !");
  auto recs = build("\x82", {".left"});
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[1].code, 1);
  char i_form[8] = "\xa1";  // the accent first, the dotless i centred on it
  expand_special_chars(i_form, sizeof i_form);
  EXPECT_STREQ(i_form, "\x01\\B\x09");
}

// The accented i are an accent with the dotless i (code 9, a TAB's code)
// drawn over it: that 9 is the letter, while a TAB in the text still tabs.
TEST_F(FormatLine, AccentedIIsNoTab) {
  for (const char* i : {"\xa1", "\x8b", "\x8c", "\x8d"}) {
    auto recs = build(std::string("x") + i + "y", {".left"});
    ASSERT_EQ(recs.size(), 4u) << i;
    EXPECT_EQ(recs[2].code, 9) << i;
    EXPECT_EQ(recs[2].x, 70) << i;  // over the accent, not at a tab stop
    EXPECT_EQ(recs[3].x, 80) << i;
  }
  auto tabbed = build("x\ty", {".left"});
  EXPECT_EQ(tabbed[1].x, 96);  // the first default tab stop
}

// The codes of \c, \r, \v and the underline's end are characters of the
// code page too (¬ ½ ¼ ¡): in the text they are set as any code the
// fonts lack («, 174), never as a column, a rule or the underline's end.
TEST_F(FormatLine, MarkerCodesInTheTextAreNoCommands) {
  const auto lacking = build(
      "\\ua\xae"
      "b",
      {".left"});
  ASSERT_EQ(codes(lacking), "a b");
  for (const char* c : {"\xaa", "\xab", "\xac", "\xad"}) {
    auto recs = build(std::string("\\ua") + c + "b", {".left"});
    ASSERT_EQ(codes(recs), "a b") << int(static_cast<uint8_t>(*c));
    for (std::size_t i = 0; i < recs.size(); ++i) {
      EXPECT_EQ(recs[i].x, lacking[i].x) << int(static_cast<uint8_t>(*c));
      EXPECT_EQ(recs[i].flags, lacking[i].flags) << int(static_cast<uint8_t>(*c));
    }
  }
}

// An accented letter counts as one character towards the 255 of a line,
// though it is set as the letter, \B and the accent.
TEST_F(FormatLine, AccentedLettersAreNotCutByTheirExpansion) {
  char full[MaxExpandedChars + 16];
  std::memset(full, '\x82', MaxLineChars);
  full[MaxLineChars] = '\0';
  EXPECT_TRUE(expand_special_chars(full, sizeof full));
  EXPECT_EQ(std::strlen(full), 4u * MaxLineChars);
  auto recs = build(std::string(70, '\x82') + "x", {".left"});
  EXPECT_EQ(recs.size(), 141u);
  EXPECT_EQ(recs.back().code, 'x');
  EXPECT_EQ(cs.error_count, 0);
}

TEST_F(FormatLine, TrailingBlankIsNotAnError) {
  build("AB ", {".full"});
  EXPECT_EQ(cs.error_count, 0);
}

TEST_F(FormatLine, GotoZeroMeansNoStart) {
  test::interpret(".goto 0");
  fs.pending_line_x = fs.goto_x;
  auto recs = build("AB");
  EXPECT_EQ(recs[0].x, 60 + 409);  // justified normally
  fs.pending_line_x = 300;
  recs = build("AB");
  EXPECT_EQ(recs[0].x, 300);  // an explicit start: not justified
}

TEST_F(FormatLine, AutomaticColumns) {
  // Margins 60..900, line values 8 and 30: column width (840 - 16) / 3 = 274.
  auto recs = build("AB\\cCD\\cEF", {".center"});
  ASSERT_EQ(codes(recs),
            "AB\xaa"
            "CD\xaa"
            "EF");
  EXPECT_EQ(recs[0].x, 60 + (274 - 20) / 2);
  EXPECT_EQ(recs[2].x, 334);  // first boundary
  EXPECT_EQ(recs[3].x, 334 + 38 + (616 - 334 - 38 - 20) / 2);
  EXPECT_EQ(recs[5].x, 616);
  EXPECT_EQ(cs.error_count, 0);
  build("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ\\cx", {".left"});
  EXPECT_EQ(cs.error_count, 1);  // 212: the first column is too wide
}

TEST_F(FormatLine, ShortenedToTheMargins) {
  build(std::string(90, 'A'), {".left"});
  EXPECT_EQ(read_object<TextLineObject>(line_at).right, 900);
  EXPECT_EQ(cs.error_count, 1);  // 209
}

TEST_F(FormatLine, Bullets) {
  cs.bullet_state = 1;
  fs.bullet_symbol = '*';
  fs.bullet_font = 2;
  auto recs = build("AB", {".left"});
  ASSERT_EQ(codes(recs), "*AB");
  EXPECT_EQ(recs[0].x, 96);  // first tab stop
  EXPECT_EQ(recs[0].flags & FlagFontMask, cs.font_slots[1]);
  EXPECT_EQ(recs[1].x, 192);  // the next one, in font 1
  EXPECT_EQ(recs[1].flags & FlagFontMask, cs.font_slots[0]);
  EXPECT_EQ(cs.bullet_state, 2);
  recs = build("CD");
  EXPECT_EQ(recs[0].x, 192);
}

TEST_F(FormatLine, MeasuringWritesNoRecords) {
  composition_mode = CompositionMeasure;
  line_state.line_x = 0;
  EXPECT_EQ(format_text_line("AVi", fs.tab_stops, cs.font_slots, 1), 21);
  EXPECT_EQ(format_text_line(".left", fs.tab_stops, cs.font_slots, 1), 0);
  EXPECT_EQ(object_list.high_water, 0);
  composition_mode = CompositionPrint;
}

}  // namespace
}  // namespace lf

namespace lf {
namespace {

TEST_F(FormatLine, OverstrikeStartsWhereThePoppedCharacterStarted) {
  auto recs = build("AB\\oC", {".left"});
  ASSERT_EQ(codes(recs), "ABC");
  EXPECT_EQ(recs[1].x, 70);
  EXPECT_EQ(recs[2].x, 70);
}

// A line kerns against nothing and steps back over nothing of the line before.
TEST_F(FormatLine, NothingCarriesOverFromTheLineBefore) {
  build("A", {".left"});
  auto recs = build("V");
  EXPECT_EQ(recs[0].x, 60);  // not kerned against the A
  build("AB");
  recs = build("\\oC");
  ASSERT_EQ(codes(recs), "C");
  EXPECT_EQ(recs[0].x, 60);
}

TEST_F(FormatLine, TooManyColumnsStop) {
  int message = 0;
  try {
    build("a\\cb\\cc\\cd\\ce\\cf", {".define 200"});  // six columns cannot share 840 dots less 5 x 200
  } catch (const FatalStop& s) {
    message = s.message;
  }
  EXPECT_EQ(message, 141);
}

TEST_F(FormatLine, ColumnsInsideABoxReachToItsFrame) {
  test::interpret(".box f");
  ObjAddr box = object_list.current;
  build_line_object(CmdBox, ".box f");
  // Column 98..862 in the box; width (764 + 60 - 8) / 2 = 408 from 98 - 30.
  auto recs = build("AB\\cCD", {".left"});
  EXPECT_EQ(recs[2].x, 476);
  EXPECT_EQ(read_object<BoxObject>(box).kind, 'm');
}

TEST_F(FormatLine, LayoutFitsABoxToItsText) {
  test::interpret(".box f");
  ObjAddr box = object_list.current;
  build_line_object(CmdBox, ".box f");
  auto recs = build("AB");  // centred in 98..862: 469..489
  EXPECT_EQ(recs[0].x, 469);
  test::interpret(".box end");
  build_line_object(CmdBox, ".box end");
  layout_objects();
  const auto fitted = read_object<BoxObject>(box);
  EXPECT_EQ(fitted.kind, 'f');
  EXPECT_EQ(fitted.left, 469 - 38);
  EXPECT_EQ(fitted.right, 489 + 38);
}

TEST_F(FormatLine, BelowTheBottomOfThePage) {
  cs.current_y = 710;
  build("AB");
  EXPECT_EQ(read_object<TextLineObject>(line_at).bottom, 729);
  EXPECT_EQ(cs.error_count, 1);  // 211
}

}  // namespace
}  // namespace lf

namespace lf {
namespace {

// The editor's exact position: the marker stands for the cursor's character,
// which is set as itself while its record is remembered.
TEST_F(FormatLine, CursorMarkerRecordsItsCharacter) {
  run_state.position_mode = 1;
  cursor_mark = CursorMark{};
  cursor_mark.saved_char = 'B';
  auto recs = build(
      "A\xb2"
      "C",
      {".left"});
  run_state.position_mode = 0;
  ASSERT_EQ(codes(recs), "ABC");
  EXPECT_TRUE(cursor_mark.found);
  EXPECT_EQ(cursor_mark.line_object, line_at);
  EXPECT_EQ(cursor_mark.record, line_at + 16 + CharRecordSize);
  EXPECT_EQ(recs[1].x, 70);
}

}  // namespace
}  // namespace lf

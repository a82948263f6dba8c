/*
 * Feeds command lines to interpret and checks the command type it reports together with the fields
 * it leaves in the global format state. The table tests go through run_cases, which rebuilds the
 * fresh page before each line, so their cases do not depend on each other. Tests that call
 * interpret several times in a row keep the state between lines, and there the order matters.
 * Inches become dots at 120 across and 72 down, so 1i is expected as 120 in one field and 72 in
 * another.
 */
#include "compose/dot_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "compose/format_state.h"
#include "tests/support/format_fixture.h"

namespace lf {
namespace {

using test::interpret;
FormatState& fs = format_state;

// A line, the command type it must give, and what must hold afterwards. Each
// case starts from a fresh page at 120 by 72 dots per inch on an 8 by 11 inch
// sheet (960 by 792 dots, margins 60 and 72).
struct LineCase {
  std::string line;
  int type;
  // May be null where the type alone matters.
  std::function<void()> check;
};

void run_cases(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    // A failed expectation inside a check points at the lambda, so the trace adds the input line
    // that led to it.
    SCOPED_TRACE(c.line);
    test::fresh_format_state();
    EXPECT_EQ(interpret(c.line), c.type);
    if (c.check) c.check();
  }
}

// Fields a rejected command must leave as the fresh page had them.
void expect_fresh_page() {
  EXPECT_EQ(fs.page_width, 960);
  EXPECT_EQ(fs.page_length, 792);
  EXPECT_EQ(fs.top_limit_y, 72);
  // The lower and right limits mirror the upper and left ones: 792 - 72 = 720 and 960 - 60 = 900.
  EXPECT_EQ(fs.bottom_limit_y, 720);
  EXPECT_EQ(fs.left_margin_x, 60);
  EXPECT_EQ(fs.right_margin_x, 900);
}

TEST(InterpretLine, ClassifiesLines) {
  // Two letters after the dot are enough and further ones are ignored, so .ri gives CmdRight and
  // .leftovers gives CmdLeft, while .p is too short. An argument makes .left illegal, but .reverse
  // and .null accept one. The fresh page is already centred, so 'c' after .left x shows that the
  // rejected line changed nothing.
  run_cases({
      {"Some slide text", CmdText, nullptr},
      {"", CmdText, nullptr},
      {".p", CmdIllegal, nullptr},
      {".", CmdIllegal, nullptr},
      {".zz", CmdIllegal, nullptr},
      {".** anything at all, 1 2 3", CmdComment, nullptr},
      {".**", CmdComment, nullptr},
      {".LEFT", CmdLeft, [] { EXPECT_EQ(fs.justification, 'l'); }},
      {".leftovers", CmdLeft, nullptr},
      {".ri", CmdRight, [] { EXPECT_EQ(fs.justification, 'r'); }},
      {".full", CmdFull, [] { EXPECT_EQ(fs.justification, 'f'); }},
      {".center", CmdCenter, [] { EXPECT_EQ(fs.justification, 'c'); }},
      {".left x", CmdIllegal, [] { EXPECT_EQ(fs.justification, 'c'); }},
      {".reverse now", CmdReverse, nullptr},
      {".exit", CmdExit, nullptr},
      {".null 1 2", CmdNull, nullptr},
  });
}

TEST(InterpretLine, SplitsArguments) {
  test::fresh_format_state();
  // Blanks, commas and tabs all separate arguments, and a run of them counts once, so the doubled
  // comma adds no empty argument.
  interpret(".tab 1i,2i\t3i ,, 4i");
  EXPECT_EQ(fs.arg_count, 4);
  EXPECT_STREQ(fs.args[3], "4i");
  // The first argument may follow the name without a blank.
  interpret(".pa5i");
  EXPECT_EQ(fs.arg_count, 1);
  EXPECT_STREQ(fs.args[0], "5i");
  // A 16th argument is cut off and not counted.
  interpret(".font a b c d e f g h i j k l m n o p q");
  EXPECT_EQ(fs.command_type, CmdFont);
  EXPECT_EQ(fs.arg_count, 15);
  // The line has 17 names, a to q. The fifteenth is o, and the null after it ends the list.
  EXPECT_STREQ(fs.font_list[14], "o");
  EXPECT_EQ(fs.font_list[15], nullptr);
  // The copy is cut to 99 characters: the 100th is lost.
  std::string longline = ".ke " + std::string(94, 'x') + "yz";
  interpret(longline);
  // ".ke " and 94 x fill indexes 0 to 97, so y lands at 98 and z gives way to the terminator at
  // 99.
  EXPECT_EQ(fs.line_copy[98], 'y');
  EXPECT_EQ(fs.line_copy[99], '\0');
  // Returns the end of the line as written, at its newline.
  const char* text = ".left\nnext";
  EXPECT_EQ(interpret_line(text), text + 5);
}

TEST(InterpretLine, Page) {
  // The arguments are top, bottom, width and length. A negative bottom counts from the lower edge,
  // so -1i is 792 - 72 = 720, and one beyond the page is cut: 20i would be 1440 and becomes 792. A
  // top of -20i is an error instead of being cut. A new width takes the right margin with it: 720
  // - 60 = 660. Rejected lines must leave size, limits and margins as they were.
  run_cases({
      {".PAGE 1I -1I", CmdPage,
       [] {
         EXPECT_EQ(fs.top_limit_y, 72);
         EXPECT_EQ(fs.bottom_limit_y, 720);
       }},
      {".page 1i -1i", CmdPage, [] { EXPECT_EQ(fs.bottom_limit_y, 720); }},
      {".page", CmdPage, expect_fresh_page},
      {".page 3i 2i", CmdIllegal, expect_fresh_page},
      {".page 1i 20i", CmdPage, [] { EXPECT_EQ(fs.bottom_limit_y, 792); }},
      {".page 0 0 6i 8i", CmdPage,
       [] {
         EXPECT_EQ(fs.page_width, 720);
         EXPECT_EQ(fs.page_length, 576);
         EXPECT_EQ(fs.right_margin_x, 660);
         EXPECT_EQ(fs.paper_width, 960);  // only the editor's first page line moves the paper
       }},
      {".page 0 0 20i", CmdPage, [] { EXPECT_EQ(fs.page_width, 960); }},  // cut to the widest line
      {".page 0 0 -1", CmdIllegal, expect_fresh_page},
      {".page -20i", CmdIllegal, expect_fresh_page},
      {".page 1 2 3 4 5", CmdIllegal, expect_fresh_page},
      {".page x", CmdIllegal, expect_fresh_page},
      {".page screen", CmdPage,
       [] {
         EXPECT_EQ(fs.page_width, 640);
         EXPECT_EQ(fs.page_length, 200);
         EXPECT_EQ(fs.top_limit_y, 0);
         EXPECT_EQ(fs.bottom_limit_y, 200);
         EXPECT_EQ(fs.left_margin_x, 0);
         EXPECT_EQ(fs.right_margin_x, 640);
       }},
  });
}

TEST(InterpretLine, PageOnTheEditorsFirstLine) {
  test::fresh_format_state();
  fs.first_page_line = 1;
  fs.paper_width = 500;  // an earlier first line moved the paper
  interpret(".page 1i 2i");
  EXPECT_EQ(fs.paper_width, 960);  // restored from the snapshot
  EXPECT_EQ(fs.command_type, CmdPage);
  // With a size given, the paper follows the page: 6 * 120 = 720 and 8 * 72 = 576.
  interpret(".page 0 0 6i 8i");
  EXPECT_EQ(fs.paper_width, 720);
  EXPECT_EQ(fs.paper_length, 576);
  // Here the screen form also clears the configured default margins, not just the margins of the
  // current page.
  interpret(".page screen");
  EXPECT_EQ(fs.paper_width, 640);
  EXPECT_EQ(fs.default_left_margin, 0);
  EXPECT_EQ(fs.default_top_margin, 0);
}

TEST(InterpretLine, FontsTabsAndMoves) {
  // Tab stops keep the order in which they are written, and a 0 ends the list. Without arguments
  // there are fifteen stops 96 dots apart, the last at 15 * 96 = 1440. A bad second stop rejects
  // the line and leaves the old 192 in its place. .goto with one argument stores -1 for y. .up and
  // .down convert at the vertical resolution, so 1i is 72.
  run_cases({
      {".font p24 ?60 m40", CmdFont,
       [] {
         EXPECT_STREQ(fs.font_list[0], "p24");
         EXPECT_STREQ(fs.font_list[1], "c60");
         EXPECT_STREQ(fs.font_list[2], "m40");
         EXPECT_EQ(fs.font_list[3], nullptr);
         EXPECT_EQ(fs.bullet_symbol, '@');
       }},
      {".font", CmdIllegal, [] { EXPECT_STREQ(fs.font_list[0], "c40"); }},
      {".tab 3i 1i", CmdTab,
       [] {
         EXPECT_EQ(fs.tab_stops[0], 360);
         EXPECT_EQ(fs.tab_stops[1], 120);
         EXPECT_EQ(fs.tab_stops[2], 0);
       }},
      {".tab 0", CmdIllegal, [] { EXPECT_EQ(fs.tab_stops[0], 96); }},
      {".tab 1i -1i", CmdIllegal, [] { EXPECT_EQ(fs.tab_stops[1], 192); }},
      {".tab", CmdTab,
       [] {
         EXPECT_EQ(fs.tab_stops[0], 96);
         EXPECT_EQ(fs.tab_stops[14], 1440);
         EXPECT_EQ(fs.tab_stops[15], 0);
       }},
      {".include Other.PRE", CmdInclude, [] { EXPECT_STREQ(fs.include_name, "other.pre"); }},
      {".include", CmdIllegal, nullptr},
      {".include a b", CmdIllegal, nullptr},
      {".up 1i", CmdUp, [] { EXPECT_EQ(fs.move_up, 72); }},
      {".down -5", CmdDown, [] { EXPECT_EQ(fs.move_down, -5); }},
      {".down", CmdIllegal, nullptr},
      {".goto 1i", CmdGoto,
       [] {
         EXPECT_EQ(fs.goto_x, 120);
         EXPECT_EQ(fs.goto_y, -1);
       }},
      {".goto 1i 2i", CmdGoto, [] { EXPECT_EQ(fs.goto_y, 144); }},
      {".goto", CmdIllegal, nullptr},
      {".goto 1 2 3", CmdIllegal, nullptr},
      {".elastic", CmdElastic, [] { EXPECT_EQ(fs.elastic_weight, 1); }},
      {".elastic 3", CmdElastic, [] { EXPECT_EQ(fs.elastic_weight, 3); }},
      {".elastic 1 2", CmdIllegal, nullptr},
      {".spacing -2", CmdSpacing, [] { EXPECT_EQ(fs.line_spacing_adjust, -2); }},
      {".spacing", CmdSpacing, [] { EXPECT_EQ(fs.line_spacing_adjust, 0); }},
      {".spacing q", CmdIllegal, nullptr},
  });
}

TEST(InterpretLine, BulletsAndMargins) {
  // Margins are measured on the page width of 960: -1i is 840, and 20i, or 2400 dots, is cut to
  // 960. An omitted right margin is 900, so .margins -1i alone gives a valid 840 to 900. With
  // -0.2i the left margin would be 960 - 24 = 936, right of 900, and the line is rejected, as is
  // 5i 4i with 600 and 480.
  run_cases({
      {".bullet X 2", CmdBullet,
       [] {
         EXPECT_EQ(fs.bullet_symbol, 'X');  // case as written
         EXPECT_EQ(fs.bullet_font, 2);
         EXPECT_EQ(fs.bullet_end, 0);
       }},
      {".bullet *", CmdBullet,
       [] {
         EXPECT_EQ(fs.bullet_symbol, '*');
         EXPECT_EQ(fs.bullet_font, 1);
       }},
      {".bullet END", CmdBullet,
       [] {
         EXPECT_EQ(fs.bullet_end, 1);
         EXPECT_EQ(fs.bullet_symbol, '@');
       }},
      {".bullet", CmdBullet, [] { EXPECT_EQ(fs.bullet_end, 0); }},
      {".bullet ab", CmdIllegal, [] { EXPECT_EQ(fs.bullet_symbol, '@'); }},
      {".bullet a 2 3", CmdIllegal, nullptr},
      {".margins 1i 7i", CmdMargins,
       [] {
         EXPECT_EQ(fs.left_margin_x, 120);
         EXPECT_EQ(fs.right_margin_x, 840);
       }},
      {".margins", CmdMargins,
       [] {
         EXPECT_EQ(fs.left_margin_x, 60);
         EXPECT_EQ(fs.right_margin_x, 900);
       }},
      {".margins 1i -1i", CmdMargins, [] { EXPECT_EQ(fs.right_margin_x, 840); }},
      {".margins 1i 20i", CmdMargins, [] { EXPECT_EQ(fs.right_margin_x, 960); }},
      {".margins -1i", CmdMargins,
       [] {
         EXPECT_EQ(fs.left_margin_x, 840);
         EXPECT_EQ(fs.right_margin_x, 900);
       }},
      // A fifth of an inch from the right edge lies right of the default right margin.
      {".margins -0.2i", CmdIllegal, expect_fresh_page},
      {".margins 5i 4i", CmdIllegal, expect_fresh_page},
      {".margins 1 2 3", CmdIllegal, expect_fresh_page},
  });
}

TEST(InterpretLine, BoxesRulesAndDefines) {
  // The box numbers are vertical line, horizontal line, space beside and space below; omitted ones
  // become 8, 5, 30 and 18 on a fresh page. A bare .rule stores -1 for its values instead. Rule
  // positions count from the page edges, so -1i is 960 - 120 = 840, unless a final m makes them
  // count from the margins: 10 and -10 then give 60 + 10 = 70 and 900 - 10 = 890. After a rejected
  // .box f -1 the old 8 stays.
  run_cases({
      {".box", CmdBox,
       [] {
         EXPECT_EQ(fs.box_kind, 'f');
         EXPECT_EQ(fs.box_vertical_line, 8);
         EXPECT_EQ(fs.box_horizontal_line, 5);
         EXPECT_EQ(fs.box_space_beside, 30);
         EXPECT_EQ(fs.box_space_below, 18);
         EXPECT_EQ(fs.box_end, 0);
       }},
      {".box m 2 3 4 5", CmdBox,
       [] {
         EXPECT_EQ(fs.box_kind, 'm');
         EXPECT_EQ(fs.box_vertical_line, 2);
         EXPECT_EQ(fs.box_space_below, 5);
       }},
      {".box end", CmdBox, [] { EXPECT_EQ(fs.box_end, 1); }},
      {".box END", CmdBox, [] { EXPECT_EQ(fs.box_end, 1); }},
      {".box end now", CmdIllegal, [] { EXPECT_EQ(fs.box_end, 0); }},
      {".box x", CmdIllegal, nullptr},
      {".box f -1", CmdIllegal, [] { EXPECT_EQ(fs.box_vertical_line, 8); }},
      {".box f 1 2 3 4 5", CmdIllegal, nullptr},
      {".rule", CmdRule,
       [] {
         EXPECT_EQ(fs.rule_left_x, -1);
         EXPECT_EQ(fs.rule_right_x, -1);
         EXPECT_EQ(fs.rule_thickness, -1);
         EXPECT_EQ(fs.rule_space_below, -1);
       }},
      {".rule 1i -1i 3 4", CmdRule,
       [] {
         EXPECT_EQ(fs.rule_left_x, 120);
         EXPECT_EQ(fs.rule_right_x, 840);
         EXPECT_EQ(fs.rule_thickness, 3);
         EXPECT_EQ(fs.rule_space_below, 4);
       }},
      {".rule 10 -10 2 2 m", CmdRule,
       [] {
         EXPECT_EQ(fs.rule_left_x, 70);
         EXPECT_EQ(fs.rule_right_x, 890);
       }},
      {".rule 10 -10 2 2 x", CmdIllegal, [] { EXPECT_EQ(fs.rule_thickness, 5); }},
      {".rule 1 2 3 4 m 6", CmdIllegal, nullptr},
      {".define 1 2", CmdDefine,
       [] {
         EXPECT_EQ(fs.define_vertical_line, 1);
         EXPECT_EQ(fs.define_horizontal_line, 2);
         EXPECT_EQ(fs.define_space_beside, 30);
         EXPECT_EQ(fs.define_space_below, 18);
       }},
      {".define 0 -1", CmdIllegal, [] { EXPECT_EQ(fs.define_horizontal_line, 5); }},
      {".define 1 2 3 4 5", CmdIllegal, nullptr},
  });
}

TEST(InterpretLine, DefineOmittedValuesComeFromTheConfiguredDefaults) {
  test::fresh_format_state();
  interpret(".define 1 2 3 4");
  // Values left out here go back to 5 and 30; the 2 and 3 of the line before must not survive.
  interpret(".define 9");
  EXPECT_EQ(fs.define_vertical_line, 9);
  EXPECT_EQ(fs.define_horizontal_line, 5);
  EXPECT_EQ(fs.define_space_beside, 30);
  // A box opened afterwards takes the define group.
  interpret(".box");
  EXPECT_EQ(fs.box_vertical_line, 9);
}

TEST(InterpretLine, SectionsBlocksHues) {
  // The name field marks where the title starts, and line_end finds where it stops; case and inner
  // blanks are kept. The hue ranges differ: the foreground ends at 7, while box fill and
  // background go up to 8 and also take -1. Leaving a value out is not the same as writing ?: .hue
  // 2 keeps the current box fill and sets the background to -1, whereas ? takes the configured
  // default.
  run_cases({
      {".section My Title Here", CmdSection,
       [] {
         EXPECT_EQ(std::string(fs.section_name, line_end(fs.section_name)), "My Title Here");
         EXPECT_EQ(fs.section_end, 0);
       }},
      {".section End", CmdSection,
       [] {
         EXPECT_EQ(fs.section_end, 1);
         EXPECT_EQ(fs.section_name, nullptr);
       }},
      {".section", CmdIllegal, nullptr},
      {".block", CmdBlock, [] { EXPECT_EQ(fs.block_end, 0); }},
      {".block end", CmdBlock, [] { EXPECT_EQ(fs.block_end, 1); }},
      {".block here", CmdIllegal, nullptr},
      {".hue 8", CmdIllegal, [] { EXPECT_EQ(fs.hue_foreground, 0); }},
      {".hue 7 8 8", CmdHue,
       [] {
         EXPECT_EQ(fs.hue_foreground, 7);
         EXPECT_EQ(fs.hue_box_fill, 8);
         EXPECT_EQ(fs.hue_background, 8);
       }},
      {".hue 2", CmdHue,
       [] {
         EXPECT_EQ(fs.hue_foreground, 2);
         EXPECT_EQ(fs.hue_box_fill, 8);  // the current box fill
         EXPECT_EQ(fs.hue_background, -1);
       }},
      {".hue ? ? ?", CmdHue,
       [] {
         EXPECT_EQ(fs.hue_foreground, 0);
         EXPECT_EQ(fs.hue_box_fill, 8);
         EXPECT_EQ(fs.hue_background, 8);
       }},
      {".hue 1 9", CmdIllegal, nullptr},
      {".hue 1 -2", CmdIllegal, nullptr},
      {".hue 1 2 3 4", CmdIllegal, nullptr},
      {".hue 1 -1 -1", CmdHue, [] { EXPECT_EQ(fs.hue_box_fill, -1); }},
  });
}

TEST(InterpretLine, HueWithoutArgumentsTakesTheConfiguredDefaults) {
  test::fresh_format_state();
  interpret(".qh 3 4 5");
  // This line makes the current hues differ from the configured 3, 4 and 5, so the bare .hue below
  // passes only if it reads the defaults.
  interpret(".hue 1 2 3");
  interpret(".hue");
  EXPECT_EQ(fs.hue_foreground, 3);
  EXPECT_EQ(fs.hue_box_fill, 4);
  EXPECT_EQ(fs.hue_background, 5);
  interpret(".hue 1 ? ?");
  EXPECT_EQ(fs.hue_box_fill, 4);
  EXPECT_EQ(fs.hue_background, 5);
}

TEST(InterpretLine, ScreenShowCommands) {
  // An omitted wait time is stored as -1, and an omitted scroll style and step as 's' and 5. A
  // scroll step written as 0 is raised to 1. The .ke prompt keeps its case and its trailing blank,
  // and is null when nothing follows the name.
  run_cases({
      {".wait", CmdWait, [] { EXPECT_EQ(fs.wait_seconds, -1); }},
      {".wait 5", CmdWait, [] { EXPECT_EQ(fs.wait_seconds, 5); }},
      {".wait 1 2", CmdIllegal, nullptr},
      {".scroll n a 0", CmdScroll,
       [] {
         EXPECT_EQ(fs.scroll_clear, 'n');
         EXPECT_EQ(fs.scroll_style, 'a');
         EXPECT_EQ(fs.scroll_step, 1);
       }},
      {".scroll c", CmdScroll,
       [] {
         EXPECT_EQ(fs.scroll_style, 's');
         EXPECT_EQ(fs.scroll_step, 5);
       }},
      {".scroll x", CmdIllegal, nullptr},
      {".scroll c z", CmdIllegal, nullptr},
      {".scroll", CmdIllegal, nullptr},
      {".ke Your Name: ", CmdKe,
       [] { EXPECT_EQ(std::string(fs.keyboard_prompt, line_end(fs.keyboard_prompt)), "Your Name: "); }},
      {".ke", CmdKe, [] { EXPECT_EQ(fs.keyboard_prompt, nullptr); }},
  });
}

TEST(InterpretLine, ConfigurationCommands) {
  // Not every illegal line leaves the state alone: .qs 4i y still stores 480 and 0. An unknown
  // unit letter after a number is ignored, so 11x means 11 dots. .qg accepts any other word and
  // stores 0, while .qn rejects an unknown unit. .qb with three numbers changes nothing.
  run_cases({
      {".qq 3", CmdQq, [] { EXPECT_EQ(fs.printer_number, 3); }},
      {".qq x", CmdIllegal, [] { EXPECT_EQ(fs.printer_number, 0); }},
      {".qq 1 2", CmdIllegal, nullptr},
      {".qs 8i", CmdIllegal, [] { EXPECT_EQ(fs.paper_width, 960); }},
      {".qs 8i 11x", CmdQs,
       [] {
         EXPECT_EQ(fs.paper_width, 960);
         EXPECT_EQ(fs.paper_length, 11);
       }},
      {".qs 4i y", CmdIllegal,
       [] {  // the good value and the 0 are both stored
         EXPECT_EQ(fs.paper_width, 480);
         EXPECT_EQ(fs.paper_length, 0);
       }},
      {".qg hercules", CmdQg, [] { EXPECT_EQ(fs.graphics_adapter, 2); }},
      {".qg cga", CmdQg, [] { EXPECT_EQ(fs.graphics_adapter, 1); }},
      {".qg x", CmdQg, [] { EXPECT_EQ(fs.graphics_adapter, 0); }},
      {".qf P24", CmdQf, [] { EXPECT_STREQ(fs.default_font, "p24"); }},
      {".qf " + std::string(71, 'a'), CmdIllegal, [] { EXPECT_STREQ(fs.default_font, "c40"); }},
      {".qd a", CmdQd,
       [] {
         EXPECT_STREQ(fs.font_drive, "a:");
         EXPECT_STREQ(fs.file_drive, "a:");
       }},
      {".qd a c", CmdQd,
       [] {
         EXPECT_STREQ(fs.font_drive, "a:");
         EXPECT_STREQ(fs.file_drive, "c:");
       }},
      {".qd ab", CmdIllegal, [] { EXPECT_STREQ(fs.font_drive, "b:"); }},
      {".qn m", CmdQn, [] { EXPECT_EQ(fs.display_unit, 'm'); }},
      {".qn x", CmdIllegal, [] { EXPECT_EQ(fs.display_unit, 'i'); }},
      {".qm 1i 2i", CmdQm,
       [] {
         EXPECT_EQ(fs.default_left_margin, 120);
         EXPECT_EQ(fs.default_top_margin, 144);
       }},
      {".qb 1 2 3 4", CmdQb,
       [] {
         EXPECT_EQ(fs.default_vertical_line, 1);
         EXPECT_EQ(fs.default_space_below, 4);
       }},
      {".qb 1 2 3", CmdIllegal, [] { EXPECT_EQ(fs.default_vertical_line, 8); }},
      {".qc 12", CmdQc, [] { EXPECT_EQ(fs.qc_count, 12); }},
      {".qh 1 2 3", CmdQh,
       [] {
         EXPECT_EQ(fs.default_hue_foreground, 1);
         EXPECT_EQ(fs.default_hue_background, 3);
       }},
      {".qh 99 -5 3", CmdQh, [] { EXPECT_EQ(fs.default_hue_foreground, 99); }},  // no range check
  });
}

TEST(ResetPageState, StartsEveryPageFromTheConfiguredDefaults) {
  test::fresh_format_state();
  // These lines move fields off their fresh values, so the reset has something to undo. .left has
  // to come after .center: the default is 'c', and a page that was still centred would prove
  // nothing.
  for (const char* line : {".page 2i 3i 5i", ".margins 1 2", ".center", ".left", ".spacing 4", ".bullet x", ".hue 3",
                           ".tab 1i", ".font p24", ".qc 5", ".box m 1 1 1 1", ".scroll n a 3", ".wait 4", ".goto 5 6"})
    interpret(line);
  fs.pending_line_x = 40;
  reset_page_state();
  expect_fresh_page();
  EXPECT_EQ(fs.justification, 'c');
  EXPECT_EQ(fs.line_spacing_adjust, 0);
  EXPECT_EQ(fs.bullet_symbol, '@');
  EXPECT_EQ(fs.hue_foreground, 0);
  EXPECT_EQ(fs.hue_box_fill, 8);
  EXPECT_EQ(fs.tab_stops[0], 96);
  EXPECT_STREQ(fs.font_list[0], "c40");
  EXPECT_EQ(fs.font_list[1], nullptr);
  EXPECT_EQ(fs.qc_count, 0);
  EXPECT_EQ(fs.pending_line_x, 0);
  EXPECT_EQ(fs.box_vertical_line, 8);
  // After a reset the rule fields hold 5 and 18, not the -1 that a bare .rule stores.
  EXPECT_EQ(fs.rule_thickness, 5);
  EXPECT_EQ(fs.rule_space_below, 18);
  // These carry over from page to page.
  EXPECT_EQ(fs.scroll_clear, 'n');
  EXPECT_EQ(fs.scroll_step, 3);
  EXPECT_EQ(fs.wait_seconds, 4);
  EXPECT_EQ(fs.goto_x, 5);
}

}  // namespace
}  // namespace lf

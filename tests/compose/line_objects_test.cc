#include "compose/line_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compose/composition_state.h"
#include "compose/dot_commands.h"
#include "compose/fatal_error.h"
#include "compose/format_state.h"
#include "compose/layout.h"
#include "compose/page_objects.h"
#include "platform/heap.h"
#include "tests/support/format_fixture.h"

namespace lf {
namespace {

FormatState& fs = format_state;
CompositionState& cs = composition_state;

// A fresh page at 120 by 72 dpi on 8 by 11 inches: margins 60..900, top 72,
// bottom limit 720; box lines 8 and 5 dots, spaces 30 and 18.
class LineObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_set_budget(DefaultHeapBudget);
    ASSERT_TRUE(take_object_buffer());
    fresh_page();
  }
  static void fresh_page() {
    test::fresh_format_state();
    cs = CompositionState{};
    start_object_list();
    cs.current_y = fs.top_limit_y;
  }
  void TearDown() override { give_object_buffer(); }

  // Interprets the line and builds its object, as the composer does.
  static void apply(const std::string& line) {
    int type = test::interpret(line);
    ASSERT_NE(type, CmdIllegal) << line;
    if (type == CmdGoto)
      share_free_space(fs.goto_x, fs.goto_y, line.c_str());
    else
      build_line_object(type, line.c_str());
  }

  // The live objects of the list, in order.
  static std::vector<ObjAddr> objects() {
    std::vector<ObjAddr> out;
    ObjAddr at = object_list.start;
    for (uint8_t t = obj_type(at); t != ObjEnd; t = next_object(at))
      if (t != ObjDeleted) out.push_back(at);
    return out;
  }
};

TEST_F(LineObjects, BoxNarrowsAndRestoresTheColumn) {
  apply(".box");
  EXPECT_EQ(fs.left_margin_x, 60 + 38);
  EXPECT_EQ(fs.right_margin_x, 900 - 38);
  EXPECT_EQ(cs.current_y, 72 + 5 + 18);
  EXPECT_EQ(cs.open_box_count, 1);
  apply(".box end");
  EXPECT_EQ(fs.left_margin_x, 60);
  EXPECT_EQ(fs.right_margin_x, 900);
  EXPECT_EQ(cs.open_box_count, 0);
  auto objs = objects();
  ASSERT_EQ(objs.size(), 2u);
  EXPECT_EQ(obj_type(objs[0]), ObjBox);
  const auto box = read_object<BoxObject>(objs[0]);
  EXPECT_EQ(box.left, 60);
  EXPECT_EQ(box.right, 899);
  EXPECT_EQ(obj_type(objs[1]), ObjBoxEnd);
  const auto end = read_object<BoxEndObject>(objs[1]);
  EXPECT_EQ(end.top, 95);
  EXPECT_EQ(end.bottom, 99);
  EXPECT_EQ(cs.current_y, 95 + 5 + 18);
  EXPECT_EQ(cs.error_count, 0);
}

TEST_F(LineObjects, BoxWiderThanTheColumnLeavesOneDot) {
  apply(".margins 100 200");
  apply(".box f 40 5 20");
  EXPECT_EQ(fs.left_margin_x, 150);
  EXPECT_EQ(fs.right_margin_x, 151);
}

TEST_F(LineObjects, BoxEndWithoutABox) {
  apply(".box end");
  EXPECT_EQ(cs.error_count, 1);
  EXPECT_TRUE(objects().empty());
  EXPECT_EQ(fs.left_margin_x, 60);
  EXPECT_EQ(cs.current_y, 72);
}

TEST_F(LineObjects, EleventhNestedBoxStops) {
  for (int i = 0; i < MaxOpenBoxes; ++i) apply(".box f 0 0 0 0");
  int message = 0;
  try {
    apply(".box f 0 0 0 0");
  } catch (const FatalStop& s) {
    message = s.message;
  }
  EXPECT_EQ(message, 122);
}

TEST_F(LineObjects, RuleEnds) {
  struct Case {
    const char* setup;  // a line before the rule, or empty
    const char* rule;
    int left, right, thickness, errors;
  };
  const Case cases[] = {
      {"", ".rule", 60, 899, 5, 0},
      {"", ".rule 0 8i", 0, 959, 5, 0},     // right end equal to the page width: no diagnostic
      {"", ".rule -1 9i", 959, 959, 5, 1},  // beyond the page: clamped, 210
      {"", ".rule 1i -1i 3", 120, 839, 3, 0},
      {".box m", ".rule", 60, 899, 5, 0},  // a box drawn to the margins: its outer edges
      {".box f", ".rule", -1, -1, 5, 0},   // a fitted box: open until the layout pass
      {".box m 2 3 4 5", ".rule", 60, 899, 3, 0},
  };
  for (const Case& c : cases) {
    fresh_page();
    std::string setup = c.setup;
    if (!setup.empty()) apply(setup);
    int errors_before = cs.error_count;
    ObjAddr at = object_list.current;
    apply(c.rule);
    SCOPED_TRACE(std::string(c.setup) + " then " + c.rule);
    EXPECT_EQ(obj_type(at), ObjRule);
    const auto rule = read_object<RuleObject>(at);
    EXPECT_EQ(rule.left, c.left);
    EXPECT_EQ(rule.right, c.right);
    EXPECT_EQ(rule.thickness, c.thickness);
    EXPECT_EQ(rule.bottom - rule.top + 1, c.thickness);
    EXPECT_EQ(cs.error_count - errors_before, c.errors);
  }
}

TEST_F(LineObjects, RuleInAFittedBoxSpansItsInnerWidthAfterLayout) {
  apply(".box f");
  ObjAddr rule = object_list.current;
  apply(".rule");
  apply(".box end");
  layout_objects();
  auto objs = objects();
  ASSERT_EQ(objs.size(), 2u);  // the box end is gone
  ObjAddr box = objs[0];
  // Nothing else inside: the box becomes one drawn to the margins.
  EXPECT_EQ(read_object<BoxObject>(box).kind, 'm');
  EXPECT_EQ(read_object<RuleObject>(rule).left, 60 + 8);
  EXPECT_EQ(read_object<RuleObject>(rule).right, 899 - 8);
  // The rule sits at 95..99, the box end at 118..122: the box closes at 122.
  EXPECT_EQ(read_object<BoxObject>(box).bottom, 122);
}

TEST_F(LineObjects, BlocksCentreTheirContents) {
  apply(".block");
  apply(".rule 100 300");  // 100..299 in a block of 60..900
  apply(".block end");
  ObjAddr rule = objects()[1];
  layout_objects();
  // room left 40, room right 900 - 299 - 1 = 600: moved right by 280.
  EXPECT_EQ(read_object<RuleObject>(rule).left, 380);
  EXPECT_EQ(read_object<RuleObject>(rule).right, 579);
  EXPECT_EQ(objects().size(), 1u);
}

TEST_F(LineObjects, BlockWiderThanItsAreaStays) {
  apply(".block");
  apply(".rule 10 950");
  apply(".block end");
  ObjAddr rule = objects()[1];
  layout_objects();
  EXPECT_EQ(read_object<RuleObject>(rule).left, 10);
  EXPECT_EQ(read_object<RuleObject>(rule).right, 949);
}

TEST_F(LineObjects, BlockEndWithoutBlockDoesNothing) {
  apply(".block end");
  EXPECT_TRUE(objects().empty());
  EXPECT_EQ(cs.error_count, 0);
}

TEST_F(LineObjects, ElasticSpaceSharesTheFreeSpace) {
  apply(".rule 0 100 10 0");  // 72..81
  apply(".elastic");
  apply(".rule 0 100 10 0");  // 82..91, then pushed down
  apply(".elastic 3");
  apply(".rule 0 100 10 0");  // 92..101
  EXPECT_EQ(cs.elastic_weight_total, 4);
  EXPECT_EQ(cs.elastic_start, 102);
  apply(".goto 0");
  // unit = (720 - 102 - 1) / 4 = 154: the second rule moves 154, the third 4 * 154.
  auto objs = objects();
  ASSERT_EQ(objs.size(), 3u);
  EXPECT_EQ(read_object<RuleObject>(objs[0]).top, 72);
  EXPECT_EQ(read_object<RuleObject>(objs[1]).top, 82 + 154);
  EXPECT_EQ(read_object<RuleObject>(objs[2]).top, 92 + 616);
  EXPECT_EQ(read_object<RuleObject>(objs[2]).bottom, 101 + 616);
  EXPECT_EQ(cs.elastic_weight_total, 0);
  // The next .goto starts behind what this one moved.
  apply(".goto 0 10");
  EXPECT_EQ(read_object<RuleObject>(objs[2]).top, 92 + 616);
  EXPECT_EQ(cs.current_y, 72);  // above the top margin: 206, held at the margin
  EXPECT_EQ(cs.error_count, 1);
}

TEST_F(LineObjects, HueBands) {
  cs.page_start_flag = 1;
  apply(".hue 0 8 4");  // at the page start: a quarter inch (18 dots) from the edges
  cs.page_start_flag = 0;
  cs.current_y = 300;
  apply(".hue 0 8 2");
  apply(".hue 0 8 8");  // neutral: no band
  auto objs = objects();
  ASSERT_EQ(objs.size(), 2u);
  EXPECT_EQ(read_object<HueBandObject>(objs[0]).top, 18);
  EXPECT_EQ(read_object<HueBandObject>(objs[0]).bottom, 792 - 18 - 1);
  EXPECT_EQ(read_object<HueBandObject>(objs[0]).hue, 4);
  EXPECT_EQ(read_object<HueBandObject>(objs[1]).top, 300);
  layout_objects();
  EXPECT_EQ(read_object<HueBandObject>(objs[0]).bottom, 299);  // cut at the next band
}

TEST_F(LineObjects, WaitsStandAtTheLastLineBottom) {
  cs.last_line_bottom = 150;
  apply(".wait 3");
  apply(".reverse");
  auto objs = objects();
  ASSERT_EQ(objs.size(), 2u);
  EXPECT_EQ(obj_type(objs[0]), ObjWait);
  EXPECT_EQ(read_object<WaitObject>(objs[0]).top, 150);
  EXPECT_EQ(read_object<WaitObject>(objs[0]).seconds, 3);
  EXPECT_EQ(obj_type(objs[1]), ObjScreenOp);
}

}  // namespace
}  // namespace lf

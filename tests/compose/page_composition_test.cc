// Whole pages through compose_page: what the end of a page closes, moves
// held at the top margin, screen commands in print, the font table limit and
// keyboard lines.
#include <gtest/gtest.h>

#include <string>

#include "compose/compose_page.h"
#include "compose/composition_state.h"
#include "compose/fatal_error.h"
#include "compose/format_state.h"
#include "compose/line_objects.h"
#include "compose/page_objects.h"
#include "compose/run_state.h"
#include "tests/support/page_fixture.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/test_font.h"

namespace lf {
namespace {

class PageComposition : public test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    print_options.output = 1;  // verify: composed and counted, not rendered
  }
  // The types of the live objects left on the page, in order.
  static std::string object_types() {
    std::string out;
    ObjAddr at = object_list.start;
    for (uint8_t t = obj_type(at); t != ObjEnd; t = next_object(at))
      if (t != ObjDeleted) out += std::to_string(t) + " ";
    return out;
  }
};

TEST_F(PageComposition, OpenBoxesAreClosedAtThePageEnd) {
  test::ScriptedKeys keys{};
  open(".pa\n.box\n.block\n.box\n");
  compose_page();
  EXPECT_EQ(console.marked,
            "\r\nComposing page 1.\r\n"
            " <3>Closed an open box at end of page.</3>\r\n"
            " <3>Closed an open box at end of page.</3>\r\n"
            " <3>Closed an open block at end of page.</3>\r\n"
            "3 errors detected.\r\n"
            "Type \x11\xC4\xD9 to continue. \r\n");
  // box, block start, box, two box ends, the block end.
  EXPECT_EQ(object_types(), "4 5 4 6 6 7 ");
}

TEST_F(PageComposition, BlockInsideTheInnermostBoxClosesFirst) {
  test::ScriptedKeys keys{};
  open(".pa\n.box\n.block\n");
  compose_page();
  EXPECT_EQ(object_types(), "4 5 7 6 ");
  EXPECT_EQ(composition_state.error_count, 2);
}

TEST_F(PageComposition, MovesAboveTheTopMarginStopThere) {
  test::ScriptedKeys keys{};
  open(".pa\n.up 2i\n.down 1i\n.down -3i\n");
  compose_page();
  EXPECT_EQ(composition_state.current_y, format_state.top_limit_y);
  EXPECT_EQ(composition_state.error_count, 2);
  EXPECT_NE(console.text.find("Attempt to move above top margin.  Line 2:\r\n.up 2i\r\n"), std::string::npos);
  EXPECT_NE(console.text.find("Line 4:\r\n.down -3i\r\n"), std::string::npos);
}

TEST_F(PageComposition, ScreenCommandsInPrintLeaveNoObject) {
  test::ScriptedKeys keys{};
  open(".pa\n.wait 3\n.reverse\n");
  compose_page();
  EXPECT_EQ(object_types(), "");
  EXPECT_EQ(composition_state.error_count, 0);
  EXPECT_NE(console.text.find("PRINT will ignore SCREEN specific dot commands.  Line 2:\r\n.wait 3"),
            std::string::npos);
}

TEST_F(PageComposition, ThirtyFirstFontStops) {
  test::ScriptedKeys keys{};
  std::string key;
  for (uint8_t b : test::make_test_font_index()) key += static_cast<char>(b);
  std::string lines = ".pa\n";
  for (int line = 0; line < 3; ++line) {
    lines += ".fo";
    for (int i = line * 15 + 1; i <= std::min(31, line * 15 + 15); ++i) {
      dir.write("f" + std::to_string(i) + ".key", key);
      lines += " f" + std::to_string(i);
    }
    lines += "\n";
  }
  open(lines);
  int message = 0;
  try {
    compose_page();
  } catch (const FatalStop& s) {
    message = s.message;
  }
  EXPECT_EQ(message, 118);
}

TEST_F(PageComposition, KeyboardLineIsProcessedAsASourceLine) {
  // The Esc poll before the .ke line sees no key; then the typed line.
  test::ScriptedKeys keys{KeyNone, '.', 'x', 'x', 8, 'z', KeyEnter};
  open(".pa\n.ke Your name: \n");
  compose_page();
  EXPECT_NE(console.text.find("Your name: \r\n.xx\b \bz\r\n"), std::string::npos);
  EXPECT_NE(console.text.find("Ignored an illegal dot command.  Line 2:\r\n.xz\r\n"), std::string::npos);
  EXPECT_EQ(composition_state.error_count, 1);
}

TEST_F(PageComposition, FreeSpaceIsSharedAtThePageEnd) {
  test::ScriptedKeys keys{};
  open(".pa\n.rule 0 1i 1 0\n.elastic\n.rule 0 1i 1 0\n");
  compose_page();
  // The second rule is pushed to the bottom limit: 720 - 74 - 1 = 645 dots down.
  ObjAddr at = object_list.start;
  next_object(at);
  EXPECT_EQ(obj_type(at), ObjRule);
  EXPECT_EQ(read_object<RuleObject>(at).top, 73 + 645);
}

}  // namespace
}  // namespace lf

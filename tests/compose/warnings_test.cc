/*
 * Checks what a composition warning lists on the console and what it leaves in the shared counters
 * and flags. The fixture resets the print options, run state and composition state before each
 * test, since the reporting functions read and write these shared objects. A test then sets the
 * few fields it needs, reports a warning and reads back the fake console and composition_state.
 */
#include "compose/warnings.h"

#include <gtest/gtest.h>

#include "compose/composition_state.h"
#include "compose/run_state.h"
#include "tests/support/fake_console.h"

namespace lf {
namespace {

class ReportWarning : public ::testing::Test {
 protected:
  void SetUp() override {
    print_options = PrintOptions{};
    run_state = RunState{};
    composition_state = CompositionState{};
  }
  test::FakeConsole console;
};

TEST_F(ReportWarning, ListingFormat) {
  run_state.input_line = 7;
  // A text argument brings the line number and the text itself; a null one lists the sentence
  // alone. The second argument feeds error_count: 1 + 1 + 0 = 2.
  report_warning(202, 1, ".xx bad");
  report_warning(200, 1, nullptr);
  report_warning(204, 0, "text ");
  EXPECT_EQ(console.marked,
            " <3>Ignored an illegal dot command.</3>  Line 7:\r\n.xx bad\r\n"
            " <3>Closed an open box at end of page.</3>\r\n"
            " <3>Spaces at end of line affect justification.</3>  Line 7:\r\ntext \r\n");
  EXPECT_EQ(composition_state.error_count, 2);
}

TEST_F(ReportWarning, AnUncodedCharacterIsNamedByNumberAndAsItself) {
  run_state.input_line = 3;
  report_uncoded_character(U'\u6F22', "a ? b");
  EXPECT_EQ(console.marked,
            " <3>Printed ? for a character without a code:</3><3> U+6F22 </3><3>\u6F22</3>  Line 3:\r\na ? b\r\n");
  EXPECT_EQ(composition_state.error_count, 1);
}

TEST_F(ReportWarning, EveryNumberHasItsText) {
  EXPECT_STREQ(warning_text(213), "Ignored box end because no box was open.");
  EXPECT_STREQ(warning_text(207), "Truncated line with too many characters.");
  EXPECT_STREQ(warning_text(215), "Closed an open box at end of page.");
  // Numbers 0 and 250 get the same sentence as 215.
  EXPECT_STREQ(warning_text(0), "Closed an open box at end of page.");
  report_warning(250, 0, nullptr);
  EXPECT_EQ(console.text, " Closed an open box at end of page.\r\n");
}

TEST_F(ReportWarning, ScreenShowListsNothingAndPreviewMarksThePage) {
  print_options.screen = 1;
  report_warning(202, 1, ".xx");
  EXPECT_EQ(console.text, "");
  EXPECT_EQ(composition_state.error_count, 1);
  EXPECT_EQ(composition_state.preview_error_flag, 0);
  print_options.preview = 1;
  // Passing 0 as second argument leaves preview_error_flag down; the call with 1 raises it.
  report_warning(204, 0, "x ");
  EXPECT_EQ(composition_state.preview_error_flag, 0);
  report_warning(209, 1, "x");
  EXPECT_EQ(composition_state.preview_error_flag, 1);
  EXPECT_EQ(console.text, "");
}

}  // namespace
}  // namespace lf

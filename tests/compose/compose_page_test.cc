// The page loop as lfprint drives it: verify mode lists the page's
// diagnostics and its error count and waits; list mode sends the lines.
#include "compose/compose_page.h"

#include <gtest/gtest.h>

#include <string>

#include "compose/composition_mode.h"
#include "compose/composition_state.h"
#include "compose/fatal_error.h"
#include "compose/format_state.h"
#include "compose/page_objects.h"
#include "compose/run_state.h"
#include "compose/source_reader.h"
#include "tests/support/fake_console.h"
#include "tests/support/format_fixture.h"
#include "tests/support/page_fixture.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

// Each test opens a short presentation, calls compose_page directly and compares the console text,
// the listed lines or the run state it leaves behind. Setting output without a print image name
// selects verify mode, where scripted keys answer the polls and the wait; the list option selects
// list mode, which is checked through the listed lines instead.
class ComposePage : public test::PageTest {};

TEST_F(ComposePage, VerifyListsDiagnosticsWithTheirLineAndWaits) {
  print_options.output = 1;  // without a file name: verify
  // Each Esc poll before a line sees no key; the wait then takes x and Enter.
  test::ScriptedKeys keys{KeyNone, KeyNone, KeyNone, KeyNone, 'x', KeyEnter, 'y'};
  open(".pa\n.left\n.xx bad\n.wa 3\n.pa\n.zz\n");
  compose_page();
  EXPECT_EQ(console.marked,
            "\r\nComposing page 1.\r\n"
            " <3>Ignored an illegal dot command.</3>  Line 3:\r\n.xx bad\r\n"
            " <3>PRINT will ignore SCREEN specific dot commands.</3>  Line 4:\r\n.wa 3\r\n"
            "1 error detected.\r\n"
            "Type \x11\xC4\xD9 to continue. \r\n");
  // The y left over shows that the wait passed over x and ended at Enter, taking nothing further.
  EXPECT_EQ(keys.keys.size(), 1u);
  EXPECT_STREQ(line_buffer, ".pa");  // the next page's line stays pending
  EXPECT_EQ(run_state.pending_line, 1);

  console.marked.clear();
  run_state.page_number = 2;
  compose_page();
  EXPECT_EQ(console.marked,
            "\r\nComposing page 2.\r\n"
            " <3>Ignored an illegal dot command.</3>  Line 2:\r\n.zz\r\n"
            "1 error detected.\r\n"
            "Type \x11\xC4\xD9 to continue. \r\n");
}

TEST_F(ComposePage, ErrorCountWordingAndTheExitCommand) {
  print_options.output = 1;
  test::ScriptedKeys keys{};
  open(".pa\n.ex\n.sc c s 4\n");
  compose_page();
  EXPECT_NE(console.text.find("0 errors detected.\r\n"), std::string::npos);
  EXPECT_EQ(composition_state.error_count, 0);
  EXPECT_EQ(run_state.show_exit, 1);
  open(".pa\n.a1\n.a2\n");
  // Clearing the text keeps the first page's output out of the next check. Together with the test
  // above, the counts 0, 1 and 2 cover both the singular and the plural wording.
  console.text.clear();
  compose_page();
  EXPECT_NE(console.text.find("2 errors detected.\r\n"), std::string::npos);
}

TEST_F(ComposePage, ListModeSendsTheLinesOfOnePage) {
  print_options.list = 1;
  open(".pa\nCaf\x82 \xff\n.xx not interpreted\n.pa 2\nnext\n");
  compose_page();
  // Bytes 82h and FFh are listed as a backslash and their decimal value, 130 and 255. The listing
  // stops before the second .pa, and the unknown command goes out as plain text, which is why the
  // error count stays 0.
  EXPECT_EQ(listed, ".pa\r\nCaf\\130 \\255\r\n.xx not interpreted\r\n");
  EXPECT_EQ(console.text, "");
  EXPECT_EQ(composition_state.error_count, 0);
}

TEST_F(ComposePage, IncludedLinesBelongToThePage) {
  print_options.output = 1;
  test::ScriptedKeys keys{};
  dir.write("part.pre", ".p1\n.p2\n");
  open(".pa\n.in part\n.after\n");
  compose_page();
  EXPECT_NE(console.text.find("Line 2:\r\n.p1\r\n"), std::string::npos);
  EXPECT_NE(console.text.find("Line 2:\r\n.p2\r\n"), std::string::npos);
  EXPECT_NE(console.text.find("Line 3:\r\n.after\r\n"), std::string::npos);
  EXPECT_NE(console.text.find("3 errors detected."), std::string::npos);
}

TEST_F(ComposePage, EscBeforeALineEndsTheRun) {
  print_options.output = 1;
  // Esc is the very first key, so the stop has to come from a poll before a line, not from the
  // wait at the end of the page.
  test::ScriptedKeys keys{KeyEsc};
  open(".pa\n.le\n");
  try {
    compose_page();
    // Without this the test would pass even if compose_page returned normally.
    FAIL() << "no stop";
  } catch (const FatalStop& s) {
    EXPECT_EQ(s.message, -1);
  }
}

}  // namespace
}  // namespace lf

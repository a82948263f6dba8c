// Pages and lines of the open page: the page table's 200-page limit, .null
// lines in section mode, sections whose lines are not contiguous.
#include <gtest/gtest.h>

#include <string>

#include "edit/line_table.h"
#include "edit/page_table.h"
#include "edit/text_buffer.h"
#include "tests/support/editor_run.h"

namespace lf::test {
namespace {

const std::vector<int> SaveAndExit = {Esc, Enter, Enter};

// A row of the section-mode window: frame, section column (17 cells), the
// .null marker, divider, the text (58 cells), frame.
std::string section_row(const std::string& label, char marker, const std::string& text) {
  // Pads, or cuts, both parts to their fixed widths, which gives 1 + 17 + 1 + 1 + 58 + 1 = 79
  // characters. A comparison with it therefore checks the position of the frame and the divider
  // too.
  std::string l = label, t = text;
  l.resize(17, ' ');
  t.resize(58, ' ');
  return "\xBA" + l + marker + "\xBA" + t + "\xBA";
}

TEST(EditPages, TwoHundredPagesAreReachableAndEveryPageLineIsSaved) {
  EditorRun editor;
  std::string text;
  for (int i = 0; i < 205; ++i) text += ".page\r\nSlide " + std::to_string(i + 1) + "\r\n";
  text += "after the last page line\r\n";
  editor.dir.write("talk.pre", text);
  // 199 PgDn reach page 200; the 200th beeps, as on the last page.
  std::vector<int> keys(200, PgDn);
  EXPECT_EQ(editor.run({"/e", "talk"}, keys + SaveAndExit), 0);
  EXPECT_EQ(editor.keys_left, 0);
  // The table stops at 200 entries, but the page lines of slides 201 to 205 stay in the text as
  // part of the last page. That is why the saved file can still equal the input.
  EXPECT_EQ(page_table.page_count, 200);
  EXPECT_TRUE(editor.screen.showed("Page 200"));
  EXPECT_FALSE(editor.screen.showed("Page 201"));
  EXPECT_EQ(editor.screen.tones.back(), std::make_pair(39, 3));
  EXPECT_EQ(editor.dir.read("talk.pre"), text);
}

// No empty page is made before the first .pa, so three page lines give three pages. Page lines are
// known in short or long form and in upper or lower case, and each entry points at the first
// character of its line. Of the three PgUp, two lead back to page 1 and the third gives the only
// beep.
TEST(EditPages, ATextBeginningWithAPageLineStartsPageZeroThere) {
  EditorRun editor;
  editor.dir.write("talk.pre", ".pa\r\nOne\r\n.PAGE\r\nTwo\r\n.Pa\r\nThree\r\n");
  EXPECT_EQ(editor.run({"/e", "talk"}, {PgDn, PgDn, PgUp, PgUp, PgUp}), 0);
  EXPECT_EQ(page_table.page_count, 3);
  EXPECT_EQ(std::string(page_table.entries[1], 5), ".PAGE");
  EXPECT_EQ(std::string(page_table.entries[2], 3), ".Pa");
  EXPECT_EQ(editor.screen.tones.size(), 1u);  // PgUp on page 1 unchanged
}

TEST(EditPages, NullLinesAreShownEmptyWithAMarkAndWrittenBackAsNu) {
  EditorRun editor;
  editor.dir.write("talk.pre", ".section Title\r\n.null\r\n.section Body\r\nFirst\r\n.NULL extra\r\n.section end\r\n");
  // Section mode: the first window row is the .null line of Title.
  bool seen = false;
  EXPECT_EQ(editor.run({"talk"}, SaveAndExit), 0);
  // Screens without Title in the first window row, such as those before the page is drawn, are
  // passed over. The + in the third row marks a further line of the section above it.
  for (const auto& s : editor.screen.shown) {
    std::string row4 = MemoryScreen::row(&s, 4);
    if (row4.find("Title") != std::string::npos) {
      seen = true;
      EXPECT_EQ(row4, section_row("Title", '*', ""));
      EXPECT_EQ(MemoryScreen::row(&s, 5), section_row("Body", ' ', "First"));
      EXPECT_EQ(MemoryScreen::row(&s, 6), section_row("+", '*', ""));
    }
  }
  // Without this the test would pass when no screen had matched.
  EXPECT_TRUE(seen);
  // Each form of the command is written back as .nu, and the word after .NULL is lost.
  EXPECT_EQ(editor.dir.read("talk.pre"), ".section Title\r\n.nu\r\n.section Body\r\nFirst\r\n.nu\r\n.section end\r\n");
}

// The typed text takes the place of the .null line instead of joining it, so nothing of the
// command is left in the file.
TEST(EditPages, TypingOnANullLineMakesItAText) {
  EditorRun editor;
  editor.dir.write("talk.pre", ".section Title\r\n.null\r\n");
  EXPECT_EQ(editor.run({"talk"}, keys_of("Hello") + SaveAndExit), 0);
  EXPECT_EQ(editor.dir.read("talk.pre"), ".section Title\r\nHello\r\n");
}

TEST(EditPages, MessagesOfOpeningAPage) {
  struct Case {
    const char* name;
    std::string file;
    std::string row0, row1;
  } cases[] = {
      {"dot command between lines of a section", ".section One\r\nText\r\n.tab 1i\r\nMore text\r\n",
       "Error 43: Text lines in section not contiguous.", "Save file and use Custom Editor to correct the problem."},
      {"section without a line", ".section One\r\n.section Two\r\nText\r\n",
       "Error 20: Section must have a text line or .null", ""},
      {"page without a line", ".margins 1i 7i\r\n", "Error 21: Page must have a text line or .null", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun editor;
    editor.dir.write("talk.pre", c.file);
    // The first Enter acknowledges the message. The rest leaves through the dialog that Esc opens,
    // which shows that the editor can still be left normally after the error.
    EXPECT_EQ(editor.run({"talk"}, {Enter, Esc, 'e', Enter, 'y'}), 0);
    EXPECT_EQ(editor.keys_left, 0);
    bool seen = false;
    for (const auto& s : editor.screen.shown) {
      std::string row0 = MemoryScreen::row(&s, 0);
      // A match at position 0 is asked for, so the row may go on after the expected text.
      if (row0.rfind(c.row0, 0) != 0) continue;
      seen = true;
      // An empty row1 means that the second row is not checked, not that it must be blank.
      if (!c.row1.empty()) {
        EXPECT_EQ(MemoryScreen::row(&s, 1), c.row1);
      }
    }
    EXPECT_TRUE(seen) << c.row0;
  }
}

// Two steps to the right put the cursor between He and llo, so the line is split there and the
// file's two lines go in between. The name is typed as part, and the editor finds part.pre.
TEST(EditPages, CopyFileInsertsTheFileAtTheCursor) {
  EditorRun editor;
  editor.dir.write("talk.pre", "Hello\r\n");
  editor.dir.write("part.pre", "one\r\ntwo\r\n");
  // F3, Copy File (third letter item), its name field, then save.
  auto copy = std::vector<int>{F3, Right, Right, Enter} + keys_of("part") + std::vector<int>{Enter};
  EXPECT_EQ(editor.run({"/e", "talk"}, std::vector<int>{Right, Right} + copy + SaveAndExit), 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_EQ(editor.dir.read("talk.pre"), "Heone\r\ntwo\r\nllo\r\n");
}

TEST(EditPages, AFontThatCannotBeLoadedIsReportedAndCountingGoesOff) {
  struct Case {
    const char* name;
    std::string key_file;  // "-": none
    std::string row0;
  } cases[] = {
      {"missing", "-", "Error 26: Font file not found. File c40.key"},
      {"short", std::string(2047, '\0'), "Error 29: Invalid font file. File c40.key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun editor;
    // Makes sure that the missing case has no font file. The name is relative, so this relies on
    // the run's directory being the current one.
    std::remove("c40.key");
    if (c.key_file != "-") editor.dir.write("c40.key", c.key_file);
    editor.dir.write("talk.pre", "Hello\r\n");
    EXPECT_EQ(editor.run({"/e", "talk"}, {Enter}), 0);
    EXPECT_EQ(editor.keys_left, 0);
    EXPECT_TRUE(editor.screen.showed(c.row0));
    // Once acknowledged, the counting row says counting is off.
    EXPECT_TRUE(editor.screen.showed_row(" Counting turned off.  Use F10 to restore counting."));
  }
}

TEST(EditPages, ATemplateThatDoesNotStartWithAPageLineIsRefusedAndEditingGoesOn) {
  EditorRun editor;
  editor.dir.write("talk.pre", "Hello\r\n");
  editor.dir.write("short.tem", "\r\n");
  editor.dir.write("fonts.tem", ".font c40\r\nText\r\n");
  // Opens the second item of the F3 menu and types a template name without its .tem.
  auto customized = [](const std::string& name) {
    return std::vector<int>{F3, Right, Enter} + keys_of(name) + std::vector<int>{Enter};
  };
  // Each refusal waits for an Enter of its own. The A then lands in front of Hello, which proves
  // that neither attempt moved the cursor or changed the text.
  auto keys = customized("short") + std::vector<int>{Enter} + customized("fonts") + std::vector<int>{Enter} +
              keys_of("A") + SaveAndExit;
  EXPECT_EQ(editor.run({"/e", "talk"}, keys), 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_TRUE(editor.screen.showed("Error 14: Template must start with .pa command. File short.tem"));
  EXPECT_TRUE(editor.screen.showed("Error 14: Template must start with .pa command. File fonts.tem"));
  EXPECT_EQ(editor.dir.read("talk.pre"), "AHello\r\n");
}

// The template goes in after the current page and is opened with the cursor at its very start. The
// typed text therefore stands before .PAGE on the same line, and the old second page follows
// unchanged.
TEST(EditPages, ATemplateBecomesTheNextPage) {
  EditorRun editor;
  editor.dir.write("talk.pre", "Hello\r\n.page\r\nLast\r\n");
  editor.dir.write("title.tem", ".PAGE\r\nTitle\r\n");
  // F3, the Lumafoil templates, TITLE (sixth), then type on its page.
  auto keys = std::vector<int>{F3, Enter, 't', 't', Enter} + keys_of("My ") + SaveAndExit;
  EXPECT_EQ(editor.run({"/e", "talk"}, keys), 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_EQ(editor.dir.read("talk.pre"), "Hello\r\nMy .PAGE\r\nTitle\r\n.page\r\nLast\r\n");
}

}  // namespace
}  // namespace lf::test

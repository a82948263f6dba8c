// lfedit's start-up: its fatal messages, the two modes on a missing file,
// and the checks every presentation passes when it is first read.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/editor_run.h"

namespace lf::test {
namespace {

const std::string EnterMark = "Type \x11\xC4\xD9";

// Row 0 of a message: its text, then at column 69 the prompt for Enter.
std::string message_row(const std::string& text) {
  std::string row = text;
  row.resize(69, ' ');
  return row + EnterMark;
}

TEST(EditStartup, FatalMessagesEndTheProgramAfterEnter) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool without_configuration;
    long heap;
    std::string row0;
  } cases[] = {
      {"no file name", {}, false, 256000, "Error 1: Presentation file name required."},
      {"no lfconf.dat", {"talk"}, true, 256000, "Error 2.102: Invalid configuration file. File LFCONF.DAT"},
      {"/x is taken as the file name",
       {"/x", "talk"},
       false,
       256000,
       "Error 4.2: Invalid presentation file name. File /x"},
      {"name too long", {"abcdefghijk"}, false, 256000, "Error 4.1: Invalid presentation file name. File abcdefghijk"},
      {"under 5000 bytes of heap", {"talk"}, false, 4999, "Error 7.1: Not enough memory."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun editor(c.heap);
    editor.dir.write("talk.pre", "Hello\r\n");
    if (c.without_configuration) std::remove("lfconf.dat");
    // A key that is not Enter or Esc only beeps; Enter ends the program.
    EXPECT_EQ(editor.run(c.args, {'x', Enter}), 1);
    EXPECT_EQ(editor.keys_left, 0);
    EXPECT_TRUE(editor.screen.showed_row(message_row(c.row0))) << c.row0;
    EXPECT_EQ(editor.screen.tones.back(), std::make_pair(39, 3));  // the beep of 'x'
    EXPECT_EQ(editor.screen.live_row(0), "");                      // text mode again at the end
  }
}

TEST(EditStartup, SectionModeOnAMissingFileOffersTheTemplatesAndEscEndsWithMessage8) {
  EditorRun editor;
  EXPECT_EQ(editor.run({"talk"}, {Esc, Enter}), 1);
  EXPECT_EQ(editor.keys_left, 0);
  // The F3 menu of section mode was open at once.
  EXPECT_TRUE(editor.screen.showed_row(" Create New Page from Template"));
  EXPECT_TRUE(editor.screen.showed_row(message_row("Error 8.1: No presentation or template file available.")));
  EXPECT_EQ(editor.dir.read("talk.pre"), "");
}

TEST(EditStartup, SectionModeStartsFromACustomizedTemplateSavedUnderTheGivenName) {
  EditorRun editor;
  editor.dir.write("intro.tem", ".page\r\nWelcome\r\n");
  // F3 menu: the customized template item, its name field, then save and exit.
  auto keys = std::vector<int>{Right, Enter} + keys_of("intro") + std::vector<int>{Enter, Esc, Enter, Enter};
  EXPECT_EQ(editor.run({"talk"}, keys), 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_EQ(editor.dir.read("talk.pre"), ".page\r\nWelcome\r\n");
}

TEST(EditStartup, CustomModeOnAMissingFileGivesOnePageWithOneEmptyLine) {
  EditorRun editor;
  EXPECT_EQ(editor.run({"/E", "talk"}, keys_of("Hi") + std::vector<int>{Esc, Enter, Enter}), 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_EQ(editor.dir.read("talk.pre"), "Hi\r\n");
}

TEST(EditStartup, ReadingChecksAreFatalAtStartUp) {
  const std::string line57(57, 'x'), line58(58, 'x');
  const std::string bad_lines = "Error 45.1: Lines too long or invalid character. File talk.pre";
  const std::string bad_char = "Error 45.2: Lines too long or invalid character. File talk.pre";
  struct Case {
    const char* name;
    const char* mode;  // "" section mode, "/e" custom mode
    std::string file;
    std::string row0;  // empty: the file opens
    std::string row1;  // the hint row of the message, when it has one
  } cases[] = {
      {"58 characters in section mode", "", "A\r\n" + line58 + "\r\n", bad_lines,
       "Line 2 has 58 characters, more than 57 in section mode; lfedit /e opens it."},
      {"58 characters in custom mode", "/e", "A\r\n" + line58 + "\r\n", "", ""},
      {"57 characters in section mode", "", line57 + "\r\n", "", ""},
      {"77 characters on a dot line", "/e", "." + std::string(76, 'x') + "\r\n", bad_lines,
       "Line 1 has 77 characters, more than the 76 a line may have."},
      {"an 84-character comment in section mode", "", "A\r\n.**" + std::string(81, '-') + "\r\n", bad_lines,
       "Line 2 has 84 characters, more than the 76 a line may have."},
      {"a tab", "", "A\tB\r\n", bad_char, "Line 1 holds byte 09 at column 2, which cannot be typed here."},
      {"a character that cannot be typed", "/e", "A\x9F\r\n", bad_char,
       "Line 1 holds byte 9F at column 2, which cannot be typed here."},
      {"a UTF-8 character without a code", "", "caf\xC3\xA9\r\n\xE2\x80\x9Cq\r\n", bad_char,
       "Line 2 holds U+201C at column 1, which cannot be typed here."},
      {"a UTF-8 character whose code cannot be typed", "/e", "\xC3\xA9\xC2\xA5\n", bad_char,
       "Line 1 holds U+00A5 at column 2, which cannot be typed here."},
      {"no final line end", "", "A\r\nB", "Error 15: Template must end with CR/LF chars. File talk.pre", ""},
      {"0 bytes", "", "", "Error 12: Invalid template file. File talk.pre", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun editor;
    // Enter acknowledges a fatal message; otherwise Esc, x, Enter, y leaves.
    const bool refused = !c.row0.empty();
    EXPECT_EQ(
        editor.run_on_talk(c.file, c.mode, refused ? std::vector<int>{Enter} : std::vector<int>{Esc, 'e', Enter, 'y'}),
        refused ? 1 : 0);
    EXPECT_EQ(editor.keys_left, 0);
    if (refused) {
      // Both rows at once, before Enter ended the program.
      std::vector<std::string> rows = {message_row(c.row0)};
      if (!c.row1.empty()) rows.push_back(c.row1);
      EXPECT_TRUE(editor.screen.showed_rows(rows)) << c.row0;
    }
    EXPECT_EQ(editor.dir.read("talk.pre"), c.file);  // never changed
    // A backup only of a file the editor opened.
    EXPECT_EQ(std::ifstream(editor.dir.path() + "/talk.bak").good(), !refused);
  }
}

TEST(EditStartup, OnlyTheModesForbiddenExtensionIsRefused) {
  // Section mode takes every extension, the Custom Editor all but .tem;
  // the same check holds for a name typed when saving.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<int> keys;
    std::string message;     // empty: none
    std::string file, text;  // a file and what it holds at the end
  } cases[] = {
      {"a new .txt file in custom mode",
       {"/e", "talk.txt"},
       keys_of("A") + std::vector<int>{Esc, Enter, Enter},
       "",
       "talk.txt",
       "A\r\n"},
      {"a .tem file in custom mode",
       {"/e", "talk.tem"},
       {Enter},
       "Error 4.2: Invalid presentation file name. File talk.tem",
       "talk.tem",
       ".page\r\nOld\r\n"},
      {"a .tem file in section mode",
       {"talk.tem"},
       keys_of("A") + std::vector<int>{Esc, Enter, Enter},
       "",
       "talk.tem",
       ".page\r\nAOld\r\n"},
      {"saved as .bak",
       {"/e", "talk"},
       std::vector<int>{Esc, Enter} + keys_of("talk.bak") + std::vector<int>{Enter, 'y'},
       "",
       "talk.bak",
       "Old\r\n"},
      {"saved as .tem in custom mode",
       {"/e", "talk"},
       std::vector<int>{Esc, Enter} + keys_of("talk.tem") + std::vector<int>{Enter, Enter, Esc, 'e', Enter, 'y'},
       "Error 9.2: Invalid presentation file name. File talk.tem",
       "talk.tem",
       ".page\r\nOld\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun editor;
    editor.dir.write("talk.pre", "Old\r\n");
    editor.dir.write("talk.tem", ".page\r\nOld\r\n");
    // The start-up refusal ends with status 1.
    EXPECT_EQ(editor.run(c.args, c.keys), c.message.rfind("Error 4.", 0) == 0 ? 1 : 0);
    EXPECT_EQ(editor.keys_left, 0);
    if (c.message.empty()) {
      EXPECT_FALSE(editor.screen.showed("Error "));
    } else {
      EXPECT_TRUE(editor.screen.showed(c.message));
    }
    EXPECT_EQ(editor.dir.read(c.file), c.text);
  }
}

TEST(EditStartup, TheBackupIsMadeOnceFromTheFileAsItWas) {
  EditorRun editor;
  std::string big;
  for (int i = 0; i < 1200; ++i) big += "Line " + std::to_string(i) + " of a long presentation\r\n";
  ASSERT_GT(big.size(), 32000u);  // more than one backup buffer
  editor.dir.write("talk.pre", big);
  editor.dir.write("talk.bak", "an older backup");
  EXPECT_EQ(editor.run({"/e", "talk"}, {Esc, Enter, Enter}), 0);
  EXPECT_EQ(editor.dir.read("talk.bak"), big);
  EXPECT_EQ(editor.dir.read("talk.pre"), big);
}

TEST(EditStartup, APresentationLargerThanTheTextAreaIsFatal) {
  // 20000 bytes of heap give a text area of 4400 bytes.
  struct Case {
    const char* name;
    int lines, length;
    std::string row0;
  } cases[] = {
      {"more bytes than the area", 100, 50, "Error 13: Presentation is too long. File talk.pre"},
      {"the bytes fit, their CR do not", 205, 20, "Error 46: Presentation is too long. File talk.pre"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun editor(20000);
    std::string text;
    for (int i = 0; i < c.lines; ++i) text += std::string(static_cast<std::size_t>(c.length), 'x') + "\r\n";
    editor.dir.write("talk.pre", text);
    EXPECT_EQ(editor.run({"/e", "talk"}, {Enter}), 1);
    EXPECT_EQ(editor.keys_left, 0);
    EXPECT_TRUE(editor.screen.showed_row(message_row(c.row0))) << c.row0;
  }
}

}  // namespace
}  // namespace lf::test

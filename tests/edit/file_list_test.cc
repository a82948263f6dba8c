// The file list: search names, matching on the drive's directory without
// regard to case, screens of fifty names with their prompt, the names DOS
// could not show, and patterns typed into the editor's file-name fields.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "compose/format_state.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/file_list.h"
#include "tests/support/editor_run.h"
#include "tests/support/memory_screen.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/temp_dir.h"

namespace lf::test {
namespace {

constexpr int Space = 32;
const std::string Prompt = std::string(20, ' ') + "Type \x11\xC4\xD9 to continue";

// Names as show_file_page sets them: 16 columns each, five to a row.
std::string name_row(const std::vector<std::string>& names) {
  std::string row;
  for (const std::string& n : names) {
    row.resize(row.size() % 16 ? row.size() + 16 - row.size() % 16 : row.size(), ' ');
    row += n;
  }
  return row;
}

class FileList : public ::testing::Test {
 protected:
  void SetUp() override {
    editor_state.mode = EditMode::section;
    editor_state.status_drawn = false;
    editor_state.critical_error_word = 0;
    set_screen_layout();
    window = text_window_file_list();
    std::snprintf(format_state.file_drive, sizeof format_state.file_drive, "b:");
    ::setenv("LUMAFOIL_DRIVE_B", (dir.path() + "/b").c_str(), 1);
    std::filesystem::create_directories(dir.path() + "/b");
    file_list_shown = 0;
  }
  void TearDown() override { ::unsetenv("LUMAFOIL_DRIVE_B"); }

  void files(const std::vector<std::string>& names) {
    for (const std::string& n : names) dir.write("b/" + n, "x");
  }
  // Lists with the keys; -1 when the list asked for more keys than given.
  int list(const std::string& pattern, const std::string& default_pattern, std::initializer_list<int> keys) {
    ScriptedKeys script(keys);
    int found = -1;
    try {
      found = list_files(pattern, default_pattern);
    } catch (const EditorExit&) {
      return -1;
    }
    keys_left = static_cast<int>(script.keys.size());
    return found;
  }
  std::string row(std::size_t screen_number, int r) const {
    return MemoryScreen::row(&screen.shown.at(screen_number), r);
  }

  TempDir dir;
  MemoryScreen screen;
  FileListWindow window{};
  int keys_left = 0;
};

TEST_F(FileList, SevenFilesOnOneScreen) {
  files({"one.pre", "TWO.PRE", "Three.Pre", "four.pre", "five.pre", "six.pre", "seven.pre", "other.tem", "one.bak"});
  EXPECT_EQ(list("*.pre", "*.pre", {Enter}), 7);
  EXPECT_EQ(keys_left, 0);
  EXPECT_EQ(file_list_shown, 1);
  ASSERT_EQ(screen.shown.size(), 1u);
  EXPECT_EQ(window.names_row, screen_layout.window_top + 2);
  EXPECT_EQ(row(0, window.names_row), name_row({"five.pre", "four.pre", "one.pre", "seven.pre", "six.pre"}));
  EXPECT_EQ(row(0, window.names_row + 1), name_row({"Three.Pre", "TWO.PRE"}));
  EXPECT_EQ(row(0, window.names_row + 2), "");
  EXPECT_EQ(row(0, window.prompt_row), Prompt);
  // The names stay; the prompt row is blanked afterwards.
  EXPECT_EQ(screen.live_row(window.names_row), row(0, window.names_row));
  EXPECT_EQ(screen.live_row(window.prompt_row), "");
}

TEST_F(FileList, ScreensOfFiftyNames) {
  std::vector<std::string> names;
  for (int i = 0; i < 120; ++i) {
    char n[16];
    std::snprintf(n, sizeof n, "F%03d.PRE", i);
    names.push_back(n);
  }
  files(names);
  EXPECT_EQ(list("*.pre", "*.pre", {Enter, Space, Enter}), 120);
  EXPECT_EQ(keys_left, 0);
  ASSERT_EQ(screen.shown.size(), 3u);
  EXPECT_EQ(row(0, window.names_row), name_row({"F000.PRE", "F001.PRE", "F002.PRE", "F003.PRE", "F004.PRE"}));
  EXPECT_EQ(row(0, window.names_row + 9), name_row({"F045.PRE", "F046.PRE", "F047.PRE", "F048.PRE", "F049.PRE"}));
  EXPECT_EQ(row(1, window.names_row), name_row({"F050.PRE", "F051.PRE", "F052.PRE", "F053.PRE", "F054.PRE"}));
  EXPECT_EQ(row(2, window.names_row + 3), name_row({"F115.PRE", "F116.PRE", "F117.PRE", "F118.PRE", "F119.PRE"}));
  EXPECT_EQ(row(2, window.names_row + 4), "");  // the last screen's earlier names are gone
  for (std::size_t s = 0; s < 3; ++s) EXPECT_EQ(row(s, window.prompt_row), Prompt);

  screen.shown.clear();
  EXPECT_EQ(list("*.pre", "*.pre", {Esc}), 50);
  EXPECT_EQ(screen.shown.size(), 1u);
}

TEST_F(FileList, PatternsAndWhatTheyMatch) {
  files({"REP.PRE", "rep.tem", "REP", "REPORT.PRE", "talk.pre", "AXB.PRE", "ALPHA.BPE", "A.BP", "READ"});
  struct Case {
    const char* pattern;
    const char* default_pattern;
    std::vector<std::string> shown;
  } cases[] = {
      {"REP", "*.pre", {"REP", "REP.PRE", "rep.tem"}},  // no dot: every extension
      {"rep.", "*.pre", {"REP"}},                       // a dot: a blank extension
      // The * fills the name part, so B starts the extension: A???????BP?
      // matches A.BP and ALPHA.BPE, not AXB.PRE, as A*BP? does.
      {"A*B.P?E", "*.pre", {"A.BP", "ALPHA.BPE"}},
      {"A*BP?", "*.pre", {"A.BP", "ALPHA.BPE"}},
      {"?", "*.pre", {"AXB.PRE", "REP.PRE", "REPORT.PRE", "talk.pre"}},
      {"b:?", "*.tem", {"rep.tem"}},
      {"B:*.PRE", "*.tem", {"AXB.PRE", "REP.PRE", "REPORT.PRE", "talk.pre"}},
      {"read", "*.pre", {"READ"}},  // listed without a dot
      {"*.xyz", "*.pre", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    screen.shown.clear();
    EXPECT_EQ(list(c.pattern, c.default_pattern, {Enter}), static_cast<int>(c.shown.size()));
    ASSERT_EQ(screen.shown.size(), 1u);
    EXPECT_EQ(row(0, window.names_row), c.shown.empty() ? "No files matched." : name_row(c.shown));
  }
  screen.shown.clear();
  EXPECT_EQ(list("", "*.pre", {Enter}), 9);  // an empty pattern lists every file
}

TEST_F(FileList, NamesDosCannotShowAndMissingDirectories) {
  files({"toolongname.pre", "a.b.pre", "two words.pre", "ok.pre", ".hidden.pre", "caf\xc3\xa9.pre"});
  std::filesystem::create_directories(dir.path() + "/b/sub.pre");
  EXPECT_EQ(list("*.pre", "*.pre", {Enter}), 1);
  EXPECT_EQ(row(0, window.names_row), "ok.pre");

  // A drive whose directory does not exist finds nothing, without a message.
  ::setenv("LUMAFOIL_DRIVE_C", (dir.path() + "/missing").c_str(), 1);
  screen.shown.clear();
  EXPECT_EQ(list("c:*.pre", "*.pre", {Enter}), 0);
  ::unsetenv("LUMAFOIL_DRIVE_C");
  ASSERT_EQ(screen.shown.size(), 1u);
  EXPECT_EQ(row(0, 0), "");
  EXPECT_EQ(row(0, window.names_row), "No files matched.");
  EXPECT_EQ(row(0, window.prompt_row), Prompt);

  // A critical error during the search (drive not ready): message 42 first,
  // then row 0 blanked and an empty list, whatever the directory holds.
  editor_state.critical_error_word = static_cast<int16_t>(0xFF02);
  screen.shown.clear();
  EXPECT_EQ(list("*.pre", "*.pre", {Enter, Enter}), 0);
  EXPECT_EQ(keys_left, 0);
  ASSERT_EQ(screen.shown.size(), 2u);
  EXPECT_EQ(row(0, 0).substr(0, 40), "Error 42.2: DOS system. Drive not ready.");
  EXPECT_EQ(row(1, 0), "");
  EXPECT_EQ(row(1, window.names_row), "No files matched.");
}

TEST(FcbNames, MadeFromPatternsAndBack) {
  struct Case {
    const char* pattern;
    const char* fcb;
  } cases[] = {
      {"REP", "REP     ???"},
      {"*", "???????????"},
      {"A*B.P?E", "A???????BP?"},
      {"*.pre", "????????pre"},
      {"talk.pre", "talk    pre"},
      {"read.", "read       "},
      {"LONGFILENAME.PRE", "LONGFILENAM"},
      {"a.*", "a       ???"},
      {"*.*", "???????????"},
  };
  for (const Case& c : cases) EXPECT_EQ(make_fcb_name(c.pattern), c.fcb) << c.pattern;

  EXPECT_EQ(fcb_to_name("READ       "), "READ");
  EXPECT_EQ(fcb_to_name("REP     PRE"), "REP.PRE");
  EXPECT_EQ(fcb_to_name("A       B  "), "A.B");
  EXPECT_EQ(fcb_to_name("FILENAMEEXT"), "FILENAME.EXT");
}

// A pattern in a file-name field of the editor lists the files, then the
// field is offered again, empty.
TEST(FileListInTheEditor, APatternInTheTemplateFieldListsTheFilesThenAsksAgain) {
  EditorRun editor;
  editor.dir.write("talk.pre", "Body\r\n");
  editor.dir.write("a.tem", ".page\r\nFrom a\r\n");
  editor.dir.write("b.tem", ".page\r\nFrom b\r\n");
  // Section mode F3, the customized template field: *.tem, Enter, the
  // list's prompt, then a.
  auto keys = std::vector<int>{F3, Right, Enter} + keys_of("*.tem") + std::vector<int>{Enter, Enter} + keys_of("a") +
              std::vector<int>{Enter, Esc, Enter, Enter};
  EXPECT_EQ(editor.run({"talk"}, keys), 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_TRUE(editor.screen.showed_row(name_row({"a.tem", "b.tem"})));
  EXPECT_TRUE(editor.screen.showed_row(Prompt));
  EXPECT_EQ(editor.dir.read("talk.pre"), "Body\r\n.page\r\nFrom a\r\n");
  EXPECT_EQ(file_list_shown, 0);
}

}  // namespace
}  // namespace lf::test

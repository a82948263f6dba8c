// The help viewer: pages with headings and foot lines, the 20-line page
// break, topics without headings, its messages, the shipped help text with
// its generated index, and F1 in the editor.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "edit/editor_state.h"
#include "edit/help_index.h"
#include "edit/help_viewer.h"
#include "edit/menus.h"
#include "tests/support/editor_run.h"
#include "tests/support/memory_screen.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/temp_dir.h"

namespace lf::test {
namespace {

constexpr int Space = 32;
const std::string EnterName = "\x11\xC4\xD9";
const std::string Dashes(79, '-');

// The 200 bytes of an index: topic offsets by number, and the first topic
// numbers of the two modes.
std::string index_bytes(const std::map<int, int>& offsets, int first_section, int first_custom) {
  std::string bytes(200, '\0');
  auto put = [&bytes](int word, int value) {
    bytes[2 * word] = static_cast<char>(value & 0xFF);
    bytes[2 * word + 1] = static_cast<char>(value >> 8);
  };
  for (auto [topic, offset] : offsets) put(topic, offset);
  put(98, first_section);
  put(99, first_custom);
  return bytes;
}

std::string numbered_lines(const std::string& word, int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += word + " " + std::to_string(i) + "\n";
  return text;
}

// A row as the viewer writes it: texts placed at columns, blank between.
std::string placed(const std::vector<std::pair<int, std::string>>& parts) {
  std::string row;
  for (auto& [col, text] : parts) {
    row.resize(static_cast<std::size_t>(col), ' ');
    row += text;
  }
  return row;
}

class HelpViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    help_index = HelpIndex{};
    editor_state.mode = EditMode::section;
    editor_state.status_drawn = false;
    editor_state.cursor_col = editor_state.cursor_row = 0;
  }
  void TearDown() override { help_index = HelpIndex{}; }

  // The help text with the topic of qtop (section mode place 0) at its
  // start, then one more topic; the index points at both.
  void write_help(const std::string& topic) {
    std::string text = topic + ".qf3  Next topic, 1\n+p  Next\nNext text\n";
    dir.write("lfhelp", text);
    dir.write("lfhelp.ind", index_bytes({{0, 0}, {1, static_cast<int>(topic.size())}}, 0, 0));
  }
  // Runs the viewer on `menu` with the keys; false when it asked for more
  // keys than the script held.
  bool view(const MenuItem* menu, std::initializer_list<int> keys) {
    ScriptedKeys script(keys);
    try {
      view_help(menu);
    } catch (const EditorExit&) {
      return false;
    }
    keys_left = static_cast<int>(script.keys.size());
    return true;
  }
  std::string row(std::size_t screen, int r) const { return MemoryScreen::row(&this->screen.shown.at(screen), r); }

  TempDir dir;
  MemoryScreen screen;
  int keys_left = 0;
};

TEST_F(HelpViewer, TwoPagesWithHeadingsAndFootLines) {
  write_help(".qtop  Main menu, 2\n+page  First\n" + numbered_lines("Line", 1, 15) + "+page  Second\n" +
             numbered_lines("Line", 16, 20));
  ASSERT_TRUE(view(qtop, {Enter, Space}));
  EXPECT_EQ(keys_left, 0);
  ASSERT_EQ(screen.shown.size(), 2u);

  EXPECT_EQ(row(0, 0), placed({{8, "Help with First"}, {60, "Page 1 of 2"}}));
  EXPECT_EQ(row(0, 1), Dashes);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(row(0, 1 + i), "Line " + std::to_string(i));
  EXPECT_EQ(row(0, 17), "");
  EXPECT_EQ(row(0, 23), Dashes);
  EXPECT_EQ(row(0, 24), placed({{8, EnterName + " for page 2 (Second)"}, {60, "Esc to Cancel"}}));

  EXPECT_EQ(row(1, 0), placed({{8, "Help with Second"}, {60, "Page 2 of 2"}}));
  for (int i = 16; i <= 20; ++i) EXPECT_EQ(row(1, i - 14), "Line " + std::to_string(i));
  EXPECT_EQ(row(1, 7), "");
  EXPECT_EQ(row(1, 24), placed({{8, EnterName + " to go back to Main menu"}, {60, "Esc to Cancel"}}));
}

TEST_F(HelpViewer, HelpTextInUTF8IsShownInTheCodePage) {
  write_help(".qtop  Caf\xC3\xA9, 1\n+page  Only\nCaf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D \xE6\xBC\xA2\n");
  ASSERT_TRUE(view(qtop, {Enter}));
  EXPECT_EQ(row(0, 2), "Caf\x82 \"q\" ?");
  EXPECT_EQ(row(0, 24), placed({{8, EnterName + " to go back to Caf\x82"}, {60, "Esc to Cancel"}}));
}

TEST_F(HelpViewer, APagePartOfMoreThanTwentyLinesGoesOnToANewScreen) {
  write_help(".qtop  Long topic, 1\n+page  Only\n" + numbered_lines("Line", 1, 25));
  ASSERT_TRUE(view(qtop, {Enter, Enter}));
  ASSERT_EQ(screen.shown.size(), 2u);
  EXPECT_EQ(row(0, 2), "Line 1");
  EXPECT_EQ(row(0, 21), "Line 20");
  EXPECT_EQ(row(0, 22), "");
  EXPECT_EQ(row(0, 24), placed({{8, EnterName + " for page 2 (Only)"}, {60, "Esc to Cancel"}}));
  // The page number runs past the count of the topic line.
  EXPECT_EQ(row(1, 0), placed({{8, "Help with Only"}, {60, "Page 2 of 1"}}));
  EXPECT_EQ(row(1, 2), "Line 21");
  EXPECT_EQ(row(1, 6), "Line 25");
  EXPECT_EQ(row(1, 24), placed({{8, EnterName + " to go back to Long topic"}, {60, "Esc to Cancel"}}));
}

TEST_F(HelpViewer, ATopicWithoutPageCountHasNoHeadings) {
  write_help(".qtop  Plain topic\n" + numbered_lines("Text", 1, 24));
  // x is not a prompt key: it beeps and the prompt stays.
  ASSERT_TRUE(view(qtop, {'x', Enter, Enter}));
  EXPECT_EQ(keys_left, 0);
  ASSERT_EQ(screen.shown.size(), 3u);
  EXPECT_EQ(row(0, 0), "Text 1");
  EXPECT_EQ(row(0, 21), "Text 22");
  EXPECT_EQ(row(0, 23), "");
  EXPECT_EQ(row(0, 24), placed({{20, EnterName + " Next page       Esc Cancel"}}));
  EXPECT_EQ(screen.tones, (std::vector<std::pair<int, int>>{{39, 3}}));
  EXPECT_EQ(row(2, 0), "Text 23");
  EXPECT_EQ(row(2, 1), "Text 24");
  EXPECT_EQ(row(2, 24), placed({{20, "Type " + EnterName + " to return to menu."}}));
}

TEST_F(HelpViewer, EscAtAMoreFootLineLeavesAtOnce) {
  write_help(".qtop  Main menu, 2\n+page  First\nOne line\n+page  Second\nOther line\n");
  ASSERT_TRUE(view(qtop, {Esc}));
  EXPECT_EQ(screen.shown.size(), 1u);
  EXPECT_EQ(row(0, 2), "One line");
}

TEST_F(HelpViewer, TabsMoveToTheNextMultipleOfEight) {
  write_help(".qtop  Tabs, 1\n+page  Tabs\nab\tcd\t\tef\n");
  ASSERT_TRUE(view(qtop, {Enter}));
  EXPECT_EQ(row(0, 2), "ab      cd              ef");
}

TEST_F(HelpViewer, Messages) {
  const std::string Type = "Type " + EnterName;
  struct Case {
    const char* name;
    std::string help;   // "" writes no help text
    std::string index;  // "" writes no index
    EditMode mode;
    std::string message;
  } cases[] = {
      {"menu not in the topic table", ".qtop  T, 1\n+p  P\nx\n", index_bytes({}, 0, 0), EditMode::custom,
       "Error 32: Help index incomplete."},
      {"index of 150 bytes", ".qtop  T, 1\n+p  P\nx\n", std::string(150, '\0'), EditMode::section,
       "Error 33: Help file not found. File lfhelp.ind"},
      {"no index", ".qtop  T, 1\n+p  P\nx\n", "", EditMode::section, "Error 33: Help file not found. File lfhelp.ind"},
      {"no help text", "", index_bytes({}, 0, 0), EditMode::section, "Error 33: Help file not found. File lfhelp"},
      {"topic line followed by the next topic", ".qtop  T, 1\n.qf3  U, 1\n+p  P\nx\n", index_bytes({}, 0, 0),
       EditMode::section, "Error 34: Help topic not found."},
      {"first numbers past the offsets", ".qtop  T, 1\n+p  P\nx\n", index_bytes({}, 98, 98), EditMode::section,
       "Error 32: Help index incomplete."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir here;
    if (!c.help.empty()) here.write("lfhelp", c.help);
    if (!c.index.empty()) here.write("lfhelp.ind", c.index);
    help_index = HelpIndex{};
    editor_state.mode = c.mode;
    screen.shown.clear();
    // Each message waits for Enter; an unloaded index is read again at the
    // next F1, so every F1 gives the message.
    for (int f1 = 0; f1 < 2; ++f1) {
      ASSERT_TRUE(view(qtop, {Enter}));
      EXPECT_EQ(keys_left, 0);
      ASSERT_EQ(screen.shown.size(), static_cast<std::size_t>(f1 + 1));
      EXPECT_EQ(row(static_cast<std::size_t>(f1), 0), placed({{0, c.message}, {69, Type}}));
    }
  }
}

TEST(HelpFields, SplitAfterTheFirstWord) {
  struct Case {
    const char* line;
    const char* first;
    const char* second;
  } cases[] = {
      {".qtop     Main menu, 2\n", "Main menu", " 2"},
      {"+page  First\n", "First", ""},
      {".qtop  Title, 3, ignored, more\n", "Title", " 3"},
      {".qtop\n", "", ""},
      {".qtop   \n", "", ""},
      {"+p  A,B\n", "A", "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    HelpFields f = split_help_fields(c.line);
    EXPECT_EQ(f.first, c.first);
    EXPECT_EQ(f.second, c.second);
  }
}

// The shipped help text and the index the build made from it.
class ShippedHelp : public ::testing::Test {
 protected:
  static std::string read(const std::string& name) {
    std::ifstream in(std::string(LUMAFOIL_BUILD_DIR) + "/data/help/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void SetUp() override {
    text = read("lfhelp");
    index = read("lfhelp.ind");
    ASSERT_EQ(index.size(), 200u);
  }
  int word(int n) const {
    return static_cast<unsigned char>(index[2 * n]) | static_cast<unsigned char>(index[2 * n + 1]) << 8;
  }
  std::string text, index;
};

TEST_F(ShippedHelp, EveryMenuOfBothModesFindsItsOwnTopic) {
  for (const HelpTopic* table : {SectionHelpTopics, CustomHelpTopics}) {
    int first = word(table == SectionHelpTopics ? 98 : 99);
    for (int place = 0; table[place].menu; ++place) {
      SCOPED_TRACE(table[place].key);
      std::size_t offset = static_cast<std::size_t>(word(first + place));
      ASSERT_LT(offset, text.size());
      EXPECT_TRUE(offset == 0 || text[offset - 1] == '\n');
      std::string line = text.substr(offset, text.find('\n', offset) - offset);
      EXPECT_EQ(line.substr(0, line.find(' ')), std::string(".") + table[place].key);
    }
  }
}

TEST_F(ShippedHelp, EveryTopicShowsWithoutAMessage) {
  TempDir here;
  here.write("lfhelp", text);
  here.write("lfhelp.ind", index);
  MemoryScreen screen;
  for (EditMode mode : {EditMode::section, EditMode::custom}) {
    editor_state.mode = mode;
    editor_state.status_drawn = false;
    help_index = HelpIndex{};
    const HelpTopic* table = mode == EditMode::section ? SectionHelpTopics : CustomHelpTopics;
    for (int place = 0; table[place].menu; ++place) {
      SCOPED_TRACE(table[place].key);
      screen.shown.clear();
      screen.tones.clear();
      ScriptedKeys script;
      script.keys.assign(10, Enter);
      view_help(table[place].menu);
      ASSERT_FALSE(screen.shown.empty());
      EXPECT_TRUE(screen.tones.empty());  // a message sounds its tone
      for (const MemoryScreen::Screen& s : screen.shown) {
        std::string heading = MemoryScreen::row(&s, 0);
        EXPECT_EQ(heading.substr(0, 18), "        Help with ");
        // The page numbers count true: page n of m with n <= m.
        std::size_t at = heading.rfind("Page ");
        ASSERT_EQ(at, 60u);
        EXPECT_LE(heading[65], heading[70]) << heading;
      }
      EXPECT_NE(MemoryScreen::row(&screen.shown.back(), 24).find("to go back to"), std::string::npos);
    }
  }
  help_index = HelpIndex{};
}

// F1 in the editor: the top bar, a menu and a field lead to the viewer, and
// the editor's screen comes back with the menu as it was.
class HelpInTheEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    help_index = HelpIndex{};
    ::setenv("LUMAFOIL_APPEND", (std::string(LUMAFOIL_BUILD_DIR) + "/data/help").c_str(), 1);
    editor.dir.write("talk.pre", "Body\r\n");
  }
  void TearDown() override { help_index = HelpIndex{}; }
  // The first screen shown after the last one whose row 0 held `heading`.
  const MemoryScreen::Screen& after(const std::string& heading) const {
    std::size_t last = 0;
    for (std::size_t i = 0; i < editor.screen.shown.size(); ++i)
      if (MemoryScreen::row(&editor.screen.shown[i], 0).find(heading) != std::string::npos) last = i;
    return editor.screen.shown.at(last + 1);
  }
  EditorRun editor;
};

constexpr int F1 = 182, F8 = 189;
const std::vector<int> SaveAndExit = {Esc, Enter, Enter};

TEST_F(HelpInTheEditor, F1OnTheTopBarShowsItsTopicPageByPage) {
  EXPECT_EQ(editor.run({"talk"}, std::vector<int>{F1, Enter, Enter} + SaveAndExit), 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_TRUE(editor.screen.showed_row(placed({{8, "Help with Editing a page"}, {60, "Page 1 of 2"}})));
  EXPECT_TRUE(editor.screen.showed_row(placed({{8, "Help with The function keys"}, {60, "Page 2 of 2"}})));
  const MemoryScreen::Screen& back = after("Help with The function keys");
  EXPECT_EQ(MemoryScreen::row(&back, 0).substr(0, 5), " File");  // the editor's status row again
  EXPECT_EQ(MemoryScreen::row(&back, 23), MemoryScreen::row(&editor.screen.shown.front(), 23));  // the top bar
}

TEST_F(HelpInTheEditor, F1InAMenuReturnsToThatMenuWithItsItemHighlighted) {
  // Section mode F8: " Page Layout Commands " and the one item " Delete page ".
  EXPECT_EQ(editor.run({"talk"}, std::vector<int>{F8, F1, Enter, Esc} + SaveAndExit), 0);
  EXPECT_EQ(editor.keys_left, 0);
  const MemoryScreen::Screen& back = after("Help with Page commands");
  EXPECT_EQ(MemoryScreen::row(&back, 22), " Page Layout Commands");
  EXPECT_EQ(MemoryScreen::row(&back, 23), " Delete page");
  EXPECT_EQ(back[(23 * 80 + 1) * 2 + 1], 0x70);  // highlighted
  EXPECT_EQ(MemoryScreen::row(&back, 0).substr(0, 5), " File");
  EXPECT_EQ(editor.dir.read("talk.pre"), "Body\r\n");
}

TEST_F(HelpInTheEditor, F1InAFieldKeepsWhatWasTyped) {
  // Custom mode F3, the customized template field, "ab", F1, then "c" and
  // Esc: the field shows "ab" again after the help and takes more.
  EXPECT_EQ(editor.run({"/e", "talk"}, std::vector<int>{F3, Right, Enter, 'a', 'b', F1, Enter, 'c', Esc} + SaveAndExit),
            0);
  EXPECT_EQ(editor.keys_left, 0);
  const MemoryScreen::Screen& back = after("Help with Your own template");
  std::string field_row = MemoryScreen::row(&back, 21);
  EXPECT_EQ(field_row.substr(0, 21), " Template name is: ab");
  EXPECT_TRUE(editor.screen.showed_row(" Template name is: abc"));
  EXPECT_EQ(editor.dir.read("talk.pre"), "Body\r\n");
}

}  // namespace
}  // namespace lf::test

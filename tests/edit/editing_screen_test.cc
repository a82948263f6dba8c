// The editing screen: the status fields and their measurements, the editing
// keys and the limit warnings, driven by scripted keys and read back from
// the cells.
#include <gtest/gtest.h>

#include <string>

#include "platform/key_source.h"
#include "tests/support/editor_run.h"
#include "tests/support/test_font.h"

namespace lf::test {
namespace {

constexpr int Backspace = 8, Del = 206, End = 202, Ins = 205, F5 = 186, F8 = 189, F10 = 191;
constexpr int CtrlA = 1, CtrlPgDn = 241, CtrlPgUp = 255;

// Polls that find no key, so that the measurements between keys finish.
std::vector<int> idle() { return std::vector<int>(200, KeyNone); }
// Esc, "Save file and exit", the current name.
const std::vector<int> SaveAndExit = {Esc, Enter, Enter};

// The screen as it stood `back` keys before the end of the script (0: after
// the last key; the end of the script then set text mode).
const MemoryScreen::Screen* screen_back(const EditorRun& e, int back = 0) {
  return &e.screen.shown[e.screen.shown.size() - 2 - static_cast<std::size_t>(back)];
}

int count_tones(const EditorRun& e, int frequency) {
  int n = 0;
  for (auto& t : e.screen.tones) n += t.first == frequency;
  return n;
}

int screens_showing(const EditorRun& e, const std::string& text) {
  int n = 0;
  for (auto& s : e.screen.shown) n += MemoryScreen::row(&s, 0).find(text) != std::string::npos;
  return n;
}

// An editor whose c40 measures every glyph 10 dots wide (blank 6), 20 high.
struct Editor : EditorRun {
  Editor() {
    std::vector<uint8_t> index = make_test_font_index();
    dir.write("c40.key", std::string(index.begin(), index.end()));
  }
  // Edits `text` in the mode with `keys`, saves, and returns the file.
  std::string edit(bool custom, const std::string& text, const std::vector<int>& keys) {
    dir.write("talk.pre", text);
    std::vector<std::string> args = custom ? std::vector<std::string>{"/e", "talk"} : std::vector<std::string>{"talk"};
    EXPECT_EQ(run(args, keys + SaveAndExit), 0);
    EXPECT_EQ(keys_left, 0);
    return dir.read("talk.pre");
  }
};

TEST(EditingScreen, StatusRowsShowTheFieldsAndTheMeasuresInEachUnit) {
  // Printer 1 has 120 by 72 dots an inch; the margins are 0.5 and 8 inches,
  // the page runs from 1 to 11 inches. "Hello world" ends at 60 + 106 dots;
  // two lines of 20 dots from 72 reach 112.
  struct Case {
    const char* name;
    std::vector<int> keys;  // in the F10 menu
    std::string row1;
  } cases[] = {
      {"dots", {Enter}, " Line length:     166 of     900 dots   Page length:     112 of     720 dots"},
      {"inches", {Right, Enter}, " Line length:    1.38 of    7.50 in.    Page length:    1.56 of   10.00 in."},
      {"millimetres",
       {Right, Right, Enter},
       " Line length:    35.1 of   190.5 mm.    Page length:    39.5 of   254.0 mm."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor editor;
    editor.dir.write("talk.pre", ".section Intro\r\nHello world\r\nSecond\r\n");
    editor.run({"talk"}, std::vector<int>{F10} + c.keys + idle());
    EXPECT_EQ(MemoryScreen::row(screen_back(editor), 1), c.row1);
  }
  struct Row0 {
    const char* name;
    std::vector<int> keys;
    std::string row0;
  } rows[] = {
      {"first line", {}, " File talk.pre          Page  1             Line   1                INSERT"},
      {"second line", {Down}, " File talk.pre          Page  1             Line   2                INSERT"},
      {"overwrite", {Ins}, " File talk.pre          Page  1             Line   1             OVERWRITE"},
      {"next page", {PgDn}, " File talk.pre          Page  2             Line   1                INSERT"},
  };
  for (const Row0& r : rows) {
    SCOPED_TRACE(r.name);
    Editor editor;
    editor.dir.write("talk.pre", ".section Intro\r\nHello world\r\nSecond\r\n.page\r\n.section Two\r\nMore\r\n");
    editor.run({"talk"}, r.keys + idle());
    EXPECT_EQ(MemoryScreen::row(screen_back(editor), 0), r.row0);
  }
}

TEST(EditingScreen, LinesStopAtTheWindowWidthWithTheHighTone) {
  struct Case {
    const char* name;
    bool custom;
    std::string line;
  } cases[] = {
      {"section mode holds 57", false, std::string(56, 'x')},
      {"custom mode holds 76", true, std::string(75, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor editor;
    std::string head = c.custom ? "" : ".section A\r\n";
    std::string saved = editor.edit(c.custom, head + c.line + "\r\n", {End, 'a', 'b'});
    EXPECT_EQ(saved, head + c.line + "a\r\n");
    EXPECT_EQ(count_tones(editor, 700), 1);
  }
}

TEST(EditingScreen, SectionModeRefusesADotAtTheLineStartButTakesBackslashDot) {
  Editor editor;
  std::string saved =
      editor.edit(false, ".section A\r\nHello\r\n", keys_of(".") + std::vector<int>{Enter} + keys_of("\\."));
  EXPECT_EQ(saved, ".section A\r\n\\.Hello\r\n");
  EXPECT_EQ(screens_showing(editor, "Error 39: '.' not allowed as first char of line, use \\. instead."), 1);
  // Deleting the backslash would bring the dot to the start: refused too.
  Editor again;
  saved = again.edit(false, ".section A\r\n\\.Hello\r\n", {Del, Enter});
  EXPECT_EQ(saved, ".section A\r\n\\.Hello\r\n");
  EXPECT_EQ(screens_showing(again, "Error 39:"), 1);
}

TEST(EditingScreen, DelAndBackspaceJoinLinesOnlyWhenTheyFit) {
  struct Case {
    const char* name;
    bool custom;
    std::string text;
    std::vector<int> keys;
    std::string saved;
    int high_tones;
  } cases[] = {
      {"section: joined", false, ".section A\r\nab\r\ncd\r\n", {End, Del}, ".section A\r\nabcd\r\n", 0},
      {"section: backspace joins", false, ".section A\r\nab\r\ncd\r\n", {Down, Backspace}, ".section A\r\nabcd\r\n", 0},
      {"section: 30 + 30 is too long",
       false,
       ".section A\r\n" + std::string(30, 'x') + "\r\n" + std::string(30, 'y') + "\r\n",
       {End, Del},
       ".section A\r\n" + std::string(30, 'x') + "\r\n" + std::string(30, 'y') + "\r\n",
       1},
      {"section: not across sections",
       false,
       ".section A\r\nab\r\n.section B\r\ncd\r\n",
       {End, Del},
       ".section A\r\nab\r\n.section B\r\ncd\r\n",
       0},
      // A dot command between two lines of a section (message 43 at the
      // opening, acknowledged by Enter): joining would glue it to the text.
      {"section: not over a dot command",
       false,
       ".section A\r\nab\r\n.left\r\ncd\r\n",
       {Enter, End, Del},
       ".section A\r\nab\r\n.left\r\ncd\r\n",
       1 /* the message's */},
      {"custom: 40 + 40 is too long",
       true,
       std::string(40, 'x') + "\r\n" + std::string(40, 'y') + "\r\n",
       {End, Del},
       std::string(40, 'x') + "\r\n" + std::string(40, 'y') + "\r\n",
       1},
      {"custom: 38 + 38 fits",
       true,
       std::string(38, 'x') + "\r\n" + std::string(38, 'y') + "\r\n",
       {End, Del},
       std::string(38, 'x') + std::string(38, 'y') + "\r\n",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor editor;
    EXPECT_EQ(editor.edit(c.custom, c.text, c.keys), c.saved);
    EXPECT_EQ(count_tones(editor, 700), c.high_tones);
  }
}

TEST(EditingScreen, TheOnlyLineOfASectionBecomesANullLine) {
  for (int key : {Backspace, Del}) {
    SCOPED_TRACE(key);
    Editor editor;
    editor.dir.write("talk.pre", ".section A\r\n\r\n.section B\r\nText\r\n");
    editor.run({"talk"}, std::vector<int>{key} + idle());
    std::string row4 = MemoryScreen::row(screen_back(editor), 4);
    EXPECT_EQ(row4.substr(1, 18), "A                *") << row4;
    editor.run({"talk"}, std::vector<int>{key} + SaveAndExit);
    EXPECT_EQ(editor.dir.read("talk.pre"), ".section A\r\n.nu\r\n.section B\r\nText\r\n");
  }
}

TEST(EditingScreen, LineCommandsCutAndCopyLines) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::string saved;
  } cases[] = {
      {"Ctrl-N", {Right, 14}, "\r\none\r\ntwo\r\n"},
      {"Ctrl-Y", {Right, 25}, "two\r\n"},
      {"Ctrl-Home", {Right, Right, 242}, "e\r\ntwo\r\n"},
      {"Ctrl-End", {Right, 240}, "o\r\ntwo\r\n"},
      {"Ctrl-P then Ctrl-R", {16, Down, 18}, "one\r\none\r\ntwo\r\n"},
      {"Tab types \\T", {Right, 9}, "o\\Tne\r\ntwo\r\n"},
      {"a menu line goes above, the cursor keeps its column",
       {Right, Right, F8, Enter, 'X'},
       ".left \r\nonXe\r\ntwo\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor editor;
    EXPECT_EQ(editor.edit(true, "one\r\ntwo\r\n", c.keys), c.saved);
  }
}

TEST(EditingScreen, CtrlPgDnAndCtrlPgUpScrollByAWindow) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "L" + std::to_string(i) + "\r\n";
  auto top_row = [](const EditorRun& e, int back) {
    std::string row = MemoryScreen::row(screen_back(e, back), 3).substr(1, 6);
    return row.substr(0, row.find(' '));
  };
  Editor editor;
  editor.dir.write("talk.pre", text);
  // Custom mode shows 16 rows: the bottom line L16 becomes the top line.
  editor.run({"/e", "talk"}, {CtrlPgDn, CtrlPgDn, CtrlPgUp, CtrlPgUp, CtrlPgUp});
  EXPECT_EQ(top_row(editor, 5), "L1");
  EXPECT_EQ(top_row(editor, 4), "L16");
  EXPECT_EQ(top_row(editor, 3), "L30");  // L30 was the bottom line then
  EXPECT_EQ(top_row(editor, 2), "L15");
  EXPECT_EQ(top_row(editor, 1), "L1");
  EXPECT_EQ(top_row(editor, 0), "L1");  // nothing before the first line
  // One line below first_shown: nothing moves.
  Editor single;
  single.dir.write("talk.pre", "only\r\n");
  single.run({"/e", "talk"}, {CtrlPgDn});
  EXPECT_EQ(top_row(single, 0), "only");
}

TEST(EditingScreen, CtrlASelectsAnAccentedCharacter) {
  Editor editor;
  EXPECT_EQ(editor.edit(true, "Body\r\n", {CtrlA, 'e', '2'}),
            "\x8A"
            "Body\r\n");
  EXPECT_TRUE(editor.screen.showed_row("Select special character: a c e i n o u y C L"));
  EXPECT_TRUE(editor.screen.showed_row("e: 1=\x82 2=\x8A 3=\x88 4=\x89 ?"));
  // A key that is no base letter, or no form number, beeps.
  for (std::vector<int> keys : {std::vector<int>{CtrlA, 'z'}, std::vector<int>{CtrlA, 'c', '2'}}) {
    Editor refused;
    EXPECT_EQ(refused.edit(true, "Body\r\n", keys), "Body\r\n");
    EXPECT_EQ(count_tones(refused, 39), 1);
  }
}

TEST(EditingScreen, LimitWarningsAreGivenOnceWhenALengthCrossesItsLimit) {
  // The right margin at 2 inches leaves 180 dots: 18 characters.
  const std::string text = ".margins 0.5i 2i\r\n.section A\r\n" + std::string(17, 'x') + "\r\n";
  auto typing = std::vector<int>{End} + idle() + keys_of("a") + idle() + keys_of("b") + idle();
  {
    SCOPED_TRACE("section mode warns with message 50");
    Editor editor;
    std::string saved = editor.edit(false, text, typing + std::vector<int>{Enter} + keys_of("c") + idle());
    EXPECT_EQ(saved, ".margins 0.5i 2i\r\n.section A\r\n" + std::string(17, 'x') + "abc\r\n");
    EXPECT_EQ(screens_showing(editor, "Error 50: Line limit exceeded."), 1);
    EXPECT_TRUE(
        editor.screen.showed_row("Type \x11\xC4\xD9 for margin release.  These messages may be turned off with F10."));
  }
  {
    SCOPED_TRACE("custom mode beeps at 440 Hz");
    Editor editor;
    std::string custom_text = ".margins 0.5i 2i\r\n" + std::string(17, 'x') + "\r\n";
    editor.edit(true, custom_text, std::vector<int>{Down} + typing + keys_of("c") + idle());
    EXPECT_EQ(count_tones(editor, 440), 1);
    EXPECT_EQ(screens_showing(editor, "Error 50"), 0);
  }
  {
    SCOPED_TRACE("a page longer than its limit: message 51 once");
    Editor editor;
    std::string page = ".section A\r\n";
    for (int i = 0; i < 33; ++i) page += "x\r\n";  // 72 + 33 x 20 > 720
    editor.edit(false, page, idle() + std::vector<int>{Enter} + keys_of("y") + idle());
    EXPECT_EQ(screens_showing(editor, "Error 51: Page limit exceeded."), 1);
  }
}

}  // namespace
}  // namespace lf::test

namespace lf::test {
namespace {

TEST(EditingScreen, CustomModeTakesAChangedFontLineWhenTheCursorLeavesIt) {
  Editor editor;
  std::vector<uint8_t> tall = make_test_font_index(30);
  editor.dir.write("c24.key", std::string(tall.begin(), tall.end()));
  editor.dir.write("talk.pre", ".font c40\r\nBody\r\n");
  // Dots; then ".font c40" becomes ".font c24" and the cursor goes down.
  auto keys = std::vector<int>{F10, Enter, End, Backspace, Backspace} + keys_of("24") + idle();
  editor.run({"/e", "talk"}, keys + std::vector<int>{Down} + idle());
  // Body under c40 reaches 72 + 20 while the cursor is on the font line,
  // under c24 72 + 30 once it has left it.
  EXPECT_EQ(MemoryScreen::row(screen_back(editor, 1), 1).substr(53, 7), "     92");
  EXPECT_EQ(MemoryScreen::row(screen_back(editor), 1).substr(53, 7), "    102");
}

}  // namespace
}  // namespace lf::test

namespace lf::test {
namespace {

TEST(EditingScreen, AWaitingKeyAbandonsTheMeasurements) {
  Editor editor;
  editor.dir.write("talk.pre", "Body\r\n");
  // Dots and a full measurement; then End and "abc" come at once, so every
  // pass finds the next key waiting; the end of the keys lets it finish.
  editor.run({"/e", "talk"}, std::vector<int>{F10, Enter} + idle() + std::vector<int>{End} + keys_of("abc"));
  auto line_length = [&](int back) { return MemoryScreen::row(screen_back(editor, back), 1).substr(14, 7); };
  EXPECT_EQ(line_length(4), "    100");
  for (int back : {3, 2, 1}) EXPECT_EQ(line_length(back), "    100") << back;
  EXPECT_EQ(line_length(0), "    130");
}

}  // namespace
}  // namespace lf::test

// The command menus: walking them with letters and cursor keys, fields,
// cancelling, and the lines the finished selections insert.
#include <gtest/gtest.h>

#include <string>

#include "edit/menus.h"
#include "platform/key_source.h"
#include "tests/support/editor_run.h"

namespace lf::test {
namespace {

// Key codes as the scripts feed them to the editor. F3, which the tests also use, comes from an
// included header.
constexpr int F2 = 183, F4 = 185, F5 = 186, F6 = 187, F7 = 188, F8 = 189, F9 = 190, F10 = 191, CtrlX = 24;
// Esc opens the save dialog, the first Enter takes save and exit, the second accepts the file's
// own name. This works only from the text, so a script must have left its menus before these keys
// are added.
const std::vector<int> SaveAndExit = {Esc, Enter, Enter};

// Two hundred reads that find no key. They give the editor the idle time in which it measures the
// page; the tests that look at counts or at the hue in force need it before they go on.
std::vector<int> idle() { return std::vector<int>(200, KeyNone); }

// The screen as it stood `back` keys before the end of the script.
const MemoryScreen::Screen* screen_back(const EditorRun& e, int back = 0) {
  // The last entry of shown is passed over, so `back` 0 is the one before it. The index is
  // unsigned: a run that showed fewer than back + 2 screens would wrap to a huge number.
  return &e.screen.shown[e.screen.shown.size() - 2 - static_cast<std::size_t>(back)];
}

// The first reverse-video cell of a row at or after `from`, as "col"; -1 when none.
int highlight_column(const MemoryScreen::Screen* s, int row, int from = 0) {
  // A cell is two bytes, character then attribute, with 80 cells to a row. Row 22, column 20 has
  // its attribute at (22 * 80 + 20) * 2 + 1 = 3561, and 0x70 there marks the highlight.
  for (int col = from; col < 80; ++col)
    if ((*s)[(row * 80 + col) * 2 + 1] == 0x70) return col;
  return -1;
}

// A tone is a pair whose first part is the frequency; the second part is ignored. The tests below
// count 39 for the ordinary beep and 700 for the high tone.
int count_tones(const EditorRun& e, int frequency) {
  int n = 0;
  for (auto& t : e.screen.tones) n += t.first == frequency;
  return n;
}

// Runs a script on talk.pre in custom mode (/e) or section mode, then saves and returns the file.
// The check of keys_left proves that the editor read the script to its end, so a menu that closed
// too early or too late does not go unnoticed.
std::string edit(EditorRun& editor, bool custom, const std::string& text, const std::vector<int>& keys) {
  editor.dir.write("talk.pre", text);
  // Custom mode loads the fonts of a new .font line for measuring.
  for (const char* font : {"c24.key", "p40.key"}) editor.dir.write(font, std::string(2048, '\0'));
  std::vector<std::string> args = custom ? std::vector<std::string>{"/e", "talk"} : std::vector<std::string>{"talk"};
  EXPECT_EQ(editor.run(args, keys + SaveAndExit), 0);
  EXPECT_EQ(editor.keys_left, 0);
  return editor.dir.read("talk.pre");
}

// Each script starts with the cursor at the B of the only line. A dot command becomes a line of
// its own above it, while an in-line command such as \F2 goes into the line at the cursor. In the
// margins case F8 opens the menu, m moves to the item, Enter opens its field, and the last Enter
// inserts the typed values after the command.
TEST(Menus, TheSelectionsOfTheExamplesProduceTheirLines) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::string saved;
  } cases[] = {
      {"F8 Left alignment", {F8, Enter}, ".left \r\nBody\r\n"},
      {"F8 Start new page, empty field", std::vector<int>{F8} + keys_of("s") + std::vector<int>{Enter, Enter},
       ".page \r\nBody\r\n"},
      {"F8 Margins 1i 7i",
       std::vector<int>{F8} + keys_of("m") + std::vector<int>{Enter} + keys_of("1i 7i") + std::vector<int>{Enter},
       ".margins 1i 7i\r\nBody\r\n"},
      {"F5 Choose font C24 P40, exit",
       std::vector<int>{F5, Enter, Enter} + keys_of("ppp") + std::vector<int>{Enter, Enter},
       ".font C24 P40\r\nBody\r\n"},
      {"F5 Change font within line 2", std::vector<int>{F5, Right, Enter} + keys_of("2") + std::vector<int>{Enter},
       "\\F2Body\r\n"},
      {"F6 Bullet with special symbol * 3",
       std::vector<int>{F6, Enter, Right, Enter} + keys_of("* 3") + std::vector<int>{Enter}, ".bullet * 3\r\nBody\r\n"},
      {"F6 End bullet item", std::vector<int>{F6, Enter} + keys_of("e") + std::vector<int>{Enter},
       ".bullet end\r\nBody\r\n"},
      {"F6 Start your own box",
       std::vector<int>{F6} + keys_of("b") + std::vector<int>{Enter, Right, Enter} + keys_of("f 2 2 10 10") +
           std::vector<int>{Enter},
       ".box f 2 2 10 10\r\nBody\r\n"},
      {"F6 Change hue within line 4",
       std::vector<int>{F6} + keys_of("hh") + std::vector<int>{Enter, Right, Enter} + keys_of("4") +
           std::vector<int>{Enter},
       "\\H4Body\r\n"},
      {"F9 Scroll c s 5",
       std::vector<int>{F9} + keys_of("s") + std::vector<int>{Enter, Enter, Enter} + keys_of("5") +
           std::vector<int>{Enter},
       ".scroll c s 5\r\nBody\r\n"},
      {"F4 Start Section Summary", std::vector<int>{F4, Enter} + keys_of("Summary") + std::vector<int>{Enter},
       ".section Summary\r\nBody\r\n"},
      {"F3 Include File notes.pre",
       std::vector<int>{F3} + keys_of("i") + std::vector<int>{Enter} + keys_of("notes.pre") + std::vector<int>{Enter},
       ".include notes.pre\r\nBody\r\n"},
      {"F7 Up 2i",
       std::vector<int>{F7} + keys_of("u") + std::vector<int>{Enter} + keys_of("2i") + std::vector<int>{Enter},
       ".up 2i\r\nBody\r\n"},
      {"F9 New screen page", {F9, Enter}, ".page screen\r\nBody\r\n"},
  };
  // A fresh editor and directory for each case, so that no selection or text carries over to the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun editor;
    EXPECT_EQ(edit(editor, true, "Body\r\n", c.keys), c.saved);
  }
}

// Both rows describe the same page, so they also fix the scale: 900 dots across are 7.50 inches,
// or 120 to the inch, and 720 dots down are 10.00 inches, or 72 to the inch. The line's 60 dots
// therefore read 0.50.
TEST(Menus, CountInInchesSwitchesTheUnitFromDots) {
  EditorRun editor;
  editor.dir.write("talk.pre", "Body\r\n");
  // Custom mode's F10: Count in dots first, then Count in inches.
  editor.run({"/e", "talk"}, std::vector<int>{F10, Enter} + idle() + std::vector<int>{F10, Right, Enter} + idle());
  // The default font here has no widths: the line ends at the margin.
  EXPECT_TRUE(editor.screen.showed_row(" Line length:      60 of     900 dots   Page length:      72 of     720 dots"));
  // The second idle stretch has to come after the unit is chosen, and this reads the counting row
  // as it stands at the end of it.
  EXPECT_EQ(MemoryScreen::row(screen_back(editor), 1),
            " Line length:    0.50 of    7.50 in.    Page length:    1.00 of   10.00 in.");
}

TEST(Menus, LettersWalkTheItemsThatBeginWithThemAndEnterChooses) {
  EditorRun editor;
  editor.dir.write("talk.pre", ".section A\r\nBody\r\n");
  // Section mode's Set Options: four items begin with C; the walk wraps.
  editor.run({"talk"}, std::vector<int>{F10} + keys_of("cccc") + keys_of("ccc") + std::vector<int>{Enter});
  // The script has nine keys, so back 8 is the screen after F10, when the menu has just opened on
  // its first item. Each c then moves one item on: the third reaches Counting off (back 5), the
  // fourth wraps to Count in dots (back 4), and the seventh is on Counting off again (back 1).
  struct Step {
    int back, row, col;
  } steps[] = {
      {8, 22, 20},  // Count in dots, the first letter item
      {7, 22, 40},  // Count in inches
      {6, 22, 64},  // Count in mm
      {5, 23, 0},   // Counting off
      {4, 22, 20},  // wrapped
      {1, 23, 0},   // Counting off, chosen by Enter
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.back);
    const MemoryScreen::Screen* screen = screen_back(editor, s.back);
    // The menu's items lie on rows 22 and 23. Checking the other row as well proves that the old
    // highlight was taken away when the new one was drawn.
    int other = s.row == 22 ? 23 : 22;
    EXPECT_EQ(highlight_column(screen, s.row), s.col);
    EXPECT_EQ(highlight_column(screen, other), -1);
  }
  EXPECT_EQ(MemoryScreen::row(screen_back(editor), 1), " Counting turned off.  Use F10 to restore counting.");
}

TEST(Menus, UpAndDownStayInTheColumn) {
  EditorRun editor;
  editor.dir.write("talk.pre", ".section A\r\nBody\r\n");
  // Set Options: Count in dots (20, 0) and Warning beep only (20, 1) share
  // a column; Position's three items do not share one.
  editor.run({"talk"}, {F10, Down, Down, Up, Esc, F7, Down, Up});
  // The first Down goes from row 22 to row 23, the second wraps to row 22, and Up wraps back to
  // 23, all in column 20.
  EXPECT_EQ(highlight_column(screen_back(editor, 6), 23), 20);
  EXPECT_EQ(highlight_column(screen_back(editor, 5), 22), 20);
  EXPECT_EQ(highlight_column(screen_back(editor, 4), 23), 20);
  // In the Position menu no other item stands in the column, so Down and Up leave the highlight
  // where it was, and without a beep.
  EXPECT_EQ(highlight_column(screen_back(editor, 1), 22), 0);
  EXPECT_EQ(highlight_column(screen_back(editor, 0), 22), 0);
  EXPECT_EQ(count_tones(editor, 39), 0);
}

// Esc must leave the field and the menus above it in one step, so that the Ctrl-X after it reaches
// the text and not a menu.
TEST(Menus, EscInAValueFieldCancelsTheWholeMenu) {
  EditorRun editor;
  // Margins, "1i", Esc: nothing is inserted, and Ctrl-X has nothing to repeat.
  auto keys =
      std::vector<int>{F8} + keys_of("m") + std::vector<int>{Enter} + keys_of("1i") + std::vector<int>{Esc, CtrlX};
  EXPECT_EQ(edit(editor, true, "Body\r\n", keys), "Body\r\n");
  // The special bullet symbol field, cancelled the same way.
  EditorRun bullet;
  EXPECT_EQ(edit(bullet, true, "Body\r\n", {F6, Enter, Right, Enter, '*', Esc, CtrlX}), "Body\r\n");
}

// A name holds 16 characters, here a to p. The q is dropped with the tone, the field stays open,
// and Enter still accepts the first sixteen.
TEST(Menus, TheSeventeenthCharacterOfASectionNameSoundsTheHighTone) {
  EditorRun editor;
  auto keys = std::vector<int>{F4, Enter} + keys_of("abcdefghijklmnopq") + std::vector<int>{Enter};
  EXPECT_EQ(edit(editor, true, "Body\r\n", keys), ".section abcdefghijklmnop\r\nBody\r\n");
  EXPECT_EQ(count_tones(editor, 700), 1);
}

// The first F3 opens the menu. The second F3 and the F5 arrive inside it and give one beep each,
// without switching menus; Esc then closes it with the text unchanged.
TEST(Menus, FunctionKeysInASubMenuBeep) {
  EditorRun editor;
  EXPECT_EQ(edit(editor, false, ".section A\r\nBody\r\n", {F3, F3, F5, Esc}), ".section A\r\nBody\r\n");
  EXPECT_EQ(count_tones(editor, 39), 2);
}

// The first Ctrl-X adds the second margins line. F10, Right, Enter then chooses Count in inches,
// which inserts nothing, and the last Ctrl-X adds no third line: after an action the earlier line
// is no longer repeated.
TEST(Menus, CtrlXRepeatsALineButNotAnEditorAction) {
  EditorRun editor;
  auto margins =
      std::vector<int>{F8} + keys_of("m") + std::vector<int>{Enter} + keys_of("1i 7i") + std::vector<int>{Enter};
  auto keys = margins + std::vector<int>{CtrlX, F10, Right, Enter, CtrlX};
  EXPECT_EQ(edit(editor, true, "Body\r\n", keys), ".margins 1i 7i\r\n.margins 1i 7i\r\nBody\r\n");
  // In-line commands are typed again at the cursor.
  EditorRun inline_editor;
  // The cursor stands behind the first \U after it is inserted, so the repeat lands between it and
  // the B.
  EXPECT_EQ(edit(inline_editor, true, "Body\r\n", std::vector<int>{F6, Right, Enter, CtrlX}), "\\U\\UBody\r\n");
}

// F2 previews the page (preview_test.cc).
TEST(Menus, SectionModeF9DoesNothing) {
  // SaveAndExit adds three keys, so back 3 is the screen right after F9. It still shows the top
  // menu's row, so no sub-menu has opened.
  EditorRun editor;
  EXPECT_EQ(edit(editor, false, ".section A\r\nBody\r\n", {F9}), ".section A\r\nBody\r\n");
  EXPECT_EQ(count_tones(editor, 39), 0);
  EXPECT_EQ(MemoryScreen::row(screen_back(editor, 3), 22),
            " F1 Help        F3 Build        F5 Font        F7 Position");
}

TEST(Menus, FontAndHueMenusShowTheLineTexts) {
  // The listings differ in their row, so each case names the one to read. In the counting-off case
  // ccc walks from Count in dots to Counting off before PgDn opens the second page, which is why
  // that page has no fonts to list.
  struct Case {
    const char* name;
    bool custom;
    std::string text;
    std::vector<int> keys;
    int row;
    std::string shown;
  } cases[] = {
      {"section F5 lists the fonts", false, ".section A\r\nBody\r\n", {F5, Enter}, 22, " 1=c40"},
      {"custom Change font lists them", true, ".font c40 c40\r\nBody\r\n", std::vector<int>{Down, F5, Right, Enter}, 21,
       " 1=c40 2=c40"},
      // A page opened while counting is off has no font lists.
      {"counting off: undefined", false, ".section A\r\nBody\r\n.page\r\n.section B\r\nMore\r\n",
       std::vector<int>{F10} + keys_of("ccc") + std::vector<int>{Enter, PgDn, F5, Enter}, 22, " undefined."},
      {"default hues", true, "Body\r\n", std::vector<int>{F6} + keys_of("hh") + std::vector<int>{Enter, Enter}, 22,
       " F10 Defaults = 0 8 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun editor;
    editor.dir.write("talk.pre", c.text);
    editor.run(c.custom ? std::vector<std::string>{"/e", "talk"} : std::vector<std::string>{"talk"}, c.keys);
    EXPECT_EQ(MemoryScreen::row(screen_back(editor), c.row), c.shown);
  }
  // The hue in force at the cursor line, as the page measurement found it.
  EditorRun editor;
  editor.dir.write("talk.pre", ".hue 3\r\nBody\r\n");
  // Down puts the cursor on Body, below the .hue line, and the idle reads let the measurement find
  // hue 3 before the menu asks for it.
  editor.run({"/e", "talk"}, std::vector<int>{Down} + idle() + std::vector<int>{F6} + keys_of("hh") +
                                 std::vector<int>{Enter, Right, Enter});
  // The text starts at column 40. A row shorter than that would make substr throw instead of
  // failing the comparison.
  EXPECT_EQ(MemoryScreen::row(screen_back(editor), 21).substr(40), " \\h? = 3");
}

// A menu finds its help by its place in the table of its mode, so the order of both tables
// matters. The first letter of the key picks the table, and two menus may share one key, as efo
// and efo_after_font do.
TEST(Menus, EveryMenuHasItsHelpTopic) {
  struct Case {
    const MenuItem* menu;
    int place;
    const char* key;
  } cases[] = {{qtop, 0, "qtop"},           {qsave, 14, "qsave"}, {etop, 0, "etop"},   {efo, 9, "efo"},
               {efo_after_font, 10, "efo"}, {efval, 11, "efval"}, {esave, 39, "esave"}};
  for (const Case& c : cases) {
    const HelpTopic* table = c.key[0] == 'q' ? SectionHelpTopics : CustomHelpTopics;
    EXPECT_EQ(table[c.place].menu, c.menu);
    EXPECT_STREQ(table[c.place].key, c.key);
  }
  // Both tables end with an entry whose menu is null; the counts leave it out. With 15 and 40
  // topics, qsave at 14 and esave at 39 are the last ones.
  int section = 0, custom = 0;
  while (SectionHelpTopics[section].menu) ++section;
  while (CustomHelpTopics[custom].menu) ++custom;
  EXPECT_EQ(section, 15);
  EXPECT_EQ(custom, 40);
}

}  // namespace
}  // namespace lf::test

namespace lf::test {
namespace {

// The copy goes directly behind the section it was made from, before section B. Deleting the
// second page takes its .page line too, which leaves exactly the text of the first page.
TEST(Menus, SectionAndPageActionsRunFromTheirMenus) {
  const std::string two = ".section A\r\nOne\r\n.section B\r\nTwo\r\n";
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> keys;
    std::string saved;
  } cases[] = {
      {"F4 Copy this section", two, {F4, Enter}, ".section A\r\nOne\r\n.section A\r\nOne\r\n.section B\r\nTwo\r\n"},
      {"F4 Delete this section", two, {F4, Right, Enter}, ".section B\r\nTwo\r\n"},
      {"F8 Delete page, y", two + ".page\r\n.section C\r\nThree\r\n", {PgDn, F8, Enter, 'y'}, two},
      {"F8 Delete page, n", two, {F8, Enter, 'n'}, two},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun editor;
    EXPECT_EQ(edit(editor, false, c.text, c.keys), c.saved);
  }
}

}  // namespace
}  // namespace lf::test

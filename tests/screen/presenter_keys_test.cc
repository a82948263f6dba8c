// Presenter keys in whole lfprint shows, in process: keys that come only to
// the waits (as a person presses them when the picture is up), and the
// screen at every wait held against the pages as first reached.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "print/run_loop.h"
#include "tests/support/fake_console.h"
#include "tests/support/memory_display.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

const std::string FontDir = std::string(LUMAFOIL_BUILD_DIR) + "/data/fonts";

constexpr int PgUp = 196, PgDn = 204, Home = 194, End = 202, Left = 198, Right = 200, Backspace = 8, Enter = 13;

// Four pages that carry state from page to page: a font chosen on page 1,
// page 3 drawn below page 2 (".scroll n"), a box on page 4.
constexpr const char* Talk =
    ".page screen\n.font m24\nOne\n.wait\n"
    ".page screen\n\\s2Two\n.scroll n a 10\n.wait\n"
    ".page screen\nThree\n.scroll c\n.wait\n"
    ".page screen\n.box f 2 2 4 4\nFour\n.box end\n.wait\n";

class PresenterKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("lfconf.dat", ".qq 1\r\n.qg c\r\n.qf c24\r\n");
    dir.write("talk.pre", Talk);
    ::setenv("LUMAFOIL_APPEND", FontDir.c_str(), 1);
  }
  // The screen at each wait of a show of `name` with `keys` given to its
  // waits; after them the keys have run out and the show ends with its pass.
  std::vector<test::MemoryDisplay::Memory> show(std::initializer_list<int> keys,
                                                std::vector<const char*> options = {"/screen"},
                                                const char* name = "talk") {
    test::MemoryDisplay display;
    test::ScriptedKeys script(keys);
    script.at_waits_only = true;
    std::vector<const char*> args = {"lfprint", name};
    args.insert(args.end(), options.begin(), options.end());
    EXPECT_EQ(run_print(static_cast<int>(args.size()), args.data()), 0) << console.text;
    return display.waits;
  }
  // Which page a screen shows: 1.. as first reached in a show that only
  // goes on, "black", "white", or "?".
  std::vector<std::string> pages(const std::vector<test::MemoryDisplay::Memory>& shown) {
    if (reference.empty()) reference = show({' ', ' ', ' ', ' '});
    std::vector<std::string> out;
    for (const auto& m : shown) {
      std::string page = "?";
      for (std::size_t i = 0; i < reference.size() && i < 4; ++i)
        if (m == reference[i]) page = std::to_string(i + 1);
      bool black = true, white = true;
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x) {
          bool lit = test::MemoryDisplay::lit(x, y, m.data());
          black = black && !lit;
          white = white && lit;
        }
      if (black) page = "black";
      if (white) page = "white";
      out.push_back(page);
    }
    return out;
  }

  test::TempDir dir;
  test::FakeConsole console;
  std::vector<test::MemoryDisplay::Memory> reference;
};

using Pages = std::vector<std::string>;

// The first waits of each key table: after the table the show goes on from
// where it stands to the end of its pass.
TEST_F(PresenterKeys, EachKeyShowsItsPage) {
  const struct {
    const char* name;
    std::initializer_list<int> keys;
    Pages first;
  } cases[] = {
      {"Space Space PgUp", {' ', ' ', PgUp}, {"1", "2", "3", "2", "3", "4"}},
      {"Backspace and Left", {' ', ' ', Backspace, Left}, {"1", "2", "3", "2", "1", "2"}},
      {"back from page 1", {PgUp}, {"1", "1", "2"}},
      {"Home", {' ', ' ', Home}, {"1", "2", "3", "1", "2"}},
      {"End", {End}, {"1", "4"}},
      {"3 Enter", {'3', Enter}, {"1", "3", "4"}},
      {"a number past the end", {'9', '9', Enter}, {"1", "4"}},
      {"a number dropped by another key", {'3', 'x', Enter}, {"1", "2"}},
      {"Enter, PgDn and Right go on", {Enter, PgDn, Right}, {"1", "2", "3", "4"}},
      {"b: black until the next key", {'b', 'x', ' '}, {"1", "black", "1", "2"}},
      {". and w", {'.', ' ', 'w', ' ', ' '}, {"1", "black", "1", "white", "1", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pages shown = pages(show(c.keys));
    ASSERT_GE(shown.size(), c.first.size());
    EXPECT_EQ(Pages(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(c.first.size())), c.first);
  }
}

// Under the lock option, and in a preview, the keys are passed over like
// any other: only Space, Enter and PgDn go on.
TEST_F(PresenterKeys, LockAndPreviewPassTheKeysOver) {
  EXPECT_EQ(pages(show({PgUp, Home, '2', Enter, ' '}, {"/screen", "/lock"})), Pages({"1", "2", "3", "4"}));
  std::vector<test::MemoryDisplay::Memory> preview = show({PgUp, 'b', Enter, ' ', ' ', ' '}, {"/screen/preview"});
  EXPECT_EQ(preview.size(), 8u);  // each page's .wait and its frame, one after the other
}

// A deck without a .wait flips through its first pass and then waits at the
// end of every page; a deck with waits somewhere goes on past the pages
// without one, as it always did.
TEST_F(PresenterKeys, APaperDeckPausesAtEveryPageAfterAPassWithoutAWait) {
  dir.write("paper.pre", ".page screen\nOne\n.page screen\nTwo\n.page screen\nThree\n");
  Pages paper = pages(show({' ', ' '}, {"/screen"}, "paper"));
  EXPECT_EQ(paper.size(), 3u);  // the second pass: one wait a page (the last when the keys have run out)
  dir.write("some.pre", ".page screen\nOne\n.wait\n.page screen\nTwo\n.page screen\nThree\n.wait\n");
  EXPECT_EQ(show({' ', ' '}, {"/screen"}, "some").size(), 2u);
}

}  // namespace
}  // namespace lf

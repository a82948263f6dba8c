// lfprint on the graphics screen end to end: the built program with
// LUMAFOIL_DISPLAY=png:DIR, so every wait leaves a snapshot to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/png_image.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

namespace fsys = std::filesystem;

const std::string LfprintPath = std::string(LUMAFOIL_BUILD_DIR) + "/print/lfprint";
const std::string SourceDir = std::string(LUMAFOIL_TEST_DATA) + "/../..";
// Every page starts with the default font; the demo's fonts are the shipped ones.
const std::string FontSearch = std::string("LUMAFOIL_APPEND=") + LUMAFOIL_BUILD_DIR + "/data/fonts:" + SourceDir +
                               "/data/examples";
// No display server: only a png target can be the screen.
const std::vector<std::string> NoWindow = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="};

class LfprintScreen : public ::testing::Test {
 protected:
  void SetUp() override { dir.write("lfconf.dat", ".qq 1\r\n.qg c\r\n"); }
  test::ProgramRun run(const std::vector<std::string>& args, const std::string& keys,
                       const std::string& display) {
    std::vector<std::string> env = NoWindow;
    env.push_back(FontSearch);
    env.push_back("LUMAFOIL_DISPLAY=" + display);
    env.push_back("LUMAFOIL_SOUND=off");
    return test::run_program(LfprintPath, args, keys, env);
  }
  test::ProgramRun show(const std::vector<std::string>& args, const std::string& keys = "") {
    return run(args, keys, "png:" + shots());
  }
  std::string shots() const { return dir.path() + "/shots"; }
  // The snapshot files in order.
  std::vector<std::string> snapshots() const {
    std::vector<std::string> names;
    if (!fsys::exists(shots())) return names;
    for (const auto& e : fsys::directory_iterator(shots())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The pages of the shipped demo: one per page line, and one more when
  // lines come before the first.
  static std::size_t demo_pages() {
    std::ifstream demo(SourceDir + "/data/examples/demo.pre");
    std::string line;
    std::size_t pages = 0, lines = 0;
    while (std::getline(demo, line)) {
      bool page_line = line.size() >= 3 && line[0] == '.' && std::tolower(line[1]) == 'p' && std::tolower(line[2]) == 'a';
      if (page_line || (lines == 0 && !page_line)) ++pages;
      ++lines;
    }
    return pages;
  }
  test::TempDir dir;
};

TEST_F(LfprintScreen, NoDisplayAndNoPngTargetIsNoAdapter) {
  dir.write("talk.pre", ".pa\nOne\n");
  const std::string refused = "Error 140: Color/Graphics Adapter not installed.\r\n";
  for (const std::string& display : std::vector<std::string>{"", "png:", "png:" + dir.path() + "/missing/folder"}) {
    test::ProgramRun r = run({"talk", "/screen"}, "", display);
    EXPECT_EQ(r.status, 2) << display;
    ASSERT_GE(r.out.size(), refused.size()) << display;
    EXPECT_EQ(r.out.substr(r.out.size() - refused.size()), refused) << display;
  }
  // With ".qg x" there is no adapter even with a png target.
  dir.write("lfconf.dat", ".qq 1\r\n.qg x\r\n");
  EXPECT_EQ(show({"talk", "/screen"}).status, 2);
  EXPECT_TRUE(snapshots().empty());
}

// The demo previewed: one snapshot per page, at the wait behind its frame.
TEST_F(LfprintScreen, PreviewOfTheDemoIsOneFramedSnapshotPerPage) {
  test::ProgramRun r = show({"demo", "/screen/preview"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  std::vector<std::string> names = snapshots();
  ASSERT_EQ(names.size(), demo_pages());
  EXPECT_EQ(names.front(), "screen-0001.png");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    test::GreyImage image;
    ASSERT_TRUE(test::read_png(shots() + "/" + name, image));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 200);
    // The 960 by 792 page: 480 columns from 80, 198 rows. Nothing outside.
    EXPECT_EQ(image.lit_columns(0, 199), "80..559");
    EXPECT_EQ(image.lit_rows(0, 639), "0..197");
    for (int y : {0, 100, 197}) {
      EXPECT_TRUE(image.lit(80, y));
      EXPECT_TRUE(image.lit(559, y));
    }
    EXPECT_TRUE(image.lit(300, 0));
    EXPECT_TRUE(image.lit(300, 197));
    // Inside the frame the page's text.
    EXPECT_NE(image.lit_columns(2, 195), "80 559");
  }
}

const std::string FivePages =
    ".pa\n.wait\n.pa\n.wait\n.exit\n.pa\n.wait\n.pa\n.wait\n.pa\n.wait\n";

// Keys are piped, so /lock keeps the polls from taking them before the waits.
TEST_F(LfprintScreen, ShowRepeatsUntilExitOrEsc) {
  const struct {
    std::string name;
    std::string presentation;
    std::string keys;
    bool lock;
    std::size_t snapshots;
  } cases[] = {
      // .exit on page 2 of 5: every page once, then the end.
      {"exit", FivePages, "       ", true, 5},
      // Without .exit the show starts again; once the keys have run out (no
      // Esc can come) it ends after that pass.
      {"repeat", ".pa\n.wait\n.pa\n.wait\n.pa\n.wait\n.pa\n.wait\n.pa\n.wait\n", "       ", true, 10},
      // Esc at the third wait ends the show quietly, even with /lock.
      {"esc at a wait", FivePages, "  \x1b    ", true, 3},
      // Without /lock the first poll takes the keys; Esc among them ends the
      // show quietly before anything is shown.
      {"esc polled", FivePages, " \x1b", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fsys::remove_all(shots());
    dir.write("talk.pre", c.presentation);
    std::vector<std::string> args = {"talk", "/screen"};
    if (c.lock) args.push_back("/lock");
    test::ProgramRun r = show(args, c.keys);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(snapshots().size(), c.snapshots);
  }
}

// The monochrome card: 720 by 348 snapshots, the page centred at 120.
TEST_F(LfprintScreen, PreviewOnTheMonochromeCard) {
  dir.write("lfconf.dat", ".qq 1\r\n.qg h\r\n");
  dir.write("talk.pre", ".pa\n.rule 0 960 8 0\n");
  test::ProgramRun r = show({"talk", "/screen/preview"});
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(snapshots().size(), 1u);
  test::GreyImage image;
  ASSERT_TRUE(test::read_png(shots() + "/screen-0001.png", image));
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 348);
  EXPECT_EQ(image.lit_columns(0, 347), "120..599");
  EXPECT_EQ(image.lit_rows(0, 719), "0..333");
  // Inside the frame the rule, at the top margin's page rows 72..79.
  EXPECT_EQ(image.lit_rows(200, 500), "0 30..33 333");
  EXPECT_EQ(image.lit_columns(40, 300), "120 599");
}

TEST_F(LfprintScreen, ShowRevealsThePageOnTheScreenDotForDot) {
  // A rule of 100 by 4 dots at the top of the screen, then a wait: the
  // snapshot has it there, one pixel per dot.
  dir.write("talk.pre", ".pa\n.rule 0 100 4 0\n.wait\n.exit\n");
  test::ProgramRun r = show({"talk", "/screen", "/lock"}, " ");
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(snapshots().size(), 1u);
  test::GreyImage image;
  ASSERT_TRUE(test::read_png(shots() + "/screen-0001.png", image));
  EXPECT_EQ(image.lit_columns(0, 199), "0..99");
  EXPECT_EQ(image.lit_rows(0, 639), "0..3");
}

}  // namespace
}  // namespace lf

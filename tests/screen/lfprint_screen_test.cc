// lfprint on the graphics screen end to end: the built program with
// LUMAFOIL_DISPLAY=png:DIR, so every wait leaves a snapshot to look at, or
// sixel:FILE, whose images are held against those snapshots; a stale display
// and a mistyped setting; and the window itself where Xvfb is at hand.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sixel_image.h"
#include "tests/support/png_image.h"
#include "tests/support/run_program.h"
#include "tests/support/sixel_frames.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

namespace fsys = std::filesystem;

const std::string LfprintPath = std::string(LUMAFOIL_BUILD_DIR) + "/print/lfprint";
const std::string SourceDir = std::string(LUMAFOIL_TEST_DATA) + "/../..";
// Every page starts with the default font; the demo's fonts are the shipped ones.
const std::string FontSearch =
    std::string("LUMAFOIL_APPEND=") + LUMAFOIL_BUILD_DIR + "/data/fonts:" + SourceDir + "/data/examples";
// Runs that start SDL's video: in the sanitizer build the leak check is off
// for them, as libdbus and the dynamic loader keep memory for the whole
// process once SDL has started (addresses and undefined behaviour are still
// checked).
const std::string SdlStarts = "ASAN_OPTIONS=detect_leaks=0";
// No display server: only a png target can be the screen.
const std::vector<std::string> NoWindow = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="};

class LfprintScreen : public ::testing::Test {
 protected:
  void SetUp() override { dir.write("lfconf.dat", ".qq 1\r\n.qg c\r\n"); }
  test::ProgramRun run(const std::vector<std::string>& args, const std::string& keys, const std::string& display) {
    return run_with(args, keys, {"LUMAFOIL_DISPLAY=" + display});
  }
  // lfprint without a display server, with `settings` added last (so they
  // win). `runner` is a program with its first arguments that starts
  // lfprint (xvfb-run -a, timeout 120), or empty.
  test::ProgramRun run_with(const std::vector<std::string>& args, const std::string& keys,
                            const std::vector<std::string>& settings, const std::vector<std::string>& runner = {}) {
    std::vector<std::string> env = NoWindow;
    env.push_back(FontSearch);
    env.push_back("LUMAFOIL_DISPLAY=");
    env.push_back("LUMAFOIL_SOUND=off");
    env.insert(env.end(), settings.begin(), settings.end());
    if (runner.empty()) return test::run_program(LfprintPath, args, keys, env);
    std::vector<std::string> argv(runner.begin() + 1, runner.end());
    argv.push_back(LfprintPath);
    argv.insert(argv.end(), args.begin(), args.end());
    return test::run_program(runner[0], argv, keys, env);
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
      bool page_line =
          line.size() >= 3 && line[0] == '.' && std::tolower(line[1]) == 'p' && std::tolower(line[2]) == 'a';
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
  for (const std::string& display : std::vector<std::string>{"", "png:", "sixel:"}) {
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

// A display output that cannot be written ends the show at once with 144,
// the output's name and, on standard error, the host's reason: the pictures
// after it would be lost.
TEST_F(LfprintScreen, ADisplayOutputThatCannotBeWrittenEndsTheShowWith144) {
  dir.write("talk.pre", ".pa\nOne\n.pa\nTwo\n");
  dir.write("kept.six", "mine");
  ASSERT_EQ(::chmod((dir.path() + "/kept.six").c_str(), 0444), 0);
  dir.write("plain", "a file");
  fsys::create_directories(dir.path() + "/folder.six");
  fsys::create_directories(dir.path() + "/full/screen-0002.png");  // the second snapshot's name is a folder
  fsys::create_directories(dir.path() + "/disk");
  ASSERT_EQ(::symlink("/dev/full", (dir.path() + "/disk/screen-0001.png").c_str()), 0);
  struct Case {
    std::string display, name, reason;
  };
  const std::string d = dir.path();
  const std::vector<Case> cases = {
      {"png:" + d + "/missing/folder", d + "/missing/folder", "No such file or directory"},
      {"png:" + d + "/plain", d + "/plain", "Not a directory"},
      {"png:" + d + "/disk", d + "/disk/screen-0001.png", "No space left on device"},
      {"png:" + d + "/full", d + "/full/screen-0002.png", "Is a directory"},
      {"sixel:" + d + "/missing/frames", d + "/missing/frames", "No such file or directory"},
      {"sixel:/dev/full", "/dev/full", "No space left on device"},
      {"sixel:" + d + "/folder.six", d + "/folder.six", "Is a directory"},
      {"sixel:" + d + "/kept.six", d + "/kept.six", "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    test::ProgramRun r =
        test::run_program(LfprintPath, {"talk", "/screen/preview"}, "",
                          {"DISPLAY=", "WAYLAND_DISPLAY=", FontSearch, "LUMAFOIL_DISPLAY=" + c.display});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("Error 144: Cannot write the display output.  File " + c.name + "\r\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.err, "lfprint: " + c.name + ": " + c.reason + "\n");
  }
  EXPECT_EQ(dir.read("kept.six"), "mine");
  EXPECT_TRUE(fsys::exists(dir.path() + "/full/screen-0001.png"));  // the show ended at the second picture
  EXPECT_FALSE(fsys::exists(dir.path() + "/full/screen-0003.png"));
}

// A FIFO whose reader quits is a failed write like any other, not a signal.
// Forty pages are more pictures than the FIFO holds, so some are written
// after the reader has gone, however the two run.
TEST_F(LfprintScreen, ASixelReaderThatQuitsEndsTheShowWith144) {
  std::string pages;
  for (int i = 1; i <= 40; ++i) pages += ".pa\nPage " + std::to_string(i) + "\n";
  dir.write("talk.pre", pages);
  const std::string fifo = dir.path() + "/frames";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread reader([&] {
    int fd = ::open(fifo.c_str(), O_RDONLY);
    char some[100];
    ssize_t got = ::read(fd, some, sizeof some);
    (void)got;
    ::close(fd);
  });
  test::ProgramRun r = run({"talk", "/screen/preview"}, "", "sixel:" + fifo);
  reader.join();
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("Error 144: Cannot write the display output.  File " + fifo + "\r\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "lfprint: " + fifo + ": Broken pipe\n");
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

const std::string FivePages = ".pa\n.wait\n.pa\n.wait\n.exit\n.pa\n.wait\n.pa\n.wait\n.pa\n.wait\n";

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
      // A key a wait passes over makes no second snapshot of it.
      {"stray keys at waits", FivePages, "x x x x x  ", true, 5},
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

const std::string Refused = "Error 140: Color/Graphics Adapter not installed.\r\n";

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A display that names no server must not run the show where nobody sees
// it: message 140, and none of libwayland's complaints. The .wait 1 makes a
// show that did start end by itself instead of waiting for ever.
TEST_F(LfprintScreen, AStaleDisplayIsNoAdapter) {
  if (::access("/tmp/.X11-unix/X99", F_OK) == 0) GTEST_SKIP() << "an X server runs on :99";
  dir.write("talk.pre", ".pa\nOne\n.wait 1\n.exit\n");
  std::string runtime = dir.path() + "/runtime";
  ::mkdir(runtime.c_str(), 0700);
  dir.write("runtime/wayland-1", "not a socket");
  const struct {
    const char* name;
    std::vector<std::string> settings;
  } cases[] = {
      {"DISPLAY with no server", {"DISPLAY=:99"}},
      {"WAYLAND_DISPLAY with no socket", {"WAYLAND_DISPLAY=wayland-9", "XDG_RUNTIME_DIR=" + runtime}},
      {"WAYLAND_DISPLAY naming a plain file", {"WAYLAND_DISPLAY=wayland-1", "XDG_RUNTIME_DIR=" + runtime}},
      {"WAYLAND_DISPLAY as a missing path", {"WAYLAND_DISPLAY=" + runtime + "/gone"}},
      {"both, no XDG_RUNTIME_DIR", {"DISPLAY=:99", "WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR="}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> settings = c.settings;
    settings.push_back(SdlStarts);
    test::ProgramRun r = run_with({"talk", "/screen"}, "", settings);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(ends_with(r.out, Refused)) << r.out;
    EXPECT_EQ(r.err.find("XDG_RUNTIME_DIR"), std::string::npos) << r.err;
  }
}

TEST_F(LfprintScreen, AnUnknownDisplaySettingIsNamedWithItsForms) {
  dir.write("talk.pre", ".pa\nOne\n.wait 1\n.exit\n");
  for (const char* value : {"pgn:shots", "png", "PNG:shots", "sixels", "sixel;x", "window"}) {
    SCOPED_TRACE(value);
    test::ProgramRun r = run_with({"talk", "/screen"}, "", {std::string("LUMAFOIL_DISPLAY=") + value});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(ends_with(r.out, Refused)) << r.out;
    std::string named = std::string("lfprint: LUMAFOIL_DISPLAY=") + value +
                        " is not known: use png:DIR (pictures in DIR), terminal (this terminal, with what it "
                        "draws), sixel, kitty or blocks (this terminal, with that), or sixel:FILE (sixel images "
                        "into FILE), or leave it unset for a window\n";
    EXPECT_EQ(r.err, named);  // and no advice about display servers after it
  }
  EXPECT_FALSE(fsys::exists(dir.path() + "/shots"));
}

// lfprint's preview stops at a .wait with the page drawn so far, and
// .reverse turns the shrunk page over inside its frame.
TEST_F(LfprintScreen, PreviewPausesAtAWaitAndTurnsThePageOver) {
  // The 960 by 792 page: columns 80..559, rows 0..197; the rule on page rows
  // 72..79 is screen rows 18..19.
  dir.write("talk.pre", ".pa\n.rule 0 960 8 0\n.wait\n.reverse\n.rule 0 480 8 0\n");
  test::ProgramRun r = show({"talk", "/screen/preview", "/lock"}, "  ");
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(snapshots().size(), 2u);
  test::GreyImage at_wait, at_frame;
  ASSERT_TRUE(test::read_png(shots() + "/screen-0001.png", at_wait));
  ASSERT_TRUE(test::read_png(shots() + "/screen-0002.png", at_frame));
  // At the wait: the first rule, no frame yet.
  EXPECT_EQ(at_wait.lit_rows(0, 639), "18..19");
  EXPECT_EQ(at_wait.lit_columns(0, 199), "80..559");
  // At the frame: the page lit but where the first rule was; the second
  // rule, drawn after .reverse, lit on the lit page; the screen around it dark.
  EXPECT_EQ(at_frame.lit_columns(0, 199), "80..559");
  EXPECT_EQ(at_frame.lit_rows(0, 639), "0..197");
  EXPECT_FALSE(at_frame.lit(300, 18));
  EXPECT_FALSE(at_frame.lit(300, 19));
  EXPECT_TRUE(at_frame.lit(300, 100));
  EXPECT_TRUE(at_frame.lit(80, 18));   // the frame's left line
  EXPECT_TRUE(at_frame.lit(200, 21));  // the second rule's rows 20..21 (page rows 80..87)
}

// Keys that have run out never hold a show at a long wait: both nine-hour
// waits go on at once (timeout only keeps a fault from hanging the suite).
TEST_F(LfprintScreen, TimedWaitsGoOnWhenThePipedKeysHaveRunOut) {
  dir.write("talk.pre", ".pa\n.rule 0 100 4 0\n.wait 32767\n.pa\n.wait 32767\n.exit\n");
  test::ProgramRun r =
      run_with({"talk", "/screen"}, "x", {"LUMAFOIL_DISPLAY=png:" + shots()}, {"/usr/bin/timeout", "120"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(snapshots().size(), 2u);
}

// The .wait lines of a presentation file.
std::size_t waits_in(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::size_t waits = 0;
  while (std::getline(in, line))
    if (line.size() >= 3 && line[0] == '.' && std::tolower(line[1]) == 'w' && std::tolower(line[2]) == 'a') ++waits;
  return waits;
}

// The shipped show, recorded: one snapshot per wait, each of the screen's
// size, the reversed page mostly lit and the others mostly dark.
TEST_F(LfprintScreen, TheShippedShowIsRecordedAtEveryWait) {
  const std::string path = SourceDir + "/data/examples/show.pre";
  test::ProgramRun r = show({"show", "/screen", "/lock"}, std::string(40, ' '));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  std::vector<std::string> names = snapshots();
  ASSERT_EQ(names.size(), waits_in(path));
  std::size_t reversed = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    test::GreyImage image;
    ASSERT_TRUE(test::read_png(shots() + "/" + name, image));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 200);
    std::size_t lit = 0;
    for (uint8_t p : image.pixels) lit += p > 127;
    EXPECT_GT(lit, 0u);
    if (lit > image.pixels.size() / 2) ++reversed;
  }
  EXPECT_EQ(reversed, 1u);  // the wait after .reverse
}

// The sixel recording of a show and of a preview against the png snapshots
// of the same runs: one image per wait (no scrolling here), each every
// screen dot as a block of 1 by 2 pixels, the scale without a terminal.
TEST_F(LfprintScreen, SixelFramesAreThePngSnapshotsAtTheScale) {
  dir.write("talk.pre",
            ".page screen\n.font m24\n.left\nA show\n.rule 0 300 4 6\n.wait\n.reverse\n\\s4Turned\n.wait 1\n"
            ".page screen\n.font m24\nThe second page\n.wait\n.exit\n");
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::size_t frames;
  } cases[] = {
      {"show", {"talk", "/screen", "/lock"}, 3},
      {"preview of the demo", {"demo", "/screen/preview"}, demo_pages()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fsys::remove_all(shots());
    const std::string keys(10, ' ');
    ASSERT_EQ(show(c.args, keys).status, 0);
    std::string recording = dir.path() + "/frames.six";
    ASSERT_EQ(run(c.args, keys, "sixel:" + recording).status, 0);
    std::vector<std::string> names = snapshots();
    std::vector<std::string> images = test::sixel_images(dir.read("frames.six"));
    ASSERT_EQ(names.size(), c.frames);
    ASSERT_EQ(images.size(), c.frames);
    for (std::size_t i = 0; i < images.size(); ++i) {
      SCOPED_TRACE(names[i]);
      test::GreyImage shot;
      ASSERT_TRUE(test::read_png(shots() + "/" + names[i], shot));
      DecodedSixel frame;
      ASSERT_TRUE(decode_sixel_image(images[i], frame));
      EXPECT_EQ(test::compare_stretched(frame, shot), "");
    }
  }
}

// On a terminal the show runs on the alternate screen with the cursor
// hidden, and every way out gives the terminal back before anything else is
// written: the end of the show, Esc, and a stop with its message. The test's
// terminal answers no questions, so the keys come after the wait for the
// answers is over.
TEST_F(LfprintScreen, SixelOnATerminalLeavesItClean) {
  const std::string start = "\x1b[?1049h\x1b[?25l\x1b[2J", end = "\x1b[2J\x1b[?25h\x1b[?1049l";
  const struct {
    const char* name;
    std::string presentation;
    std::string keys;
    int status;
    std::string after;  // what follows the terminal's restoring
  } cases[] = {
      {"the show ends", ".pa\n.wait\n.exit\n", " ", 0, ""},
      {"Esc", ".pa\n.wait\n.pa\n.wait\n", "\x1b", 0, ""},
      {"a stop", ".pa\n.wait\n.pa\n.fo nofont\nText\n", " ", 2, "\r\n\r\n\r\n\rLumafoil print program terminated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("talk.pre", c.presentation);
    std::vector<std::string> env = NoWindow;
    env.insert(env.end(), {FontSearch, "LUMAFOIL_DISPLAY=sixel", "LUMAFOIL_SOUND=off", "NO_COLOR=1"});
    test::ProgramRun r = test::run_on_terminal(LfprintPath, {"talk", "/screen"}, c.keys, env, 1000);
    EXPECT_EQ(r.status, c.status);
    std::size_t began = r.out.find(start), ended = r.out.rfind(end);
    ASSERT_NE(began, std::string::npos);
    ASSERT_NE(ended, std::string::npos);
    EXPECT_LT(began, ended);
    EXPECT_EQ(test::sixel_images(r.out.substr(0, ended)).size(), 1u);
    std::string after = r.out.substr(ended + end.size());
    EXPECT_EQ(after.substr(0, c.after.size()), c.after);
    if (c.after.empty()) {
      EXPECT_EQ(after, "");
    }
  }
}

// Presenter keys typed on a terminal (its escape sequences for PgUp and
// Home), recorded by the png presenter: the snapshots are the pages each
// key chose; and a deck without a .wait, shown to a terminal that stays
// open, waits at each page of its second pass until Esc.
TEST_F(LfprintScreen, PresenterKeysOnATerminalChooseThePagesRecorded) {
  dir.write("talk.pre",
            ".page screen\n.rule 0 100 4 0\n.wait\n.page screen\n.rule 0 200 4 0\n.wait\n"
            ".page screen\n.rule 0 300 4 0\n.wait\n");
  dir.write("paper.pre", ".page screen\n.rule 0 100 4 0\n.page screen\n.rule 0 200 4 0\n");
  const struct {
    const char* name;
    const char* keys;
    std::vector<int> pages;  // the page of each snapshot, by its rule's width
  } cases[] = {
      {"talk", " | |\x1b[5~|\x1b", {1, 2, 3, 2}},
      {"talk", " | |\x1b[H|2\r|\x1b", {1, 2, 3, 1, 2}},
      {"paper", " |\x1b", {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.keys);
    fsys::remove_all(shots());
    std::vector<std::string> env = NoWindow;
    env.insert(env.end(), {FontSearch, "LUMAFOIL_DISPLAY=png:" + shots(), "LUMAFOIL_SOUND=off"});
    test::ProgramRun r = test::run_on_terminal(LfprintPath, {c.name, "/screen"}, c.keys, env, 300);
    EXPECT_EQ(r.status, 0);
    std::vector<int> pages;
    for (const std::string& name : snapshots()) {
      test::GreyImage shot;
      ASSERT_TRUE(test::read_png(shots() + "/" + name, shot));
      std::string columns = shot.lit_columns(0, 3);
      pages.push_back(columns == "0..99" ? 1 : columns == "0..199" ? 2 : columns == "0..299" ? 3 : 0);
    }
    EXPECT_EQ(pages, c.pages);
  }
}

// The window on a real X server: it opens (no 140), takes the piped key at
// its wait and ends with the show. Skipped where Xvfb is not installed. The
// server's number is sought from 171 up, away from the stale :99 above.
TEST_F(LfprintScreen, TheWindowRunsAShowUnderXvfb) {
  if (::access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "no xvfb-run";
  dir.write("talk.pre", ".pa\n.rule 0 100 4 0\n.wait\n.exit\n");
  // The server has one display: LUMAFOIL_SCREEN=1 is it, 2 is none and is
  // said on standard error while the show goes on on the first.
  const struct {
    const char* screen;
    const char* err;
  } cases[] = {
      {"LUMAFOIL_SCREEN=", ""},
      {"LUMAFOIL_SCREEN=1", ""},
      {"LUMAFOIL_SCREEN=2",
       "lfprint: LUMAFOIL_SCREEN=2 names no display (there is 1, counted from 1): the window opens on the first\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    test::ProgramRun r =
        run_with({"talk", "/screen", "/lock"}, " ", {SdlStarts, c.screen}, {"/usr/bin/xvfb-run", "-a", "-n", "171"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// The window's X server going away in the middle of a show (killed, or its
// session ended) ends the show with 144 and status 2, the display named,
// instead of Xlib's exit with status 1 and no message of the program, or a
// teardown that spins for ever waiting for the gone server. The server is
// stopped once the window has drawn the page (its frame buffer changed),
// while lfprint waits at the .wait for a key that never comes.
TEST_F(LfprintScreen, AWindowWhoseServerGoesAwayEndsTheShowWith144) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
  dir.write("talk.pre", ".pa\n.rule 0 100 4 0\n.wait\n.exit\n");
  const std::string script = R"(fb=$(mktemp -d) && mkfifo "$fb/keys" || exit 9
/usr/bin/Xvfb -displayfd 4 -nolisten tcp -br -fbdir "$fb" -screen 0 640x480x24 4>"$fb/display" 2>/dev/null &
x=$!
i=0; while [ ! -s "$fb/display" ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
cp "$fb/Xvfb_screen0" "$fb/blank"
DISPLAY=:$(cat "$fb/display") timeout -s KILL 60 "$@" < "$fb/keys" & p=$!
exec 3> "$fb/keys"
i=0; while cmp -s "$fb/Xvfb_screen0" "$fb/blank" && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done
kill $x; wait $x
wait $p; s=$?
rm -rf "$fb"; exit $s)";
  test::ProgramRun r = run_with({"talk", "/screen"}, "", {SdlStarts}, {"/bin/sh", "-c", script, "sh"});
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_NE(r.out.find("Error 144: Cannot write the display output.  File :"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("lfprint: :"), std::string::npos) << r.err;
}

// The window's and the sixel images' libraries are loaded only for a show:
// where one is there but cannot be loaded (here a file of that name that is
// no library, found first through LD_LIBRARY_PATH), the run ends as it does
// with no display at all, message 140 and the same hint, and no sixel file
// is made. The window case needs a display server that answers.
TEST_F(LfprintScreen, AWindowOrSixelLibraryThatCannotBeLoadedIsNoAdapter) {
  dir.write("talk.pre", ".pa\nOne\n.wait 1\n.exit\n");
  ::mkdir((dir.path() + "/lib").c_str(), 0700);
  dir.write("lib/libSDL2-2.0.so.0", "not a library");
  dir.write("lib/libsixel.so.1", "not a library");
  const std::string broken = "LD_LIBRARY_PATH=" + dir.path() + "/lib";
  test::ProgramRun none = run_with({"talk", "/screen"}, "", {});
  ASSERT_EQ(none.status, 2);
  ASSERT_TRUE(ends_with(none.out, Refused)) << none.out;
  const struct {
    const char* name;
    std::vector<std::string> settings;
    std::vector<std::string> runner;
  } cases[] = {
      {"sixel", {broken, "LUMAFOIL_DISPLAY=sixel"}, {}},
      {"sixel:FILE", {broken, "LUMAFOIL_DISPLAY=sixel:" + dir.path() + "/frames.six"}, {}},
      {"window", {broken, SdlStarts}, {"/usr/bin/xvfb-run", "-a", "-n", "171"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.runner.empty() && ::access(c.runner[0].c_str(), X_OK) != 0) continue;
    test::ProgramRun r = run_with({"talk", "/screen"}, "", c.settings, c.runner);
    EXPECT_EQ(r.status, none.status);
    EXPECT_EQ(r.out, none.out);
    EXPECT_EQ(r.err, none.err);
  }
  EXPECT_FALSE(fsys::exists(dir.path() + "/frames.six"));
}

}  // namespace
}  // namespace lf

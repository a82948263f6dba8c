// The sixel presenter: the scale a frame takes in a terminal of a given
// size, and the bytes it writes to a file: the terminal set up and given
// back around the frames, one image at every wait and scroll step, each the
// screen dot for dot at the scale.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/graphics_presenter.h"
#include "platform/picture_fit.h"
#include "platform/sixel_image.h"
#include "platform/terminal_pictures.h"
#include "platform/video.h"
#include "tests/support/fake_terminal.h"
#include "tests/support/png_image.h"
#include "tests/support/sixel_frames.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

// The picture on terminals of several sizes and limits, on both adapters: it
// looks 4:3 within 2 %, fits the text area with a row to spare and the
// terminal's sixel limit (in whole bands of six rows), cannot grow, and sits
// in the middle to the nearest cell.
TEST(PictureFit, TheLargest4By3PictureThatFitsSitsInTheMiddle) {
  const struct {
    const char* name;
    TerminalGeometry terminal;
  } cases[] = {
      {"80 by 24 cells of 10 by 20", {80, 24, 800, 480, 0, 0}},
      {"120 by 40", {120, 40, 1200, 800, 0, 0}},
      {"170 by 62 under a 1000 by 1000 limit", {170, 62, 1700, 1240, 1000, 1000}},
      {"1280 by 1000 under a 1000 by 1000 limit", {128, 50, 1280, 1000, 1000, 1000}},
      {"narrow and tall", {40, 60, 400, 1200, 0, 0}},
      {"smaller than the screen", {40, 12, 320, 192, 0, 0}},
  };
  for (int adapter : {CgaAdapter, MonochromeAdapter})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (adapter == CgaAdapter ? ", 640 by 200" : ", 720 by 348"));
      const TerminalGeometry& t = c.terminal;
      PictureFit f = fit_picture(adapter, t, true);
      int cell_w = t.width / t.cols, cell_h = t.height / t.rows;
      int area_h = t.height - cell_h;
      int max_w = t.limit_width ? std::min(t.width, t.limit_width) : t.width;
      int max_h = t.limit_height ? std::min(area_h, t.limit_height / 6 * 6) : area_h;
      EXPECT_NEAR(double(f.width) / f.height, 4.0 / 3.0, 4.0 / 3.0 * 0.02);
      EXPECT_LE(f.width, max_w);
      EXPECT_LE(f.height, max_h);
      EXPECT_TRUE(f.height == max_h || f.width + 1 >= max_w) << f.width << " by " << f.height;
      int left = f.col * cell_w, right = t.width - left - f.width;
      int top = f.row * cell_h, bottom = area_h - top - f.height;
      EXPECT_GE(right, left);
      EXPECT_LT(right - left, 2 * cell_w);
      EXPECT_GE(bottom, top);
      EXPECT_LT(bottom - top, 2 * cell_h);
    }
  // No size told: the screen's width, 4:3, at the top left corner.
  PictureFit cga = fit_picture(CgaAdapter, {}, true), mono = fit_picture(MonochromeAdapter, {}, true);
  EXPECT_EQ(std::make_pair(cga.width, cga.height), std::make_pair(640, 480));
  EXPECT_EQ(std::make_pair(mono.width, mono.height), std::make_pair(720, 540));
  EXPECT_EQ(cga.col + cga.row, 0);
  // Block characters: 4:3 by the cells' shape, a row to spare, centred.
  PictureFit cells = fit_cells({80, 24, 0, 0, 0, 0});
  EXPECT_EQ(cells.height, 23);
  EXPECT_NEAR(cells.width / (2.0 * cells.height), 4.0 / 3.0, 4.0 / 3.0 * 0.02);
  EXPECT_EQ(cells.col, (80 - cells.width) / 2);
}

// 640 by 200 dots drawn 640 by 480: every dot row is drawn 2 or 3 times, in
// turn, and no column is lost.
TEST(PictureFit, StretchedRowsAreDrawnTwiceAndThreeTimesInTurn) {
  std::memset(display_memory(), 0, DisplayMemorySize);
  for (int y = 0; y < 200; y += 2) display_memory()[display_row_address(CgaAdapter, y)] = 0x80;
  std::vector<unsigned char> pixels = stretch_screen(display_memory(), CgaAdapter, 640, 480);
  std::vector<int> runs;  // lengths of the runs of equal pixel rows in column 0
  for (int y = 0; y < 480; ++y)
    if (y == 0 || pixels[y * 640u] != pixels[(y - 1) * 640u])
      runs.push_back(1);
    else
      ++runs.back();
  ASSERT_EQ(runs.size(), 200u);
  for (int r : runs) EXPECT_TRUE(r == 2 || r == 3) << r;
  EXPECT_EQ(std::count(runs.begin(), runs.end(), 3), 80);
}

// Display memory as the png presenter would write it, one value a dot.
test::GreyImage screen_now(int adapter) {
  test::GreyImage image;
  image.width = display_width(adapter);
  image.height = display_height(adapter);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      bool lit = display_memory()[display_row_address(adapter, y) + x / 8] & (0x80 >> (x % 8));
      image.pixels.push_back(lit ? 255 : 0);
    }
  return image;
}

TEST(SixelPresenter, FramesAtWaitsAndScrollStepsBetweenTheTerminalsSetUpAndRestore) {
  for (int adapter : {CgaAdapter, MonochromeAdapter}) {
    SCOPED_TRACE(adapter);
    test::TempDir dir;
    std::vector<test::GreyImage> shown;
    {
      auto presenter = make_sixel_presenter(dir.path() + "/frames.six");
      ASSERT_TRUE(presenter);
      std::memset(display_memory(), 0, DisplayMemorySize);
      presenter->open(adapter);
      // A diagonal and a filled corner: rows and columns both tell.
      for (int i = 0; i < 100; ++i) display_memory()[display_row_address(adapter, i) + i / 8] |= 0x80 >> (i % 8);
      display_memory()[display_row_address(adapter, display_height(adapter) - 1) + 2] = 0xF0;
      presenter->present(display_memory(), adapter, PresentReason::Wait);
      shown.push_back(screen_now(adapter));
      presenter->present(display_memory(), adapter, PresentReason::Poll);  // a poll draws nothing
      display_memory()[0] ^= 0xFF;
      presenter->present(display_memory(), adapter, PresentReason::ScrollStep);
      shown.push_back(screen_now(adapter));
      presenter->close();
    }
    std::string bytes = dir.read("frames.six");
    const std::string start = "\x1b[?1049h\x1b[?25l\x1b[2J", end = "\x1b[2J\x1b[?25h\x1b[?1049l";
    ASSERT_GE(bytes.size(), start.size() + end.size());
    EXPECT_EQ(bytes.substr(0, start.size() + 6), start + "\x1b[1;1H");
    EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);
    std::vector<std::string> images = test::sixel_images(bytes);
    ASSERT_EQ(images.size(), 2u);
    for (std::size_t i = 0; i < images.size(); ++i) {
      SCOPED_TRACE(i);
      DecodedSixel frame;
      ASSERT_TRUE(decode_sixel_image(images[i], frame));
      // No terminal told its size: the screen's width at 4:3.
      EXPECT_EQ(frame.width, display_width(adapter));
      EXPECT_EQ(frame.height, display_width(adapter) * 3 / 4);
      EXPECT_EQ(test::compare_stretched(frame, shown[i]), "");
    }
  }
}

// A file that cannot be opened, or a link to a regular file at the name
// (the stream is never written through one), is the presenter's failure.
TEST(SixelPresenter, AFileThatCannotBeMadeOrIsALinkIsAFailure) {
  test::TempDir dir;
  std::unique_ptr<GraphicsPresenter> p = make_sixel_presenter(dir.path() + "/missing/frames.six");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->failure().error, ENOENT);
  EXPECT_EQ(p->failure().name, dir.path() + "/missing/frames.six");
  dir.write("target", "kept");
  ASSERT_EQ(::symlink((dir.path() + "/target").c_str(), (dir.path() + "/link.six").c_str()), 0);
  p = make_sixel_presenter(dir.path() + "/link.six");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->failure().error, ELOOP);
  p->open(CgaAdapter);
  p->close();
  EXPECT_EQ(dir.read("target"), "kept");
}

// One show's frames from a terminal presenter over a fake terminal: the
// bytes it wrote, and the screen at each frame.
struct TerminalRun {
  bool made = false;
  std::string refusal, bytes;
  std::vector<test::GreyImage> shown;
};

// A diagonal and a filled corner, then a frame; with `resize_to`, the
// terminal is resized and a poll follows (the wait sees the resize).
TerminalRun run_terminal(TerminalPicture picture, test::FakeTerminal::Script& script, int adapter,
                         const TerminalSize* resize_to = nullptr) {
  TerminalRun run;
  test::TempDir dir;
  int fd = ::open((dir.path() + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  {
    auto presenter = make_terminal_presenter(picture, fd, std::make_unique<test::FakeTerminal>(script), run.refusal);
    run.made = presenter != nullptr;
    if (presenter) {
      std::memset(display_memory(), 0, DisplayMemorySize);
      presenter->open(adapter);
      for (int i = 0; i < 100; ++i) display_memory()[display_row_address(adapter, i) + i / 8] |= 0x80 >> (i % 8);
      display_memory()[display_row_address(adapter, display_height(adapter) - 1) + 2] = 0xF0;
      presenter->present(display_memory(), adapter, PresentReason::Wait);
      run.shown.push_back(screen_now(adapter));
      presenter->present(display_memory(), adapter, PresentReason::Poll);  // nothing new
      if (resize_to) {
        script.size = *resize_to;
        script.resized = true;
        presenter->present(display_memory(), adapter, PresentReason::Poll);
        run.shown.push_back(screen_now(adapter));
      }
      presenter->close();
    }
  }
  ::close(fd);
  run.bytes = dir.read("out");
  return run;
}

// The cursor place written last before `at`, 0-based (row, col).
std::pair<int, int> place_before(const std::string& bytes, std::size_t at) {
  std::size_t csi = bytes.rfind("\x1b[", at);
  while (csi != std::string::npos && bytes.find('H', csi) > at) csi = bytes.rfind("\x1b[", csi - 1);
  int row = 0, col = 0;
  if (csi != std::string::npos) std::sscanf(bytes.c_str() + csi, "\x1b[%d;%dH", &row, &col);
  return {row - 1, col - 1};
}

// The picture's margins on a terminal of `size`: centred to the cell, with
// a text row to spare below.
void expect_centred(const TerminalSize& size, std::pair<int, int> place, int width, int height) {
  int cell_w = size.width / size.cols, cell_h = size.height / size.rows;
  int left = place.second * cell_w, right = size.width - left - width;
  int top = place.first * cell_h, bottom = size.height - cell_h - top - height;
  EXPECT_GE(right, left);
  EXPECT_LT(right - left, 2 * cell_w);
  EXPECT_GE(bottom, top);
  EXPECT_LT(bottom - top, 2 * cell_h);
}

TEST(TerminalPresenter, SixelFramesFitTheTerminalsLimitLook4By3AndSitInTheMiddle) {
  const struct {
    const char* name;
    TerminalSize size;
    std::string limit;  // the answer to the limit question
    int max_w, max_h;
  } cases[] = {
      {"80 by 24", {80, 24, 800, 480}, "\x1b[?2;0;1000;1000S", 1000, 1000},
      {"170 by 62 past the limit", {170, 62, 1700, 1240}, "\x1b[?2;0;1000;1000S", 1000, 1000},
      {"no limit told", {120, 40, 1200, 800}, "", 1200, 800},
  };
  for (int adapter : {CgaAdapter, MonochromeAdapter})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (adapter == CgaAdapter ? ", 640 by 200" : ", 720 by 348"));
      test::FakeTerminal::Script script;
      script.size = c.size;
      script.answers = {{"\x1b[c", test::SixelAttributes}};
      if (!c.limit.empty()) script.answers["\x1b[?2;1;0S"] = c.limit;
      TerminalRun run = run_terminal(TerminalPicture::Sixel, script, adapter);
      ASSERT_TRUE(run.made) << run.refusal;
      // The attributes last, and no pixel question where the window size has them.
      EXPECT_EQ(script.asked, "\x1b[?2;1;0S\x1b[c");
      std::vector<std::string> images = test::sixel_images(run.bytes);
      ASSERT_EQ(images.size(), 1u);
      DecodedSixel frame;
      ASSERT_TRUE(decode_sixel_image(images[0], frame));
      EXPECT_LE(frame.width, c.max_w);
      EXPECT_LE((frame.height + 5) / 6 * 6, c.max_h);
      EXPECT_NEAR(double(frame.width) / frame.height, 4.0 / 3.0, 4.0 / 3.0 * 0.02);
      expect_centred(c.size, place_before(run.bytes, run.bytes.find(images[0])), frame.width, frame.height);
      EXPECT_EQ(test::compare_stretched(frame, run.shown[0]), "");
    }
}

// Which picture a setting gets from which terminal, and the word when the
// terminal lacks the one asked for.
TEST(TerminalPresenter, ThePictureFollowsWhatTheTerminalAnswers) {
  const struct {
    const char* name;
    TerminalPicture picture;
    std::map<std::string, std::string> answers;
    const char* drawn;  // "sixel", "kitty", "blocks", or the refusal
  } cases[] = {
      {"automatic, sixel", TerminalPicture::Automatic, {{"\x1b[c", test::SixelAttributes}}, "sixel"},
      {"automatic, kitty",
       TerminalPicture::Automatic,
       {{"\x1b[c", test::PlainAttributes}, {"\x1b_G", test::KittyAnswer}},
       "kitty"},
      {"automatic, no graphics", TerminalPicture::Automatic, {{"\x1b[c", test::PlainAttributes}}, "blocks"},
      {"sixel asked, none",
       TerminalPicture::Sixel,
       {{"\x1b[c", test::PlainAttributes}},
       "the terminal showed no sixel support"},
      {"sixel asked, no answer at all", TerminalPicture::Sixel, {}, "sixel"},
      {"kitty asked, none",
       TerminalPicture::Kitty,
       {{"\x1b[c", test::PlainAttributes}},
       "the terminal did not answer for kitty graphics"},
      {"blocks asked", TerminalPicture::Blocks, {{"\x1b[c", test::SixelAttributes}}, "blocks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::FakeTerminal::Script script;
    script.size = {80, 24, 800, 480};
    script.answers = c.answers;
    TerminalRun run = run_terminal(c.picture, script, CgaAdapter);
    std::string drawn = !run.made                                          ? run.refusal
                        : !test::sixel_images(run.bytes).empty()           ? "sixel"
                        : run.bytes.find("\x1b_Ga=T") != std::string::npos ? "kitty"
                        : run.bytes.find("\xe2\x96") != std::string::npos  ? "blocks"
                                                                           : "nothing";
    EXPECT_EQ(drawn, c.drawn);
  }
}

// The kitty image decoded (its PNG pieces joined) against the screen, and
// the block picture's lines each at its row of a centred block.
TEST(TerminalPresenter, KittyAndBlockFramesShowTheScreen) {
  test::FakeTerminal::Script script;
  script.size = {120, 40, 1200, 800};
  script.answers = {{"\x1b[c", test::PlainAttributes}, {"\x1b_G", test::KittyAnswer}};
  TerminalRun kitty = run_terminal(TerminalPicture::Kitty, script, MonochromeAdapter);
  ASSERT_TRUE(kitty.made);
  std::string data;
  for (std::size_t at = kitty.bytes.find("\x1b_G"); at != std::string::npos; at = kitty.bytes.find("\x1b_G", at + 1)) {
    std::size_t semi = kitty.bytes.find(';', at), end = kitty.bytes.find("\x1b\\", at);
    if (kitty.bytes.compare(at, 6, "\x1b_Ga=d") != 0) data += kitty.bytes.substr(semi + 1, end - semi - 1);
  }
  std::string png;
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i + 3 < data.size(); i += 4) {
    unsigned v = 0;
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char ch = data[i + k];
      pad += ch == '=';
      v = v << 6 | (ch == '=' ? 0 : static_cast<unsigned>(digits.find(ch)));
    }
    png += static_cast<char>(v >> 16);
    if (pad < 2) png += static_cast<char>(v >> 8 & 0xFF);
    if (pad < 1) png += static_cast<char>(v & 0xFF);
  }
  test::TempDir dir;
  dir.write("kitty.png", png);
  test::GreyImage image;
  ASSERT_TRUE(test::read_png(dir.path() + "/kitty.png", image));
  DecodedSixel frame{image.width, image.height, image.pixels};
  EXPECT_NEAR(double(frame.width) / frame.height, 4.0 / 3.0, 4.0 / 3.0 * 0.02);
  EXPECT_EQ(frame.height, 780);  // 800 less a text row
  expect_centred(script.size, place_before(kitty.bytes, kitty.bytes.find("\x1b_Ga=T")), frame.width, frame.height);
  EXPECT_EQ(test::compare_stretched(frame, kitty.shown[0]), "");
  EXPECT_NE(kitty.bytes.find(kitty_delete_sequence()), std::string::npos);  // taken away at the end

  script.size = {80, 24, 0, 0};
  TerminalRun blocks = run_terminal(TerminalPicture::Blocks, script, CgaAdapter);
  ASSERT_TRUE(blocks.made);
  PictureFit cells = fit_cells({80, 24, 0, 0, 0, 0});
  for (int r = 0; r < cells.height; ++r) {
    std::string place = "\x1b[" + std::to_string(cells.row + r + 1) + ";" + std::to_string(cells.col + 1) + "H";
    EXPECT_NE(blocks.bytes.find(place), std::string::npos) << r;
  }
  std::string below = "\x1b[" + std::to_string(cells.row + cells.height + 1) + ";";
  EXPECT_EQ(blocks.bytes.find(below), std::string::npos);
}

// A terminal whose window size has no pixels is asked for them; a resize at
// a wait redraws at once at the new size, on a cleared screen, under the
// sixel limit asked again (one terminal's limit is its window's size); keys
// typed while the questions were out go back to the key stream.
TEST(TerminalPresenter, AsksForPixelsRedrawsOnResizeAndKeepsTypedKeys) {
  test::FakeTerminal::Script script;
  script.size = {80, 24, 0, 0};
  script.typed = " x";
  script.answers = {
      {"\x1b[c", test::SixelAttributes}, {"\x1b[14t", "\x1b[4;480;800t"}, {"\x1b[?2;1;0S", "\x1b[?2;0;800;480S"}};
  script.answers_resized = {{"\x1b[c", test::SixelAttributes}, {"\x1b[?2;1;0S", "\x1b[?2;0;1600;960S"}};
  TerminalSize larger{160, 48, 0, 0};
  TerminalRun run = run_terminal(TerminalPicture::Sixel, script, CgaAdapter, &larger);
  ASSERT_TRUE(run.made);
  EXPECT_NE(script.asked.find("\x1b[14t"), std::string::npos);
  EXPECT_EQ(script.given_back, " x");
  std::vector<std::string> images = test::sixel_images(run.bytes);
  ASSERT_EQ(images.size(), 2u);
  DecodedSixel before, after;
  ASSERT_TRUE(decode_sixel_image(images[0], before));
  ASSERT_TRUE(decode_sixel_image(images[1], after));
  EXPECT_EQ(before.height, 460);  // 480 pixels less a row of 20
  // The window's new size has no pixels either: the cells keep the size
  // the answer gave them (10 by 20).
  EXPECT_EQ(after.height, 48 * 20 - 20);
  std::size_t second = run.bytes.find(images[1]);
  EXPECT_NE(run.bytes.rfind("\x1b[2J", second), run.bytes.rfind("\x1b[2J", run.bytes.find(images[0])));
  EXPECT_EQ(test::compare_stretched(after, run.shown[1]), "");
}

}  // namespace
}  // namespace lf

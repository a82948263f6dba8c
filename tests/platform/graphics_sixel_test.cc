// The sixel presenter: the scale a frame takes in a terminal of a given
// size, and the bytes it writes to a file: the terminal set up and given
// back around the frames, one image at every wait and scroll step, each the
// screen dot for dot at the scale.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/graphics_presenter.h"
#include "platform/sixel_image.h"
#include "platform/video.h"
#include "tests/support/sixel_frames.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

TEST(SixelScale, LargestWholeScaleThatLooks4By3AndFits) {
  const struct {
    const char* name;
    int adapter;
    TerminalPixels terminal;
    int sx, sy;
  } cases[] = {
      {"no size reported", CgaAdapter, {}, 1, 2},
      {"no size reported, monochrome", MonochromeAdapter, {}, 1, 2},
      {"800 by 600", CgaAdapter, {800, 600, 30}, 1, 2},
      {"1920 by 1080", CgaAdapter, {1920, 1080, 54}, 2, 5},
      {"1920 by 1080, monochrome", MonochromeAdapter, {1920, 1080, 54}, 2, 3},
      // 1280 by 1000 would need 1000 rows and a row to spare.
      {"1280 by 1000", CgaAdapter, {1280, 1000, 50}, 1, 2},
      {"too low for 400 rows", CgaAdapter, {640, 300, 15}, 1, 1},
      {"too low for any", CgaAdapter, {640, 100, 5}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SixelScale s = sixel_scale(c.adapter, c.terminal);
    EXPECT_EQ(s.sx, c.sx);
    EXPECT_EQ(s.sy, c.sy);
  }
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
    EXPECT_EQ(bytes.substr(0, start.size() + 3), start + "\x1b[H");
    EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);
    std::vector<std::string> images = test::sixel_images(bytes);
    ASSERT_EQ(images.size(), 2u);
    for (std::size_t i = 0; i < images.size(); ++i) {
      SCOPED_TRACE(i);
      DecodedSixel frame;
      ASSERT_TRUE(decode_sixel_image(images[i], frame));
      EXPECT_EQ(test::compare_at_scale(frame, shown[i], 1, 2), "");
    }
  }
}

TEST(SixelPresenter, AFileThatCannotBeMadeOrIsALinkGivesNoPresenter) {
  test::TempDir dir;
  EXPECT_FALSE(make_sixel_presenter(dir.path() + "/missing/frames.six"));
  dir.write("target", "kept");
  ASSERT_EQ(::symlink((dir.path() + "/target").c_str(), (dir.path() + "/link.six").c_str()), 0);
  EXPECT_FALSE(make_sixel_presenter(dir.path() + "/link.six"));
  EXPECT_EQ(dir.read("target"), "kept");
}

}  // namespace
}  // namespace lf

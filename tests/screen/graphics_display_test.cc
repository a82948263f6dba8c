// The graphics primitives on the exact bytes of display memory, for the
// Color/Graphics Adapter (B800h, 2 banks of 80-byte rows) and the 720 by 348
// monochrome card (B000h, 4 banks of 90-byte rows).
#include "screen/graphics_display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "compose/fatal_error.h"
#include "compose/format_state.h"
#include "compose/run_state.h"
#include "platform/video.h"
#include "tests/support/format_fixture.h"
#include "tests/support/memory_display.h"
#include "tests/support/scripted_keys.h"

namespace lf {
namespace {

struct Adapter {
  int code;
  int width, height, row_bytes, banks;
};
constexpr Adapter Cga{CgaAdapter, 640, 200, 80, 2};
constexpr Adapter Mono{MonochromeAdapter, 720, 348, 90, 4};
constexpr Adapter Both[] = {Cga, Mono};

// Row y's address written out from the layout tables, not from the code.
int address(const Adapter& a, int y) { return (y % a.banks) * 0x2000 + (y / a.banks) * a.row_bytes; }

// The offsets of the non-zero bytes, as "offset:value" in hex (the first
// twelve, then "...").
std::string nonzero() {
  std::string out;
  char item[24];
  int count = 0;
  for (int i = 0; i < DisplayMemorySize; ++i)
    if (display_memory()[i]) {
      if (++count > 12) return out + " ...";
      std::snprintf(item, sizeof item, "%s%04X:%02X", out.empty() ? "" : " ", i, display_memory()[i]);
      out += item;
    }
  return out;
}

class GraphicsDisplay : public ::testing::TestWithParam<Adapter> {
 protected:
  GraphicsDisplay() : display(GetParam().code) {}
  test::MemoryDisplay display;
};

INSTANTIATE_TEST_SUITE_P(Adapters, GraphicsDisplay, ::testing::ValuesIn(Both),
                         [](const auto& info) { return info.param.code == CgaAdapter ? "Cga" : "Monochrome"; });

TEST_P(GraphicsDisplay, HorizontalRunsChangeEachByteOnceWithItsMask) {
  const Adapter& a = GetParam();
  char at[8];
  auto hex = [&](int offset, int value) {
    std::snprintf(at, sizeof at, "%04X:%02X", offset, value);
    return std::string(at);
  };
  const struct {
    int mode, x0, x1, y;
    std::string expected;
  } cases[] = {
      {LineSet, 5, 2, 0, "0000:3C"},           // either order
      {LineCheckerboard, 0, 7, 0, "0000:55"},  // even row
      {LineCheckerboard, 0, 7, 1, "2000:AA"},  // odd row, bank 1
      {LineStripes, 0, 7, 1, "2000:55"},       // the same pattern on every row
      {LineSet, -10, 3, 0, "0000:F0"},         // cut at the left edge
      {LineSet, 6, 9, 2, hex(address(a, 2), 0x03) + " " + hex(address(a, 2) + 1, 0xC0)},
      {LineSet, a.width - 3, a.width + 50, 0, hex(a.row_bytes - 1, 0x07)},  // cut at the right edge
      {LineSet, -20, -1, 0, ""},                                            // wholly left
      {LineSet, a.width, a.width + 9, 0, ""},                               // wholly right
      {LineSet, 0, 7, a.height, ""},                                        // below the last row
      {LineSet, 0, 7, -1, ""},                                              // a negative row
  };
  for (const auto& c : cases) {
    std::memset(display_memory(), 0, DisplayMemorySize);
    draw_hline(c.mode, c.x0, c.x1, c.y);
    EXPECT_EQ(nonzero(), c.expected) << "mode " << c.mode << " x " << c.x0 << ".." << c.x1 << " y " << c.y;
  }
  // Invert flips, clear clears only its own bits.
  std::memset(display_memory(), 0xFF, DisplayMemorySize);
  draw_hline(LineInvert, 4, 11, 0);
  draw_hline(LineClear, 0, 1, 0);
  EXPECT_EQ(display_memory()[0], 0x30);
  EXPECT_EQ(display_memory()[1], 0x0F);
}

TEST_P(GraphicsDisplay, VerticalRunsStepThroughTheBanks) {
  const Adapter& a = GetParam();
  draw_vline(LineSet, 0, a.height - 1, 0);  // either order: the left column of every row
  std::vector<int> lit;
  for (int i = 0; i < DisplayMemorySize; ++i)
    if (display_memory()[i]) {
      EXPECT_EQ(display_memory()[i], 0x80) << i;
      lit.push_back(i);
    }
  std::vector<int> rows;
  for (int y = 0; y < a.height; ++y) rows.push_back(address(a, y));
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(lit, rows);
  // Any mode with bit 7 set inverts; other modes clear; clipping to the rows.
  draw_vline(LineCheckerboard, 0, -5, 1);
  EXPECT_EQ(display_memory()[address(a, 0)], 0);
  EXPECT_EQ(display_memory()[address(a, 1)], 0);
  EXPECT_EQ(display_memory()[address(a, 2)], 0x80);
  draw_vline(LineClear, 0, 2, 2);
  EXPECT_EQ(display_memory()[address(a, 2)], 0);
  std::memset(display_memory(), 0, DisplayMemorySize);
  draw_vline(LineSet, a.width, 0, 10);  // column off the screen
  draw_vline(LineSet, -1, 0, 10);
  draw_vline(LineSet, 9, a.height, a.height + 5);  // rows wholly below
  EXPECT_EQ(nonzero(), "");
  draw_vline(LineSet, 9, a.height - 1, a.height + 5);
  EXPECT_EQ(nonzero(), std::string(a.code == CgaAdapter ? "3EF1:40" : "7E3D:40"));
}

TEST_P(GraphicsDisplay, InvertTwiceRestoresTheScreen) {
  const Adapter& a = GetParam();
  for (int i = 0; i < DisplayMemorySize; ++i) display_memory()[i] = static_cast<uint8_t>(i * 7 + 3);
  std::vector<uint8_t> before(display_memory(), display_memory() + DisplayMemorySize);
  invert_screen();
  // Visible bytes are flipped; on the Color/Graphics Adapter the bytes past
  // 8000 in each bank, which no row uses, and all beyond 16 KB stay.
  for (int i : {0, 7999, 0x2000, 0x2000 + 7999})
    EXPECT_EQ(display_memory()[i], static_cast<uint8_t>(~before[static_cast<std::size_t>(i)])) << i;
  for (int i : {8000, 0x1FFF, 0x2000 + 8000, 0x4000, 0x7FFF}) {
    uint8_t expected = a.code == CgaAdapter ? before[static_cast<std::size_t>(i)]
                                            : static_cast<uint8_t>(~before[static_cast<std::size_t>(i)]);
    EXPECT_EQ(display_memory()[i], expected) << i;
  }
  invert_screen();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), display_memory()));
}

TEST_P(GraphicsDisplay, ScrollMovesRowsUpAndDarkensTheBottom) {
  const Adapter& a = GetParam();
  auto fill_rows = [&] {
    for (int y = 0; y < a.height; ++y)
      std::memset(display_memory() + address(a, y), y % 250 + 1, static_cast<std::size_t>(a.row_bytes));
  };
  for (int n : {1, 5, 60}) {
    fill_rows();
    scroll_screen_up(n);
    for (int y = 0; y < a.height; ++y) {
      int expected = y + n < a.height ? (y + n) % 250 + 1 : 0;
      const uint8_t* row = display_memory() + address(a, y);
      ASSERT_EQ(row[0], expected) << "n " << n << " row " << y;
      ASSERT_EQ(row[a.row_bytes - 1], expected) << "n " << n << " row " << y;
    }
  }
  fill_rows();
  scroll_screen_up(0);
  EXPECT_EQ(display_memory()[address(a, 0)], 1);
  // A scroll by the whole screen, or more, leaves it dark; the Color/Graphics
  // Adapter clears from 199 rows on.
  for (int n : {a.code == CgaAdapter ? 199 : 348, a.height, 1000}) {
    fill_rows();
    scroll_screen_up(n);
    EXPECT_EQ(nonzero(), "") << n;
  }
}

TEST_P(GraphicsDisplay, PreviewScaleFitsAndCentresThePage) {
  const Adapter& a = GetParam();
  test::fresh_format_state();
  format_state.page_width = 1020;
  format_state.page_length = 792;
  set_preview_scale();
  EXPECT_EQ(preview_scale.sx, 17);
  EXPECT_EQ(preview_scale.sy, a.code == CgaAdapter ? 32 : 19);
  EXPECT_EQ(preview_scale.ox, a.code == CgaAdapter ? 80 : 120);
  EXPECT_EQ(preview_x(0), preview_scale.ox);
  EXPECT_EQ(preview_x(1019), a.code == CgaAdapter ? 559 : 599);
  EXPECT_EQ(preview_y(0), 0);
  EXPECT_EQ(preview_y(791), a.code == CgaAdapter ? 197 : 333);
  // A page with no size, or one too wide for 16-bit divisors, still gets a
  // divisor of at least 1.
  format_state.page_width = format_state.page_length = 0;
  set_preview_scale();
  EXPECT_EQ(preview_scale.sx, 1);
  EXPECT_EQ(preview_scale.sy, 1);
  format_state.page_width = 32000;
  set_preview_scale();
  EXPECT_EQ(preview_scale.sx, 534);
  EXPECT_EQ(preview_scale.ox, (a.width - 479) / 2);
}

// The renderer's runs: its modes mapped to line modes, shifted in a show,
// scaled in a preview.
class ScreenRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    test::fresh_format_state();
    print_options = PrintOptions{};
    run_state = RunState{};
    print_options.screen = 1;
  }
  void TearDown() override {
    print_options = PrintOptions{};
    run_state = RunState{};
  }
  test::MemoryDisplay display;
};

TEST_F(ScreenRuns, ModesInAShowAndAPreview) {
  const struct {
    int preview, mode;
    uint8_t even_row, odd_row;  // bytes 0 of rows 0 and 1 after a run 0..7 over 0xF0
  } cases[] = {
      {0, 0, 0x00, 0x00}, {0, 1, 0xF5, 0xFA}, {0, 2, 0xF5, 0xF5}, {0, 3, 0xFF, 0xFF},
      {0, 4, 0x0F, 0x0F}, {1, 4, 0xFF, 0xFF}, {0, 5, 0xF0, 0xF0}, {0, 9, 0xF0, 0xF0},
  };
  for (const auto& c : cases) {
    print_options.preview = static_cast<int16_t>(c.preview);
    format_state.page_width = 640;
    format_state.page_length = format_state.bottom_limit_y = 200;
    set_preview_scale();
    preview_scale = {8, 8, 0};  // one page dot to one pixel
    display_memory()[0] = display_memory()[0x2000] = 0xF0;
    draw_screen_run(0, 0, 8, c.mode, 7);
    draw_screen_run(0, 1, 8, c.mode, 7);
    EXPECT_EQ(display_memory()[0], c.even_row) << "preview " << c.preview << " mode " << c.mode;
    EXPECT_EQ(display_memory()[0x2000], c.odd_row) << "preview " << c.preview << " mode " << c.mode;
  }
}

TEST_F(ScreenRuns, AShowMovesRowsDownByItsOffset) {
  run_state.show_scroll_offset = 151;
  draw_screen_run(16, 0, 8, 3, 0);   // band row 0 on screen row 151
  draw_screen_run(16, 49, 8, 3, 0);  // row 200: below the screen, dropped
  EXPECT_EQ(nonzero(), "3772:FF");   // 151 odd: bank 1, 75 * 80, byte 2
}

TEST_F(ScreenRuns, APreviewScalesAndDropsTheBottomMargin) {
  print_options.preview = 1;
  format_state.page_width = 1020;
  format_state.page_length = 792;
  format_state.bottom_limit_y = 700;
  set_preview_scale();
  draw_screen_run(0, 64, 1020, 3, 0);  // the whole width on page row 64: screen row 16
  EXPECT_TRUE(test::MemoryDisplay::lit(80, 16));
  EXPECT_TRUE(test::MemoryDisplay::lit(559, 16));
  EXPECT_FALSE(test::MemoryDisplay::lit(79, 16));
  EXPECT_FALSE(test::MemoryDisplay::lit(560, 16));
  EXPECT_EQ(test::MemoryDisplay::lit_rows(), "16");
  draw_screen_run(0, 700, 1020, 3, 0);  // at the bottom limit: dropped
  draw_screen_run(0, 699, 10, 3, 0);
  EXPECT_EQ(test::MemoryDisplay::lit_rows(), "16 174");
}

TEST_F(ScreenRuns, PreviewFrameIsShownAtItsWait) {
  print_options.preview = 1;
  format_state.page_width = 1020;
  format_state.page_length = 792;
  set_preview_scale();
  set_video_mode(6);
  test::ScriptedKeys keys{'x', 200, ' ', ' '};
  draw_preview_frame();
  EXPECT_EQ(keys.keys.size(), 1u);      // other keys do not end the wait; Space does
  ASSERT_EQ(display.waits.size(), 1u);  // the keys passed over make no more pictures
  const uint8_t* shown = display.waits[0].data();
  EXPECT_EQ(test::MemoryDisplay::lit_rows(shown), "0..197");
  for (int y : {0, 100, 197}) {
    EXPECT_TRUE(test::MemoryDisplay::lit(80, y, shown)) << y;
    EXPECT_TRUE(test::MemoryDisplay::lit(559, y, shown)) << y;
    EXPECT_FALSE(test::MemoryDisplay::lit(79, y, shown)) << y;
    EXPECT_FALSE(test::MemoryDisplay::lit(560, y, shown)) << y;
  }
  EXPECT_TRUE(test::MemoryDisplay::lit(300, 0, shown));
  EXPECT_TRUE(test::MemoryDisplay::lit(300, 197, shown));
  EXPECT_FALSE(test::MemoryDisplay::lit(300, 100, shown));
  // Esc at the frame ends the run quietly.
  test::ScriptedKeys esc{27};
  try {
    draw_preview_frame();
    ADD_FAILURE() << "Esc did not stop";
  } catch (const FatalStop& stop) {
    EXPECT_EQ(stop.message, -2);
  }
}

}  // namespace
}  // namespace lf

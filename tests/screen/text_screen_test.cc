// The BIOS text services over the display memory.
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include "tests/support/memory_screen.h"

namespace lf {
namespace {

using test::MemoryScreen;

TEST(TextScreen, WriteTextMovesTheCursorAndUsesTheAttribute) {
  MemoryScreen screen;
  set_cursor(10, 3);
  // The second argument is an index, not the attribute byte itself: here 3 ends up in the cells as
  // 0x0C, and 1 below as 0x70.
  write_text("AB", 3);
  int16_t col, row;
  get_cursor(col, row);
  EXPECT_EQ(col, 12);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(cell_char(10, 3), 'A');
  EXPECT_EQ(cell_attribute(10, 3), 0x0C);
  EXPECT_EQ(cell_attribute(11, 3), 0x0C);
  // No wrap at the right edge.
  set_cursor(79, 4);
  // X fills the last column and Y is dropped, so row 5 stays empty.
  write_text("XY", 1);
  EXPECT_EQ(cell_char(79, 4), 'X');
  EXPECT_EQ(cell_attribute(79, 4), 0x70);
  EXPECT_EQ(MemoryScreen::row(nullptr, 5), "");
}

TEST(TextScreen, ClearAndScrollWindows) {
  MemoryScreen screen;
  for (int r = 0; r < 5; ++r) {
    set_cursor(0, r);
    write_text(("row" + std::to_string(r) + "-----").c_str(), 2);
  }
  // Scrolls by one line inside columns 2..5 of rows 1..3 only. Row 3 therefore keeps its "ro" and
  // its last three dashes around four blanks.
  scroll_window_up(1, 2, 1, 5, 3);
  EXPECT_EQ(MemoryScreen::row(nullptr, 1), "row2-----");
  EXPECT_EQ(MemoryScreen::row(nullptr, 2), "row3-----");
  EXPECT_EQ(MemoryScreen::row(nullptr, 3), "ro    ---");
  EXPECT_EQ(cell_attribute(3, 3), 0x07);
  // Moving rows 0..4 down by two blanks rows 0 and 1 and puts the old row 0 on row 2.
  scroll_window_down(2, 0, 0, 79, 4);
  EXPECT_EQ(MemoryScreen::row(nullptr, 0), "");
  EXPECT_EQ(MemoryScreen::row(nullptr, 2), "row0-----");
  clear_window(0, 0, 79, 24);
  EXPECT_EQ(MemoryScreen::row(nullptr, 2), "");
  set_cursor(5, 2);
  write_text("abcdef", 0);
  // Columns 5 and 6 keep "ab"; clearing starts at the cursor's own cell and leaves the cursor
  // there.
  set_cursor(7, 2);
  clear_to_line_end();
  EXPECT_EQ(MemoryScreen::row(nullptr, 2), "     ab");
  int16_t col, row;
  get_cursor(col, row);
  EXPECT_EQ(col, 7);
}

TEST(TextScreen, ANegativeRowHidesTheCursorAndPositioningShowsIt) {
  MemoryScreen screen;
  set_cursor(4, 4);
  // The column given with a negative row is ignored, so 4 remains.
  set_cursor(0, -1);
  EXPECT_TRUE(text_screen.cursor_hidden);
  EXPECT_EQ(text_screen.cursor_col, 4);
  set_cursor(1, 1);
  EXPECT_FALSE(text_screen.cursor_hidden);
}

}  // namespace
}  // namespace lf

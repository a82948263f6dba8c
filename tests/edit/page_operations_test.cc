// Delete page, copy and delete section, on an open presentation.
#include "edit/page_operations.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>

#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/line_table.h"
#include "edit/menus.h"
#include "edit/page_table.h"
#include "edit/presentation_file.h"
#include "edit/text_buffer.h"
#include "platform/heap.h"
#include "tests/support/format_fixture.h"
#include "tests/support/memory_screen.h"
#include "tests/support/scripted_keys.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

// A presentation read as at start-up, its first page open.
struct OpenText {
  // Both members exist before the constructor's body writes files, and they outlive the
  // destructor's body, which still closes the page.
  test::TempDir dir;
  test::MemoryScreen screen;
  // The editor keeps its state in globals, so each one is set afresh here. The heap budget must be
  // set before the work areas are allocated, because the size of the text area follows from it.
  OpenText(const std::string& text, EditMode mode, long heap = 256000) {
    dir.write("c40.key", std::string(2048, '\0'));
    ::setenv("LUMAFOIL_DRIVE_B", dir.path().c_str(), 1);
    test::fresh_format_state();
    editor_state = EditorState{};
    editor_state.mode = mode;
    editor_state.top_menu = mode == EditMode::section ? qtop : etop;
    set_screen_layout();
    heap_set_budget(heap);
    forget_loaded_fonts();
    EXPECT_EQ(allocate_work_areas(), 0);
    page_table = PageTable{};
    dir.write("t.pre", text);
    editor_state.startup = true;
    EXPECT_EQ(insert_file("t.pre", false), 0);
    editor_state.startup = false;
  }
  ~OpenText() {
    close_page();
    release_work_areas();
    ::unsetenv("LUMAFOIL_DRIVE_B");
  }
  // The whole text as it would be saved (the page is closed and reopened).
  std::string text() {
    // The buffer is copied while no page is open. The page is then found and opened again, so a
    // test can go on editing after a look at the text.
    close_page();
    std::string s(text_buffer.text_start, text_buffer.text_end);
    find_current_page();
    open_page();
    return s;
  }
  // Counts records from the top row of the window, so it holds while record 0 is shown there.
  void cursor_to_record(int index) { editor_state.cursor_row = static_cast<int16_t>(screen_layout.window_top + index); }
};

// Each call reads one answer. Of six lines two go, leaving four, and index 1 now means the page
// with Three.
TEST(PageOperations, DeletePageRemovesThePageOfTheCursor) {
  OpenText open(".pa\nOne\n.pa\nTwo\n.pa\nThree\n", EditMode::custom);
  close_page();
  page_table.current_page = 1;
  open_page();
  test::ScriptedKeys keys{'n', 'y'};
  delete_page();  // answered n: nothing changes
  EXPECT_EQ(page_table.page_count, 3);
  delete_page();
  EXPECT_EQ(page_table.current_page, 1);
  EXPECT_EQ(text_buffer.total_lines, 4);
  EXPECT_EQ(open.text(), ".pa\nOne\n.pa\nThree\n");
}

// The text never becomes empty: one blank line remains, as record 0.
TEST(PageOperations, DeletingTheOnlyPageLeavesOneEmptyLine) {
  OpenText open("Only\nlines\n", EditMode::custom);
  test::ScriptedKeys keys{'y'};
  delete_page();
  EXPECT_EQ(text_buffer.total_lines, 1);
  EXPECT_EQ(line_table.last_line, 0);
  EXPECT_EQ(open.text(), "\n");
}

// Section A has three lines but two records, as its .section line has none. The copy therefore
// raises the lines from 5 to 8 and the last record from 2 to 4, and record 2 is the copy's first.
TEST(PageOperations, CopySectionDuplicatesItWithItsRecords) {
  OpenText open(".section A\nfirst\n.null\n.section B\nother\n", EditMode::section);
  ASSERT_EQ(line_table.last_line, 2);
  open.cursor_to_record(1);  // the .null line of A
  copy_section();
  EXPECT_EQ(line_table.last_line, 4);
  EXPECT_EQ(text_buffer.total_lines, 8);
  EXPECT_EQ(text_buffer.hidden_nulls, 2);
  EXPECT_LT(line_record(2).section, 0);  // the copy starts a section again
  EXPECT_EQ(std::string(line_text(line_record(4)), 5), "other");
  EXPECT_EQ(open.text(), ".section A\nfirst\n.nu\n.section A\nfirst\n.nu\n.section B\nother\n");
}

TEST(PageOperations, CopySectionIsRefusedWhenTheTextAreaIsNearlyFull) {
  // 10000 bytes of heap give a text area of 2200 bytes.
  std::string body;
  // Twenty lines of 55 bytes and a heading of 14 make 1114 bytes. A second copy would need 2228,
  // more than the 2200 available.
  for (int i = 0; i < 20; ++i) body += std::string(54, 'a' + i % 26) + "\n";
  const std::string text = ".section Long\n" + body;
  OpenText open(text, EditMode::section, 10000);
  ASSERT_EQ(text_buffer.text_limit - text_buffer.text_start, 2200);
  test::ScriptedKeys keys{13};
  copy_section();
  EXPECT_TRUE(open.screen.showed("Error 24: Presentation is too long."));
  EXPECT_EQ(line_table.last_line, 19);
  EXPECT_EQ(open.text(), text);
}

// A section that ends with ".section end" takes that line with it: the copy
// goes after it, and the copy ends a section too.
TEST(PageOperations, CopySectionClosedBySectionEndTakesItsEndLine) {
  OpenText open(".section A\nfirst\n.section end\n.section B\nsecond\n", EditMode::section);
  ASSERT_EQ(line_table.last_line, 1);
  open.cursor_to_record(0);
  copy_section();
  EXPECT_EQ(line_table.last_line, 2);
  EXPECT_EQ(text_buffer.total_lines, 8);
  EXPECT_EQ(std::string(line_text(line_record(2)), 6), "second");
  EXPECT_EQ(open.text(), ".section A\nfirst\n.section end\n.section A\nfirst\n.section end\n.section B\nsecond\n");
}

// The text area's room counts the open page's gap less a byte for every
// line end and three for every hidden .null line; the line table's room is
// its capacity. Exactly the free amount fits, one more does not.
TEST(PageOperations, RoomForCharactersAndLinesAtExactlyTheFreeAmount) {
  OpenText open(".section A\nfirst\n.null\nthird\n", EditMode::section);
  ASSERT_TRUE(text_buffer.page_open);
  ASSERT_EQ(text_buffer.hidden_nulls, 1);
  const long free_chars =
      (text_buffer.rest_start - text_buffer.page_end) - text_buffer.total_lines - 3L * text_buffer.hidden_nulls;
  const int free_lines = work_areas.line_capacity - (line_table.last_line + 1);
  ASSERT_GT(free_chars, 0);
  ASSERT_GT(free_lines, 0);
  test::ScriptedKeys keys{13, 13};
  const struct {
    const char* what;
    std::function<bool()> ask;
    bool room;
  } cases[] = {
      {"characters, the free amount", [&] { return room_for_chars(free_chars); }, true},
      {"characters, one more", [&] { return room_for_chars(free_chars + 1); }, false},
      {"lines, the free amount", [&] { return room_for_lines(free_lines); }, true},
      {"lines, one more", [&] { return room_for_lines(free_lines + 1); }, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.ask(), c.room) << c.what;
}

// Deleting A removes its .section end line as well, so three of six lines go. B is then alone, and
// the second call changes nothing; key 13 acknowledges its message.
TEST(PageOperations, DeleteSectionNeedsTwoSections) {
  OpenText open(".section A\nfirst\n.section end\n.section B\nsecond\nmore\n", EditMode::section);
  open.cursor_to_record(0);
  delete_section();
  EXPECT_EQ(line_table.last_line, 1);
  EXPECT_EQ(text_buffer.total_lines, 3);
  EXPECT_EQ(open.text(), ".section B\nsecond\nmore\n");
  test::ScriptedKeys keys{13};
  delete_section();
  EXPECT_TRUE(open.screen.showed("Error 40: Cannot delete only section on page."));
  EXPECT_EQ(open.text(), ".section B\nsecond\nmore\n");
}

}  // namespace
}  // namespace lf

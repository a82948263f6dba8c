// Which font file a run reads: the configured printer's set in each APPEND
// folder before the folder's own files, the font drive as it is, and the
// font table reading the set's bytes.
#include "compose/font_sets.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "compose/font_format.h"
#include "compose/font_table.h"
#include "compose/format_state.h"
#include "compose/run_state.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "tests/support/format_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_font.h"

namespace lf {
namespace {

class FontSets : public ::testing::Test {
 protected:
  void TearDown() override {
    ::unsetenv("LUMAFOIL_DRIVE_B");
    clear_font_table();
  }
  test::TempDir dir;
};

TEST_F(FontSets, TheFolderIsTheConfiguredResolution) {
  test::fresh_format_state(160, 72);
  EXPECT_EQ(font_set_folder(), "160x72");
  test::fresh_format_state(140, 84);
  EXPECT_EQ(font_set_folder(), "140x84");
  // A screen show is set in the screen's dots, the same on every printer.
  run_state.show_mode = 1;
  EXPECT_EQ(font_set_folder(), "");
  run_state.show_mode = 0;
  format_state.dots_per_inch_x = format_state.dots_per_inch_y = 0;  // before .qq
  EXPECT_EQ(font_set_folder(), "");
}

TEST_F(FontSets, EachAppendFolderOffersThePrintersSetFirst) {
  // Two APPEND folders: "own" with a plain c40 and (in some cases) a 160x72
  // set, "shipped" with both; the drive B: folder holds c24 only.
  const std::string own = dir.path() + "/own", shipped = dir.path() + "/shipped", drive = dir.path() + "/drive";
  dir.write("own/c40.key", "own plain");
  dir.write("own/m24.key", "own plain m24");
  dir.write("shipped/c40.key", "shipped plain");
  dir.write("shipped/m24.key", "shipped plain m24");
  dir.write("shipped/160x72/c40.key", "shipped 160");
  dir.write("shipped/160x72/m24.key", "shipped 160 m24");
  dir.write("shipped/84X84/c40.KEY", "shipped 84");
  dir.write("drive/c24.key", "drive");
  dir.write("drive/160x72/c24.key", "drive's own folders are not looked into");
  ::setenv("LUMAFOIL_DRIVE_B", drive.c_str(), 1);
  struct Case {
    int dpi_x, dpi_y;
    std::string append, file, found;
  } cases[] = {
      // The first folder's plain file comes before the second folder's set.
      {160, 72, own + ":" + shipped, "b:c40.key", own + "/c40.key"},
      {160, 72, shipped + ":" + own, "b:c40.key", shipped + "/160x72/c40.key"},
      {160, 72, shipped, "b:m24.key", shipped + "/160x72/m24.key"},
      // No set for this resolution: the folder's own file.
      {120, 60, shipped, "b:c40.key", shipped + "/c40.key"},
      // Names are matched without regard to case, the folder's too.
      {84, 84, shipped, "b:C40.key", shipped + "/84X84/c40.KEY"},
      // The drive is used as it is.
      {160, 72, shipped, "b:c24.key", "b:c24.key"},
      // Found nowhere: the name, for the usual search and its message.
      {160, 72, shipped, "b:p24.key", "b:p24.key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " at " + std::to_string(c.dpi_x) + "x" + std::to_string(c.dpi_y) + " in " + c.append);
    test::fresh_format_state(static_cast<int16_t>(c.dpi_x), static_cast<int16_t>(c.dpi_y));
    ::setenv("LUMAFOIL_APPEND", c.append.c_str(), 1);
    EXPECT_EQ(font_file_to_read(c.file), c.found);
    // Asked again without a look, as every page asks: the answer kept is
    // the one for this resolution and search path, not the case's before.
    EXPECT_EQ(font_file_to_read(c.file, false), c.found);
  }
  // The drive moved to a folder that holds the name: the drive's file.
  dir.write("other/c40.key", "other drive");
  EXPECT_EQ(font_file_to_read("b:c40.key", false), shipped + "/160x72/c40.key");
  ::setenv("LUMAFOIL_DRIVE_B", (dir.path() + "/other").c_str(), 1);
  EXPECT_EQ(font_file_to_read("b:c40.key", false), "b:c40.key");
}

TEST_F(FontSets, TheFontTableReadsThePrintersSet) {
  // The same name holds a 20-row font in the folder and a 30-row one in the
  // 144x72 set: the printer decides which one a page is set in.
  std::vector<uint8_t> plain = test::make_test_font_index(20), set = test::make_test_font_index(30);
  dir.write("fonts/c40.key", std::string(plain.begin(), plain.end()));
  dir.write("fonts/144x72/c40.key", std::string(set.begin(), set.end()));
  ::setenv("LUMAFOIL_APPEND", (dir.path() + "/fonts").c_str(), 1);
  for (auto [dpi_x, rows] : {std::pair{144, 30}, std::pair{120, 20}}) {
    SCOPED_TRACE(dpi_x);
    test::fresh_format_state(static_cast<int16_t>(dpi_x), 72);
    clear_font_table();
    heap_set_budget(DefaultHeapBudget);
    const char* names[] = {"c40", nullptr};
    FontSlots slots{};
    select_fonts(names, slots);
    const uint8_t* index = get_font_index(slots, 1);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index_field(index, offsetof(FontIndexFile, cell_height)), rows);
  }
}

// A font that the printer's set lacks is taken from the top of the folder,
// the default printer's set, and the run says so once on standard error.
TEST_F(FontSets, AFontFromAnotherSetIsSaidOnceARun) {
  const std::string fonts = dir.path() + "/fonts";
  dir.write("fonts/c40.key", "plain");
  dir.write("fonts/m24.key", "plain m24");
  dir.write("fonts/p40.key", "plain p40");
  dir.write("fonts/talk.key", "plain talk");
  dir.write("fonts/160x72/m24.key", "set m24");
  ::setenv("LUMAFOIL_APPEND", fonts.c_str(), 1);
  auto note_of = [&](const std::string& font) {
    return "lumafoil_tests: font " + font +
           " is not in the 84x84 set of the printer; it is taken from the 120x72 set in " + fonts +
           " (the missing set is built by: lffont --set 84x84 " + fonts + ")\n";
  };
  const std::string note = note_of("c40");
  struct Case {
    int dpi_x, dpi_y;
    std::vector<std::string> files;
    std::string said;
  } cases[] = {
      {84, 84, {"c40.key", "c40.bdy", "c40.key", "m24.key"}, note},  // once, for the first
      {120, 72, {"c40.key", "m24.key"}, ""},                         // the top is the default set
      {160, 72, {"m24.key"}, ""},                                    // found in the set
      {160, 72, {"p24.key"}, ""},                                    // found nowhere
      // lffont --set builds no font of the user's own: the note says how it is built.
      {100,
       72,
       {"talk.key"},
       "lumafoil_tests: font talk is not in the 100x72 set of the printer; it is taken from "
       "the 120x72 set in " +
           fonts +
           " (a font of your own is built for this printer by: "
           "lffont --size ROWS --dpi 100x72 SOURCE " +
           fonts + "/100x72/talk)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi_x);
    test::fresh_format_state(static_cast<int16_t>(c.dpi_x), static_cast<int16_t>(c.dpi_y));
    reset_font_set_notes();
    ::testing::internal::CaptureStderr();
    for (const std::string& f : c.files) font_file_to_read(f);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
  }
  // Notes held while a full-screen terminal has the screen come after it.
  test::fresh_format_state(84, 84);
  reset_font_set_notes();
  ::testing::internal::CaptureStderr();
  hold_standard_error_notes(true);
  font_file_to_read("b:p40.key");
  std::string while_held = ::testing::internal::GetCapturedStderr();
  ::testing::internal::CaptureStderr();
  hold_standard_error_notes(false);
  EXPECT_EQ(while_held, "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), note_of("p40"));
}

// A set's file read on one page and removed before the next: the next load
// reads the folder's own file, not the bytes kept from before, nor a stop.
TEST_F(FontSets, ASetFileThatHasGoneIsSearchedForAgain) {
  std::vector<uint8_t> plain = test::make_test_font_index(20), set = test::make_test_font_index(30);
  dir.write("fonts/c40.key", std::string(plain.begin(), plain.end()));
  dir.write("fonts/144x72/c40.key", std::string(set.begin(), set.end()));
  ::setenv("LUMAFOIL_APPEND", (dir.path() + "/fonts").c_str(), 1);
  test::fresh_format_state(144, 72);
  clear_font_table();
  heap_set_budget(DefaultHeapBudget);
  const char* names[] = {"c40", nullptr};
  FontSlots slots{};
  int rows[2] = {};
  for (int page = 0; page < 2; ++page) {
    select_fonts(names, slots);
    const uint8_t* index = get_font_index(slots, 1);
    ASSERT_NE(index, nullptr);
    rows[page] = index_field(index, offsetof(FontIndexFile, cell_height));
    release_all_fonts();
    ASSERT_EQ(::unlink((dir.path() + "/fonts/144x72/c40.key").c_str()), page == 0 ? 0 : -1);
    host_files_changed();  // a moment later, the next page
  }
  EXPECT_EQ(rows[0], 30);
  EXPECT_EQ(rows[1], 20);
}

}  // namespace
}  // namespace lf

/*
 * Gives configuration text to read_configuration_text, or an lfconf.dat in a temporary folder to
 * read_configuration, then checks the code returned and the values left in the shared
 * format_state. Expected sizes are in dots, so they follow from the resolution of the printer that
 * .qq selects. In these cases 0 means success, 138 no usable .qq line, 105 a refused printer or
 * paper size and 102 a file that could not be read.
 */
#include "compose/configuration.h"

#include <gtest/gtest.h>

#include <string>

#include "compose/format_state.h"
#include "compose/printer_table.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

FormatState& fs = format_state;

// Starts from a fresh state, so a value left by an earlier text cannot satisfy a later check.
int read_text(const std::string& text) {
  fs = FormatState{};
  return read_configuration_text(text.data(), static_cast<int>(text.size()));
}

TEST(ReadConfiguration, QqOnTheLastLineWithoutLineFeed) {
  ASSERT_EQ(read_text(".qs 8.5i 11i\n.qq 1"), 0);
  EXPECT_EQ(fs.printer_number, 1);
  EXPECT_EQ(fs.dots_per_inch_x, 120);
  EXPECT_EQ(fs.dots_per_inch_y, 72);
  EXPECT_EQ(fs.band_height, 8);
  EXPECT_EQ(fs.printer_entry, find_printer_model(1));
  // .qs before .qq is converted again at the printer's resolution.
  EXPECT_EQ(fs.paper_width, 960);  // 1020 cut to the widest line of 960
  EXPECT_EQ(fs.paper_length, 792);
}

TEST(ReadConfiguration, BuiltInDefaults) {
  ASSERT_EQ(read_text(".qq 2\n"), 0);
  EXPECT_EQ(fs.paper_width, 960);
  EXPECT_EQ(fs.paper_length, 792);
  EXPECT_EQ(fs.graphics_adapter, 1);
  EXPECT_EQ(fs.display_adapter, 1);
  EXPECT_EQ(fs.screen_width, 640);
  EXPECT_EQ(fs.screen_height, 200);
  EXPECT_STREQ(fs.default_font, "c40");
  EXPECT_STREQ(fs.font_drive, "b:");
  EXPECT_STREQ(fs.file_drive, "b:");
  EXPECT_EQ(fs.display_unit, 'i');
  EXPECT_EQ(fs.default_left_margin, 60);
  EXPECT_EQ(fs.default_top_margin, 72);
  EXPECT_EQ(fs.default_vertical_line, 8);
  EXPECT_EQ(fs.default_horizontal_line, 5);
  EXPECT_EQ(fs.default_space_beside, 30);
  EXPECT_EQ(fs.default_space_below, 18);
  EXPECT_EQ(fs.default_hue_box_fill, 8);
  EXPECT_EQ(fs.max_page_width, 1632);
  EXPECT_EQ(fs.page_width, 960);
  EXPECT_EQ(fs.page_length, 792);
  // The snapshot must agree with the live fields checked above, in dots as well.
  EXPECT_EQ(fs.configured_snapshot.paper_width, 960);
  EXPECT_EQ(fs.configured_snapshot.default_top_margin, 72);
}

TEST(ReadConfiguration, FileValuesWinWhereverTheyStand) {
  ASSERT_EQ(read_text(".qm 1i 1.5i\n.qd a c\n.qg h\n.qf p24\n.qn m\n.qq 27\n.qh 1 2 3\n.qb 1 2 3 4\n"), 0);
  // .qm stands before .qq, yet is converted at printer 27's resolution: 1i gives 140 and 1.5i
  // gives 126, at 140 by 84 dots per inch.
  EXPECT_EQ(fs.default_left_margin, 140);
  EXPECT_EQ(fs.default_top_margin, 126);
  EXPECT_STREQ(fs.font_drive, "a:");
  EXPECT_STREQ(fs.file_drive, "c:");
  EXPECT_EQ(fs.display_adapter, 2);
  EXPECT_EQ(fs.screen_width, 720);
  EXPECT_EQ(fs.screen_height, 348);
  EXPECT_STREQ(fs.default_font, "p24");
  EXPECT_EQ(fs.display_unit, 'm');
  // The last number of .qh and of .qb is checked, which shows that the arguments are stored by
  // position.
  EXPECT_EQ(fs.default_hue_background, 3);
  EXPECT_EQ(fs.default_space_below, 4);
  EXPECT_EQ(fs.band_height, 7);
}

TEST(ReadConfiguration, AdapterAndUnitEdgeCases) {
  // Unknown letters are no error: the adapter becomes 0 with the width still 640, and the unit
  // falls back to 'i'.
  ASSERT_EQ(read_text(".qq 1\n.qg xyz\n.qn x\n"), 0);
  EXPECT_EQ(fs.display_adapter, 0);
  EXPECT_EQ(fs.screen_width, 640);
  EXPECT_EQ(fs.display_unit, 'i');
  // A single drive letter serves for both fonts and files.
  ASSERT_EQ(read_text(".qd a\n.qq 1\n"), 0);
  EXPECT_STREQ(fs.font_drive, "a:");
  EXPECT_STREQ(fs.file_drive, "a:");
}

TEST(ReadConfiguration, Failures) {
  struct Case {
    const char* name;
    std::string text;
    int result;
  };
  // The .qq line must end within the first 255 bytes: after 253 line feeds only its first two
  // characters fit.
  const Case cases[] = {
      {"empty file", "", 138},
      {"no qq", ".qs 8i 11i\n.qg c\n", 138},
      {"qq beyond byte 255", std::string(255, '\n') + ".qq 1\n", 138},
      {"qq line cut at byte 255", std::string(253, '\n') + ".qq 1\n", 138},
      {"malformed qq does not count", ".qq x\n", 138},
      {"qq with two numbers does not count", ".qq 1 2\n", 138},
      {"unknown printer 29", ".qq 29\n", 105},
      {"printer 0", ".qq 0\n", 105},
      {"paper width below 1", ".qq 1\n.qs 0 11i\n", 105},
      {"negative paper length", ".qq 1\n.qs 8i -1\n", 105},
  };
  for (const Case& c : cases) EXPECT_EQ(read_text(c.text), c.result) << c.name;
  // A qq line whose text ends exactly at byte 255 is still seen.
  EXPECT_EQ(read_text(std::string(250, '\n') + ".qq 1"), 0);
}

TEST(ReadConfiguration, ALineThatPassesByte255IsNotReadHalfWritten) {
  // The limit would cut .qs 4i 5i to .qs 4i 5: a paper 5 dots long.
  const std::string head = ".qq 1\n" + std::string(241, '\n');
  // Six bytes of .qq and 241 line feeds put .qs at bytes 248 to 256, one too many with or without
  // its line feed, so the default paper stays.
  for (const std::string& tail : {std::string(".qs 4i 5i\n"), std::string(".qs 4i 5i")}) {
    ASSERT_EQ(read_text(head + tail), 0);
    EXPECT_EQ(fs.paper_width, 960);
    EXPECT_EQ(fs.paper_length, 792);
  }
  // A line whose last character is byte 255 is read.
  ASSERT_EQ(read_text(".qq 1\n" + std::string(240, '\n') + ".qs 4i 5i\n.qm 1i 1i\n"), 0);
  // With one line feed fewer .qs ends in time, and 5i at 72 dots per inch is 360.
  EXPECT_EQ(fs.paper_length, 360);
}

TEST(ReadConfiguration, TheFile) {
  test::TempDir dir;
  EXPECT_EQ(read_configuration(), 102);
  // Text mode: carriage returns dropped, Ctrl-Z ends the text.
  dir.write("lfconf.dat", ".qq 4\r\n.qs 4i 5i\r\n\x1a.qs 1i 1i\r\n");
  ASSERT_EQ(read_configuration(), 0);
  EXPECT_EQ(fs.printer_number, 4);
  // 4i at 160 dots per inch; had the text after Ctrl-Z been read, 1i would give 160 here.
  EXPECT_EQ(fs.paper_width, 640);
  EXPECT_EQ(fs.paper_length, 360);
  // Names match without regard to case, as on DOS.
  std::remove((dir.path() + "/lfconf.dat").c_str());
  dir.write("LFCONF.DAT", ".qq 13\n");
  ASSERT_EQ(read_configuration(), 0);
  // Differs from the 160 of the file before, so a value left over from it would fail.
  EXPECT_EQ(fs.dots_per_inch_x, 120);
  EXPECT_EQ(fs.printer_entry->driver_type, 1);
}

TEST(ReadConfiguration, ADirectoryCannotBeRead) {
  test::TempDir dir;
  // Writing a file below that name makes lfconf.dat itself a directory, which gives the same 102
  // as a missing file.
  dir.write("lfconf.dat/x", "");
  EXPECT_EQ(read_configuration(), 102);
}

}  // namespace
}  // namespace lf

/*
 * Checks the reading of run-length coded glyph pictures and of the font index with its character
 * map, glyph records and kerning table. decode turns the runs from GlyphReader into rows of text,
 * so that cases compare as pictures. The index tests fill a FontIndexFile through its fields and
 * read it back as raw bytes. Numbers beyond the tables must yield 0, or -1 for the file size.
 */
#include "compose/font_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace lf {
namespace {

// Rows of a glyph as text: '#' ink, '.' blank.
std::vector<std::string> decode(const std::vector<uint8_t>& data, std::size_t offset) {
  std::vector<std::string> rows;
  GlyphReader reader(data.data(), data.size(), offset);
  // Each row is drained of its runs before the next is asked for; a row without ink or blanks
  // still adds an empty string.
  while (reader.next_row()) {
    std::string row;
    GlyphRun run;
    while (reader.next_run(run)) row.append(static_cast<std::size_t>(run.length), run.ink ? '#' : '.');
    rows.push_back(row);
  }
  return rows;
}

TEST(GlyphReader, DecodesRowsAndRuns) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    std::size_t offset;
    std::vector<std::string> rows;
  };
  const std::string long_blank(128, '.');
  // The high bit marks ink, and with 0x40 set the low bits count in steps of 64: 0xC2 is 2 * 64 =
  // 128 ink dots and 0x42 as many blanks. 0xFF ends a row and a second one directly after it ends
  // the glyph, so an empty row needs a 0x00 in between.
  const Case cases[] = {
      {"two rows", {0x01, 0x82, 0xFF, 0x83, 0xFF, 0xFF}, 0, {".##", "###"}},
      {"a first 0xFF is skipped", {0xFF, 0x83, 0xFF, 0xFF}, 0, {"###"}},
      {"two 0xFF: empty", {0xFF, 0xFF, 0x83, 0xFF, 0xFF}, 0, {}},
      {"long runs are multiples of 64", {0xC2, 0x01, 0x81, 0xFF, 0xFF}, 0, {std::string(128, '#') + ".#"}},
      {"long blank run", {0x42, 0x81, 0xFF, 0xFF}, 0, {long_blank + "#"}},
      {"a blank run of 0 keeps an empty row", {0x81, 0xFF, 0x00, 0xFF, 0x81, 0xFF, 0xFF}, 0, {"#", "", "#"}},
      {"starts at its offset", {0xFF, 0xFF, 0x82, 0xFF, 0xFF}, 2, {"##"}},
      // Outside input: data that runs out ends the row and the glyph.
      {"no terminator before the end", {0x81, 0xFF, 0x82}, 0, {"#", "##"}},
      {"offset at the end", {0x81, 0xFF, 0xFF}, 3, {}},
      {"offset past the end", {0x81, 0xFF, 0xFF}, 60000, {}},
      {"single 0xFF at the end", {0x81, 0xFF, 0xFF, 0xFF}, 3, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.data, c.offset), c.rows) << c.name;
  EXPECT_EQ(decode({}, 0), std::vector<std::string>{});
}

class FontIndexBytes : public ::testing::Test {
 protected:
  // Entries a test does not set must read as 0; the lookup of 'E' relies on that.
  void SetUp() override { std::memset(&file, 0, sizeof file); }
  const uint8_t* index() const { return reinterpret_cast<const uint8_t*>(&file); }
  FontIndexFile file;
};

TEST_F(FontIndexBytes, GlyphNumbersStayInsideTheIndex) {
  file.char_map['A'].set(3);
  file.char_map['B'].set(MaxGlyphRecords - 1);  // the last record that fits
  file.char_map['C'].set(MaxGlyphRecords);      // would end past byte 2047
  file.char_map['D'].set(-5);
  EXPECT_EQ(glyph_number(index(), 'A'), 3);
  EXPECT_EQ(glyph_number(index(), 'B'), MaxGlyphRecords - 1);
  EXPECT_EQ(glyph_number(index(), 'C'), 0);
  EXPECT_EQ(glyph_number(index(), 'D'), 0);
  EXPECT_EQ(glyph_number(index(), 'E'), 0);
  EXPECT_EQ(glyph_number(index(), 130), 0);
  EXPECT_EQ(glyph_number(index(), -1), 0);
}

TEST_F(FontIndexBytes, RecordsClassesAndSizes) {
  GlyphRecordFile& r = file.glyphs[MaxGlyphRecords - 1];
  r.data_offset.set(0xFFF0);
  r.advance.set(-3);
  r.baseline.set(30);
  r.top.set(-2);
  r.right_class = 7;
  r.left_class = 25;
  GlyphRecord g = glyph_record(index(), MaxGlyphRecords - 1);
  EXPECT_EQ(g.data_offset, 0xFFF0);  // offsets are unsigned
  EXPECT_EQ(g.advance, -3);
  EXPECT_EQ(g.baseline, 30);
  EXPECT_EQ(g.top, -2);
  EXPECT_EQ(g.right_class, 7);
  EXPECT_EQ(g.left_class, 25);
  EXPECT_EQ(glyph_record(index(), MaxGlyphRecords).advance, 0);
  EXPECT_EQ(glyph_record(index(), -1).data_offset, 0);

  file.kerning[25][7] = -4;
  file.kerning[0][0] = 9;
  EXPECT_EQ(kerning_value(index(), 25, 7), -4);
  EXPECT_EQ(kerning_value(index(), 0, 0), 9);
  // With 9 stored for the pair 0, 0, a result of 0 shows that class 26 is not treated as class 0.
  EXPECT_EQ(kerning_value(index(), 26, 0), 0);
  EXPECT_EQ(kerning_value(index(), 0, 200), 0);

  file.glyph_file_size.set(50000);
  EXPECT_EQ(glyph_file_size(index()), 50000);
  file.glyph_file_size.set(0);
  file.last_glyph.set(MaxGlyphRecords - 1);
  // With a stored size of 0, the size comes from the last glyph's data offset: 65520 + 512 =
  // 66032.
  EXPECT_EQ(glyph_file_size(index()), 0xFFF0 + 512);
  file.last_glyph.set(MaxGlyphRecords);
  EXPECT_EQ(glyph_file_size(index()), -1);
}

}  // namespace
}  // namespace lf

#include "tools/lffont/lffont_main.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "compose/font_format.h"
#include "compose/font_sets.h"
#include "compose/font_table.h"
#include "compose/format_state.h"
#include "compose/outline_record.h"
#include "compose/printer_table.h"
#include "platform/heap.h"
#include "tests/support/format_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/lffont/font_show.h"
#include "tools/lffont/font_sources.h"
#include "tools/lffont/glyph_coding.h"
#include "tools/lffont/gpos_kerning.h"
#include "tools/lffont/kerning_classes.h"
#include "tools/lffont/overhang.h"
#include "tools/lffont/shipped_set.h"

namespace lf {
namespace {

const std::string TinyBdf = std::string(LUMAFOIL_TEST_DATA) + "/fonts/tiny.bdf";
const std::string UrwDir = LUMAFOIL_URW_DIR;
const std::string ShippedFonts = std::string(LUMAFOIL_BUILD_DIR) + "/data/fonts";

struct Result {
  int status;
  std::string out, err;
};

Result lffont(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = lffont_main(args, out, err);
  return Result{status, out.str(), err.str()};
}

// Turns bytes into spaced text so that a failed comparison prints both sequences legibly. A byte
// gives three characters, which with the terminator fill `b` exactly.
std::string hex(const std::vector<uint8_t>& bytes) {
  std::string s;
  char b[4];
  for (uint8_t v : bytes) {
    std::snprintf(b, sizeof b, "%02X ", v);
    s += b;
  }
  return s;
}

// In a run byte the top bit marks ink, 0x40 says that the count is in units of 64, and the low six
// bits hold the count. So 130 ink dots become 0xC2 (2 x 64) and 0x82 (2), and a run of length 0
// gives no bytes.
TEST(GlyphCoding, RunsAndTheirLongForms) {
  struct Case {
    bool ink;
    int length;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {false, 0, {}},
      {true, 1, {0x81}},
      {false, 63, {0x3F}},
      {true, 63, {0xBF}},
      {false, 64, {0x41}},
      {true, 64, {0xC1}},
      {true, 130, {0xC2, 0x82}},
      {false, 4032, {0x7F}},  // 63 x 64, the longest blank byte
      {false, 4033, {0x7F, 0x01}},
      {true, 3968, {0xFE}},  // 62 x 64: 0xFF is the row end
      {true, 4032, {0xFE, 0xC1}},
      {true, 8005, {0xFE, 0xFE, 0xC1, 0x85}},  // 3968 + 3968 + 64 + 5
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    encode_run(c.ink, c.length, out);
    EXPECT_EQ(hex(out), hex(c.bytes)) << (c.ink ? "ink " : "blank ") << c.length;
    // Decoding is checked as well as the bytes themselves: the pieces must keep the run's colour
    // and add up to its length.
    int total = 0;
    for (uint8_t b : out) {
      GlyphRun run = decode_run_byte(b);
      EXPECT_EQ(run.ink, c.ink);
      // 0xFF ends a row, so a run byte with that value would cut the row short. This is why ink
      // stops at 62 units of 64 where blank may use 63.
      EXPECT_NE(b, 0xFF);
      total += run.length;
    }
    EXPECT_EQ(total, c.length);
  }
}

TEST(GlyphCoding, WideGlyphRoundTrips) {
  GlyphBitmap g;
  g.width = 5000;
  g.height = 3;
  g.left = 2;
  g.top = 4;
  g.ink.assign(static_cast<std::size_t>(g.width * g.height), 0);
  // Columns 10 to 4989 are 4980 dots, and left = 2 moves them to start at column 12 of the
  // drawing. The middle row stays blank, to show that it survives as an empty string.
  for (int c = 10; c < 4990; ++c) g.ink[static_cast<std::size_t>(2 * g.width + c)] = 1;  // last row
  // Index 70 is row 0, column 70, which is drawn at 70 + 2 = 72.
  g.ink[70] = 1;                                                                         // first row
  std::vector<uint8_t> out;
  EXPECT_EQ(encode_glyph(g, out), 4);
  // The limit of 10000 columns leaves the longest row, 12 + 4980 = 4992 characters, uncut. The
  // call further down leaves both limits at their defaults to see them applied.
  std::vector<std::string> rows = glyph_rows(out, 0, ShowMaxRows, 10000);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], std::string(72, '.') + "#");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2], std::string(12, '.') + std::string(4980, '#'));

  // --show draws a damaged glyph of 300 rows of 10 x 3968 dots cut to size.
  std::vector<uint8_t> damaged;
  for (int r = 0; r < 300; ++r) {
    // Ten bytes of 62 x 64 dots make a row of 39680 dots. The data also lacks the closing 0xFF
    // that a whole glyph has after its last row, so the drawer has to stop by its own limits.
    damaged.insert(damaged.end(), 10, 0xFE);
    damaged.push_back(0xFF);
  }
  rows = glyph_rows(damaged, 0);
  EXPECT_EQ(rows.size(), ShowMaxRows);
  EXPECT_EQ(rows[0], std::string(ShowMaxWidth, '#'));
}

class FontBuild : public ::testing::Test {
 protected:
  // A member, so the current directory is already the fresh folder when the test body starts, and
  // fonts built by one test are not seen by another.
  test::TempDir dir;
};

TEST_F(FontBuild, TinyBdfGivesTheseBytes) {
  Result r = lffont({TinyBdf, "tiny"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "tiny: cell height 8, ascent 6, 6 glyphs, 71 bytes of glyph data\n"
            "tiny: 1 glyph with ink left of the start moved right by up to 1 dot, kerning pairs "
            "moving them back\n"
            "tiny: kerning: 6 pairs, 6 given exactly by the 26 classes, largest difference 0 dots, "
            "0 more pairs kerned by the classes\n");
  // A row ends with 0xFF, and a second 0xFF straight after it ends the glyph. A blank row inside a
  // shape therefore needs a run of length 0, written 0x00, before its 0xFF; the colon has three of
  // these between its dots. The space has no ink and is just the two end bytes.
  std::string bdy = dir.read("tiny.bdy");
  // A row of bytes a glyph.
  // clang-format off
  const std::vector<uint8_t> glyphs = {
      0xFF, 0xFF,                                // record 0: no glyph
      0xFF, 0xFF,                                // 1 space at 2
      0x01, 0x81, 0xFF, 0x00, 0xFF, 0x00, 0xFF,  // 2 colon at 4: empty rows inside
      0x00, 0xFF, 0x01, 0x81, 0xFF, 0xFF,
      0x02, 0x81, 0xFF, 0x01, 0x81, 0x01, 0x81, 0xFF,  // 3 A at 17
      0x81, 0x03, 0x81, 0xFF, 0x85, 0xFF, 0x81, 0x03, 0x81, 0xFF, 0x81, 0x03, 0x81, 0xFF, 0xFF,
      0xC1, 0x86, 0xFF, 0xFF,                    // 4 underscore at 40: 64 + 6
      0x02, 0x81, 0xFF, 0x00, 0xFF, 0x02, 0x81, 0xFF, 0x02, 0x81, 0xFF,  // 5 j at 44, moved
      0x02, 0x81, 0xFF, 0x02, 0x81, 0xFF, 0x82, 0xFF, 0xFF,  // right by its 1 dot of overhang
      0x02, 0x81, 0xFF, 0x01, 0x81, 0xFF, 0xFF,  // 6 acute at 64, code 1
  };
  // clang-format on
  EXPECT_EQ(hex(std::vector<uint8_t>(bdy.begin(), bdy.end())), hex(glyphs));

  std::string key = dir.read("tiny.key");
  ASSERT_EQ(key.size(), 2048u);
  FontIndexFile want;
  // The whole record is compared byte for byte, so a field not set below must be zero in the file
  // too.
  std::memset(&want, 0, sizeof want);
  want.last_glyph.set(6);
  want.cell_height.set(8);
  want.underline_offset.set(7);     // UNDERLINE_POSITION 1 below the baseline
  want.underline_thickness.set(0);  // drawn as 1 row
  want.glyph_file_size.set(71);
  const int codes[] = {32, 58, 65, 95, 106, 1};
  // Number 0 stands for no glyph, so the first code listed becomes glyph 1. Code 1, the acute, is
  // glyph 6 because it comes last, not first.
  for (int i = 0; i < 6; ++i) want.char_map[codes[i]].set(i + 1);
  struct Rec {
    int offset, advance, top;
  };
  // An offset is the one before it plus the length of that glyph's data: the colon at 4 takes 13
  // bytes, which puts the A at 17, and the A takes 23, which puts the underscore at 40. The last
  // glyph starts at 64 and takes 7 bytes, which gives the file size of 71.
  const Rec recs[] = {{0, 0, 0}, {2, 4, 0}, {4, 3, 1}, {17, 6, 0}, {40, 70, 7}, {44, 4, 1}, {64, 4, 1}};
  for (int i = 0; i <= 6; ++i) {
    want.glyphs[i].data_offset.set(recs[i].offset);
    want.glyphs[i].advance.set(recs[i].advance);
    want.glyphs[i].baseline.set(6);
    want.glyphs[i].top.set(recs[i].top);
  }
  // The j is one wider, and every character before it kerns by that dot.
  want.glyphs[5].right_class = 1;
  // All six glyphs are in left class 0, so this single cell stands for the six pairs in the report
  // above.
  want.kerning[0][1] = 1;
  EXPECT_EQ(
      hex(std::vector<uint8_t>(key.begin(), key.end())),
      hex(std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&want), reinterpret_cast<uint8_t*>(&want) + sizeof want)));
}

// A font made from an outline records it beside its files: the file, the
// size it was rendered at, each code's character and the origin of glyphs
// moved for ink left of their start; a font of the same name made from a
// bitmap font takes the record away.
TEST_F(FontBuild, AnOutlineFontRecordsItsOutlineAndABitmapFontRemovesIt) {
  const std::string italic = UrwDir + "/C059-Italic.t1";
  Result r = lffont({"--size", "24", "--italic", italic, "face"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in("face.otl");
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  OutlineRecord record;
  ASSERT_TRUE(parse_outline_record(text, record)) << text;
  EXPECT_EQ(record.file, italic);
  EXPECT_GT(record.size_across, 0);
  EXPECT_EQ(record.size_across, record.size_down);  // the default printer's resolution
  EXPECT_EQ(record.dots_across, 120);
  EXPECT_NEAR(record.slant, 0.2, 0.001);
  EXPECT_FALSE(record.own_encoding);
  EXPECT_TRUE(record.codes['A'].drawn);
  EXPECT_EQ(record.codes['A'].source, uint32_t{'A'});
  EXPECT_EQ(record.codes[1].source, 0xB4u);  // the acute accent
  EXPECT_FALSE(record.codes[0].drawn);
  // The slanted italic's j and f lean left of their start: lffont moved them
  // right, and the record moves their outline with them.
  int moved = 0;
  for (const OutlineCode& c : record.codes) moved += c.origin > 0;
  EXPECT_GT(moved, 0);
  EXPECT_EQ(format_outline_record(record), text);

  EXPECT_EQ(r.out.find("gives no kerning pairs"), std::string::npos) << r.out;
  // Without its AFM a Type 1 outline has no pairs, and the report says so.
  std::filesystem::copy_file(italic, "alone.t1");
  r = lffont({"--size", "24", "alone.t1", "alone"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("alone: alone.t1 gives no kerning pairs (a Type 1 font has them in its AFM file: beside it, "
                       "or --afm FILE)\n"),
            std::string::npos)
      << r.out;

  ASSERT_EQ(lffont({TinyBdf, "face"}).status, 0);
  EXPECT_FALSE(std::ifstream("face.otl")) << "a font made from BDF has no outline";
  EXPECT_TRUE(std::ifstream("face.key"));

  // Records that are not outline records are refused.
  for (const char* bad :
       {"", "lumafoil outline 2\nfile x\nsize 1 1\n", "lumafoil outline 1\nsize 1 1\n",
        "lumafoil outline 1\nfile x\nsize 0 1\n", "lumafoil outline 1\nfile x\nsize 1 1\ncode 200 1 0\n",
        "lumafoil outline 1\nfile x\nsize 1 1\nkerning 1\n"})
    EXPECT_FALSE(parse_outline_record(bad, record)) << bad;
}

TEST_F(FontBuild, ShowDrawsTheGlyphs) {
  // The drawing a row a line.
  // clang-format off
  ASSERT_EQ(lffont({TinyBdf, "tiny"}).status, 0);
  // The name is given with its extension here and without it in the test of bad input; --show
  // takes both forms.
  Result r = lffont({"--show", "tiny.key"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Rows are numbered from the top of the cell, and a row is filled up with dots to the advance:
  // the acute has its ink at columns 2 and 1 and is drawn 4 wide, starting at row 1. The space has
  // a heading but no rows.
  EXPECT_EQ(r.out,
            "font tiny: cell height 8, ascent 6, underline offset 7 thickness 0, last glyph 6, "
            "glyph data 71 bytes (71 in the file), 1 kerned class pairs\n"
            "code 1: glyph 6, advance 4, baseline 6, top 1, offset 64, classes left 0 right 0\n"
            "   1 ..#.\n"
            "   2 .#..\n"
            "code 32 ' ': glyph 1, advance 4, baseline 6, top 0, offset 2, classes left 0 right 0\n"
            "code 58 ':': glyph 2, advance 3, baseline 6, top 1, offset 4, classes left 0 right 0\n"
            "   1 .#.\n"
            "   2 ...\n"
            "   3 ...\n"
            "   4 ...\n"
            "   5 .#.\n"
            "code 65 'A': glyph 3, advance 6, baseline 6, top 0, offset 17, classes left 0 right 0\n"
            "   0 ..#...\n"
            "   1 .#.#..\n"
            "   2 #...#.\n"
            "   3 #####.\n"
            "   4 #...#.\n"
            "   5 #...#.\n"
            "code 95 '_': glyph 4, advance 70, baseline 6, top 7, offset 40, classes left 0 right 0\n"
            "   7 " + std::string(70, '#') + "\n"
            "code 106 'j': glyph 5, advance 4, baseline 6, top 1, offset 44, classes left 0 right 1\n"
            "   1 ..#.\n"
            "   2 ....\n"
            "   3 ..#.\n"
            "   4 ..#.\n"
            "   5 ..#.\n"
            "   6 ..#.\n"
            "   7 ##..\n");
  // clang-format on
}

TEST_F(FontBuild, BadInputFailsCleanlyAndLeavesTheOldFont) {
  dir.write("out.key", "old key");
  dir.write("out.bdy", "old glyphs");
  dir.write("notafont.ttf", "hello");
  dir.write("broken.bdf",
            "STARTFONT 2.1\nFONT_ASCENT 6\nFONT_DESCENT 2\nSTARTCHAR A\nENCODING 65\nBBX 2 2 0 0\nBITMAP\nC0\n");
  dir.write("flat.bdf", "STARTFONT 2.1\nFONT_ASCENT 2\nFONT_DESCENT 0\nENDFONT\n");
  dir.write("bare.bdf", "STARTFONT 2.1\nFONT_ASCENT 6\nFONT_DESCENT 2\nCHARS 0\nENDFONT\n");
  dir.write("greek.bdf",
            "STARTFONT 2.1\nFONT_ASCENT 6\nFONT_DESCENT 2\nSTARTCHAR alpha\nENCODING 945\nDWIDTH 4 0\n"
            "BBX 2 2 0 0\nBITMAP\nC0\nC0\nENDCHAR\nENDFONT\n");
  // Only the space: every text would print as blanks.
  dir.write("blank.bdf",
            "STARTFONT 2.1\nFONT_ASCENT 6\nFONT_DESCENT 2\nSTARTCHAR space\nENCODING 32\nDWIDTH 4 0\n"
            "BBX 0 0 0 0\nBITMAP\nENDCHAR\nENDFONT\n");
  const std::string roman = UrwDir + "/C059-Roman.t1";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"--height", "24", "missing.t1", "out"}, 1, "lffont: cannot open font file missing.t1\n"},
      {{"--height", "24", "notafont.ttf", "out"},
       1,
       "lffont: cannot read font file notafont.ttf: not an outline font FreeType knows\n"},
      {{"--height", "2", roman, "out"}, 1, "lffont: cell height 2 is impossible; it must be 4 to 255 dots\n"},
      {{"--height", "256", roman, "out"}, 1, "lffont: cell height 256 is impossible; it must be 4 to 255 dots\n"},
      {{"--height", "250", roman, "out"},
       1,
       "lffont: the glyph data passes the 65535 bytes a font may hold; use a smaller cell height\n"},
      {{"--height", "24", "--dpi", "5x72", roman, "out"},
       2,
       "lffont: --dpi 5x72 is out of range: the dots per inch must be 10 to 1200, across and down\n"},
      {{"--size", "24", "--dpi", "0", roman, "out"},
       2,
       "lffont: --dpi 0 is out of range: the dots per inch must be 10 to 1200, across and down\n"},
      {{"--size", "24", "--dpi", "120x1201", roman, "out"},
       2,
       "lffont: --dpi 120x1201 is out of range: the dots per inch must be 10 to 1200, across and down\n"},
      {{"--height", "24", "--afm", "none.afm", roman, "out"}, 1, "lffont: cannot open metrics file none.afm\n"},
      {{"--height", "24", roman, "nodir/out"}, 1, "lffont: cannot create nodir/out.key: No such file or directory\n"},
      {{"--height", "9", TinyBdf, "out"},
       1,
       "lffont: " + TinyBdf + " has a cell of 8 dots; a BDF font is not scaled to 9\n"},
      {{"broken.bdf", "out"}, 1, "lffont: broken.bdf:8: the font ends inside a character\n"},
      {{"flat.bdf", "out"}, 1, "lffont: flat.bdf: cell height 2 is impossible; it must be 4 to 255 dots\n"},
      {{"bare.bdf", "out"}, 1, "lffont: bare.bdf has no glyphs for the codes 33 to 126\n"},
      {{"greek.bdf", "out"}, 1, "lffont: greek.bdf has no glyphs for the codes 33 to 126\n"},
      {{"blank.bdf", "out"}, 1, "lffont: blank.bdf has no glyphs for the codes 33 to 126\n"},
      {{"--height", "24", UrwDir + "/D050000L.t1", "out"},  // dingbats: of the codes, only a space
       1,
       "lffont: " + UrwDir + "/D050000L.t1 has no glyphs for the codes 33 to 126\n"},
      {{roman, "out"}, 2, "lffont: an outline font needs --height or --size\n"},
      {{"--height", "x", roman, "out"}, 2, "lffont: --height needs a number of dots\n"},
      {{"--size", "3", roman, "out"},
       1,
       "lffont: size 3 is impossible; it must be 4 to 255 rows at 72 rows per inch\n"},
      {{"--size", "220", "--dpi", "120x84", roman, "out"},
       1,
       "lffont: cell height 257 is impossible; it must be 4 to 255 dots\n"},
      {{"--size", "x", roman, "out"}, 2, "lffont: --size needs a number of rows at 72 rows per inch\n"},
      {{"--set", "120x72,160", "sets"},
       2,
       "lffont: --set needs ACROSSxDOWN, or several with commas, for example 120x72,160x72, "
       "each 10 to 1200 dots per inch\n"},
      {{"--set", "120x72,5x72", "sets"},
       2,
       "lffont: --set needs ACROSSxDOWN, or several with commas, for example 120x72,160x72, "
       "each 10 to 1200 dots per inch\n"},
      {{"--set", "160x72", "--from", "nowhere", "sets"},
       1,
       "lffont: c24: cannot open font file nowhere/C059-Roman.t1\n"},
      {{"--set", "120x72", "--from", "nowhere", "sets"},
       1,
       "lffont: sets/120x72/c24: cannot open font file nowhere/C059-Roman.t1\n"},
      {{"--set", "120x72", "--from", UrwDir, "out.key"}, 1, "lffont: out.key is not a folder\n"},
      {{"--show", "missing"}, 1, "lffont: cannot read missing.key\n"},
      {{"--show", "broken.bdf"}, 1, "lffont: cannot read broken.bdf.key\n"},
  };
  for (const Case& c : cases) {
    Result r = lffont(c.args);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/sets")) << c.err;  // a failed --set leaves no folder
    EXPECT_EQ(dir.read("out.key"), "old key") << c.err;
    EXPECT_EQ(dir.read("out.bdy"), "old glyphs") << c.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out.key.tmp"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out.bdy.tmp"));
  }
  dir.write("short.key", std::string(2047, '\0'));
  dir.write("short.bdy", "");
  Result r = lffont({"--show", "short"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lffont: short.key is not a font index: it has 2047 bytes, not 2048\n");
  EXPECT_EQ(lffont({"--bogus"}).status, 2);
}

// The new files are made under fresh names: a link where an old build wrote
// its temporary files, or at the font's own names, is never followed.
TEST_F(FontBuild, LinksBesideTheFontAreNotFollowed) {
  dir.write("victim", "keep me");
  dir.write("tiny.bdy.tmp", "not ours");
  // Both links lead to the same victim, one from a temporary name and one from the font's own
  // name, so writing through either would change the text checked below.
  std::filesystem::create_symlink(dir.path() + "/victim", dir.path() + "/tiny.key.tmp");
  std::filesystem::create_symlink(dir.path() + "/victim", dir.path() + "/tiny.key");
  Result r = lffont({TinyBdf, "tiny"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("victim"), "keep me");
  EXPECT_EQ(dir.read("tiny.bdy.tmp"), "not ours");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/tiny.key.tmp"));
  // The link at the font's own name gives way to a regular file with the new index, while the one
  // at the temporary name is left as it was.
  EXPECT_FALSE(std::filesystem::is_symlink(dir.path() + "/tiny.key"));
  EXPECT_EQ(dir.read("tiny.key").size(), 2048u);
}

// Pairs as a matrix of `n` glyphs: value(l, r).
template <typename F>
std::vector<KernPair> pairs_of(int n, F value) {
  // A value of 0 makes no pair, so the list holds just the nonzero cells, ordered by left glyph
  // and then by right glyph.
  std::vector<KernPair> pairs;
  for (int l = 0; l < n; ++l)
    for (int r = 0; r < n; ++r)
      if (int v = value(l, r)) pairs.push_back(KernPair{l, r, v});
  return pairs;
}

TEST(KerningClasses, PairsThatClassesCanHoldAreKeptExactly) {
  // 100 glyphs with 26 behaviours on each side: every pair must come back.
  const int n = 100;
  // Glyphs whose numbers agree modulo 26 behave alike, so 0, 26, 52 and 78 can share a class on
  // either side. The values lie between -5 and 5, and cells of 0 test that unkerned pairs stay
  // unkerned.
  auto value = [](int l, int r) { return ((l % 26) * 7 + (r % 26) * 3) % 11 - 5; };
  std::vector<KernPair> pairs = pairs_of(n, value);
  KerningFit fit = fit_kerning_classes(n, pairs);
  EXPECT_EQ(fit.pairs, static_cast<int>(pairs.size()));
  EXPECT_EQ(fit.exact, fit.pairs);
  // Spurious pairs are those without kerning in the source that the classes would kern all the
  // same.
  EXPECT_EQ(fit.spurious, 0);
  EXPECT_EQ(fit.worst, 0);
  for (int l = 0; l < n; ++l)
    for (int r = 0; r < n; ++r) ASSERT_EQ(fitted_kerning(fit, l, r), value(l, r)) << l << " " << r;
}

TEST(KerningClasses, TooManyBehavioursAreApproximatedAndReportedTruthfully) {
  // 40 left behaviours: classes must merge some, and say how close they came.
  const int n = 80;
  // Values run from -20 to 19 and repeat after 40 glyphs, so glyphs 0 and 40 agree. Glyphs 20 and
  // 60 get 0 and so have no pair. Just right glyph 0 is kerned, which leaves the left classes as
  // the scarce side.
  auto value = [](int l, int r) { return r == 0 ? (l % 40) - 20 : 0; };
  std::vector<KernPair> pairs = pairs_of(n, value);
  KerningFit fit = fit_kerning_classes(n, pairs);
  // The four figures are counted again from the fitted values, so the report is held against what
  // the classes really give and not against itself.
  int pairs_seen = 0, exact = 0, spurious = 0, worst = 0;
  for (int l = 0; l < n; ++l)
    for (int r = 0; r < n; ++r) {
      int want = value(l, r), got = fitted_kerning(fit, l, r);
      worst = std::max(worst, std::abs(want - got));
      if (want) {
        ++pairs_seen;
        exact += want == got;
      } else {
        spurious += got != 0;
      }
    }
  EXPECT_EQ(fit.pairs, pairs_seen);
  EXPECT_EQ(fit.exact, exact);
  EXPECT_EQ(fit.spurious, spurious);
  EXPECT_EQ(fit.worst, worst);
  EXPECT_EQ(worst, 1);  // 40 evenly spaced values in 26 classes: neighbours merge
  // The floor is 26 pairs. Fitting 40 values into 26 classes can be done by 14 joins of two
  // neighbours, which leaves 12 classes with a single value, and each value is shared by two
  // glyphs.
  EXPECT_GE(exact, 2 * (26 - 14) + 2);
}

TEST(KerningClasses, KnownPairsOfAType1FontWithItsMetrics) {
  OutlineOptions o;
  o.source = UrwDir + "/C059-Roman.t1";
  o.cell_height = 40;
  SourceFont font;
  std::string error;
  ASSERT_TRUE(read_outline_font(o, font, error)) << error;
  // C059-Roman.afm kerns A V and V A by -96 units, T o by -27, A B by +34
  // (apart), and not B B; about 17 units make a dot across at this size.
  auto pair = [&](char l, char r) {
    // Pairs are stored by glyph number, so both characters go through code_glyph first. A pair not
    // in the list counts as 0.
    for (const KernPair& k : font.kerning)
      if (k.left == font.code_glyph[l] && k.right == font.code_glyph[r]) return k.value;
    return 0;
  };
  // The sign is turned round from the metrics file: a positive value here moves glyphs closer. So
  // -96 units at about 17 to the dot become 6 dots, -27 become 2, and +34 become -2.
  EXPECT_EQ(pair('A', 'V'), 6);
  EXPECT_EQ(pair('V', 'A'), 6);
  EXPECT_EQ(pair('T', 'o'), 2);
  EXPECT_EQ(pair('A', 'B'), -2);
  EXPECT_EQ(pair('B', 'B'), 0);
  KerningFit fit = fit_kerning_classes(static_cast<int>(font.glyphs.size()), font.kerning);
  EXPECT_EQ(fit.pairs, static_cast<int>(font.kerning.size()));
  // Classes may have to merge glyphs of this font, so just over half of the pairs must be exact,
  // while the four well-known pairs below may be off by one dot at most.
  EXPECT_GT(fit.exact, fit.pairs / 2);
  for (const char* p : {"AV", "VA", "To", "BB"})
    EXPECT_LE(std::abs(fitted_kerning(fit, font.code_glyph[p[0]], font.code_glyph[p[1]]) - pair(p[0], p[1])), 1) << p;
}

// Uses UrwDir, so it has to stay below it: constants of one source file are initialised in the
// order they are written.
const std::string OpenTypeRoman = UrwDir + "/../../opentype/urw-base35/C059-Roman.otf";

// One typeface is read from two file formats, so ink, advances and pairs should agree entry by
// entry. This checks the GPOS reader against the kerning of the metrics file.
TEST(OutlineFonts, OpenTypeGivesTheShapesAndPairsOfType1WithItsMetrics) {
  OutlineOptions o;
  o.cell_height = 24;
  SourceFont type1, open_type;
  std::string error;
  o.source = UrwDir + "/C059-Roman.t1";
  ASSERT_TRUE(read_outline_font(o, type1, error)) << error;
  o.source = OpenTypeRoman;
  ASSERT_TRUE(read_outline_font(o, open_type, error)) << error;  // kerning from GPOS
  // ASSERT, because the loop below uses one index for both lists and would run past the shorter
  // one.
  ASSERT_EQ(open_type.glyphs.size(), type1.glyphs.size());
  EXPECT_EQ(open_type.code_glyph, type1.code_glyph);
  for (std::size_t i = 0; i < type1.glyphs.size(); ++i) {
    EXPECT_EQ(open_type.glyphs[i].ink, type1.glyphs[i].ink) << i;
    EXPECT_EQ(open_type.glyphs[i].advance, type1.glyphs[i].advance) << i;
  }
  // Without this, two empty kerning lists would agree and the comparison would prove nothing.
  ASSERT_GT(type1.kerning.size(), 500u);
  ASSERT_EQ(open_type.kerning.size(), type1.kerning.size());
  for (std::size_t i = 0; i < type1.kerning.size(); ++i) {
    EXPECT_EQ(open_type.kerning[i].left, type1.kerning[i].left);
    EXPECT_EQ(open_type.kerning[i].right, type1.kerning[i].right);
    EXPECT_EQ(open_type.kerning[i].value, type1.kerning[i].value);
  }
}

// First inked column of a glyph's first and last inked rows.
std::pair<int, int> first_ink(const GlyphBitmap& g) {
  std::vector<int> firsts;
  for (int row = 0; row < g.height; ++row)
    for (int col = 0; col < g.width; ++col)
      if (g.at(col, row)) {
        // Adding g.left counts the column from the glyph's start and not from the edge of its
        // bitmap, so results from different glyphs can be compared.
        firsts.push_back(g.left + col);
        break;
      }
  // Needs at least one inked row: on a blank glyph `firsts` is empty, and front() and back() may
  // not be called.
  return {firsts.front(), firsts.back()};
}

TEST(OutlineFonts, OwnEncodingForSymbolsAndASlantForItalic) {
  OutlineOptions o;
  o.cell_height = 24;
  o.source = UrwDir + "/StandardSymbolsPS.t1";
  SourceFont unicode, own;
  std::string error;
  ASSERT_TRUE(read_outline_font(o, unicode, error)) << error;
  EXPECT_EQ(unicode.code_glyph['a'], -1);  // alpha is U+03B1 there
  o.font_encoding = true;
  ASSERT_TRUE(read_outline_font(o, own, error)) << error;
  // With the font's own encoding the printable codes pick whatever symbol the font keeps there, so
  // none of them may be without a glyph.
  for (int code = 32; code <= 126; ++code) EXPECT_GE(own.code_glyph[code], 0) << code;
  for (int code = 1; code <= 9; ++code) EXPECT_EQ(own.code_glyph[code], -1) << code;

  o = OutlineOptions{};
  o.cell_height = 40;
  o.source = UrwDir + "/NimbusSans-Regular.t1";
  SourceFont upright, slanted;
  ASSERT_TRUE(read_outline_font(o, upright, error)) << error;
  o.italic = true;
  ASSERT_TRUE(read_outline_font(o, slanted, error)) << error;
  auto [top, bottom] = first_ink(upright.glyphs[upright.code_glyph['I']]);
  EXPECT_EQ(top, bottom);
  auto [slanted_top, slanted_bottom] = first_ink(slanted.glyphs[slanted.code_glyph['I']]);
  EXPECT_GE(slanted_top - slanted_bottom, 4);  // a fifth of the height, leaning right

  // By the size of a name the slant is the same in inches on any printer:
  // the lean of the I over its height.
  auto lean = [&](int dpi_x, int dpi_y) {
    OutlineOptions s;
    s.source = UrwDir + "/NimbusSans-Regular.t1";
    s.italic = true;
    s.size_at_72 = 40;
    // The size and the row count must describe the same font: size 40 at 84 rows per inch is 47
    // rows.
    s.cell_height = cell_rows(40, dpi_y);
    s.dpi_x = dpi_x;
    s.dpi_y = dpi_y;
    SourceFont f;
    std::string e;
    EXPECT_TRUE(read_outline_font(s, f, e)) << e;
    const GlyphBitmap& g = f.glyphs[f.code_glyph['I']];
    auto [t, b] = first_ink(g);
    // Dots are turned into inches in both directions before dividing. At 140 by 84 a dot is
    // narrower than it is high, and a ratio of plain dots would make the same lean look steeper or
    // flatter.
    return (double(t - b) / dpi_x) / (double(g.height) / dpi_y);
  };
  const double on_default = lean(120, 72);
  // The resolutions cover square dots and two kinds of oblong ones. The tolerance leaves room for
  // edges that are rounded to whole dots.
  for (auto [x, y] : {std::pair{84, 84}, std::pair{180, 72}, std::pair{140, 84}})
    EXPECT_NEAR(lean(x, y), on_default, 0.02) << x << "x" << y;
}

// The bytes of one table of an OpenType file.
std::vector<uint8_t> sfnt_table(const std::string& path, const char* tag) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Numbers in these files are big-endian: the bytes 01 02 read as 258.
  auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(f[at] << 8 | f[at + 1]); };
  auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
  // The table count is at byte 4, and records of 16 bytes follow the 12-byte header. A record
  // holds the tag first, the table's offset at +8 and its length at +12.
  for (std::size_t i = 0, n = u16(4); i < n; ++i) {
    std::size_t rec = 12 + 16 * i;
    if (std::memcmp(&f[rec], tag, 4) == 0)
      return std::vector<uint8_t>(f.begin() + static_cast<long>(u32(rec + 8)),
                                  f.begin() + static_cast<long>(u32(rec + 8) + u32(rec + 12)));
  }
  // A missing table gives no bytes, which the caller's check on the size turns into a failed test.
  return {};
}

// The damaged tables carry no expectation about the pairs found; the calls just have to return.
// Cuts are spaced by about a third of their length, 0, 1, 2, 3, 5, 7, 10 and so on, so they are
// dense in the headers and sparse in the long data after them.
TEST(OutlineFonts, DamagedGposTablesAreReadWithinTheirBytes) {
  std::vector<uint8_t> gpos = sfnt_table(OpenTypeRoman, "GPOS");
  ASSERT_GT(gpos.size(), 1000u);
  std::vector<unsigned> glyphs;
  for (unsigned g = 1; g < 120; ++g) glyphs.push_back(g);
  // The whole table must give pairs for these glyphs first; otherwise the damaged copies might
  // stop early without reaching the pair data.
  EXPECT_GT(gpos_pair_kerning(gpos, glyphs).size(), 100u);
  // Cut short anywhere, or with bytes overwritten, the reader stays inside.
  for (std::size_t cut = 0; cut < gpos.size(); cut += 1 + cut / 3)
    gpos_pair_kerning(std::vector<uint8_t>(gpos.begin(), gpos.begin() + static_cast<long>(cut)), glyphs);
  // One byte at a time is overwritten in a new copy, so damage does not add up. In the high byte
  // of an offset or count, 0xFF points far beyond the table.
  for (std::size_t at = 0; at < 400 && at < gpos.size(); at += 5) {
    std::vector<uint8_t> damaged = gpos;
    damaged[at] = 0xFF;
    gpos_pair_kerning(damaged, glyphs);
  }
}

TEST(Overhang, InkLeftOfTheStartIsMovedIntoTheKerning) {
  SourceFont font;
  font.glyphs.resize(3);
  for (GlyphBitmap& g : font.glyphs) {
    g.width = 4;
    g.height = 1;
    g.advance = 5;
    g.ink = {1, 0, 0, 1};
  }
  font.glyphs[1].left = -3;  // ink from 3 dots left of the start
  font.glyphs[2].left = 1;
  // Glyph 1 appears once on the right and once on the left, so the move has to correct kerning on
  // both of its sides.
  font.kerning = {{0, 1, 2}, {1, 0, -1}};
  // The function changes the font in place, so the positions to compare with need a copy taken
  // beforehand.
  const SourceFont before = font;
  OverhangMoves moves = keep_left_overhang(font);
  EXPECT_EQ(moves.glyphs, 1);
  EXPECT_EQ(moves.largest, 3);
  EXPECT_EQ(font.glyphs[1].left, 0);
  // The advance grows by the 3 dots the ink was moved: 5 + 3 = 8.
  EXPECT_EQ(font.glyphs[1].advance, 8);
  auto kern = [](const SourceFont& f, int l, int r) {
    for (const KernPair& k : f.kerning)
      if (k.left == l && k.right == r) return k.value;
    return 0;
  };
  // In every text "p a b" after a glyph p that did not move, each ink column
  // and the position after b stay where they were, measured from p's start.
  const int p = 0;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      auto start_a = [&](const SourceFont& f) { return f.glyphs[p].advance - kern(f, p, a); };
      auto start_b = [&](const SourceFont& f) { return start_a(f) + f.glyphs[a].advance - kern(f, a, b); };
      // For a = 1 the old start is 5 - 2 = 3 and its ink begins at 3 - 3 = 0. Afterwards the
      // kerning is 2 + 3 = 5, so the start is 0, and with left now 0 the ink is still at 0.
      EXPECT_EQ(start_a(font) + font.glyphs[a].left, start_a(before) + before.glyphs[a].left) << a;
      EXPECT_EQ(start_b(font) + font.glyphs[b].left, start_b(before) + before.glyphs[b].left) << a << b;
      EXPECT_EQ(start_b(font) + font.glyphs[b].advance, start_b(before) + before.glyphs[b].advance) << a << b;
    }
  // A second call finds no ink left of a start, so running the step twice does not widen glyphs
  // twice.
  EXPECT_EQ(keep_left_overhang(font).glyphs, 0);
}

// The shipped C40, read through the font table as lfprint reads it.
class ShippedC40 : public ::testing::Test {
 protected:
  // Runs after the TempDir member has been made, which blanks LUMAFOIL_APPEND; setting it earlier
  // would have no effect. TempDir also puts back the value from before the test.
  void SetUp() override {
    ::setenv("LUMAFOIL_APPEND", ShippedFonts.c_str(), 1);
    ::unsetenv("LUMAFOIL_DRIVE_B");
    test::fresh_format_state();
    clear_font_table();
    heap_set_budget(DefaultHeapBudget);
    // The null pointer ends the list of names.
    const char* names[] = {"c40", nullptr};
    select_fonts(names, slots);
  }
  void TearDown() override { clear_font_table(); }
  test::TempDir dir;
  FontSlots slots{};
};

TEST_F(ShippedC40, CapitalAStandsOnTheBaseline) {
  // Fonts are counted from 1 in this call, so font 1 is the one whose entry number is in slots[0].
  const uint8_t* index = get_font_index(slots, 1);
  ASSERT_NE(index, nullptr);
  const FontEntry& e = font_entry(slots[0]);
  EXPECT_EQ(index_field(index, offsetof(FontIndexFile, cell_height)), 40);
  GlyphRecord a = glyph_record(index, glyph_number(index, 'A'));
  EXPECT_EQ(a.baseline, e.ascent);
  const uint8_t* glyphs = get_font_glyphs(slots[0]);
  // The glyph data carries no length of its own, so the copy takes its size from the font entry.
  std::vector<uint8_t> data(glyphs, glyphs + e.glyph_data_size);
  std::vector<std::string> rows = glyph_rows(data, a.data_offset);
  ASSERT_GT(rows.size(), 20u);
  EXPECT_EQ(a.top + static_cast<int>(rows.size()), e.ascent);  // last row sits on the baseline
  EXPECT_NE(rows.back().find("####"), std::string::npos);      // the serifs of the feet
}

TEST_F(ShippedC40, GlyphRowsAreTheRasterizedShapes) {
  OutlineOptions o;
  o.source = UrwDir + "/C059-Roman.t1";
  o.cell_height = 40;
  SourceFont font;
  std::string error;
  ASSERT_TRUE(read_outline_font(o, font, error)) << error;
  // The builder moves left overhang into the kerning before it writes a font, so the freshly read
  // source needs the same step; without it the j would differ in position and advance.
  EXPECT_GT(keep_left_overhang(font).glyphs, 0);  // the j at least
  const uint8_t* index = get_font_index(slots, 1);
  const uint8_t* glyphs = get_font_glyphs(slots[0]);
  std::vector<uint8_t> data(glyphs, glyphs + font_entry(slots[0]).glyph_data_size);
  int compared = 0;
  for (int code = 1; code < 127; ++code) {
    int source = font.code_glyph[code];
    // A character must be in both fonts or in neither. The index marks a missing one with glyph 0,
    // the source with -1.
    ASSERT_EQ(glyph_number(index, code) != 0, source >= 0) << code;
    if (source < 0) continue;
    const GlyphBitmap& g = font.glyphs[source];
    // The shape as rows from the first to the last inked row, x from 0.
    std::vector<std::string> want;
    int first_row = -1;
    for (int row = 0; row < g.height; ++row) {
      std::string text;
      for (int col = 0; col < g.width; ++col) {
        int x = g.left + col;
        if (g.at(col, row)) {
          ASSERT_GE(x, 0) << "ink lost left of code " << code;
          // Pads the gap before this dot. Columns come in rising order, so the text is not cut:
          // ink at 2 and 5 gives "..#..#".
          text.resize(static_cast<std::size_t>(x), '.');
          text += '#';
        }
      }
      // Blank rows above the first ink are left out and remembered through first_row. Blank rows
      // further down are kept as empty strings, as glyph_rows returns them.
      if (first_row < 0 && text.empty()) continue;
      if (first_row < 0) first_row = row;
      want.push_back(text);
    }
    while (!want.empty() && want.back().empty()) want.pop_back();
    GlyphRecord r = glyph_record(index, glyph_number(index, code));
    EXPECT_EQ(glyph_rows(data, r.data_offset), want) << "code " << code;
    EXPECT_EQ(r.advance, g.advance) << "code " << code;
    if (!want.empty()) {
      // The stored top includes the blank rows left out above. A glyph without ink, such as the
      // space, has no first row, so its top is not compared.
      EXPECT_EQ(r.top, g.top + first_row) << "code " << code;
    }
    ++compared;
  }
  // The printable codes 32 to 126 are 95, and codes 1 to 9 add nine. The count catches a loop that
  // skipped characters because both fonts lacked them.
  EXPECT_EQ(compared, 95 + 9);
}

// The names in a folder.
std::set<std::string> entries(const std::string& folder) {
  std::set<std::string> names;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

// The 26 names of the font menu, each with its cell in rows at 72 rows per
// inch.
const std::pair<const char*, int> FontMenu[] = {
    {"c24", 24},  {"c24i", 24}, {"p24", 24},    {"p24i", 24}, {"m24", 24},  {"m24i", 24}, {"m18", 18},
    {"m18i", 18}, {"s24", 24},  {"symbol", 24}, {"c40", 40},  {"c40i", 40}, {"p40", 40},  {"p40i", 40},
    {"m40", 40},  {"m40i", 40}, {"m75", 75},    {"m75i", 75}, {"s40", 40},  {"c60", 60},  {"c60i", 60},
    {"p60", 60},  {"p60i", 60}, {"m60", 60},    {"m60i", 60}, {"s60", 60}};

// lfprint's note on a font missing from a printer's set names lffont --set
// only for the fonts that --set builds.
TEST(ShippedFonts, TheProgramsKnowTheNamesOfTheSet) {
  for (std::size_t i = 0; i < std::size(ShippedFontTable); ++i)
    EXPECT_STREQ(ShippedFontNames[i], ShippedFontTable[i].name);
}

TEST(ShippedFonts, EveryPrinterResolutionHasTheFontMenuAtItsCellHeights) {
  std::set<std::string> sets;
  // A model number of 0 ends the table.
  for (const PrinterModel* m = PrinterTable; m->model_number; ++m) {
    const std::string set = std::to_string(m->dots_per_inch_x) + "x" + std::to_string(m->dots_per_inch_y);
    // Printers can share a resolution, and its set of fonts is then checked once.
    if (!sets.insert(set).second) continue;
    for (auto [name, rows] : FontMenu) {
      SCOPED_TRACE(set + "/" + name);
      std::string base = ShippedFonts + "/" + set + "/" + name;
      std::ifstream in(base + ".key", std::ios::binary);
      std::vector<uint8_t> key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      ASSERT_EQ(key.size(), 2048u);
      // C40 is 40/72 inch tall everywhere: 47 rows at 84 rows per inch, 33 at 60.
      EXPECT_EQ(index_field(key.data(), offsetof(FontIndexFile, cell_height)), (rows * m->dots_per_inch_y + 36) / 72);
      EXPECT_GT(std::filesystem::file_size(base + ".bdy"), 1000u);
    }
  }
  // A printer with a new resolution changes this number and needs a shipped set of its own.
  EXPECT_EQ(sets.size(), 11u);
}

// The bytes of a file, empty when it cannot be read.
std::vector<uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The lines of running text in the manual pages and the guide: lines of at
// least 40 characters that start with a letter or an opening bracket or
// quote and are mostly letters and spaces, roff's font escapes removed
// (headings, examples, tables and the ends of paragraphs are left out).
std::vector<std::string> prose_lines() {
  const std::string source = std::string(LUMAFOIL_TEST_DATA) + "/../..";
  std::vector<std::string> files = {source + "/doc/language.md"};
  for (const auto& e : std::filesystem::directory_iterator(source + "/man"))
    if (e.path().extension() == ".1") files.push_back(e.path().string());
  std::vector<std::string> lines;
  for (const std::string& f : files) {
    std::ifstream in(f);
    for (std::string raw; std::getline(in, raw);) {
      if (raw.empty() || raw[0] == '.' || raw[0] == '\'') continue;
      std::string line;
      for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
          const char next = raw[++i];
          if (next == 'f') ++i;  // \fB, \fI, \fR, \fP
          if (next == '-' || next == 'e') line += next == '-' ? '-' : '\\';
          continue;
        }
        if (raw[i] >= 32 && raw[i] < 127) line += raw[i];
      }
      std::size_t letters = 0;
      for (char c : line) letters += std::isalpha(static_cast<unsigned char>(c)) || c == ' ';
      const char first = line.empty() ? ' ' : line[0];
      if (line.size() >= 40 && (std::isalpha(static_cast<unsigned char>(first)) || first == '(' || first == '"') &&
          letters * 100 >= line.size() * 85)
        lines.push_back(line);
    }
  }
  return lines;
}

// The width of `text` in dots as the formatter sets it: advances less the
// kerning of each pair.
int text_width(const uint8_t* index, const std::string& text) {
  int width = 0, before = -1;
  for (char c : text) {
    GlyphRecord g = glyph_record(index, glyph_number(index, static_cast<unsigned char>(c)));
    width += g.advance;
    if (before >= 0) width -= kerning_value(index, before, g.right_class);
    before = g.left_class;
  }
  return width;
}

// Lines of figures as tables and slides have them.
const char* const FigureLines[] = {
    "1,024  2,048  4,096  8,192  16,384  32,768", "3.14  2.72  1.41  1.73  0.58  9.81  6.67",
    "08:15  09:40  12:05  16:50  19:25  23:59",   "1914-1918, 1939-1945, 1969, 1989, 2001",
    "24.12.2025  07.04.2026  19.08.2026",
};

// The largest relative difference in width between a font of a set and
// the default printer's over `lines`, and the line it is on.
std::pair<double, std::string> worst_line(const std::vector<uint8_t>& key1, const std::vector<uint8_t>& key, int dpi_x,
                                          const std::vector<std::string>& lines) {
  std::pair<double, std::string> worst{0, ""};
  for (const std::string& line : lines) {
    const double on_1 = text_width(key1.data(), line) / 120.0, here = text_width(key.data(), line) / double(dpi_x);
    if (std::abs(here / on_1 - 1) > worst.first) worst = {std::abs(here / on_1 - 1), line};
  }
  return worst;
}

// Every set measures as the default printer's: at 72 rows per inch each
// glyph has the same rows; at other rows per inch the capitals and the
// x-height are as tall in inches within a dot; across, each line of the
// manuals is as long in inches within 1.5 %, and each line of figures too
// (but in the few fonts named below, as far as they come), and the figures
// keep one width.
TEST(ShippedFonts, EverySetMeasuresAsTheDefaultPrintersSet) {
  const std::vector<std::string> lines = prose_lines();
  ASSERT_GT(lines.size(), 300u);
  // Fonts with no size whose capitals and x-height are both within a dot
  // (the hints move them in steps of their own), and how far off the
  // nearest is.
  const std::pair<std::string, double> cell_bound[] = {{"60/s40", 1.17}};
  // Fonts whose figures have no whole number of dots within 1.5 % of their
  // width (and those where the space and the signs between the figures
  // cannot make up for theirs): the farthest line of figures.
  const std::pair<std::string, double> figure_bound[] = {
      {"72x72/p24", 0.0289},  {"72x72/p24i", 0.0289}, {"84x84/s24", 0.0176},  {"84x84/p24", 0.0186},
      {"84x84/p24i", 0.0186}, {"72x72/m24", 0.0174},  {"72x72/m24i", 0.0174}, {"72x72/c24i", 0.0174},
      {"72x72/m18", 0.0162},  {"72x72/m18i", 0.0162}};
  auto bound = [](const auto& table, const std::string& font, double otherwise) {
    for (const auto& [name, value] : table)
      if (name == font) return value;
    return otherwise;
  };
  const std::vector<std::string> figure_lines(std::begin(FigureLines), std::end(FigureLines));
  std::set<std::string> sets;
  for (const PrinterModel* m = PrinterTable; m->model_number; ++m) {
    const int dpi_x = m->dots_per_inch_x, dpi_y = m->dots_per_inch_y;
    const std::string set = std::to_string(dpi_x) + "x" + std::to_string(dpi_y);
    if (set == "120x72" || !sets.insert(set).second) continue;
    for (auto [name, rows] : FontMenu) {
      SCOPED_TRACE(set + "/" + name);
      const std::vector<uint8_t> key1 = file_bytes(ShippedFonts + "/120x72/" + name + ".key"),
                                 key = file_bytes(ShippedFonts + "/" + set + "/" + name + ".key"),
                                 bdy1 = file_bytes(ShippedFonts + "/120x72/" + name + ".bdy"),
                                 bdy = file_bytes(ShippedFonts + "/" + set + "/" + name + ".bdy");
      ASSERT_EQ(key.size(), 2048u);
      ASSERT_EQ(key1.size(), 2048u);
      auto rows_above = [](const std::vector<uint8_t>& k, char c) {
        GlyphRecord g = glyph_record(k.data(), glyph_number(k.data(), c));
        return g.baseline - g.top;
      };
      if (dpi_y == 72) {
        // The same rows: the cell, the baseline and each glyph's first and
        // last row of ink.
        EXPECT_EQ(index_field(key.data(), offsetof(FontIndexFile, cell_height)), rows);
        for (int code = 1; code < 127; ++code) {
          GlyphRecord a = glyph_record(key1.data(), glyph_number(key1.data(), code)),
                      b = glyph_record(key.data(), glyph_number(key.data(), code));
          EXPECT_EQ(b.baseline, a.baseline) << code;
          const std::size_t rows_a = glyph_rows(bdy1, a.data_offset).size();
          EXPECT_EQ(glyph_rows(bdy, b.data_offset).size(), rows_a) << code;
          if (rows_a > 0) {
            EXPECT_EQ(b.top, a.top) << code;
          }
        }
      } else {
        double allowed = 1.0;
        for (const auto& [font, off] : cell_bound)
          if (font == std::to_string(dpi_y) + "/" + name) allowed = off;
        for (char c : {'H', 'x'})
          EXPECT_LE(std::abs(rows_above(key, c) - rows_above(key1, c) * dpi_y / 72.0), allowed) << c;
      }
      const auto [worst, line] = worst_line(key1, key, dpi_x, lines);
      EXPECT_LE(worst, 0.015) << line;
      if (std::string(name) != "symbol") {
        const auto [worst_figures, figures] = worst_line(key1, key, dpi_x, figure_lines);
        EXPECT_LE(worst_figures, bound(figure_bound, set + "/" + name, 0.015)) << figures;
      }
      // Figures of one width (before any ink left of their start widens one)
      // keep one width.
      auto figure_widths = [](const std::vector<uint8_t>& k) {
        std::set<int> widths;
        for (char c = '0'; c <= '9'; ++c) widths.insert(glyph_record(k.data(), glyph_number(k.data(), c)).advance);
        return widths.size();
      };
      if (figure_widths(key1) == 1) {
        EXPECT_EQ(figure_widths(key), 1u);
      }
    }
  }
  EXPECT_EQ(sets.size(), 10u);
}

// Fonts built side by side come out the same every time: a set built
// again (named twice, built once) is the build's set byte for byte.
TEST(ShippedFonts, ASetBuiltAgainIsTheSameSet) {
  test::TempDir dir;
  // An old set is replaced by the new one; a file there that is not a font
  // of the set stays.
  dir.write("again/84x84/c24.key", "old c24");
  dir.write("again/84x84/notes.txt", "the user's");
  Result r = lffont({"--set", "84x84,84x84", "--from", UrwDir, "again"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("again/84x84: 26 fonts for 84 by 84 dots per inch"), 0u) << r.out;
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;  // one set, one line
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  for (auto [name, rows] : FontMenu)
    for (const char* ext : {".key", ".bdy"}) {
      const std::string built = bytes(dir.path() + "/again/84x84/" + name + ext);
      EXPECT_FALSE(built.empty()) << name << ext;
      EXPECT_TRUE(built == bytes(ShippedFonts + "/84x84/" + name + ext)) << name << ext;
    }
  EXPECT_EQ(dir.read("again/84x84/notes.txt"), "the user's");
  EXPECT_EQ(entries(dir.path() + "/again"), std::set<std::string>{"84x84"});
}

// A build that fails part way (an outline missing) puts no set in place:
// the old set folder is as it was and no new one is left, nor any folder
// the fonts were being built in.
TEST(ShippedFonts, AFailedBuildLeavesTheOldSetsAsTheyWere) {
  test::TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directory("urw");
  for (const fs::directory_entry& e : fs::directory_iterator(UrwDir))
    if (e.path().filename() != "P052-Italic.t1") fs::create_symlink(e.path(), "urw" / e.path().filename());
  dir.write("fonts/120x72/c24.key", "old c24");
  dir.write("fonts/120x72/p24i.key", "old p24i");
  Result r = lffont({"--set", "120x72,84x84", "--from", "urw", "fonts"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "lffont: fonts/120x72/p24i: cannot open font file urw/P052-Italic.t1\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(entries(dir.path() + "/fonts"), std::set<std::string>{"120x72"});
  EXPECT_EQ(entries(dir.path() + "/fonts/120x72"), (std::set<std::string>{"c24.key", "p24i.key"}));
  EXPECT_EQ(dir.read("fonts/120x72/c24.key"), "old c24");
  // Into a folder that was not there: it is not there after either.
  r = lffont({"--set", "160x72", "--from", "urw", "new/fonts"});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists("new"));
}

// The set of the default printer is built by --set as each font was built
// on its own by its cell height, byte for byte, and lies at the top of the
// fonts folder too.
TEST(ShippedFonts, TheDefaultPrintersSetIsEachFontBuiltByItsCellHeight) {
  test::TempDir dir;
  for (const ShippedFont& f : ShippedFontTable) {
    SCOPED_TRACE(f.name);
    // At 72 rows per inch the size and the cell height are the same number, so the size can be
    // passed as --height.
    std::vector<std::string> args = {"--height", std::to_string(f.size)};
    // Fonts marked this way are mapped by their own encoding, so the single build needs the same
    // option to match the set.
    if (f.font_map) args.insert(args.end(), {"--map", "font"});
    args.insert(args.end(), {UrwDir + "/" + f.source + ".t1", f.name});
    ASSERT_EQ(lffont(args).status, 0);
    for (const char* ext : {".key", ".bdy"}) {
      auto bytes = [&](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      };
      const std::string built = bytes(dir.path() + "/" + f.name + ext);
      ASSERT_GT(built.size(), 1000u);
      EXPECT_TRUE(built == bytes(ShippedFonts + "/120x72/" + f.name + ext)) << ext;
      EXPECT_TRUE(built == bytes(ShippedFonts + "/" + f.name + ext)) << ext;
    }
  }
}

}  // namespace
}  // namespace lf

// What makes each kept answer go: a file that changed, a new file earlier on
// the search path, a font loaded again (even into the block it had), and a
// run's start or end. Each case changes the world in one way and says
// whether the next read must see it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>

#include "compose/font_sets.h"
#include "compose/font_table.h"
#include "compose/format_state.h"
#include "compose/library_reset.h"
#include "platform/file_cache.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

class CacheForgetting : public ::testing::Test {
 public:
  void SetUp() override {
    reset_compose_state();
    ::setenv("LUMAFOIL_APPEND", (dir.path() + "/first:" + dir.path() + "/second").c_str(), 1);
  }
  void TearDown() override { reset_compose_state(); }
  // The file's first bytes as the kept-file reader gives them.
  static std::string read(const std::string& name) {
    std::string block(16, '\0');
    std::size_t got = 0;
    if (read_file_cached(name, block.data(), block.size(), got) != CachedRead::done) return "<not read>";
    return block.substr(0, got);
  }
  test::TempDir dir;
};

TEST_F(CacheForgetting, KeptFileBytes) {
  struct Case {
    const char* event;
    std::function<void(CacheForgetting&)> change;
    const char* then_read;
  } cases[] = {
      {"nothing a look can see",
       [](CacheForgetting& t) { ASSERT_TRUE(t.dir.rewrite_unnoticed("second/font.dat", "SECOND")); }, "second"},
      {"the file changed", [](CacheForgetting& t) { t.dir.write("second/font.dat", "changed"); }, "changed"},
      {"a new file earlier on the search path", [](CacheForgetting& t) { t.dir.write("first/font.dat", "first"); },
       "first"},
      {"a new file on the name's own drive", [](CacheForgetting& t) { t.dir.write("font.dat", "own"); }, "own"},
      {"a run ending",
       [](CacheForgetting& t) {
         ASSERT_TRUE(t.dir.rewrite_unnoticed("second/font.dat", "SECOND"));
         forget_every_cache();
       },
       "SECOND"},
      {"the next run starting",
       [](CacheForgetting& t) {
         ASSERT_TRUE(t.dir.rewrite_unnoticed("second/font.dat", "SECOND"));
         reset_compose_state();
       },
       "SECOND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    forget_every_cache();
    std::remove((dir.path() + "/first/font.dat").c_str());
    std::remove((dir.path() + "/font.dat").c_str());
    dir.write("second/font.dat", "second");
    ASSERT_EQ(read("font.dat"), "second");
    c.change(*this);
    EXPECT_EQ(read("font.dat"), c.then_read);
  }
}

// A font file name found in a printer's set of an APPEND folder is kept
// within the run; the next run searches again.
TEST_F(CacheForgetting, FontFileNamesFoundInASet) {
  format_state.dots_per_inch_x = 120;
  format_state.dots_per_inch_y = 72;
  dir.write("second/120x72/c40.key", "k");
  EXPECT_EQ(font_file_to_read("c40.key"), dir.path() + "/second/120x72/c40.key");
  dir.write("first/120x72/c40.key", "k");
  forget_every_cache();
  EXPECT_EQ(font_file_to_read("c40.key"), dir.path() + "/first/120x72/c40.key");
}

// Whatever block the glyph data is read into, each load is a new load:
// what the renderer keeps of the glyphs (where a glyph stopped, a line's
// plan) holds for one load only.
TEST_F(CacheForgetting, FontLoadedAgain) {
  dir.write("c40.key", std::string(2048, '\0'));
  dir.write("c40.bdy", std::string(64, '\xFF'));
  const int number = register_font("c40");
  FontEntry& e = font_entry(number);
  e.glyph_data_size = 64;
  ASSERT_NE(get_font_glyphs(number), nullptr);
  const uint64_t first = e.glyph_load;
  const uint8_t* block = e.glyph_data;
  EXPECT_NE(first, 0u);
  release_all_fonts();
  EXPECT_EQ(e.glyph_load, 0u);  // let go of: nothing holds for it
  e.glyph_data_size = 64;
  ASSERT_NE(get_font_glyphs(number), nullptr);
  EXPECT_NE(e.glyph_load, first) << (e.glyph_data == block ? "into the same block" : "into another block");
  EXPECT_NE(e.glyph_load, 0u);
}

}  // namespace
}  // namespace lf

/*
 * Drives the font table against font files written to a temporary directory, with a heap budget
 * that lets free bytes be checked exactly. Selecting names registers them, fills the slots and
 * loads their indexes, while glyph data waits for get_font_glyphs. Releasing a font drops its
 * memory but keeps its name and number, so a later request by slot loads the index again. Loads
 * that cannot succeed end in a FatalStop, which stop_of turns into a value whose message and file
 * name can be compared.
 */
#include "compose/font_table.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "compose/fatal_error.h"
#include "compose/font_format.h"
#include "compose/format_state.h"
#include "platform/heap.h"
#include "tests/support/format_fixture.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

// The glyph data of the fixture font: the capital A's glyph at offset 0
// begins with a single 0xFF and draws one row of three dots from offset 1.
const std::string FixtureGlyphs("\xFF\x01\x83\xFF\xFF\xFF\xFF\x00\x00", 9);

// A 2048-byte index: capital A is glyph 1 with baseline 11 in a 16-dot cell.
std::string fixture_index(const std::function<void(FontIndexFile&)>& change = {}) {
  FontIndexFile f;
  // Fields not set below stay zero, must_be_zero among them, so the result passes as a valid
  // index.
  std::memset(&f, 0, sizeof f);
  f.last_glyph.set(1);
  f.cell_height.set(16);
  f.underline_offset.set(13);
  f.underline_thickness.set(1);
  f.glyph_file_size.set(static_cast<int>(FixtureGlyphs.size()));
  f.char_map['A'].set(1);
  f.glyphs[1].advance.set(5);
  f.glyphs[1].baseline.set(11);
  f.glyphs[1].top.set(2);
  // Runs last, so a test can override one of the defaults above and keep the rest valid.
  if (change) change(f);
  // The length is passed explicitly because the image is full of zero bytes that would end a C
  // string.
  return std::string(reinterpret_cast<const char*>(&f), sizeof f);
}

// When the action returns normally, the test is marked as failed and a stop with message 0 comes
// back, so the caller's comparisons still run.
FatalStop stop_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalStop& stop) {
    return stop;
  }
  ADD_FAILURE() << "no fatal stop";
  return FatalStop{0, ""};
}

// Heap bytes granted to a test: one loaded index of 2048 bytes leaves 97952 free.
constexpr long Budget = 100000;

class FontTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("LUMAFOIL_DRIVE_B");
    test::fresh_format_state();
    clear_font_table();
    font_prompt_hook = nullptr;
    heap_set_budget(Budget);
    write_font("f");
  }
  void TearDown() override {
    // The table, the hook and the budget are globals that outlive the fixture, so they are put
    // back for whatever test runs next.
    clear_font_table();
    font_prompt_hook = nullptr;
    heap_set_budget(DefaultHeapBudget);
  }
  void write_font(const std::string& name, const std::string& key = fixture_index(),
                  const std::string& glyphs = FixtureGlyphs) {
    dir.write(name + ".key", key);
    dir.write(name + ".bdy", glyphs);
  }
  // Selects the fonts of a ".fo" line.
  void select(std::initializer_list<const char*> names) {
    // One element more than MaxFonts and all null, so the list stays null-terminated; at most
    // MaxFonts names may be passed.
    const char* list[MaxFonts + 1] = {};
    int i = 0;
    for (const char* n : names) list[i++] = n;
    select_fonts(list, slots);
  }
  test::TempDir dir;
  FontSlots slots{};
};

TEST_F(FontTableTest, IndexOnSelectionGlyphsOnDemandReleasedAfterwards) {
  select({"f"});
  ASSERT_EQ(slots[0], 1);
  EXPECT_EQ(slots[1], 0);
  // The reference is used again after release_all_fonts, so an entry must keep its place while its
  // buffers come and go.
  const FontEntry& e = font_entry(1);
  EXPECT_EQ(e.name, "b:f");  // the configured font drive in front
  ASSERT_NE(e.index_data, nullptr);
  EXPECT_EQ(e.index_size, 2048);
  EXPECT_EQ(e.ascent, 11);
  EXPECT_EQ(e.underline_offset, 13);
  EXPECT_EQ(e.underline_thickness, 1);
  EXPECT_EQ(e.glyph_data_size, 9);
  EXPECT_EQ(e.glyph_data, nullptr);
  EXPECT_EQ(heap_free(), Budget - 2048);

  const uint8_t* glyphs = get_font_glyphs(1);
  ASSERT_NE(glyphs, nullptr);
  EXPECT_EQ(heap_free(), Budget - 2048 - 9);
  GlyphReader reader(glyphs, static_cast<std::size_t>(e.glyph_data_size),
                     glyph_record(e.index_data, glyph_number(e.index_data, 'A')).data_offset);
  GlyphRun run;
  ASSERT_TRUE(reader.next_row());
  // The first run is one blank dot and the second three inked ones; after them both the row and
  // the glyph are at their end.
  ASSERT_TRUE(reader.next_run(run));  // from the second byte on
  EXPECT_FALSE(run.ink);
  EXPECT_EQ(run.length, 1);
  ASSERT_TRUE(reader.next_run(run));
  EXPECT_TRUE(run.ink);
  EXPECT_EQ(run.length, 3);
  EXPECT_FALSE(reader.next_run(run));
  EXPECT_FALSE(reader.next_row());

  release_all_fonts();
  EXPECT_EQ(e.index_data, nullptr);
  EXPECT_EQ(e.glyph_data, nullptr);
  EXPECT_EQ(heap_free(), Budget);
  EXPECT_EQ(e.name, "b:f");                      // names stay registered
  EXPECT_NE(get_font_index(slots, 1), nullptr);  // loaded again when needed
}

TEST_F(FontTableTest, GlyphSizeZeroMeansLastRecordPlus512) {
  // With no size recorded, the length comes from the last glyph's offset: 300 + 512 = 812. The
  // file is made exactly that long, so loading the glyphs also succeeds.
  write_font("g", fixture_index([](FontIndexFile& f) {
               f.glyph_file_size.set(0);
               f.last_glyph.set(2);
               f.glyphs[2].data_offset.set(300);
             }),
             std::string(812, '\xFF'));
  select({"g"});
  EXPECT_EQ(font_entry(1).glyph_data_size, 812);
  EXPECT_NE(get_font_glyphs(1), nullptr);
}

TEST_F(FontTableTest, BadFilesStopWithTheirMessageAndLeaveNoMemoryTaken) {
  struct Case {
    const char* name;
    std::string key;
    std::string glyphs;
    int kind;
    int message;
    const char* file;
  };
  const std::string index = fixture_index();
  // Each case spoils one thing in a valid pair, such as an index one byte short or 8 glyph bytes
  // where the index promises 9.
  const Case cases[] = {
      {"index of 2047 bytes", index.substr(0, 2047), FixtureGlyphs, FontIndex, 129, "b:f.key"},
      {"offset 20 not 0", fixture_index([](FontIndexFile& f) { f.must_be_zero.set(1); }), FixtureGlyphs, FontIndex, 130,
       "b:f.key"},
      {"no size and a last glyph outside the index", fixture_index([](FontIndexFile& f) {
         // With size 0 the length depends on the last glyph's record, and record 400 would lie
         // beyond the 2048 bytes.
         f.glyph_file_size.set(0);
         f.last_glyph.set(400);
       }),
       FixtureGlyphs, FontIndex, 130, "b:f.key"},
      {"glyph file shorter than its size", index, FixtureGlyphs.substr(0, 8), FontGlyphs, 129, "b:f.bdy"},
  };
  for (const Case& c : cases) {
    clear_font_table();
    write_font("f", c.key, c.glyphs);
    int n = register_font("b:f");
    // Glyphs can only be loaded once the index is there; otherwise the stop would be 125 and not
    // the one under test.
    if (c.kind == FontGlyphs) load_font_file(n, FontIndex);
    // Measured after that preparation, so a difference later can only come from the failing load.
    long before = heap_free();
    FatalStop stop = stop_of([&] { load_font_file(n, c.kind); });
    EXPECT_EQ(stop.message, c.message) << c.name;
    EXPECT_EQ(stop.name, c.file) << c.name;
    EXPECT_EQ(heap_free(), before) << c.name;
    if (c.kind == FontIndex) {
      EXPECT_EQ(font_entry(n).index_data, nullptr) << c.name;
    } else {
      EXPECT_EQ(font_entry(n).glyph_data, nullptr) << c.name;
    }
  }
}

TEST_F(FontTableTest, GlyphsOfAFontWhoseIndexWasNeverLoaded) {
  // Registering only gives the name a number. get_font_glyphs does not fetch a missing index
  // itself but stops.
  int n = register_font("b:f");
  FatalStop stop = stop_of([&] { get_font_glyphs(n); });
  EXPECT_EQ(stop.message, 125);
  EXPECT_EQ(stop.name, "");
}

TEST_F(FontTableTest, SameNameTwiceIsOneEntryAndTheDriveCounts) {
  write_font("h");
  select({"f", "h", "f"});
  EXPECT_EQ(slots[0], 1);
  EXPECT_EQ(slots[1], 2);
  EXPECT_EQ(slots[2], 1);
  select({"b:f"});
  EXPECT_EQ(slots[0], 1);
  EXPECT_EQ(slots[1], 0);
  select({"a:f"});  // another drive is another name
  EXPECT_EQ(slots[0], 3);
  EXPECT_EQ(font_entry(3).name, "a:f");
  // Five names were selected but only three entries exist, so repeated names cost no further
  // memory.
  EXPECT_EQ(heap_free(), Budget - 3 * 2048);
}

TEST_F(FontTableTest, ThirtyFirstNameStopsWith118) {
  for (int i = 1; i <= FontTableSize; ++i) EXPECT_EQ(register_font("b:font" + std::to_string(i)), i);
  // A known name is still found in the full table, so the search must come before the check for
  // room.
  EXPECT_EQ(register_font("b:font7"), 7);
  EXPECT_EQ(stop_of([] { register_font("b:font31"); }).message, 118);
}

TEST_F(FontTableTest, FontDriveLooksOnThatDrive) {
  // The index exists only in the subdirectory, so the selection must run while the variable points
  // there.
  dir.write("b/c24.key", fixture_index());
  ::setenv("LUMAFOIL_DRIVE_B", (dir.path() + "/b").c_str(), 1);
  select({"c24"});
  ::unsetenv("LUMAFOIL_DRIVE_B");
  EXPECT_EQ(font_entry(slots[0]).name, "b:c24");
  EXPECT_NE(font_entry(slots[0]).index_data, nullptr);
}

TEST_F(FontTableTest, LeastRecentlyUsedGoesFirstWhenTheBudgetIsShort) {
  write_font("f2");
  write_font("f3");
  // Room for two indexes and the buffer used to read a file, so a third index has to displace one.
  heap_set_budget(2 * 2048 + FontFileBufferSize);
  select({"f"});   // use 0
  select({"f2"});  // use 1
  select({"f"});   // f used again: 2
  // At this point f was last used at 2 and f2 at 1, so f2 goes. Its last_use drops back to 0 with
  // its memory.
  select({"f3"});  // needs f2's memory
  EXPECT_NE(font_entry(1).index_data, nullptr);
  EXPECT_EQ(font_entry(2).index_data, nullptr);
  EXPECT_EQ(font_entry(2).last_use, 0);
  EXPECT_NE(font_entry(3).index_data, nullptr);
  EXPECT_EQ(font_table.use_counter, 4);

  font_entry(1).last_use = 5;  // a tie goes to the first entry
  font_entry(3).last_use = 5;
  // The result is 1 while a font had memory to give and 0 once none has, which lets a caller
  // repeat until enough is free.
  EXPECT_EQ(release_font(), 1);
  EXPECT_EQ(font_entry(1).index_data, nullptr);
  EXPECT_NE(font_entry(3).index_data, nullptr);
  EXPECT_EQ(release_font(), 1);
  EXPECT_EQ(release_font(), 0);
  EXPECT_EQ(heap_free(), 2 * 2048 + FontFileBufferSize);
}

TEST_F(FontTableTest, FileBufferProbeReleasesFonts) {
  write_font("f2");
  // With f loaded, 2148 bytes are free; f2's index leaves 100, too few for the buffer. Releasing f
  // makes room, and the block just taken for f2 must survive that.
  heap_set_budget(2 * 2048 + 100);
  select({"f"});
  select({"f2"});  // the block fits, its file buffer only once f is released
  EXPECT_EQ(font_entry(1).index_data, nullptr);
  EXPECT_NE(font_entry(2).index_data, nullptr);
}

TEST_F(FontTableTest, NoMemoryEvenAfterReleasingEverything) {
  struct Case {
    long budget;
    int message;
  };
  // The first budget is one byte short of the index itself, the second holds the index but is one
  // byte short of the buffer.
  for (Case c : {Case{2047, 126}, Case{2048 + FontFileBufferSize - 1, 132}}) {
    clear_font_table();
    heap_set_budget(c.budget);
    FatalStop stop = stop_of([&] { select({"f"}); });
    EXPECT_EQ(stop.message, c.message);
    EXPECT_EQ(stop.name, "b:f.key");
    // In the second case the index block was already taken, so it must be given back before the
    // stop.
    EXPECT_EQ(heap_free(), c.budget);
  }
}

// A prompt hook that "puts the disk in": the file appears, then a key.
std::string prompted;
int prompts = 0;
bool disk_put_in(const std::string& name) {
  prompted = name;
  ++prompts;
  std::string key = fixture_index();
  std::FILE* f = std::fopen("late.key", "wb");
  std::fwrite(key.data(), 1, key.size(), f);
  // Closing writes out the buffered bytes, which must be on disk before the table tries again.
  std::fclose(f);
  // True asks for another try; false, as in the later lambda, ends in stop 127.
  return true;
}

TEST_F(FontTableTest, MissingFontAsksThroughTheHookOrStopsWith127) {
  EXPECT_EQ(stop_of([&] { select({"late"}); }).message, 127);
  EXPECT_EQ(stop_of([&] { select({"late"}); }).name, "b:late.key");

  prompts = 0;
  font_prompt_hook = disk_put_in;
  select({"late"});
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(prompted, "b:late.key");
  EXPECT_NE(font_entry(slots[0]).index_data, nullptr);

  font_prompt_hook = [](const std::string&) { return false; };
  EXPECT_EQ(stop_of([&] { select({"gone"}); }).message, 127);

  EXPECT_EQ(font_not_found_prompt("b:c40.key", "\x11\xC4\xD9"),
            "\r\nFont file b:c40.key not found.\r\n"
            "Enter space or \x11\xC4\xD9 to try again, ESC to abort.\r\n");
}

TEST_F(FontTableTest, IndexBySlotOfTheSelection) {
  write_font("h");
  select({"f", "h"});
  // Emptied first, so that an index found below must have been loaded by the call itself.
  release_all_fonts();
  EXPECT_EQ(get_font_index(slots, 0), nullptr);
  EXPECT_EQ(get_font_index(slots, 3), nullptr);
  EXPECT_EQ(get_font_index(slots, 31), nullptr);
  // Slots count from 1, so 2 means slots[1]. Only that font is loaded again and the first stays
  // released.
  const uint8_t* second = get_font_index(slots, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second, font_entry(2).index_data);
  EXPECT_EQ(font_entry(1).index_data, nullptr);
}

}  // namespace
}  // namespace lf

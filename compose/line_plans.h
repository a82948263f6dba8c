// What one page's walk over its bands learns about its text lines and
// glyphs, so that the bands after the first do less: where a glyph stopped,
// which bands a line draws in, and a plan of a line's black glyphs set from
// their columns. PRSCAN makes one PageMemo a page and hands it down the
// walk; nothing in it outlives the page.
#pragma once
#include <bit>
#include <bitset>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "compose/column_setter.h"
#include "compose/font_format.h"
#include "compose/font_table.h"
#include "compose/glyph_columns.h"
#include "compose/page_objects.h"
#include "compose/run_batch.h"

namespace lf {

// Where a text line's glyph stopped in the band before: the rows read so far
// and the reader's place after them. A glyph overlapping several bands goes
// on from there instead of reading its rows from the top again. An entry is
// used only for the same record and load of its font's glyphs, and only
// when the band asks for those rows or later ones; anything else reads from
// the top.
struct GlyphPlace {
  uint64_t load = 0;  // the font's glyph_load
  ObjAddr record = 0;
  uint16_t offset = 0;
  int font_entry = 0;
  int rows_read = 0;
  GlyphReader::Place place;
  const GlyphColumns* columns = nullptr;  // drawn from these instead, when set
};

// A glyph of a text line's plan (below), set from its columns.
struct PlannedGlyph {
  const GlyphColumns* columns;
  int top;  // the page row of the glyph's first row
  int16_t x;
  uint8_t hue;
  // The glyph cut into the page's whole bands, once a whole band asks
  // (`cut`): its slices (null: none could be made) and the band its first
  // row lies in, counting the page's whole bands from the top.
  bool cut = false;
  int first_band = 0;
  const GlyphSlices* slices = nullptr;
};

// A line whose records are all black glyphs set from their columns, or
// records that draw nothing, keeps a plan of its glyphs from the first band
// that walked it: the page's other bands set them from the plan, with no
// walk over the records. The plan names the fonts the records use with
// their glyph data and load as they were; a font let go of or loaded again
// since has the line walked again.
struct LinePlan {
  static constexpr int MaxFonts = 4;
  std::size_t first = 0, count = 0;  // in the memo's planned glyphs
  int bottom = INT_MIN;              // the lowest row a glyph draws in or starts in
  int16_t right = 0;                 // the line's right end
  int fonts = 0;
  int font_entry[MaxFonts] = {};
  uint64_t load[MaxFonts] = {};  // the font's glyph_load

  // Whether the plan's font i still has the glyphs of the load it had.
  bool same_load(int i, const FontEntry& font) const { return load[i] != 0 && load[i] == font.glyph_load; }
  // Adds a record's font; false when the line uses more fonts than a plan
  // holds, or the font was loaded again since the line's first record in it.
  bool add_font(int entry, const FontEntry& font) {
    for (int i = 0; i < fonts; ++i)
      if (font_entry[i] == entry) return same_load(i, font);
    if (fonts == MaxFonts) return false;
    font_entry[fonts] = entry;
    load[fonts++] = font.glyph_load;
    return true;
  }
};

// What a text line's walk over a page's bands has found: the top row of
// anything it draws (a line's top joins the object above, so its first
// bands are often blank) and whether everything it draws lies above the
// last band walked. Bands above that row, and bands after the line is
// finished, pass the line over.
struct LinePlace {
  ObjAddr line = 0;  // the line object's address
  int ink_top = 0;
  bool finished = false;
  bool unplannable = false;  // a walk found a record that a plan cannot hold
  int plan = -1;             // in the memo's line plans, while the line has one
};

// A page's entries for its objects, indexed by an object's address: Count
// entries (a power of two), each shared by the addresses a multiple of
// Count bytes apart, whose fields say which object it is for. Made once a
// page, so it is cheap to make: its entries are taken from the heap at the
// first write and left unmade until written, and only their marks are
// cleared.
template <typename Entry, int Count>
class PageTable {
  static_assert(std::has_single_bit(static_cast<unsigned>(Count)));
  static_assert(std::is_trivially_destructible_v<Entry>);

 public:
  // The entry last written at the address's index; null when none was.
  Entry* find(ObjAddr at) {
    const int i = at & (Count - 1);
    return written_[i] ? &slots_[i].entry : nullptr;
  }
  Entry& write(ObjAddr at, const Entry& entry) {
    const int i = at & (Count - 1);
    if (written_[i]) return slots_[i].entry = entry;
    if (!slots_) slots_.reset(new Slot[Count]);
    written_[i] = true;
    return *std::construct_at(&slots_[i].entry, entry);
  }

 private:
  union Slot {
    Slot() {}  // the entry is made when it is first written
    Entry entry;
  };
  std::unique_ptr<Slot[]> slots_;
  std::bitset<Count> written_;
};

// The page walk's memo: the glyph places, the line places and plans, and
// the band's row bytes, for one page. The places are found by address and
// say whose they are, so a place that another object took over is simply
// not found, and the glyph is read or the line walked from the top.
class PageMemo {
 public:
  // Room for the plans of a full page is taken at once rather than grown
  // a page at a time.
  PageMemo() {
    planned_glyphs_.reserve(1024);
    line_plans_.reserve(64);
  }
  PageMemo(const PageMemo&) = delete;
  PageMemo& operator=(const PageMemo&) = delete;

  // The glyph place kept for the record at `record`; null when none is.
  const GlyphPlace* glyph_place(ObjAddr record) {
    const GlyphPlace* kept = glyph_places_.find(record);
    return kept && kept->record == record ? kept : nullptr;
  }
  // Keeps the place, in place of any kept in its entry.
  void keep_glyph_place(const GlyphPlace& place) { glyph_places_.write(place.record, place); }

  // What the page's bands found of the text line at `line`; null before
  // the first walks it.
  LinePlace* line_place(ObjAddr line) {
    LinePlace* place = line_places_.find(line);
    return place && place->line == line ? place : nullptr;
  }
  // The line's place before its first walk.
  LinePlace& start_line_place(ObjAddr line) {
    return line_places_.write(line, LinePlace{line, INT_MIN, false, false, -1});  // the top is found by the walk
  }

  // The text lines that the last band left drawing below their own bottom
  // row, in walk order: the next band draws them too. A band gathers its own
  // between start_... and end_..., which makes them the ones kept.
  const std::vector<ObjAddr>& lines_below_bottom() const { return below_bottom_; }
  std::vector<ObjAddr>& start_lines_below_bottom() {
    next_below_bottom_.clear();
    return next_below_bottom_;
  }
  void end_lines_below_bottom() { below_bottom_.swap(next_below_bottom_); }

  // The band's row bytes for the batch's printer.
  const RowBytes& row_bytes(RunBatch& batch, int16_t band_height) {
    row_bytes_.fit(batch, band_height);
    return row_bytes_;
  }

  // A plan for a line that the walk is about to read; a page of many lines
  // that keep walking plans no more past a bound (false).
  bool room_for_plan() const { return planned_glyphs_.size() < MaxPlannedGlyphs; }
  LinePlan start_plan() const {
    LinePlan plan;
    plan.first = planned_glyphs_.size();
    return plan;
  }
  // Adds a glyph the walk set from `columns` (null: it did not) with its
  // first row on page row `top`; false when the line cannot be planned.
  bool plan_glyph(LinePlan& plan, const GlyphColumns* columns, int top, int16_t x, int hue);
  // Keeps the finished plan of the line, whose right end is `right`.
  void keep_plan(LinePlace& place, LinePlan& plan, int16_t right);
  // Forgets the glyphs of a plan that was not kept.
  void drop_plan(const LinePlan& plan) { planned_glyphs_.resize(plan.first); }

  // Sets a planned line's glyphs in the band as its walk would; false (and
  // the plan let go of) when a font's glyph data has changed since, or the
  // band is too tall for columns.
  bool draw_planned_line(LinePlace& place);

 private:
  static constexpr std::size_t MaxPlannedGlyphs = 16384;

  PageTable<GlyphPlace, 4096> glyph_places_;
  PageTable<LinePlace, 1024> line_places_;
  RowBytes row_bytes_;
  std::vector<PlannedGlyph> planned_glyphs_;
  std::vector<LinePlan> line_plans_;
  std::vector<ObjAddr> below_bottom_, next_below_bottom_;
};

}  // namespace lf

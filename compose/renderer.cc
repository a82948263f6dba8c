// The page renderer. A band is the printer's pin rows (the whole page in a
// preview, a scroll step in a show); every object overlapping it is drawn,
// and the walk stops after the band that holds the lowest object, the rest
// of the sheet becoming one paper advance.
#include "compose/renderer.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <vector>

#include "compose/band_bytes.h"
#include "compose/composition_mode.h"
#include "compose/composition_state.h"
#include "compose/fatal_error.h"
#include "compose/font_format.h"
#include "compose/font_table.h"
#include "compose/format_line.h"
#include "compose/format_state.h"
#include "compose/glyph_columns.h"
#include "compose/layout.h"
#include "compose/run_state.h"
#include "platform/console.h"

namespace lf {

RenderState render_state;
ScreenPort screen_port;

static_assert(BandBufferSize == 4 * BandPlaneSize, "the band buffer is four planes");

namespace {

bool show_mode() { return print_options.screen && !print_options.preview; }
bool preview() { return print_options.screen && print_options.preview; }

int band_request(int op, std::initializer_list<int> values, uint8_t* pointer = nullptr) {
  PrinterArgs args;
  args.pointer = pointer;
  int i = 0;
  for (int v : values) args.value[i++] = s16(v);
  return send_printer_request(op, args);
}

void fill(int hue, int first_column, int end_column) {
  if (render_state.clip_top > render_state.clip_bottom) return;
  band_request(PrinterFill, {hue, first_column, end_column, render_state.clip_top, render_state.clip_bottom});
}

void draw_rule(ObjAddr at) {
  const auto rule = read_object<RuleObject>(at);
  clip_rows(rule.top, rule.bottom);
  int16_t left = rule.left, right = rule.right;
  for (int16_t row = render_state.clip_top; row <= render_state.clip_bottom; ++row)
    draw_run(left, row, s16(right - left + 1), 3, rule.hue);
}

void draw_box(ObjAddr at) {
  const auto box = read_object<BoxObject>(at);
  int16_t top = box.top, bottom = box.bottom;
  int16_t left = box.left, right = box.right;
  int16_t s = box.vertical_line, t = box.horizontal_line;
  int hue = box.foreground;
  clip_rows(top, bottom);
  for (int16_t row = render_state.clip_top; row <= render_state.clip_bottom; ++row) {
    draw_run(left, row, s, 3, hue);
    draw_run(s16(right - s + 1), row, s, 3, hue);
  }
  for (int16_t edge : {top, s16(bottom - t + 1)}) {
    clip_rows(edge, s16(edge + t - 1));
    for (int16_t row = render_state.clip_top; row <= render_state.clip_bottom; ++row)
      draw_run(left, row, s16(right - left + 1), 3, hue);
  }
  clip_rows(s16(top + t), s16(bottom - t));
  fill(box.fill, left + s, right + 1 - s);
}

void draw_object(ObjAddr at, uint8_t type) {
  switch (type) {
    case ObjTextLine: return render_text_line(at);
    case ObjRule: return draw_rule(at);
    case ObjBox: return draw_box(at);
    case ObjWait: return wait_for_key(read_object<WaitObject>(at).seconds);
    case ObjScreenOp:
      if (screen_port.invert) screen_port.invert();
      return;
    case ObjHueBand: {
      const auto band = read_object<HueBandObject>(at);
      clip_rows(band.top, band.bottom);
      return fill(band.hue, -1, -1);
    }
    default: return;
  }
}

bool renderable(uint8_t type) {
  switch (type) {
    case ObjTextLine:
    case ObjRule:
    case ObjBox:
    case ObjWait:
    case ObjScreenOp:
    case ObjHueBand:
    case ObjDeleted: return true;
    default: return false;
  }
}

// The page's objects in list order as a band's walk meets them: drawing
// changes no object's type, rows or link, so the list is read once a page
// and each band walks this copy. The walk ends at the list's end, after an
// object whose link does not lead on (a damaged link), or at an object of
// an illegal type, kept last so that the band stops there as the walk
// would. Deleted objects are left out: the walk passes them over.
struct WalkedObject {
  ObjAddr at;
  uint8_t type;  // 0 for an illegal one
  int16_t top, bottom;
};
std::vector<WalkedObject> page_walk;

void read_page_walk() {
  page_walk.clear();
  ObjAddr at = object_list.start;
  for (uint8_t type = obj_type(at); type != ObjEnd;) {
    if (!renderable(type)) {
      page_walk.push_back(WalkedObject{at, 0, 0, 0});
      return;
    }
    if (type != ObjDeleted) {
      const auto placed = read_object<PlacedObject>(at);
      page_walk.push_back(WalkedObject{at, type, placed.top, placed.bottom});
    }
    ObjAddr next = obj_next(at);
    if (next <= at) return;  // a damaged link ends the walk
    at = next;
    type = obj_type(at);
  }
}

// Draws every object overlapping the band; returns the band's state: 2 when
// something lies below it, 1 when the lowest object ends in it, else 0.
int draw_band() {
  int16_t lowest = -32768;
  for (const WalkedObject& o : page_walk) {
    if (o.type == 0) fatal_error(100, "Illegal object type in PRSCAN.");
    if (o.bottom > lowest) lowest = o.bottom;
    if (o.top <= render_state.band_bottom && o.bottom >= render_state.band_top) draw_object(o.at, o.type);
    check_escape();
  }
  render_state.carried_rows = 0;
  if (lowest > render_state.band_bottom) return 2;
  if (lowest >= render_state.band_top) {
    render_state.carried_rows = s16(lowest - render_state.band_top + 1);  // kept only where a show asks for it
    return 1;
  }
  return 0;
}

void show_band(int state, int16_t carried) {
  int16_t& offset = run_state.show_scroll_offset;
  if (state == 1 && format_state.scroll_clear == 'n') {
    render_state.carried_rows = carried;
    offset = s16(offset + carried);
    if (offset + render_state.band_height > format_state.screen_height)
      render_state.band_height = s16(format_state.screen_height - offset);
  }
  if (state != 2) return;
  offset = s16(offset + render_state.band_height);
  int excess = offset + format_state.scroll_step - format_state.screen_height;
  if (excess <= 0) return;
  if (format_state.scroll_style == 'a') {
    if (screen_port.scroll_up) screen_port.scroll_up(s16(excess));
  } else {
    for (int i = 0; i < excess; ++i) {
      check_escape();
      if (screen_port.scroll_up) screen_port.scroll_up(1);
    }
  }
  offset = s16(offset - excess < 0 ? 0 : offset - excess);
}

// The editor holds only the index of each font, so its previews draw a
// character as a bar: the glyph's rows from its top to the baseline, the
// middle three fifths of its advance.
void draw_bar(int font_entry, uint8_t code, int16_t x, int16_t cell_row, int mode, int hue) {
  const uint8_t* index = lf::font_entry(font_entry).index_data;
  if (!index) return;
  GlyphRecord g = glyph_record(index, glyph_number(index, code));
  int16_t w = g.advance;
  int height = g.baseline - g.top;
  if (height < 1) height = 1;
  int16_t start = s16(x + w / 5);
  int16_t length = s16((3 * w + 2) / 5);
  if (start + length > render_state.right_limit) length = s16(render_state.right_limit - start);
  for (int row = cell_row + g.top; row < cell_row + g.top + height; ++row)
    if (row >= 0) draw_run(start, s16(row), length, mode, hue);
}

// A page whose length is not a multiple of the band height has one shorter
// band. It is the last one, unless objects reach into the last rows and none
// lies in the top ones: then it is the first, blank band, and every band that
// holds ink is a whole one ending at the page length or above. A shorter
// band with ink has the printer move the paper by just its rows (the heads
// that cannot, IDS and Okidata 7-pin, move a whole band).
// Returns the rows of the page's first band; `band` is the band height.
int16_t first_band_rows(int16_t band) {
  if (format_state.page_length <= 0) return band;
  auto rows = s16(format_state.page_length % band);
  if (rows == 0) return band;
  bool ink_at_top = false, ink_at_bottom = false;
  ObjAddr at = object_list.start;
  for (uint8_t type = obj_type(at); type != ObjEnd;) {
    if (type != ObjDeleted) {
      const auto placed = read_object<PlacedObject>(at);
      if (placed.top < rows) ink_at_top = true;
      if (placed.bottom >= format_state.page_length - rows) ink_at_bottom = true;
    }
    ObjAddr next = obj_next(at);
    if (next <= at) break;
    at = next;
    type = obj_type(at);
  }
  return ink_at_bottom && !ink_at_top ? rows : band;
}

}  // namespace

void clip_rows(int16_t top, int16_t bottom) {
  int first = top - render_state.band_top, last = bottom - render_state.band_top;
  if (first < 0) first = 0;
  if (last > render_state.band_height - 1) last = render_state.band_height - 1;
  // Both ends kept within the band, so that a row far outside it cannot
  // wrap round to 16 bits inside (or to the last row, where a row loop
  // would never end).
  if (first > render_state.band_height) first = render_state.band_height;
  if (last < -1) last = -1;
  render_state.clip_top = s16(first);
  render_state.clip_bottom = s16(last);
}

namespace {

// Runs of dots gathered so that the driver gets many in one plot-runs
// request (a text line's runs in the band together) instead of one request
// each. Each run is cut to the page and the band buffer as it is added and
// carries its row's pin mask; a run in another mode or hue first sends those
// gathered, so the runs reach the band buffer in the order they were drawn.
// On the screen each run is drawn as it is added. The page, the band and
// where it draws are taken when the batch is made: they stay as they are
// while a text line or a run is drawn.
class RunBatch {
 public:
  RunBatch()
      : page_width_(format_state.page_width),
        band_height_(render_state.band_height),
        buffer_(run_state.band_buffer),
        on_screen_(screen_port.draw_run && print_options.screen) {}
  RunBatch(const RunBatch&) = delete;
  RunBatch& operator=(const RunBatch&) = delete;
  // A stop that unwinds through a drawing sends nothing more to the driver.
  ~RunBatch() {
    if (std::uncaught_exceptions() == 0) send();
  }

  void add(int16_t x, int16_t band_row, int16_t length, int mode, int hue) {
    if (length < 1 || x >= page_width_ || band_row >= band_height_ || band_row < 0) return;
    int end = x + length - 1;
    if (end > page_width_ - 1) end = page_width_ - 1;
    if (on_screen_) {
      screen_port.draw_run(x, s16(end), band_row, mode);
      return;
    }
    // The band buffer holds the widest model's columns: a wider page (and a
    // run that starts left of the paper) is cut to it rather than written past.
    int first = x < 0 ? 0 : x;
    if (end > BandPlaneSize - 1) end = BandPlaneSize - 1;
    if (first > end || !buffer_) return;
    if (end > render_state.last_used_column) render_state.last_used_column = s16(end);
    if (band_row != row_) {
      row_ = band_row;
      bit_ = pin_bit(band_row);
    }
    int bit = bit_;
    int phase = x & 1;
    if (mode == 1 && (bit & 1)) phase ^= 1;
    if (first > x) phase ^= (first - x) & 1;
    // The half-tones draw every other column, from the first whose phase is
    // set.
    int step = 1;
    if (mode == 1 || mode == 2) {
      step = 2;
      if (!phase) ++first;
      if (first > end) return;
    }
    if (count_ == MaxRuns || mode != mode_ || hue != hue_) send();
    mode_ = mode;
    hue_ = hue;
    runs_[count_++] = PlotRunSpan{s16(first), s16(end - first + 1), s16(step), s16(1 << (bit & 7))};
  }

  // Readies the batch for a glyph's solid runs (erase, black, exclusive or)
  // in `mode` and `hue`, added by add_solid; false where they must go through
  // add() one by one: on the screen, in a half-tone, with no band buffer.
  bool take_solid(int mode, int hue) {
    if (on_screen_ || !buffer_ || mode == 1 || mode == 2) return false;
    // Runs plotted here go after those gathered before.
    const bool itself = plots_itself();
    if (mode != mode_ || hue != hue_ || (itself && count_ > 0)) send();
    mode_ = mode;
    hue_ = hue;
    return true;
  }
  // The right end of what add_solid may draw: the page, the band buffer and
  // `right_limit`, whichever ends first.
  int solid_limit(int right_limit) const {
    return std::min({right_limit, page_width_, static_cast<int>(BandPlaneSize)});
  }
  // The pin mask of a band row inside the band, for add_solid.
  int16_t row_mask(int16_t band_row) {
    if (band_row < 16) return s16(1 << (pin_bit(band_row) & 7));  // known for the page after the first ask
    if (band_row != row_) {
      row_ = band_row;
      bit_ = pin_bit(band_row);
    }
    return s16(1 << (bit_ & 7));
  }
  // Adds a run already cut to the page and the band buffer, columns first
  // to end (first <= end), after take_solid and in its mode and hue: drawn
  // straight into the band's first plane when the printer lets the renderer
  // plot, else gathered for the driver.
  void add_solid(int first, int end, int16_t mask) {
    if (end > widest_) widest_ = end;
    if (plane_runs_ > 0) return plot_plane_run(buffer_, first, end - first + 1, 1, static_cast<uint8_t>(mask), mode_);
    if (count_ == MaxRuns) send();
    runs_[count_++] = PlotRunSpan{s16(first), s16(end - first + 1), 1, mask};
  }

  // Whether black runs are set straight into the band's first plane by the
  // renderer (as black_plane gives it after take_solid).
  bool plots_black_itself() { return !on_screen_ && buffer_ && plots_itself(); }

  // After take_solid in black (mode 3): the band's first plane when the
  // printer lets the renderer plot, for the glyph loop to set its runs in
  // itself (giving the last column by note_widest); else null.
  uint8_t* black_plane() const { return plane_runs_ > 0 && mode_ == 3 ? buffer_ : nullptr; }
  void note_widest(int end) {
    if (end > widest_) widest_ = end;
  }

  // Hands the runs gathered so far to the driver.
  void send() {
    if (widest_ > render_state.last_used_column) render_state.last_used_column = s16(widest_);
    widest_ = -1;
    if (count_ == 0) return;
    PrinterArgs args;
    args.pointer = buffer_;
    args.runs = runs_;
    args.value[0] = s16(mode_);
    args.value[1] = s16(hue_);
    args.value[2] = s16(count_);
    count_ = 0;
    send_printer_request(PrinterPlotRuns, args);
  }

 private:
  static constexpr int MaxRuns = 256;  // a request's runs; more are sent in several

  // Whether the printer lets the renderer plot solid runs on the band's
  // first plane itself, asked once a page.
  bool plots_itself() {
    if (plane_runs_ < 0) {
      int8_t& known = render_state.plane_runs;
      if (known < 0) known = static_cast<int8_t>(band_request(PrinterPlaneRuns, {}) == 1 ? 1 : 0);
      plane_runs_ = known;
    }
    return plane_runs_ > 0;
  }

  // The printer's pin bit of a band row, asked once a page for rows 0..15.
  static int pin_bit(int16_t band_row) {
    if (band_row >= 16) return band_request(PrinterPinBit, {band_row});
    int8_t& known = render_state.pin_bit_of_row[band_row];
    if (known < 0) known = static_cast<int8_t>(band_request(PrinterPinBit, {band_row}) & 7);
    return known;
  }

  const int page_width_, band_height_;
  uint8_t* const buffer_;
  const bool on_screen_;
  int row_ = -1, bit_ = 0;    // the band row last drawn in and its pin bit
  int mode_ = -1, hue_ = -1;  // of the runs gathered
  int count_ = 0;
  int widest_ = -1;      // the last column add_solid drew, not yet in last_used_column
  int plane_runs_ = -1;  // plots_itself(), once known
  PlotRunSpan runs_[MaxRuns];
};

// Where a text line's glyph stopped in the band before: the rows read so far
// and the reader's place after them. A glyph overlapping several bands goes
// on from there instead of reading its rows from the top again. An entry is
// used only for the same record, glyph data and page, and only when the band
// asks for those rows or later ones; anything else reads from the top.
struct GlyphPlace {
  const uint8_t* data = nullptr;
  uint32_t generation = 0;
  std::size_t size = 0;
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

// The planned glyphs of the page being printed; a page of many lines that
// keep walking plans no more past the bound.
std::vector<PlannedGlyph> planned_glyphs;
constexpr std::size_t MaxPlannedGlyphs = 16384;

constexpr int GlyphPlaceCount = 4096;  // a power of two; indexed by the record's address
GlyphPlace glyph_places[GlyphPlaceCount];
uint32_t glyph_place_generation = 1;  // changed for every page, so no entry outlives it
bool keeping_glyph_places = false;    // only while PRSCAN walks a page's bands

// What a text line's walk over a page's bands has found: the top row of
// anything it draws (a line's top joins the object above, so its first
// bands are often blank) and whether everything it draws lies above the
// last band walked. Bands above that row, and bands after the line is
// finished, pass the line over. Kept for the page being printed only.
//
// A line whose records are all black glyphs set from their columns, or
// records that draw nothing, also keeps a plan of its glyphs from the first
// band that walked it: the page's other bands set them from the plan, with
// no walk over the records. The plan names the fonts the records use with
// their glyph data and load as they were; a font let go of or loaded again
// since has the line walked again.
struct LinePlan {
  static constexpr int MaxFonts = 4;
  std::size_t first = 0, count = 0;  // in planned_glyphs
  int bottom = INT_MIN;              // the lowest row a glyph draws in or starts in
  int16_t right = 0;                 // the line's right end
  int fonts = 0;
  int font_entry[MaxFonts] = {};
  const uint8_t* glyph_data[MaxFonts] = {};
  long loaded[MaxFonts] = {};  // the font's last_use, moved on by every load
};

struct LinePlace {
  uint32_t generation = 0;
  ObjAddr line = 0;
  int ink_top = 0;
  bool finished = false;
  bool unplannable = false;  // a walk found a record that a plan cannot hold
  int plan = -1;             // in line_plans, while the line has one
};

// The plans of the page being printed.
std::vector<LinePlan> line_plans;

// Keeps glyph places for one page's walk; a stop that unwinds through it
// leaves none behind.
struct KeptGlyphPlaces {
  KeptGlyphPlaces() {
    ++glyph_place_generation;
    keeping_glyph_places = true;
    planned_glyphs.clear();
    line_plans.clear();
  }
  KeptGlyphPlaces(const KeptGlyphPlaces&) = delete;
  KeptGlyphPlaces& operator=(const KeptGlyphPlaces&) = delete;
  ~KeptGlyphPlaces() {
    keeping_glyph_places = false;
    ++glyph_place_generation;
  }
};

constexpr int LinePlaceCount = 1024;  // a power of two; indexed by the line's address
LinePlace line_places[LinePlaceCount];

// How a page's band rows map to the bits of a plane byte, made once a page
// for its band height. Most heads put the band's rows on the bits in order,
// top row low or top row high (bit `top_bit`, counting down): a glyph
// column's byte is then its word shifted and masked. Otherwise the byte is
// looked up: low[v] for rows 0..7 where v has their bits, high[v] for rows
// 8..15.
struct RowBytes {
  enum Order { looked_up, top_row_low, top_row_high };
  uint32_t generation = 0;
  int rows = 0;
  uint8_t mask[16] = {};  // of each row
  Order order = looked_up;
  int top_bit = 0;
  uint8_t low[256] = {}, high[256] = {};
};
RowBytes row_bytes;

const RowBytes& row_bytes_for(RunBatch& batch, int16_t band_height) {
  RowBytes& b = row_bytes;
  if (b.generation == glyph_place_generation && b.rows == band_height) return b;
  b.generation = glyph_place_generation;
  b.rows = band_height;
  uint8_t(&mask)[16] = b.mask;
  std::fill(std::begin(mask), std::end(mask), uint8_t{0});
  for (int16_t row = 0; row < band_height && row < 16; ++row) mask[row] = static_cast<uint8_t>(batch.row_mask(row));
  for (int v = 1; v < 256; ++v) {
    const int low_bit = std::countr_zero(static_cast<unsigned>(v));
    b.low[v] = static_cast<uint8_t>(b.low[v & (v - 1)] | mask[low_bit]);
    b.high[v] = static_cast<uint8_t>(b.high[v & (v - 1)] | mask[8 + low_bit]);
  }
  b.top_bit = std::countr_zero(static_cast<unsigned>(mask[0]));
  bool low_first = band_height <= 8, high_first = band_height <= 8 && b.top_bit >= band_height - 1;
  for (int row = 0; row < band_height && row < 8; ++row) {
    low_first = low_first && mask[row] == 1 << row;
    high_first = high_first && mask[row] == 1 << (b.top_bit - row);
  }
  b.order = low_first ? RowBytes::top_row_low : high_first ? RowBytes::top_row_high : RowBytes::looked_up;
  return b;
}

// Sets black glyphs a column at a time from their columns into the band's
// first plane, for one text line in one band: what stays the same from one
// glyph to the next (the plane, the line's right end, the order of the
// band's rows on the bits) is taken once. The widest column set goes to the
// batch at the end.
class ColumnSetter {
 public:
  ColumnSetter(RunBatch& batch, int hue, int16_t band_height)
      : batch_(batch), band_height_(band_height), bytes_(row_bytes_for(batch, band_height)) {
    (void)batch.take_solid(3, hue);
    plane_ = batch.black_plane();
    limit_ = batch.solid_limit(render_state.right_limit);
  }
  ColumnSetter(const ColumnSetter&) = delete;
  ColumnSetter& operator=(const ColumnSetter&) = delete;
  ~ColumnSetter() { batch_.note_widest(widest_); }

  // The glyph's rows from `skip_rows` on, set at band row `band_row` and
  // column `x`. Returns false when the glyph has no rows below the band.
  [[gnu::always_inline]] bool set(const GlyphColumns& g, int16_t x, int16_t band_row, int16_t skip_rows) {
    if (skip_rows >= g.rows) return false;  // it ended above the band
    const int rows = std::min(g.rows - skip_rows, band_height_ - band_row);
    const int down = skip_rows, up = band_row;
    const uint64_t in_band = (uint64_t{1} << rows) - 1;  // rows <= 16
    const bool below = skip_rows + rows < g.rows;
    if (!((g.ink_rows >> down) & in_band)) return below;
    // Held in locals: a store through the plane's bytes could otherwise be
    // taken to change the columns or the tables.
    const uint64_t* column = g.columns.data();
    const int first = std::max(0, -x);
    int end = std::min(static_cast<int>(g.columns.size()), limit_ - x);
    while (end > first && !((column[end - 1] >> down) & in_band)) --end;  // the last column set is the widest
    if (end <= first) return below;
    uint8_t* at = plane_ + x;
    // Each column's word shifted by `shift` (right, or left when negative)
    // and masked gives its byte.
    auto set_shifted = [&](const uint64_t* words, int shift, uint64_t mask) {
      if (shift >= 0)
        for (int c = first; c < end; ++c) at[c] |= static_cast<uint8_t>((words[c] >> shift) & mask);
      else
        for (int c = first; c < end; ++c) at[c] |= static_cast<uint8_t>((words[c] << -shift) & mask);
    };
    switch (bytes_.order) {
      case RowBytes::top_row_low: set_shifted(column, down - up, in_band << up); break;
      case RowBytes::top_row_high:
        // Row r is bit 63 - r of the reversed word, and band row j goes on
        // bit top_bit - j.
        set_shifted(g.reversed.data(), 63 - bytes_.top_bit - down + up, in_band << (bytes_.top_bit - up - rows + 1));
        break;
      case RowBytes::looked_up: {
        const uint8_t *low = bytes_.low, *high = bytes_.high;
        for (int c = first; c < end; ++c) {
          const auto bits = static_cast<uint32_t>(((column[c] >> down) & in_band) << up);
          at[c] |= static_cast<uint8_t>(low[bits & 0xFF] | high[bits >> 8]);
        }
        break;
      }
    }
    widest_ = std::max(widest_, x + end - 1);
    return below;
  }

  // Slice k of a glyph cut into the band's rows, at column `x`.
  [[gnu::always_inline]] void set_slice(const GlyphSlices& s, int k, int16_t x) {
    const int last = s.last[static_cast<std::size_t>(k)];
    const int first = std::max(0, -x);
    int end = std::min(last + 1, limit_ - x);
    const uint8_t* bytes = s.bytes.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(s.stride);
    uint8_t* at = plane_ + x;
    if (end <= last) {
      // Cut at the right: the last byte set is the widest, and none after it.
      while (end > first && !bytes[end - 1]) --end;
      for (int c = first; c < end; ++c) at[c] |= bytes[c];
    } else {
      // Sixteen bytes at a time: past the slice's last dot they are zero and
      // change nothing, and the band buffer's planes after the first one
      // hold the bytes past this plane's end.
      static_assert(BandBufferSize >= BandPlaneSize + 16);
      for (int c = first; c < end; c += 16) {
        uint64_t into[2], from[2];
        std::memcpy(into, at + c, sizeof into);
        std::memcpy(from, bytes + c, sizeof from);
        into[0] |= from[0];
        into[1] |= from[1];
        std::memcpy(at + c, into, sizeof into);
      }
    }
    if (end <= first) return;
    widest_ = std::max(widest_, x + end - 1);
  }

  // The masks of the band's rows.
  const uint8_t (&row_masks() const)[16] { return bytes_.mask; }

 private:
  RunBatch& batch_;
  const int16_t band_height_;
  const RowBytes& bytes_;
  uint8_t* plane_ = nullptr;
  int limit_ = 0;
  int widest_ = -1;
};

// One black glyph set from its columns (see ColumnSetter::set). Kept out of
// line: the column loops then have the registers to themselves.
[[gnu::noinline]] bool draw_glyph_columns(RunBatch& batch, const GlyphColumns& g, int hue, int16_t x, int16_t band_row,
                                          int16_t skip_rows, int16_t band_height) {
  if (skip_rows >= g.rows) return false;  // it ended above the band
  ColumnSetter setter(batch, hue, band_height);
  return setter.set(g, x, band_row, skip_rows);
}

// Draws the glyph at `offset` in a font's `size` bytes of glyph `data`, of
// the character record at `record`, from its row `skip_rows` on, at band row
// `band_row` and column `x`, up to the band's end, in `mode` and `hue`; its
// runs are cut at render_state.right_limit. With `keep_place` the glyph goes
// on in the next band from where it stopped. Returns false when the glyph
// has no rows below the band. With `drawn`, a glyph set from its columns
// (or that would be, when it starts below the band) leaves them there.
[[gnu::always_inline]] inline bool draw_glyph_into(RunBatch& batch, const uint8_t* data, std::size_t size,
                                                   uint16_t offset, int font_entry, ObjAddr record, int mode, int hue,
                                                   int16_t x, int16_t band_row, int16_t skip_rows, bool keep_place,
                                                   const GlyphColumns** drawn = nullptr) {
  if (!data) return false;
  const int16_t band_height = render_state.band_height;
  const bool below = band_row >= band_height;  // the glyph starts below the band
  if (below && !drawn) return true;
  GlyphPlace* kept = nullptr;
  bool same_glyph = false;                // as the kept place's
  const GlyphColumns* columns = nullptr;  // the glyph's, fitting or not, once looked up
  if (keep_place && keeping_glyph_places) {
    kept = &glyph_places[record & (GlyphPlaceCount - 1)];
    same_glyph = kept->record == record && kept->generation == glyph_place_generation && kept->data == data &&
                 kept->offset == offset && kept->size == size && kept->font_entry == font_entry;
    // Black on a printer whose plane the renderer sets itself, in a band of
    // up to 16 rows: from the glyph's columns, where they fit.
    if (mode == 3 && band_height <= 16 && band_row >= 0 && x <= INT16_MAX - GlyphColumns::MaxColumns &&
        batch.plots_black_itself()) {
      if (drawn) {
        // A line being planned: the plan keeps the glyph for the bands
        // after, not its glyph place.
        columns = glyph_columns(data, size, offset);
      } else {
        columns = same_glyph ? kept->columns : nullptr;
        if (!columns && (columns = glyph_columns(data, size, offset)) && columns->fits)
          *kept = GlyphPlace{data, glyph_place_generation, size, record, offset, font_entry, 0, {}, columns};
      }
      if (columns && columns->fits) {
        if (drawn) *drawn = columns;
        return below || draw_glyph_columns(batch, *columns, hue, x, band_row, skip_rows, band_height);
      }
    }
  }
  if (below) return true;
  GlyphReader glyph(data, size, offset);
  int rows_read = 0;
  if (kept) {
    if (same_glyph && (!kept->columns || !kept->columns->fits) && kept->rows_read <= skip_rows) {
      if (kept->place.ended) return false;  // all its rows were drawn in the bands before
      glyph.resume(kept->place);
      rows_read = kept->rows_read;
    }
  }
  for (; rows_read < skip_rows; ++rows_read)
    if (!glyph.next_row()) break;
  const bool reached = rows_read == skip_rows;  // else the glyph ended above the band
  if (reached) {
    const int16_t right_limit = render_state.right_limit;
    if (batch.take_solid(mode, hue)) {
      // Each ink run cut to the page, the band buffer and the line's right
      // end in one step; the same runs as add() would keep.
      const int limit = batch.solid_limit(right_limit);
      // plot(first, end, mask) for each ink run of the band's rows.
      auto solid_rows = [&](auto plot) {
        for (; band_row < band_height && glyph.next_row(); ++band_row, ++rows_read) {
          if (band_row < 0) continue;  // a row above the band is read past
          const int16_t mask = batch.row_mask(band_row);
          int16_t at = x;
          glyph.each_run([&](int length, bool ink) {
            if (ink) {
              int first = at < 0 ? 0 : at;
              int end = std::min(at + length, limit) - 1;
              if (first <= end) plot(first, end, mask);
            }
            at = s16(at + length);
          });
        }
      };
      if (uint8_t* plane = batch.black_plane()) {
        // Black on a printer that lets the renderer plot: each run set
        // straight into the plane.
        int widest = -1;
        solid_rows([&](int first, int end, int16_t mask) {
          band_bytes::solid_run(plane, first, end - first + 1, static_cast<uint8_t>(mask), band_bytes::set_bits);
          widest = std::max(widest, end);
        });
        batch.note_widest(widest);
      } else {
        solid_rows([&](int first, int end, int16_t mask) { batch.add_solid(first, end, mask); });
      }
    } else {
      for (; band_row < band_height && glyph.next_row(); ++band_row, ++rows_read) {
        int16_t at = x;
        glyph.each_run([&](int length, bool ink) {
          if (ink && at < right_limit) {
            if (at + length > right_limit) length = right_limit - at;
            batch.add(at, band_row, s16(length), mode, hue);
          }
          at = s16(at + length);
        });
      }
    }
  }
  if (kept)
    *kept =
        GlyphPlace{data, glyph_place_generation, size, record, offset, font_entry, rows_read, glyph.place(), columns};
  return reached && !glyph.place().ended;
}

// The character record's glyph, its mode and hue from the record's flags.
void draw_record_glyph(RunBatch& batch, int font_entry, ObjAddr record, const CharRecord& r, int16_t x,
                       int16_t band_row, int16_t skip_rows, bool keep_place) {
  const uint8_t* data = get_font_glyphs(font_entry);
  const FontEntry& e = lf::font_entry(font_entry);
  const auto flags = static_cast<uint16_t>(r.flags);
  (void)draw_glyph_into(batch, data, static_cast<std::size_t>(e.glyph_data_size), static_cast<uint16_t>(r.glyph_bitmap),
                        font_entry, record, (flags >> FlagShadingShift) & 7, (flags >> FlagHueShift) & 7, x, band_row,
                        skip_rows, keep_place);
}

}  // namespace

void draw_run(int16_t x, int16_t band_row, int16_t length, int mode, int hue) {
  RunBatch().add(x, band_row, length, mode, hue);
}

void draw_glyph(int font_entry, ObjAddr record, int16_t x, int16_t band_row, int16_t skip_rows) {
  RunBatch batch;
  draw_record_glyph(batch, font_entry, record, read_object<CharRecord>(record), x, band_row, skip_rows, false);
}

namespace {

// Whether the plan's font i still has the glyph block and load it had.
bool same_font_load(const LinePlan& plan, int i, const FontEntry& font) {
  return plan.glyph_data[i] == font.glyph_data && plan.loaded[i] == font.last_use;
}

// Adds a record's font to a line's plan; false when the line uses more
// fonts than a plan holds.
bool plan_font(LinePlan& plan, int entry, const FontEntry& font) {
  for (int i = 0; i < plan.fonts; ++i)
    if (plan.font_entry[i] == entry) return same_font_load(plan, i, font);
  if (plan.fonts == LinePlan::MaxFonts) return false;
  plan.font_entry[plan.fonts] = entry;
  plan.glyph_data[plan.fonts] = font.glyph_data;
  plan.loaded[plan.fonts++] = font.last_use;
  return true;
}

// Adds a glyph the walk set from `columns` (null: it did not) with its first
// row on page row `top`; false when the line cannot be planned.
bool plan_glyph(LinePlan& plan, const GlyphColumns* columns, int top, int16_t x, int hue) {
  // Rows far from the page's could wrap round in the 16-bit band rows.
  if (!columns || top < 0 || top > INT16_MAX - GlyphColumns::MaxRows) return false;
  planned_glyphs.push_back(PlannedGlyph{columns, top, x, static_cast<uint8_t>(hue)});
  plan.bottom = std::max({plan.bottom, top, top + columns->rows - 1});
  return true;
}

// Sets a planned line's glyphs in the band as its walk would; false (and
// the plan let go of) when a font's glyph data has changed since, or the
// band is too tall for columns.
[[gnu::noinline]] bool draw_planned_line(LinePlace& place) {
  const LinePlan& plan = line_plans[static_cast<std::size_t>(place.plan)];
  const int16_t band_height = render_state.band_height, band_top = render_state.band_top;
  bool current = band_height <= 16;
  for (int i = 0; i < plan.fonts && current; ++i) current = same_font_load(plan, i, font_entry(plan.font_entry[i]));
  if (!current) {
    place.plan = -1;
    return false;
  }
  render_state.right_limit = plan.right;
  if (plan.count == 0) return true;
  RunBatch batch;
  PlannedGlyph* glyph = planned_glyphs.data() + plan.first;
  // The line's glyphs are all black: each one's hue would only have runs
  // gathered before it sent, and a plan has none.
  ColumnSetter setter(batch, glyph->hue, band_height);
  // The page's whole bands lie on one grid: their tops are `grid` rows
  // below a multiple of their height. There each glyph's part is a slice
  // of it cut into bands.
  const bool whole = band_height == format_state.band_height;
  const int grid = band_top % band_height, band = band_top / band_height;
  for (std::size_t i = 0; i < plan.count; ++i, ++glyph) {
    if (whole) {
      if (!glyph->cut) {
        const int from_grid = glyph->top - grid;  // may be negative: a glyph that starts in a short first band
        glyph->first_band = from_grid >= 0 ? from_grid / band_height : -((band_height - 1 - from_grid) / band_height);
        glyph->slices =
            glyph_slices(*glyph->columns, band_height, from_grid - glyph->first_band * band_height, setter.row_masks());
        glyph->cut = true;
      }
      if (glyph->slices) {
        const int k = band - glyph->first_band;
        if (k >= 0 && k < glyph->slices->count) setter.set_slice(*glyph->slices, k, glyph->x);
        continue;
      }
    }
    int band_row = glyph->top - band_top;
    if (band_row >= band_height) continue;  // it starts below the band
    int skip = 0;
    if (band_row < 0) {
      skip = -band_row;
      band_row = 0;
    }
    (void)setter.set(*glyph->columns, glyph->x, s16(band_row), s16(skip));
  }
  place.finished = render_state.band_bottom >= plan.bottom;
  return true;
}

}  // namespace

void render_text_line(ObjAddr line_at) {
  const bool bars = composition_mode == CompositionPreview;
  LinePlace* place = nullptr;
  if (keeping_glyph_places && !bars) {
    place = &line_places[line_at & (LinePlaceCount - 1)];
    if (place->generation == glyph_place_generation && place->line == line_at) {
      if (place->finished || render_state.band_bottom < place->ink_top) return;
      if (place->plan >= 0 && draw_planned_line(*place)) return;
    } else {
      *place = LinePlace{glyph_place_generation, line_at, INT_MIN, false, false, -1};  // the top is found below
    }
  }
  // The walk plans the line's glyphs when it has none planned, while every
  // record lets it.
  LinePlan plan;
  const bool plannable = place && place->plan < 0 && !place->unplannable;
  bool planning = plannable && planned_glyphs.size() < MaxPlannedGlyphs;
  plan.first = planned_glyphs.size();
  const auto line = read_object<TextLineObject>(line_at);
  render_state.right_limit = line.right;
  // The first record's advance becomes the line's left edge, which the
  // layout (a block) may have moved.
  auto first = static_cast<ObjAddr>(line_at + sizeof(TextLineObject));
  CharRecord first_record = read_object<CharRecord>(first);
  first_record.advance = line.left;
  write_object(first, first_record);
  int16_t own_top = line.own_top, baseline = line.baseline;
  int16_t x = 0;
  const int16_t band_top = render_state.band_top, band_bottom = render_state.band_bottom;
  int ink_top = INT_MAX;  // of everything on the line, page rows
  bool pending = false;   // something is drawn below this band
  // The line's runs in this band, its glyphs' and its underlines' and rule
  // marks', go to the driver together.
  RunBatch batch;
  for (ObjAddr at = first;; at = static_cast<ObjAddr>(at + CharRecordSize)) {
    // Read in place a field at a time; a record that reaches the buffer's
    // last byte ends the line, as one with code 0 does.
    const CharRecordInPlace record = char_record_in_place(at);
    if (!record) break;
    const uint8_t code = record.code();
    if (code == 0) break;
    const uint16_t flags = record.flags();
    int entry = flags & FlagFontMask;
    if (entry < 1 || entry > FontTableSize) entry = 1;
    // The editor's previews draw bars from the index; printing needs glyphs.
    FontEntry& font = font_entry(entry);
    if (bars) {
      if (!font.index_data) load_font_file(entry, FontIndex);
    } else {
      get_font_glyphs(entry);
    }
    if (planning) planning = plan_font(plan, entry, font);
    x = s16(x + record.advance());
    int mode = (flags >> FlagShadingShift) & 7;
    int hue = (flags >> FlagHueShift) & 7;
    if (code == MarkColumn) continue;
    if (code == MarkRule || code == MarkVisibleColumn) {
      planning = false;
      CharRecord r = read_object<CharRecord>(at);
      int16_t length = r.glyph_bitmap;  // a rule mark's length
      if (x + length > render_state.right_limit) {
        length = s16(render_state.right_limit - x);
        r.glyph_bitmap = length;
        write_object(at, r);
      }
      clip_rows(line.top, line.bottom);
      for (int16_t row = render_state.clip_top; row <= render_state.clip_bottom; ++row)
        batch.add(x, row, length, 3, hue);
      ink_top = std::min<int>(ink_top, line.top);
      pending = pending || line.bottom > band_bottom;
      continue;
    }
    int16_t cell_top = s16(own_top + baseline - font.ascent);
    if (code != ' ' && code != MarkUnderlineEnd) {
      const int page_top = cell_top + record.glyph_top();  // of the glyph's first row
      int glyph_top = page_top - band_top;
      ink_top = std::min(ink_top, page_top);
      int16_t skip = 0;
      if (glyph_top < 0) {
        skip = s16(-glyph_top);
        glyph_top = 0;
      }
      if (bars) {
        batch.send();  // the bar's runs go after those before it
        draw_bar(entry, code, x, s16(cell_top - band_top), mode, hue);
      } else {
        const GlyphColumns* drawn = nullptr;
        if (draw_glyph_into(batch, font.glyph_data, static_cast<std::size_t>(font.glyph_data_size),
                            record.glyph_bitmap(), entry, at, mode, hue, x, s16(glyph_top), skip, true,
                            planning ? &drawn : nullptr))
          pending = true;
        if (planning) planning = plan_glyph(plan, drawn, page_top, x, hue);
      }
    }
    if (flags & FlagUnderline) {
      planning = false;
      int16_t from = s16(cell_top + font.underline_offset);
      clip_rows(from, s16(from + font.underline_thickness));
      ink_top = std::min<int>(ink_top, from);
      pending = pending || s16(from + font.underline_thickness) > band_bottom;
      int16_t length = read_object<CharRecord>(static_cast<ObjAddr>(at + CharRecordSize)).advance;
      for (int16_t row = render_state.clip_top; row <= render_state.clip_bottom; ++row)
        batch.add(x, row, length, mode, hue);
    }
  }
  if (place) {
    if (place->ink_top == INT_MIN) place->ink_top = ink_top;
    place->finished = !pending;
    if (planning) {
      plan.count = planned_glyphs.size() - plan.first;
      plan.right = line.right;
      place->plan = static_cast<int>(line_plans.size());
      line_plans.push_back(plan);
    } else if (plannable && planned_glyphs.size() < MaxPlannedGlyphs) {
      place->unplannable = true;  // its later bands walk it, and keep its glyphs' places
    }
  }
  if (!planning) planned_glyphs.resize(plan.first);
}

void send_band() {
  render_state.rows_since_page_boundary = s16(render_state.rows_since_page_boundary + render_state.band_height);
  if (render_state.last_used_column == -1) {
    render_state.pending_advance = s16(render_state.pending_advance + render_state.band_height);
    return;
  }
  if (render_state.pending_advance > 0) {
    band_request(PrinterAdvance, {render_state.pending_advance});
    render_state.pending_advance = 0;
  }
  band_request(PrinterBand, {render_state.last_used_column, render_state.band_height}, run_state.band_buffer);
  render_state.last_used_column = -1;
}

void end_printed_page() {
  if (format_state.page_length > 0) {
    render_state.rows_since_page_boundary = s16(render_state.rows_since_page_boundary % format_state.page_length);
    if (render_state.rows_since_page_boundary > 0)
      render_state.pending_advance =
          s16(render_state.pending_advance + format_state.page_length - render_state.rows_since_page_boundary);
  }
  // The counts are cleared before the advance goes out: a driver that stops
  // the run on it (a Sixel page not a multiple of 6 rows) must not see the
  // same move again from the stop sequence's own page end.
  int16_t rows = render_state.pending_advance;
  render_state.pending_advance = 0;
  render_state.rows_since_page_boundary = 0;
  band_request(PrinterAdvance, {rows});
}

void layout_page() {
  release_all_fonts();
  layout_objects();
}

void PRSCAN() {
  if (!print_options.screen) console_print("\r\nPrinting page %d.\r\n", run_state.page_number);
  std::fill(std::begin(render_state.pin_bit_of_row), std::end(render_state.pin_bit_of_row), int8_t{-1});
  render_state.plane_runs = -1;
  KeptGlyphPlaces kept_places;
  // A show keeps the band height the previous page left with carried rows;
  // its first band is fixed in the loop below.
  if (!show_mode()) {
    render_state.band_height = preview() ? format_state.page_length : format_state.band_height;
    if (render_state.band_height < 1) render_state.band_height = 1;
  }
  if (print_options.screen && screen_port.start_page) screen_port.start_page();
  if (run_state.show_repeat) {
    if (screen_port.set_video_mode) screen_port.set_video_mode(6);
    run_state.show_repeat = 0;
  }
  render_state.band_top = 0;
  const int16_t band = render_state.band_height;
  bool printing = !print_options.screen;
  if (printing) render_state.band_height = first_band_rows(band);
  read_page_walk();
  for (;;) {
    if (show_mode() && !render_state.carried_rows) render_state.band_height = format_state.scroll_step;
    if (!show_mode() && render_state.band_top >= format_state.page_length) break;
    render_state.band_bottom = s16(render_state.band_top + render_state.band_height - 1);
    if (!show_mode() && render_state.band_bottom >= format_state.page_length) {
      render_state.band_bottom = s16(format_state.page_length - 1);
      render_state.band_height = s16(render_state.band_bottom - render_state.band_top + 1);
    }
    int state = draw_band();
    int16_t carried = render_state.carried_rows;
    render_state.carried_rows = 0;
    if (show_mode())
      show_band(state, carried);
    else
      send_band();
    if (state != 2) break;
    // Rows are 16-bit: an object that reaches the last row (a box line far
    // too thick) would otherwise have the show's band wrap to the top and
    // scroll on for ever.
    if (render_state.band_top > INT16_MAX - render_state.band_height) break;
    render_state.band_top = s16(render_state.band_top + render_state.band_height);
    if (printing) render_state.band_height = band;
  }
  release_all_fonts();
  if (preview()) {
    if (screen_port.draw_preview_frame) screen_port.draw_preview_frame();
    if (screen_port.set_video_mode) screen_port.set_video_mode(6);
  }
  end_printed_page();
}

}  // namespace lf

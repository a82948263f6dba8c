// The page renderer. A band is the printer's pin rows (the whole page in a
// preview, a scroll step in a show); every object overlapping it is drawn,
// and the walk stops after the band that holds the lowest object, the rest
// of the sheet becoming one paper advance.
#include "compose/renderer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <vector>

#include "compose/band_bytes.h"
#include "compose/column_setter.h"
#include "compose/composition_mode.h"
#include "compose/composition_state.h"
#include "compose/fatal_error.h"
#include "compose/font_format.h"
#include "compose/font_table.h"
#include "compose/format_line.h"
#include "compose/format_state.h"
#include "compose/glyph_columns.h"
#include "compose/layout.h"
#include "compose/line_plans.h"
#include "compose/run_batch.h"
#include "compose/run_state.h"
#include "platform/console.h"

namespace lf {

RenderState render_state;
ScreenPort screen_port;

static_assert(BandBufferSize == 4 * BandPlaneSize, "the band buffer is four planes");

namespace {

void draw_text_line(ObjAddr line_at, PageMemo* memo);

bool show_mode() { return print_options.screen && !print_options.preview; }
bool preview() { return print_options.screen && print_options.preview; }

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

void draw_object(ObjAddr at, uint8_t type, PageMemo& memo) {
  switch (type) {
    case ObjTextLine: return draw_text_line(at, &memo);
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
    if (!drawn_object_type(type)) {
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

// Draws every object overlapping the band, and the text lines that the band
// before left drawing below their own bottom row (a font whose cell the
// baseline sets lower than the line's tallest one reaches past the line,
// with its descenders and underline); returns the band's state: 2 when
// something lies below it, 1 when the lowest object or a line carried on
// ends in it, else 0.
int draw_band(PageMemo& memo) {
  int16_t lowest = -32768;
  const int16_t band_top = render_state.band_top, band_bottom = render_state.band_bottom;
  const std::vector<ObjAddr>& carried = memo.lines_below_bottom();  // in walk order
  const bool carried_any = !carried.empty();
  std::size_t next_carried = 0;
  std::vector<ObjAddr>& carry = memo.start_lines_below_bottom();
  // Ink below the page's last row is never drawn; a show, which walks on
  // past it, is not kept going for it.
  const bool room_below = band_bottom < format_state.page_length - 1;
  for (const WalkedObject& o : page_walk) {
    if (o.type == 0) fatal_error(100, "Illegal object type in PRSCAN.");
    if (o.bottom > lowest) lowest = o.bottom;
    const bool carried_on = next_carried < carried.size() && carried[next_carried] == o.at;
    if (carried_on) ++next_carried;
    if ((o.top <= band_bottom && o.bottom >= band_top) || carried_on) {
      draw_object(o.at, o.type, memo);
      if (o.type == ObjTextLine && o.bottom <= band_bottom && room_below) {
        const LinePlace* place = memo.line_place(o.at);
        if (place && !place->finished) carry.push_back(o.at);
      }
    }
    check_escape();
  }
  const bool carrying = !carry.empty();
  memo.end_lines_below_bottom();
  render_state.carried_rows = 0;
  if (lowest > band_bottom || carrying) return 2;
  if (lowest >= band_top) {
    render_state.carried_rows = s16(lowest - band_top + 1);  // kept only where a show asks for it
    return 1;
  }
  if (carried_any) {
    // The lines carried on ended somewhere in this band: a show keeps all of it.
    render_state.carried_rows = render_state.band_height;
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

// A glyph to draw: the glyph at `offset` in its font's `size` bytes of
// glyph `data`, of the character record at `record` (its font `font_entry`),
// in `mode` and `hue`, from its row `skip_rows` on at band row `band_row`
// and column `x`.
struct GlyphRef {
  const uint8_t* data;
  std::size_t size;
  uint16_t offset;
  int font_entry;
  ObjAddr record;
  int mode, hue;
  int16_t x, band_row, skip_rows;
};

// What a page's walk keeps of a glyph for the bands after this one.
enum class GlyphKeep {
  nothing,  // a glyph drawn on its own
  place,    // where it stopped, in the page memo's glyph places
  columns,  // the line is being planned: the columns it is set from
};

struct GlyphDrawn {
  bool rows_below;  // the glyph has rows below the band
  // With GlyphKeep::columns, the columns the glyph was set from (or would
  // be, when it starts below the band); null when it was not.
  const GlyphColumns* columns;
};

// The glyph read and drawn run by run, from where `kept` stopped when it
// can go on from there; with a memo its place is kept for the next band,
// under the font's glyph `load` (the caller's, looked up once).
// `columns` are the glyph's, when they were looked up. Returns whether the
// glyph has rows below the band. Kept out of line: the row loops then have
// the registers to themselves.
[[gnu::noinline]] bool draw_glyph_rows(RunBatch& batch, PageMemo* memo, uint64_t load, const GlyphRef& g,
                                       const GlyphPlace* kept, const GlyphColumns* columns) {
  const uint8_t* const data = g.data;
  const std::size_t size = g.size;
  const uint16_t offset = g.offset;
  const int mode = g.mode, hue = g.hue;
  const int16_t x = g.x, skip_rows = g.skip_rows;
  int16_t band_row = g.band_row;
  const int16_t band_height = render_state.band_height;
  GlyphReader glyph(data, size, offset);
  int rows_read = 0;
  if (kept && (!kept->columns || !kept->columns->fits) && kept->rows_read <= skip_rows) {
    if (kept->place.ended) return false;  // all its rows were drawn in the bands before
    glyph.resume(kept->place);
    rows_read = kept->rows_read;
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
  if (memo) memo->keep_glyph_place(GlyphPlace{load, g.record, offset, g.font_entry, rows_read, glyph.place(), columns});
  return reached && glyph.has_row_after();
}

// Draws the glyph up to the band's end; its runs are cut at
// render_state.right_limit. Without a memo nothing is kept.
[[gnu::always_inline]] inline GlyphDrawn draw_glyph_into(RunBatch& batch, PageMemo* memo, const GlyphRef& g,
                                                         GlyphKeep keep) {
  const uint8_t* const data = g.data;
  const std::size_t size = g.size;
  const uint16_t offset = g.offset;
  const int mode = g.mode, hue = g.hue;
  const int16_t x = g.x, skip_rows = g.skip_rows;
  int16_t band_row = g.band_row;
  if (!data) return {false, nullptr};
  if (!memo) keep = GlyphKeep::nothing;
  const bool planning = keep == GlyphKeep::columns;
  const int16_t band_height = render_state.band_height;
  const bool below = band_row >= band_height;  // the glyph starts below the band
  if (below && !planning) return {true, nullptr};
  const GlyphPlace* kept = nullptr;       // where the same glyph of the record stopped
  const GlyphColumns* columns = nullptr;  // the glyph's, fitting or not, once looked up
  uint64_t load = 0;                      // the font's glyph_load, when something is kept
  if (keep != GlyphKeep::nothing) {
    load = lf::font_entry(g.font_entry).glyph_load;
    kept = memo->glyph_place(g.record);
    if (kept && !(kept->load == load && kept->offset == offset && kept->font_entry == g.font_entry)) kept = nullptr;
    // Black on a printer whose plane the renderer sets itself, in a band of
    // up to 16 rows: from the glyph's columns, where they fit.
    if (mode == 3 && band_height <= 16 && band_row >= 0 && x <= INT16_MAX - GlyphColumns::MaxColumns &&
        batch.plots_black_itself()) {
      if (planning) {
        // A line being planned: the plan keeps the glyph for the bands
        // after, not its glyph place.
        columns = glyph_columns(data, size, offset);
      } else {
        columns = kept ? kept->columns : nullptr;
        if (!columns && (columns = glyph_columns(data, size, offset)) && columns->fits)
          memo->keep_glyph_place(GlyphPlace{load, g.record, offset, g.font_entry, 0, {}, columns});
      }
      if (columns && columns->fits) {
        const bool rows_below = below || draw_glyph_columns(batch, memo->row_bytes(batch, band_height), *columns, hue,
                                                            x, band_row, skip_rows);
        return {rows_below, planning ? columns : nullptr};
      }
    }
  }
  if (below) return {true, nullptr};
  return {draw_glyph_rows(batch, keep != GlyphKeep::nothing ? memo : nullptr, load, g, kept, columns), nullptr};
}

// The character record's glyph, its mode and hue from the record's flags.
void draw_record_glyph(RunBatch& batch, int font_entry, ObjAddr record, const CharRecord& r, int16_t x,
                       int16_t band_row, int16_t skip_rows) {
  const uint8_t* data = get_font_glyphs(font_entry);
  const FontEntry& e = lf::font_entry(font_entry);
  const auto flags = static_cast<uint16_t>(r.flags);
  const GlyphRef glyph{data,
                       static_cast<std::size_t>(e.glyph_data_size),
                       static_cast<uint16_t>(r.glyph_bitmap),
                       font_entry,
                       record,
                       (flags >> FlagShadingShift) & 7,
                       (flags >> FlagHueShift) & 7,
                       x,
                       band_row,
                       skip_rows};
  (void)draw_glyph_into(batch, nullptr, glyph, GlyphKeep::nothing);
}

}  // namespace

void draw_run(int16_t x, int16_t band_row, int16_t length, int mode, int hue) {
  RunBatch().add(x, band_row, length, mode, hue);
}

void draw_glyph(int font_entry, ObjAddr record, int16_t x, int16_t band_row, int16_t skip_rows) {
  RunBatch batch;
  draw_record_glyph(batch, font_entry, record, read_object<CharRecord>(record), x, band_row, skip_rows);
}

void render_text_line(ObjAddr line_at) { draw_text_line(line_at, nullptr); }

namespace {

// The text line at `line_at` in the band. With the page's memo, a line is
// passed over in the bands it does not draw in, and drawn from its plan
// where it has one.
void draw_text_line(ObjAddr line_at, PageMemo* memo) {
  const bool bars = composition_mode == CompositionPreview;
  if (bars) memo = nullptr;  // a preview draws the page in one band
  LinePlace* place = nullptr;
  if (memo) {
    place = memo->line_place(line_at);
    if (place) {
      if (place->finished || render_state.band_bottom < place->ink_top) return;
      if (place->plan >= 0 && memo->draw_planned_line(*place)) return;
    } else {
      place = &memo->start_line_place(line_at);
    }
  }
  // The walk plans the line's glyphs when it has none planned, while every
  // record lets it.
  const bool plannable = place && place->plan < 0 && !place->unplannable;
  bool planning = plannable && memo->room_for_plan();
  LinePlan plan = memo ? memo->start_plan() : LinePlan{};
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
    if (planning) planning = plan.add_font(entry, font);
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
      ink_top = std::min(ink_top, page_top);
      // A font may put a glyph tens of thousands of rows outside its cell,
      // where 16-bit band rows and rows to skip would wrap round: the glyph
      // is cut to the rows a band can reach. One that starts further below
      // the band than that starts below it; one that starts further above
      // it has nothing in it.
      int glyph_top = std::min(page_top - band_top, int{INT16_MAX});
      const bool reachable = glyph_top >= -INT16_MAX;
      int16_t skip = 0;
      if (glyph_top < 0) {
        skip = s16(-glyph_top);
        glyph_top = 0;
      }
      if (bars) {
        batch.send();  // the bar's runs go after those before it
        draw_bar(entry, code, x, s16(cell_top - band_top), mode, hue);
      } else if (!reachable) {
        planning = false;
      } else {
        const GlyphRef glyph{font.glyph_data,
                             static_cast<std::size_t>(font.glyph_data_size),
                             record.glyph_bitmap(),
                             entry,
                             at,
                             mode,
                             hue,
                             x,
                             s16(glyph_top),
                             skip};
        const GlyphDrawn drawn = draw_glyph_into(batch, memo, glyph, planning ? GlyphKeep::columns : GlyphKeep::place);
        if (drawn.rows_below) pending = true;
        if (planning) planning = memo->plan_glyph(plan, drawn.columns, page_top, x, hue);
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
  if (!place) return;
  if (place->ink_top == INT_MIN) place->ink_top = ink_top;
  place->finished = !pending;
  if (planning) {
    memo->keep_plan(*place, plan, line.right);
    return;
  }
  memo->drop_plan(plan);
  if (plannable && memo->room_for_plan())
    place->unplannable = true;  // its later bands walk it, and keep its glyphs' places
}

}  // namespace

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
  PageMemo memo;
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
    int state = draw_band(memo);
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

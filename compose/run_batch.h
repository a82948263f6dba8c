// The runs of dots a drawing gives the printer, gathered into plot-runs
// requests, and the band requests the renderer sends the printer.
#pragma once
#include <algorithm>
#include <cstdint>
#include <exception>
#include <initializer_list>

#include "compose/band_bytes.h"
#include "compose/format_state.h"
#include "compose/renderer.h"
#include "compose/run_state.h"

namespace lf {

// Sends the printer request `op` with `values` as its first values and
// `pointer` as its pointer; returns the printer's answer.
int band_request(int op, std::initializer_list<int> values, uint8_t* pointer = nullptr);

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

}  // namespace lf

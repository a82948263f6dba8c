// A colour printer with an empty band buffer, its bytes recorded: requests go
// through printer_request for the chosen model, as the renderer sends them.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "compose/format_state.h"
#include "compose/library_reset.h"
#include "compose/printer_table.h"
#include "compose/renderer.h"
#include "compose/run_state.h"
#include "print/drivers/colour.h"
#include "print/library_reset.h"
#include "print/output_channel.h"
#include "print/printer_request.h"
#include "tests/support/byte_text.h"
#include "tests/support/recorded_printer.h"

namespace lf::test {

// Requests reach the driver through shared global state: the fixture owns the band buffer,
// run_state points into it, and format_state selects the model. Tests change the planes directly
// or by request, then compare the planes or the bytes sent.
class ColourPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_compose_state();
    reset_print_state();
    buffer.assign(BandBufferSize, 0);
    // A borrowed pointer: a test may refill buffer at the same size, which keeps its storage, but
    // must not grow it.
    run_state.band_buffer = buffer.data();
    use_model(22);
  }
  // Runs before the members are destroyed, so the globals are reset while buffer still exists.
  void TearDown() override {
    reset_compose_state();
    reset_print_state();
  }
  // Replaces the whole format_state, so settings made earlier in it are lost; the planes keep
  // their contents. The model must be in the printer table, as its entry is dereferenced at once.
  void use_model(int model) {
    format_state = FormatState{};
    format_state.printer_entry = find_printer_model(model);
    format_state.page_width = format_state.printer_entry->max_width;
  }
  int request(int op, std::initializer_list<int> values = {}, uint8_t* pointer = nullptr,
              const PlotRunSpan* runs = nullptr) {
    PrinterArgs args;
    args.pointer = pointer;
    args.runs = runs;
    int i = 0;
    // Narrowed to 16 bits, in argument order from value[0].
    for (int v : values) args.value[i++] = static_cast<int16_t>(v);
    return printer_request(op, args);
  }
  void plot(int column, int mask, int mode, int hue) { request(PrinterPlot, {mask, mode, hue}, &buffer[column]); }
  // The end column is exclusive: 10 to 20 inks columns 10 to 19.
  void fill(int hue, int first, int end, int first_row, int last_row) {
    request(PrinterFill, {hue, first, end, first_row, last_row});
  }
  void band(int last_column) { request(PrinterBand, {last_column}, buffer.data()); }
  // Column `column` of the cyan, magenta and yellow planes.
  void ink(int column, uint8_t cyan, uint8_t magenta, uint8_t yellow) {
    plane(CyanPlane)[column] = cyan;
    plane(MagentaPlane)[column] = magenta;
    plane(YellowPlane)[column] = yellow;
  }
  uint8_t* plane(int k) { return buffer.data() + k * BandPlaneSize; }
  bool all_zero() const {
    for (uint8_t b : buffer)
      if (b) return false;
    return true;
  }
  // The bytes sent since the last call.
  std::string sent() {
    // Pushes out bytes still held in the output channel, which would otherwise show up in a later
    // call.
    flush_output();
    std::string out = printer.bytes;
    printer.bytes.clear();
    return out;
  }

  std::vector<uint8_t> buffer;
  RecordedPrinter printer;
};

}  // namespace lf::test

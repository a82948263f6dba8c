// A monochrome printer on an empty band buffer, its bytes recorded: each
// case is a sequence of requests sent through printer_request for one model,
// as the run loop and the renderer send them, and the bytes they must give.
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
#include "print/drivers/drivers.h"
#include "print/library_reset.h"
#include "print/output_channel.h"
#include "print/printer_request.h"
#include "tests/support/byte_text.h"
#include "tests/support/recorded_printer.h"

namespace lf::test::mono {

// One request. A band puts `columns` into plane 0 from column 0 first.
struct Step {
  int op;
  int value = 0;
  std::string columns = {};
};

inline Step start() { return {PrinterStart}; }
inline Step finish() { return {PrinterFinish}; }
inline Step advance(int rows) { return {PrinterAdvance, rows}; }
inline Step band(int last_column, std::string columns = {}) { return {PrinterBand, last_column, std::move(columns)}; }

struct Case {
  const char* name;
  int model;
  std::vector<Step> steps;
  std::string expected;
};

class MonoPrinter : public ::testing::Test {
 protected:
  void SetUp() override { fresh(1); }
  void TearDown() override {
    reset_compose_state();
    reset_print_state();
  }
  // A new run on `model`: options, run state, family states and buffer as at
  // program start, nothing recorded.
  void fresh(int model) {
    reset_compose_state();
    reset_print_state();
    format_state.printer_entry = find_printer_model(model);
    buffer.assign(BandBufferSize, 0);
    run_state.band_buffer = buffer.data();
    printer.bytes.clear();
  }
  int request(int op, std::initializer_list<int> values = {}, uint8_t* pointer = nullptr,
              const PlotRunSpan* runs = nullptr) {
    PrinterArgs args;
    args.pointer = pointer;
    args.runs = runs;
    int i = 0;
    for (int v : values) args.value[i++] = static_cast<int16_t>(v);
    return printer_request(op, args);
  }
  bool plane_zero(int plane) const {
    for (int c = 0; c < BandPlaneSize; ++c)
      if (buffer[plane * BandPlaneSize + c]) return false;
    return true;
  }
  // Sends the steps; every band must leave plane 0 empty.
  std::string run(const std::vector<Step>& steps, const char* name = "") {
    for (const Step& s : steps) {
      if (s.op == PrinterBand) {
        std::copy(s.columns.begin(), s.columns.end(), buffer.begin());
        request(PrinterBand, {s.value}, buffer.data());
        EXPECT_TRUE(plane_zero(0)) << name << ": plane 0 after the band";
      } else {
        request(s.op, {s.value});
      }
    }
    flush_output();
    return printer.bytes;
  }
  void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      fresh(c.model);
      EXPECT_EQ(hex(run(c.steps, c.name)), hex(c.expected)) << c.name;
    }
  }

  std::vector<uint8_t> buffer;
  RecordedPrinter printer;
};

}  // namespace lf::test::mono

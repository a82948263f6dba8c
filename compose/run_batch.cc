// The run batch's requests to the printer.
#include "compose/run_batch.h"

namespace lf {

int band_request(int op, std::initializer_list<int> values, uint8_t* pointer) {
  PrinterArgs args;
  args.pointer = pointer;
  int i = 0;
  for (int v : values) args.value[i++] = s16(v);
  return send_printer_request(op, args);
}

void RunBatch::send() {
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

}  // namespace lf

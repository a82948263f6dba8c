// The requests the renderer sends the printer for a band.
#include "compose/run_batch.h"

namespace lf {

int band_request(int op, std::initializer_list<int> values, uint8_t* pointer) {
  PrinterArgs args;
  args.pointer = pointer;
  int i = 0;
  for (int v : values) args.value[i++] = s16(v);
  return send_printer_request(op, args);
}

}  // namespace lf

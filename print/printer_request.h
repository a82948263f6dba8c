// printer_request: the one entry through which the renderer, the run loop and
// the stop sequence talk to the printer. It picks the driver family of the
// configured model by its driver type and hands the operation to it.
#pragma once
#include <cstdint>

#include "compose/run_state.h"

namespace lf {

enum class DriverFamily : uint8_t {
  None,  // no driver: the run stops with message 114
  Epson,
  CItoh,
  Ids,
  Okidata8,
  Okidata7,
  Sixel,
  Jetprinter,
  EpsonColour,
  IbmColour,
  Pdf,  // the PDF page printer, and any run writing a PDF
};

struct DriverTypeEntry {
  int16_t driver_type;
  DriverFamily family;
};

// Driver types that have a family; every other type has none.
extern const DriverTypeEntry DriverTypeTable[23];

// The family that serves a driver type.
DriverFamily driver_family(int driver_type);

// A family's handler: acts on the operation codes it knows, ignores the rest;
// its result counts only for pin_bit.
using FamilyHandler = int (*)(int op, const PrinterArgs& args);

// The handler of a family, or null while the family is not built.
FamilyHandler family_handler(DriverFamily family);

// Returns 0 at once in screen mode, and in list mode unless the listing is a
// PDF (whose finish ends the document). Otherwise hands the operation
// to the PDF family while the run writes a PDF, else to the configured
// model's family; a model without one stops the run with message 114. The
// result is the family's for pin_bit, else 0.
int printer_request(int op, const PrinterArgs& args = {});

}  // namespace lf

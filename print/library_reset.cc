/*
 * Returns the driver families, the output channel and the PDF output to their start state,
 * dropping unsent bytes.
 */
#include "print/library_reset.h"

#include "print/drivers/colour.h"
#include "print/drivers/drivers.h"
#include "print/output_channel.h"
#include "print/pdf_output.h"

namespace lf {

void reset_print_state() {
  reset_epson_driver_state();
  reset_ids_driver_state();
  reset_colour_driver_state();
  discard_output();
  reset_pdf_output();
}

}  // namespace lf

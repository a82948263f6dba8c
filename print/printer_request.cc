#include "print/printer_request.h"

#include "compose/fatal_error.h"
#include "compose/format_state.h"
#include "compose/printer_table.h"
#include "print/drivers/colour.h"
#include "print/drivers/drivers.h"
#include "print/pdf_output.h"

namespace lf {

namespace {

constexpr int MsgNoDriver = 114;

// Indexed by DriverFamily; None has no handler and stops the run.
constexpr FamilyHandler FamilyHandlers[] = {
    nullptr,               // None
    epson_request,         // Epson
    citoh_request,         // C. Itoh
    ids_request,           // IDS
    okidata8_request,      // Okidata 8-pin
    okidata7_request,      // Okidata 7-pin
    sixel_request,         // Sixel
    jetprinter_request,    // Jetprinter
    epson_colour_request,  // Epson colour
    ibm_colour_request,    // IBM colour
    pdf_request,           // PDF
};
static_assert(sizeof FamilyHandlers / sizeof FamilyHandlers[0] == static_cast<int>(DriverFamily::Pdf) + 1);

}  // namespace

const DriverTypeEntry DriverTypeTable[23] = {
    {1, DriverFamily::Epson},      {2, DriverFamily::Epson},       {3, DriverFamily::Epson},
    {21, DriverFamily::Epson},     {23, DriverFamily::Epson},      {25, DriverFamily::Epson},
    {26, DriverFamily::Epson},     {4, DriverFamily::CItoh},       {5, DriverFamily::CItoh},
    {12, DriverFamily::CItoh},     {6, DriverFamily::Ids},         {7, DriverFamily::Ids},
    {8, DriverFamily::Okidata8},   {9, DriverFamily::Okidata7},    {10, DriverFamily::Okidata7},
    {11, DriverFamily::Okidata7},  {16, DriverFamily::Sixel},      {17, DriverFamily::Sixel},
    {18, DriverFamily::Sixel},     {20, DriverFamily::Jetprinter}, {22, DriverFamily::EpsonColour},
    {27, DriverFamily::IbmColour}, {28, DriverFamily::Pdf},
};

DriverFamily driver_family(int driver_type) {
  for (const DriverTypeEntry& e : DriverTypeTable)
    if (e.driver_type == driver_type) return e.family;
  return DriverFamily::None;
}

FamilyHandler family_handler(DriverFamily family) { return FamilyHandlers[static_cast<int>(family)]; }

int printer_request(int op, const PrinterArgs& args) {
  // A listing asks the printer nothing, unless it is a PDF to finish.
  if (print_options.screen || (print_options.list && !pdf_output_active())) return 0;
  // The renderer asks many times a band: the handler of the model last seen
  // is kept rather than looked up in the table again.
  static const PrinterModel* seen_model = nullptr;
  static FamilyHandler seen_handler = nullptr;
  const PrinterModel* model = format_state.printer_entry;
  if (!model || model != seen_model) {
    seen_model = model;
    seen_handler = family_handler(driver_family(model ? model->driver_type : 0));
  }
  // A PDF of any model's sheets: none of its driver's bytes may go in.
  FamilyHandler handler = pdf_output_active() ? pdf_request : seen_handler;
  if (!handler) fatal_error(MsgNoDriver);
  int result = handler(op, args);
  // Only the questions have answers; the other operations give 0.
  return op == PrinterPinBit || op == PrinterPlaneRuns ? result : 0;
}

}  // namespace lf

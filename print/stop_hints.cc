#include "print/stop_hints.h"

#include <cstdlib>

#include "compose/file_names.h"
#include "compose/format_state.h"
#include "compose/printer_table.h"
#include "compose/run_state.h"
#include "platform/video.h"

namespace lf {

namespace {

constexpr int MsgBadHeap = 110, MsgCannotCreate = 115, MsgNoAdapter = 140;

// The presentation's name for the commands the hint suggests.
std::string bare_name(const std::string& dos_name) {
  std::string name = bare_file_name(dos_name);
  return name.empty() ? "talk" : name;
}

}  // namespace

std::string stop_hint(const FatalStop& stop) {
  if (stop.message == MsgBadHeap) {
    // The one 110 a user causes: a budget that is no number of bytes.
    const char* heap = std::getenv("LUMAFOIL_HEAP");
    if (!heap || !*heap) return "";
    return std::string("lfprint: LUMAFOIL_HEAP=") + heap +
           " is not a number of bytes: give a whole number such as 256000, or unset it for that default";
  }
  if (stop.message == MsgCannotCreate && !print_options.output) {
    // Only the built-in printer: one the user named is theirs to mend.
    const char* printer = std::getenv("LUMAFOIL_PRINTER");
    if (printer && *printer) return "";
    std::string name = bare_name(run_state.presentation_name);
    // Most users have no dot-matrix printer: the PDF comes first.
    if (format_state.printer_number == PdfPrinterModel)
      return "lfprint: no printer at " + stop.name + ": /output:" + name + " writes " + name +
             ".pdf instead; LUMAFOIL_PRINTER names a device or a |command, such as '|lp' for a printer CUPS "
             "reaches";
    return "lfprint: no printer at " + stop.name + ": /output:" + name +
           ".pdf writes a PDF of the pages instead, /output:" + name + " the printer's bytes into " + name +
           ".pif; LUMAFOIL_PRINTER names a device or a |command, such as '|lfpif - --pdf - | lp' for a printer "
           "CUPS reaches";
  }
  if (stop.message == MsgNoAdapter) {
    // A LUMAFOIL_DISPLAY that holds none of its forms is what to mend.
    std::string problem = display_setting_problem();
    if (!problem.empty()) return "lfprint: " + problem;
    std::string refusal = display_refusal();
    if (!refusal.empty())
      return "lfprint: " + refusal +
             "; LUMAFOIL_DISPLAY=png:DIR records the show as pictures in DIR, LUMAFOIL_DISPLAY=terminal draws it "
             "with what this terminal has (block characters at least), and without LUMAFOIL_DISPLAY it opens a "
             "window on the DISPLAY or WAYLAND_DISPLAY";
    // An adapter code lfconf.dat cannot have is no matter of the display.
    int adapter = format_state.display_adapter;
    if (adapter != CgaAdapter && adapter != MonochromeAdapter) return "";
    return "lfprint: a window needs a reachable DISPLAY or WAYLAND_DISPLAY; without one, "
           "LUMAFOIL_DISPLAY=png:DIR records the show as pictures in DIR and LUMAFOIL_DISPLAY=terminal shows it "
           "in this terminal (as sixel or kitty images, or block characters)";
  }
  return "";
}

}  // namespace lf

// What a printer command is told of the run beside the bytes: a command
// that draws the sheets (lfpif) cuts the paper where the printer's would
// end, which the bytes alone do not say, and names its document after the
// presentation.
#pragma once

namespace lf {

// Sets, for a "|command" printer, LUMAFOIL_PAPER to the paper the run
// prints on, WIDTHxLENGTH in inches (the configured paper, or what the
// presentation's first line sets when it is a .page line), and
// LUMAFOIL_TITLE to the presentation's name. Call after the configuration
// is read and the presentation opened, before the printer's first byte; the
// presentation is read again from its start.
void tell_printer_command();

}  // namespace lf

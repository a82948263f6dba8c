#include "print/printer_command_settings.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "compose/dot_commands.h"
#include "compose/file_names.h"
#include "compose/format_state.h"
#include "compose/run_state.h"
#include "compose/source_reader.h"
#include "platform/printer_device.h"

namespace lf {

namespace {

// `dots` at `dots_per_inch` in inches, as short as it can be written and
// still give the same dots back when multiplied out and rounded.
std::string inches(int dots, int dots_per_inch) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", static_cast<double>(dots) / dots_per_inch);
  return text;
}

}  // namespace

void tell_printer_command() {
  int width = format_state.paper_width, length = format_state.paper_length;
  DosFile& file = *run_state.presentation_file;
  // The run fixes its paper from a first .page line before page 1 (the
  // copy loop); the same is worked out here on a copy of the state, so
  // that the printer, opened before that, is told the same paper.
  char line[LineBufferSize];
  if (read_line(line, LineBufferSize, file) != LineEnd && is_page_command(line)) {
    const FormatState saved = format_state;
    interpret_line(line);
    width = std::min(format_state.page_width, format_state.max_page_width);
    length = format_state.page_length;
    format_state = saved;
  }
  file.seek(0);
  set_printer_command_setting("LUMAFOIL_TITLE", bare_file_name(run_state.presentation_name));
  if (format_state.dots_per_inch_x <= 0 || format_state.dots_per_inch_y <= 0) return;
  set_printer_command_setting("LUMAFOIL_PAPER", inches(width, format_state.dots_per_inch_x) + "x" +
                                                    inches(length, format_state.dots_per_inch_y));
}

}  // namespace lf

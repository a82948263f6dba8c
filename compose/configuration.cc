// The configuration reader. Measurements need the printer's resolution, which
// only the .qq line gives, so the text is interpreted twice: once up to .qq,
// then in full at the printer's resolution over the built-in defaults.
#include "compose/configuration.h"

#include <cstring>

#include "compose/dot_commands.h"
#include "compose/format_state.h"
#include "compose/measure.h"
#include "compose/printer_table.h"
#include "compose/screen_size.h"
#include "platform/files.h"

namespace lf {

void set_builtin_defaults() {
  format_state.paper_width = parse_measure("8i", MeasureHorizontal);
  format_state.paper_length = parse_measure("11i", MeasureVertical);
  format_state.graphics_adapter = 1;
  std::strcpy(format_state.default_font, "c40");
  std::strcpy(format_state.font_drive, "b:");
  std::strcpy(format_state.file_drive, "b:");
  format_state.display_unit = 'i';
  format_state.default_left_margin = parse_measure(".5i", MeasureHorizontal);
  format_state.default_top_margin = parse_measure("1i", MeasureVertical);
  format_state.default_vertical_line = parse_measure(".07i", MeasureHorizontal);
  format_state.default_horizontal_line = parse_measure(".07i", MeasureVertical);
  format_state.default_space_beside = parse_measure(".25i", MeasureHorizontal);
  format_state.default_space_below = parse_measure(".25i", MeasureVertical);
  format_state.default_hue_foreground = 0;
  format_state.default_hue_box_fill = 8;
  format_state.default_hue_background = 8;
}

int read_configuration_text(const char* text, int length) {
  // Kept for the whole run: .section and .ke leave pointers into their line.
  static char buffer[ConfigurationLimit + 1];
  int n = length < ConfigurationLimit ? length : ConfigurationLimit;
  if (n < 0) n = 0;
  // A longer file: the line the limit cuts is not read, so that no setting
  // is taken half-written (.qs 4i 5i as .qs 4i 5).
  if (length > ConfigurationLimit && text[ConfigurationLimit] != '\n')
    while (n > 0 && text[n - 1] != '\n') --n;
  if (n > 0) std::memcpy(buffer, text, static_cast<std::size_t>(n));  // empty text may come without a buffer
  buffer[n] = '\0';

  // Before .qq the resolution is unknown: everything converts to 0 here.
  format_state.dots_per_inch_x = format_state.dots_per_inch_y = 0;
  int pos = 0;
  for (;;) {
    if (pos >= n) return 138;
    const char* end = interpret_line(buffer + pos);
    if (format_state.command_type == CmdQq) break;
    pos = static_cast<int>(end - buffer) + 1;
  }
  const PrinterModel* model = find_printer_model(format_state.printer_number);
  if (!model) return 105;
  format_state.dots_per_inch_x = model->dots_per_inch_x;
  format_state.dots_per_inch_y = model->dots_per_inch_y;
  set_builtin_defaults();

  for (pos = 0; pos < n;) pos = static_cast<int>(interpret_line(buffer + pos) - buffer) + 1;

  if (format_state.paper_length < 0 || format_state.paper_width < 1) return 105;
  format_state.printer_entry = model;
  format_state.max_page_width = model->max_width;
  if (format_state.paper_width > format_state.max_page_width) format_state.paper_width = format_state.max_page_width;
  format_state.band_height = model->pins;
  format_state.configured_snapshot = {format_state.paper_width, format_state.paper_length,
                                      format_state.default_left_margin, format_state.default_top_margin};
  format_state.page_width = format_state.paper_width;
  format_state.page_length = format_state.paper_length;
  format_state.display_adapter = format_state.graphics_adapter;
  set_screen_size(format_state.display_adapter);
  return 0;
}

int read_configuration() {
  auto file = dos_open("lfconf.dat", FileMode::read_text);
  if (!file) return 102;
  char text[ConfigurationLimit + 1];  // one byte more tells a longer file
  long got = file->read(text, sizeof text);
  file->close();
  if (got < 0) return 103;
  return read_configuration_text(text, static_cast<int>(got));
}

}  // namespace lf

// The configuration reader. Measurements need the printer's resolution, which
// only the .qq line gives, so the text is interpreted twice: once up to .qq,
// then in full at the printer's resolution over the built-in defaults.
#include "compose/configuration.h"

#include <cstring>

#include "compose/dot_commands.h"
#include "compose/format_state.h"
#include "compose/measure.h"
#include "compose/screen_size.h"
#include "platform/files.h"
#include "compose/printer_table.h"

namespace lf {

void set_builtin_defaults() {
  FormatState& fs = format_state;
  fs.paper_width = parse_measure("8i", MeasureHorizontal);
  fs.paper_length = parse_measure("11i", MeasureVertical);
  fs.graphics_adapter = 1;
  std::strcpy(fs.default_font, "c40");
  std::strcpy(fs.font_drive, "b:");
  std::strcpy(fs.file_drive, "b:");
  fs.display_unit = 'i';
  fs.default_left_margin = parse_measure(".5i", MeasureHorizontal);
  fs.default_top_margin = parse_measure("1i", MeasureVertical);
  fs.default_vertical_line = parse_measure(".07i", MeasureHorizontal);
  fs.default_horizontal_line = parse_measure(".07i", MeasureVertical);
  fs.default_space_beside = parse_measure(".25i", MeasureHorizontal);
  fs.default_space_below = parse_measure(".25i", MeasureVertical);
  fs.default_hue_foreground = 0;
  fs.default_hue_box_fill = 8;
  fs.default_hue_background = 8;
}

int read_configuration_text(const char* text, int length) {
  FormatState& fs = format_state;
  // Kept for the whole run: .section and .ke leave pointers into their line.
  static char buffer[ConfigurationLimit + 1];
  int n = length < ConfigurationLimit ? length : ConfigurationLimit;
  if (n < 0) n = 0;
  if (n > 0) std::memcpy(buffer, text, static_cast<std::size_t>(n));  // empty text may come without a buffer
  buffer[n] = '\0';

  // Before .qq the resolution is unknown: everything converts to 0 here.
  fs.dots_per_inch_x = fs.dots_per_inch_y = 0;
  int pos = 0;
  for (;;) {
    if (pos >= n) return 138;
    const char* end = interpret_line(buffer + pos);
    if (fs.command_type == CmdQq) break;
    pos = static_cast<int>(end - buffer) + 1;
  }
  const PrinterModel* model = find_printer_model(fs.printer_number);
  if (!model) return 105;
  fs.dots_per_inch_x = model->dots_per_inch_x;
  fs.dots_per_inch_y = model->dots_per_inch_y;
  set_builtin_defaults();

  for (pos = 0; pos < n;) pos = static_cast<int>(interpret_line(buffer + pos) - buffer) + 1;

  if (fs.paper_length < 0 || fs.paper_width < 1) return 105;
  fs.printer_entry = model;
  fs.max_page_width = model->max_width;
  if (fs.paper_width > fs.max_page_width) fs.paper_width = fs.max_page_width;
  fs.band_height = model->pins;
  fs.configured_snapshot = {fs.paper_width, fs.paper_length, fs.default_left_margin, fs.default_top_margin};
  fs.page_width = fs.paper_width;
  fs.page_length = fs.paper_length;
  fs.display_adapter = fs.graphics_adapter;
  set_screen_size(fs.display_adapter);
  return 0;
}

int read_configuration() {
  auto file = dos_open("lfconf.dat", FileMode::read_text);
  if (!file) return 102;
  char text[ConfigurationLimit];
  long got = file->read(text, sizeof text);
  file->close();
  if (got < 0) return 103;
  return read_configuration_text(text, static_cast<int>(got));
}

}  // namespace lf

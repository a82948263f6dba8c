#include "compose/font_sets.h"

#include "compose/format_state.h"
#include "compose/run_state.h"
#include "platform/files.h"

namespace lf {

std::string font_set_folder() {
  const FormatState& fs = format_state;
  // A screen show draws the page dot for dot on the screen, which is the
  // same whatever printer is configured: it keeps the default set.
  if (run_state.show_mode) return {};
  if (fs.dots_per_inch_x <= 0 || fs.dots_per_inch_y <= 0) return {};
  return std::to_string(fs.dots_per_inch_x) + "x" + std::to_string(fs.dots_per_inch_y);
}

std::string font_file_to_read(const std::string& file_name) {
  const std::string set = font_set_folder();
  if (set.empty() || dos_file_exists(file_name)) return file_name;
  std::string found = find_in_append(file_name, set);
  return found.empty() ? file_name : found;
}

}  // namespace lf

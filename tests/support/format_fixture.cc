#include "tests/support/format_fixture.h"

#include "compose/configuration.h"
#include "compose/dot_commands.h"

namespace lf::test {

void fresh_format_state(int16_t dpi_x, int16_t dpi_y, int16_t max_width) {
  format_state = FormatState{};
  format_state.dots_per_inch_x = dpi_x;
  format_state.dots_per_inch_y = dpi_y;
  format_state.max_page_width = max_width;
  set_builtin_defaults();
  if (format_state.paper_width > max_width) format_state.paper_width = max_width;
  format_state.configured_snapshot = {format_state.paper_width, format_state.paper_length,
                                      format_state.default_left_margin, format_state.default_top_margin};
  reset_page_state();
}

int interpret(const std::string& line) {
  // The interpreter keeps pointers into the line as written (.section, .ke,
  // .bullet), so the text must outlive the call.
  static std::string keep;
  keep = line;
  interpret_line(keep.c_str());
  return format_state.command_type;
}

}  // namespace lf::test

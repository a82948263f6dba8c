// compose_page and apply_dot_command. The per-type actions of
// apply_dot_command are the composition's: objects, fonts, moves and the
// keyboard line join the switch as they are built.
#include "compose/compose_page.h"

#include <cstdio>

#include "compose/composition_mode.h"
#include "compose/composition_state.h"
#include "compose/dot_commands.h"
#include "compose/format_state.h"
#include "compose/page_objects.h"
#include "compose/run_state.h"
#include "compose/source_reader.h"
#include "compose/warnings.h"
#include "platform/console.h"

namespace lf {

namespace {

// Diagnostics quote a source line as it was read, from the message copy.
const char* message_copy_for(const char* line) { return line == line_buffer ? message_copy : line; }

void start_page_state() {
  FormatState& fs = format_state;
  if (run_state.show_mode) {
    // In a screen show the page is the screen.
    fs.page_width = fs.right_margin_x = fs.screen_width;
    fs.left_margin_x = fs.top_limit_y = 0;
    fs.page_length = fs.bottom_limit_y = fs.screen_height;
  }
  composition_state = CompositionState{};
  composition_state.current_y = fs.top_limit_y;
  run_state.input_line = 1;
}

// What every page ends with in verify mode: its error count and a wait.
void report_verified_page() {
  int errors = composition_state.error_count;
  console_print("%d error%s detected.\r\n", errors, errors == 1 ? "" : "s");
  console_print("Type %s to continue. ", ContinueKeyName);
  wait_for_key(-1);
  console_write("\r\n");
}

}  // namespace

void list_line(const char* line) {
  for (const char* p = line; *p; ++p) {
    auto c = static_cast<uint8_t>(*p);
    if (c < 128) {
      send_output_byte(c);
      continue;
    }
    char digits[5];
    std::snprintf(digits, sizeof digits, "\\%03d", c);
    for (const char* d = digits; *d; ++d) send_output_byte(static_cast<uint8_t>(*d));
  }
  send_output_byte('\r');
  send_output_byte('\n');
}

void apply_dot_command(const char* line) {
  interpret_line(line);
  switch (format_state.command_type) {
    case CmdIllegal:
      report_warning(202, 1, message_copy_for(line));
      break;
    case CmdInclude:
      open_include_file(format_state.include_name);
      break;
    case CmdWait:
    case CmdReverse:
    case CmdScroll:
      report_warning(205, 0, message_copy_for(line));
      break;
    case CmdExit:
      run_state.show_exit = 1;
      report_warning(205, 0, message_copy_for(line));
      break;
    default:
      break;
  }
}

void compose_page() {
  RunState& rs = run_state;
  bool list = print_options.list != 0;
  reset_page_state();
  read_source_line();
  if (rs.end_of_input) return;
  if (is_page_line()) {
    if (list)
      list_line(line_buffer);
    else
      apply_dot_command(line_buffer);
    rs.pending_line = 0;
  }
  start_page_state();
  apply_dot_command(rs.font_command_line.c_str());
  composition_state.page_start_flag = 1;
  if (!print_options.screen && !list) console_print("\r\nComposing page %d.\r\n", rs.page_number);
  if (object_list.buffer) start_object_list();

  for (;;) {
    check_escape();
    read_source_line();
    if (rs.end_of_input) break;
    if (composition_mode == CompositionPrint && is_page_line()) break;
    if (list)
      list_line(line_buffer);
    else
      apply_dot_command(line_buffer);
    rs.pending_line = 0;
    composition_state.page_start_flag = 0;
  }
  if (list) return;
  if (verify_mode()) report_verified_page();
}

}  // namespace lf

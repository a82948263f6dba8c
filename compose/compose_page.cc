// compose_page and apply_dot_command: the page loop, and what each command
// does to the page (objects, fonts, moves, the keyboard line), then closing
// the page, sharing out its free space, laying it out and rendering it.
#include "compose/compose_page.h"

#include <cstdio>
#include <string>

#include "compose/composition_mode.h"
#include "compose/composition_state.h"
#include "compose/dot_commands.h"
#include "compose/font_table.h"
#include "compose/format_state.h"
#include "compose/layout.h"
#include "compose/line_objects.h"
#include "compose/page_objects.h"
#include "compose/renderer.h"
#include "compose/run_state.h"
#include "compose/source_reader.h"
#include "compose/warnings.h"
#include "platform/console.h"
#include "platform/console_line.h"

namespace lf {

namespace {

// Diagnostics quote a source line as it was read, from the message copy.
const char* message_copy_for(const char* line) { return line == line_buffer ? message_copy : line; }

void start_page_state() {
  if (run_state.show_mode) {
    // In a screen show the page is the screen.
    format_state.page_width = format_state.right_margin_x = format_state.screen_width;
    format_state.left_margin_x = format_state.top_limit_y = 0;
    format_state.page_length = format_state.bottom_limit_y = format_state.screen_height;
  }
  composition_state = CompositionState{};
  composition_state.current_y = format_state.top_limit_y;
  render_state.last_used_column = -1;
  run_state.input_line = 1;
}

constexpr int MaxKeyboardLine = 79;

// .up and .down: the move, held at the top margin with diagnostic 206.
void move_current_line(int amount, const char* line) {
  composition_state.current_y = static_cast<int16_t>(composition_state.current_y + amount);
  if (composition_state.current_y < format_state.top_limit_y) {
    report_warning(206, 1, line);
    composition_state.current_y = format_state.top_limit_y;
  }
}

// .ke: the prompt, then a typed line that is processed like a source line.
void keyboard_line() {
  if (print_options.screen) return;
  const char* prompt = format_state.keyboard_prompt;
  if (prompt) console_write(std::string(prompt, line_end(prompt)));
  console_write("\r\n");
  std::string typed = read_console_line(MaxKeyboardLine);
  console_write("\r\n");
  apply_dot_command(typed.c_str());
}

// The end of a page closes what is still open, innermost first: a block
// opened inside the innermost box goes before the box.
void close_open_objects() {
  auto block_inside_box = [] {
    return composition_state.open_block != NoObject && composition_state.open_box_count > 0 &&
           composition_state.open_block > composition_state.open_boxes[composition_state.open_box_count - 1];
  };
  if (block_inside_box()) {
    report_warning(201, 1, nullptr);
    apply_dot_command(".bl end");
  }
  while (composition_state.open_box_count > 0) {
    report_warning(200, 1, nullptr);
    apply_dot_command(".bo end");
  }
  if (composition_state.open_block != NoObject) {
    report_warning(201, 1, nullptr);
    apply_dot_command(".bl end");
  }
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
  if (run_state.printer.list_line) return run_state.printer.list_line(line);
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

void end_listed_copy() {
  constexpr uint8_t FormFeed = 12;
  if (run_state.printer.list_form_feed)
    run_state.printer.list_form_feed();
  else
    send_output_byte(FormFeed);
}

void apply_dot_command(const char* line) {
  interpret_line(line);
  int type = format_state.command_type;
  const char* quoted = message_copy_for(line);
  switch (type) {
    case CmdIllegal: report_warning(202, 1, quoted); break;
    case CmdFont: select_fonts(format_state.font_list, composition_state.font_slots); break;
    case CmdInclude: open_include_file(format_state.include_name); break;
    case CmdUp: move_current_line(-format_state.move_up, quoted); break;
    case CmdDown: move_current_line(format_state.move_down, quoted); break;
    case CmdGoto: share_free_space(format_state.goto_x, format_state.goto_y, quoted); break;
    case CmdBullet: composition_state.bullet_state = format_state.bullet_end ? 0 : 1; break;
    case CmdElastic:
    case CmdBox:
    case CmdRule:
    case CmdBlock:
    case CmdHue:
    case CmdText: build_line_object(type, line); break;
    case CmdWait:
      // A PDF made with builds ends a page at each wait.
      if (print_options.builds && !print_options.screen && composition_mode == CompositionPrint) {
        build_line_object(type, line);
        break;
      }
      [[fallthrough]];
    case CmdReverse:
      // lfprint's show and preview pause and reverse; the editor's preview
      // draws the page without stopping.
      if (print_options.screen && composition_mode == CompositionPrint) build_line_object(type, line);
      report_warning(205, 0, quoted);
      break;
    case CmdScroll: report_warning(205, 0, quoted); break;
    case CmdExit:
      run_state.show_exit = 1;
      report_warning(205, 0, quoted);
      break;
    case CmdKe: keyboard_line(); break;
    default: break;
  }
}

void compose_page() {
  bool list = print_options.list != 0;
  reset_page_state();
  read_source_line();
  if (run_state.end_of_input) return;
  // The page's .pa line is its line 1: a diagnostic about it is listed under
  // the page's heading and counted with the page's errors.
  if (!print_options.screen && !list) console_print("\r\nComposing page %d.\r\n", run_state.page_number);
  run_state.input_line = 1;
  composition_state.error_count = composition_state.preview_error_flag = 0;
  if (is_page_line()) {
    if (list)
      list_line(line_buffer);
    else
      apply_dot_command(line_buffer);
    run_state.pending_line = 0;
  }
  int32_t page_line_errors = composition_state.error_count;
  int16_t page_line_preview_error = composition_state.preview_error_flag;
  start_page_state();
  composition_state.error_count = page_line_errors;
  composition_state.preview_error_flag = page_line_preview_error;
  apply_dot_command(run_state.font_command_line.c_str());
  composition_state.page_start_flag = 1;
  if (object_list.buffer) start_object_list();

  for (;;) {
    check_escape();
    read_source_line();
    if (run_state.end_of_input) break;
    if (composition_mode == CompositionPrint && is_page_line()) break;
    if (list)
      list_line(line_buffer);
    else
      apply_dot_command(line_buffer);
    run_state.pending_line = 0;
    composition_state.page_start_flag = 0;
  }
  if (list) return;
  close_open_objects();
  apply_dot_command(".go 0");
  if (verify_mode()) {
    report_verified_page();
    return;
  }
  if (composition_state.preview_error_flag && screen_port.play_tone) screen_port.play_tone(300, 3);
  layout_page();
  if (run_state.position_mode) return;
  if (run_state.printer.draw_page)
    run_state.printer.draw_page();
  else
    PRSCAN();
}

}  // namespace lf

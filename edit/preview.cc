#include "edit/preview.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "compose/compose_page.h"
#include "compose/composition_mode.h"
#include "compose/composition_state.h"
#include "compose/dot_commands.h"
#include "compose/fatal_error.h"
#include "compose/file_names.h"
#include "compose/font_sets.h"
#include "compose/font_table.h"
#include "compose/format_line.h"
#include "compose/format_state.h"
#include "compose/page_objects.h"
#include "compose/renderer.h"
#include "compose/run_state.h"
#include "compose/source_reader.h"
#include "edit/editor_messages.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/help_viewer.h"
#include "edit/line_table.h"
#include "edit/page_measure.h"
#include "edit/page_table.h"
#include "edit/status_line.h"
#include "edit/text_buffer.h"
#include "platform/files.h"
#include "platform/video.h"
#include "screen/screen_show.h"
#include "screen/text_screen.h"

namespace lf {

PositionResult position_result;
long preview_bytes_used = 0;

namespace {

constexpr int HorizontalColumn = 14, VerticalColumn = 53;
constexpr int LastEditorMessage = 51;
// What the object list may use of the preview area: its addresses are 16
// bits, and 0xFFFF stands for "no object".
constexpr long MaxObjectBytes = 0xFFFF;
constexpr std::size_t FontNameLimit = sizeof loaded_fonts.names[0] - 1;

uint8_t* key_block(int index) { return work_areas.font_keys + static_cast<std::size_t>(index) * FontKeyBlock; }

// A composition's font index, from the editor's loaded-font table: a font
// found there, or else loaded into the next key block as the page
// measurement loads it. A font that cannot be had stops the composition
// with the editor's message for it.
uint8_t* composition_font_key(const std::string& name) {
  std::string checked;
  if (check_file_name(name, checked, "", "", KeepExtension) != 0) fatal_error(MsgFontNotFound, name);
  add_default_drive(checked, format_state.font_drive);
  if (checked.size() > FontNameLimit) checked.resize(FontNameLimit);
  for (int i = 0; i < loaded_fonts.count; ++i)
    if (checked == loaded_fonts.names[i]) return key_block(i);
  if (loaded_fonts.count >= static_cast<int>(std::size(loaded_fonts.names))) fatal_error(MsgTooManyFonts);
  if (loaded_fonts.count >= work_areas.font_blocks) fatal_error(MsgNoFontBlock);
  std::string key_name = checked + ".key";
  auto file = open_font_file(key_name);
  if (!file) fatal_error(MsgFontNotFound, key_name);
  uint8_t* block = key_block(loaded_fonts.count);
  long got = file->read(block, FontKeyBlock);
  if (got < 0) fatal_error(MsgFontReadError, key_name);
  if (got < FontKeyBlock) fatal_error(MsgFontTooShort, key_name);
  std::strcpy(loaded_fonts.names[loaded_fonts.count], checked.c_str());
  ++loaded_fonts.count;
  return block;
}

// The library's settings for the editor's compositions, from the start of
// one to its end whatever way it ends: the screen flags keep diagnostics
// and progress lines off the editor's screen, make Esc return at once and
// fit the page to the screen; fonts come from the key blocks.
class CompositionScope {
 public:
  explicit CompositionScope(bool show)
      : show_(show),
        options_(print_options),
        format_(format_state),
        objects_(object_list),
        index_source_(font_index_source),
        port_(screen_port),
        output_failed_(display_output_failed),
        mode_(CompositionPreview) {
    print_options.screen = 1;
    print_options.preview = 1;
    font_index_source = composition_font_key;
    // The page's objects go into the preview area, which the editor owns:
    // the list is put back as it was before the area can be given back.
    lend_object_area(work_areas.preview, static_cast<int>(std::min(work_areas.preview_size, MaxObjectBytes)));
    if (show_) install_screen_services(CgaAdapter);
  }
  ~CompositionScope() {
    if (run_state.include_file) close_include_file();
    run_state.text_source = TextSource{};
    release_all_fonts();
    font_index_source = index_source_;
    screen_port = port_;
    display_output_failed = output_failed_;
    object_list = objects_;
    format_state = format_;
    print_options = options_;
    if (video_mode() != 2) {
      set_video_mode(2);
      set_text_mode();
    }
  }
  CompositionScope(const CompositionScope&) = delete;
  CompositionScope& operator=(const CompositionScope&) = delete;

 private:
  bool show_;
  PrintOptions options_;
  FormatState format_;  // the page's dot commands change it; the editor's own settings come back
  ObjectList objects_;
  FontIndexSource index_source_;
  ScreenPort port_;
  void (*output_failed_)(const std::string&, int);  // installed with the screen services
  CompositionModeGuard mode_;                       // the mode goes back after the destructor's body
};

// Clears what a run of the library leaves behind: the run's flags, and the
// renderer's, page's and line's states from their start.
void clear_run_flags() {
  run_state.end_of_input = run_state.pending_line = 0;
  run_state.include_flag = 0;
  run_state.show_mode = run_state.show_exit = run_state.show_repeat = 0;
  run_state.show_scroll_offset = 0;
  run_state.input_line = 0;
  run_state.page_number = static_cast<int16_t>(page_table.current_page + 1);
  render_state = RenderState{};
  composition_state = CompositionState{};
  line_state = LineState{};
}

// Row 1 as both position displays show it, until the status row returns.
void begin_position_display() {
  status_counts.pending_redraw = 2;
  set_cursor(0, 1);
  clear_to_line_end();
  set_cursor(1, 1);
  write_text("Horiz. pos.:                           Vert. pos.:         ", 0);
}

void put_position(int dots, bool horizontal) {
  set_cursor(horizontal ? HorizontalColumn : VerticalColumn, 1);
  write_text(format_measure(dots, horizontal).c_str(), 0);
}

// Where the marked character landed: the line's left edge (a block may have
// moved it) and the widths of the records up to and including the marker.
int marked_x() {
  ObjAddr line = cursor_mark.line_object;
  int x = read_object<TextLineObject>(line).left;
  ObjAddr first = static_cast<ObjAddr>(line + sizeof(TextLineObject));
  for (ObjAddr r = static_cast<ObjAddr>(first + CharRecordSize); r <= cursor_mark.record && r > first;
       r = static_cast<ObjAddr>(r + CharRecordSize))
    x += read_object<CharRecord>(r).advance;
  return x;
}

// Puts the cursor marker in place of a character of the text while the
// page is composed in position mode, and the character back afterwards.
class MarkedCharacter {
 public:
  explicit MarkedCharacter(char* at) : at_(at) {
    cursor_mark = CursorMark{};
    cursor_mark.saved_char = static_cast<uint8_t>(*at_);
    *at_ = static_cast<char>(CursorMarker);
    run_state.position_mode = 1;
  }
  ~MarkedCharacter() {
    *at_ = static_cast<char>(cursor_mark.saved_char);
    run_state.position_mode = 0;
  }
  MarkedCharacter(const MarkedCharacter&) = delete;
  MarkedCharacter& operator=(const MarkedCharacter&) = delete;

 private:
  char* at_;
};

void exact_position() {
  begin_position_display();
  const LineRecord& record = line_record(cursor_record());
  char* text = line_text(record);
  int offset = editor_state.cursor_col - screen_layout.window_left;
  if (record.length == 0 || text[0] == '.' || offset < 0 || offset >= record.length) {
    show_message(MsgNotOnText);
    return;
  }
  position_result = PositionResult{};
  {
    MarkedCharacter marked(text + offset);
    preview_page(text_buffer.page_start, text_buffer.page_end);
  }
  const PositionResult& r = position_result;
  if (r.result == StopQuietly) {
    draw_status_lines();
  } else if (r.result != StopWithTerminationLine) {
    show_message(r.result, 0, r.name);
  } else if (!cursor_mark.found) {
    // The character belonged to a backslash command: nothing of it lands
    // on the page.
    show_message(MsgNotOnText);
  } else {
    put_position(r.x, true);
    put_position(r.y, false);
  }
}

void estimated_position() {
  begin_position_display();
  const LineRecord& record = line_record(cursor_record());
  // The line as far as the cursor, measured from where the last page
  // measurement found its text to begin.
  LineRecord cut = record;
  int offset = editor_state.cursor_col - screen_layout.window_left;
  cut.length = static_cast<uint8_t>(std::clamp(offset, 0, static_cast<int>(record.length)));
  int x = measure_line(cut, page_measure_values.line_start_x);
  if (x != MeasureAbandoned) put_position(x, true);
  int y = measure_page(line_text(record) + record.length + 1, false);
  if (y != MeasureAbandoned) put_position(y, false);
}

}  // namespace

void preview_page(const char* page_start, const char* page_end) {
  const bool show = run_state.position_mode == 0;
  CompositionScope scope(show);
  try {
    clear_run_flags();
    check_escape();  // keys typed before the preview are dropped
    format_state.first_page_line = 0;
    reset_page_state();
    run_state.font_command_line = std::string(".fo ") + format_state.font_list[0];
    run_state.text_source = TextSource{page_start, page_end};
    if (show) set_video_mode(6);
    compose_page();
  } catch (const FatalStop& stop) {
    // The host's reason, where there is one, says more than the name alone.
    composition_failure(stop.message, stop.reason.empty() ? stop.name : stop.reason);
  }
  // The marked character's place is read while the objects are still in
  // the preview area.
  if (run_state.position_mode && cursor_mark.found) {
    position_result.x = marked_x();
    position_result.y = read_object<TextLineObject>(cursor_mark.line_object).top;
  }
  preview_bytes_used = object_list.high_water ? object_list.high_water + 1L : 0L;
}

void composition_failure(int message, const std::string& name) {
  if (run_state.position_mode) {
    // An Esc stop never means a finished composition.
    position_result.result = message == StopWithTerminationLine ? StopQuietly : message;
    position_result.name = name;
    return;
  }
  set_video_mode(2);
  set_text_mode();
  if (message == StopQuietly) return;
  if (message != StopWithTerminationLine) {
    const char* text =
        message >= 1 && message <= LastEditorMessage ? editor_message_text(message) : fatal_message_text(message);
    char head[32];
    std::snprintf(head, sizeof head, "Error %d: ", message);
    console_text(head);
    console_text(text);
    if (!name.empty()) console_text((" " + name + "\r\n").c_str());
  }
  console_text("\r\n\n");
  console_text(("Type " + std::string(ContinueKeyName) + " to continue. ").c_str());
  present_text_screen();
  try {
    wait_for_key(-1);
  } catch (const FatalStop&) {
    // Esc only ends the wait.
  }
}

// The hint row of message 41: what LUMAFOIL_DISPLAY can do about it, the
// forms that draw in a terminal first. A setting of no known form is named,
// cut short where the whole row would not fit, so that the forms always show.
std::string no_display_hint() {
  const char* setting = std::getenv("LUMAFOIL_DISPLAY");
  if (!setting || display_setting_problem().empty())
    return "Preview needs a window, or LUMAFOIL_DISPLAY=terminal|sixel|kitty|blocks|png:DIR";
  const std::string head = "LUMAFOIL_DISPLAY=", tail = " is unknown: use terminal|sixel|kitty|blocks|png:DIR";
  std::string named = setting;
  const std::size_t room = TextColumns - head.size() - tail.size();
  if (named.size() > room) named = named.substr(0, room - 3) + "...";
  return head + named + tail;
}

void preview_open_page() {
  if (!text_buffer.page_open) return;
  if (adapter_missing(CgaAdapter)) {
    show_message(MsgNoAdapter, 0, "", no_display_hint());
    return;
  }
  run_state.position_mode = 0;
  preview_page(text_buffer.page_start, text_buffer.page_end);
  redraw_screen();
  int errors = composition_state.error_count;
  if (errors > 0 && editor_state.warn_with_message) show_message(MsgPreviewErrors, errors);
}

void show_position(int key) {
  if (!text_buffer.page_open || line_table.last_line < 0) return;
  if (key == KeyCtrlT)
    exact_position();
  else
    estimated_position();
}

}  // namespace lf

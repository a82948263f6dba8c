/*
 * Feeds lines through one shared line_buffer guarded by run_state.pending_line: read_source_line
 * fills it only while the flag is clear, and a consumer clears the flag to ask for the next line.
 * With include_flag at 1 the line comes from the included file through current_input; otherwise it
 * comes from the editor's text_source when that is set, else from current_input. Opening or
 * closing an include just switches these fields, so the next read carries on from the new source.
 */
#include "compose/source_reader.h"

#include <cstring>
#include <string>

#include "compose/dot_commands.h"
#include "compose/fatal_error.h"
#include "compose/file_names.h"
#include "compose/font_table.h"
#include "compose/format_state.h"
#include "compose/run_state.h"
#include "compose/warnings.h"
#include "platform/heap.h"

namespace lf {

char line_buffer[LineBufferSize];
char message_copy[LineBufferSize];

namespace {

// Pass a and b in lower case, as only the buffer's characters are folded. For a line of just "."
// the NUL in second place fails the match before the third byte counts.
bool pending_line_begins(char a, char b) {
  if (!run_state.pending_line || line_buffer[0] != '.') return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return lower(line_buffer[1]) == a && lower(line_buffer[2]) == b;
}

}  // namespace

int read_line(char* buffer, int size, DosFile& file) {
  int n = 0;
  for (;;) {
    int c = file.get();
    if (c < 0) {  // the end, or a read error, which counts as the end
      buffer[n] = '\0';
      return n > 0 ? LineRead : LineEnd;
    }
    if (c == '\n') break;
    // With size 256, a line of exactly 255 characters still fits, because its line feed breaks out
    // above; a 256th character makes it too long.
    if (n < size - 1) {
      buffer[n++] = static_cast<char>(c);
      continue;
    }
    buffer[n] = '\0';
    while (c >= 0 && (c & 0x7F) != '\n') c = file.get();
    return LineTooLong;
  }
  buffer[n] = '\0';
  return LineRead;
}

int editor_source_line(char* buffer, int size, TextSource& source) {
  if (!source.read || source.read >= source.end) return LineEnd;
  int n = 0;
  while (source.read < source.end && *source.read != '\n') {
    // Extra characters are stepped over without a LineTooLong result, so long lines from the
    // editor's text are cut without diagnostic 207.
    if (n < size - 1) buffer[n++] = *source.read;
    ++source.read;
  }
  if (source.read < source.end) ++source.read;  // the LF
  buffer[n] = '\0';
  return LineRead;
}

void read_source_line() {
  while (!run_state.pending_line && !run_state.end_of_input) {
    int got;
    if (run_state.include_flag != 1 && run_state.text_source.read)
      got = editor_source_line(line_buffer, LineBufferSize, run_state.text_source);
    else
      got = run_state.current_input ? read_line(line_buffer, LineBufferSize, *run_state.current_input) : LineEnd;
    if (got == LineEnd) {
      if (run_state.include_flag == 1) {
        // The end of an include yields no line, so the loop tries again in the presentation within
        // the same call.
        close_include_file();
        continue;
      }
      run_state.end_of_input = 1;
      return;
    }
    // The line is counted before a diagnostic about it, so the listing shows
    // its own number.
    if (run_state.include_flag != 1) ++run_state.input_line;
    if (got == LineTooLong) report_warning(207, 1, line_buffer);
    run_state.pending_line = 1;
    std::memcpy(message_copy, line_buffer, LineBufferSize);
  }
}

// A ".pa" line already pending on entry ends the call at once, so a caller must clear pending_line
// to get past it.
void skip_page() {
  for (;;) {
    read_source_line();
    if (run_state.end_of_input) return;
    if (is_screen_line()) interpret_line(line_buffer);
    if (is_page_line()) return;
    // Included files are read as composing reads them (and with the same
    // stops), so that a page begun in one is counted where it is composed.
    bool include = pending_line_begins('i', 'n');
    // Cleared only after the ".in" test, which needs a pending line, and before the open, so that
    // the next read takes the include's first line.
    run_state.pending_line = 0;
    if (include) {
      interpret_line(line_buffer);
      if (format_state.command_type == CmdInclude) open_include_file(format_state.include_name);
    }
  }
}

int is_page_line() { return pending_line_begins('p', 'a') ? 1 : 0; }

int is_screen_line() { return pending_line_begins('s', 'c') ? 1 : 0; }

void open_include_file(const char* name) {
  if (print_options.list || run_state.include_flag < 0) return;
  std::string given = name ? name : "";
  if (run_state.include_flag == 1) fatal_error(119, given);
  if (given.empty()) return;
  std::string full;
  if (check_file_name(given, full, ".pre", "", KeepExtension) != 0) fatal_error(120, given);
  add_default_drive(full, format_state.file_drive);
  // The file needs a buffer: make sure the heap has room for one, releasing
  // fonts until it has.
  for (;;) {
    void* probe = heap_take(IncludeProbeSize);
    if (probe) {
      heap_give(probe);
      break;
    }
    if (!release_font()) fatal_error(132, full);
  }
  run_state.include_file = dos_open(full, FileMode::read_text);
  if (!run_state.include_file) fatal_error(121, full);
  run_state.include_flag = 1;
  run_state.current_input = run_state.include_file.get();
}

void close_include_file() {
  if (run_state.include_file) run_state.include_file->close();
  run_state.include_file.reset();
  // A negative flag, which disables inclusion, is left as it is.
  if (run_state.include_flag == 1) run_state.include_flag = 0;
  run_state.current_input = run_state.presentation_file.get();
}

}  // namespace lf

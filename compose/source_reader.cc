#include "compose/source_reader.h"

#include <cstdint>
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
#include "platform/text_encoding.h"

namespace lf {

char line_buffer[LineBufferSize];
char message_copy[LineBufferSize];

namespace {

bool pending_line_begins(char a, char b) { return run_state.pending_line && begins_command(line_buffer, a, b); }

// One character of a source file in code-page spelling: `length` bytes
// (0 at the end of the file, or at a read error).
struct SpelledChar {
  int length = 0;
  char bytes[MaxSpelling] = {};
  char32_t uncoded = 0;  // the character, when '?' stands for it
};

// The characters of a source file: its bytes as they are in a code-page
// file; in a UTF-8 file each sequence is read whole, and a byte that ends a
// sequence early (the line feed of a line cut inside one, too) is kept for
// the next character, so a cut sequence never takes what follows it.
class SourceChars {
 public:
  explicit SourceChars(DosFile& file) : file_(file), utf8_(file.text_form().utf8) {}

  SpelledChar next() {
    SpelledChar ch;
    int c = take();
    if (c < 0) return ch;
    ch.length = 1;
    ch.bytes[0] = static_cast<char>(c);
    if (!utf8_ || c < 0x80) return ch;
    char sequence[4] = {static_cast<char>(c)};
    int n = 1;
    for (int want = utf8_sequence_length(static_cast<uint8_t>(c)); n < want; ++n) {
      int d = take();
      if (d < 0x80 || d > 0xBF) {
        kept_ = d < 0 ? -1 : d;
        break;
      }
      sequence[n] = static_cast<char>(d);
    }
    Utf8Char decoded = decode_utf8(std::string_view(sequence, static_cast<std::size_t>(n)));
    ch.length = decoded.length == n ? code_page_spelling(decoded.code, ch.bytes) : 0;
    if (ch.length == 0) {
      ch.length = 1;
      ch.bytes[0] = '?';
      ch.uncoded = decoded.length == n ? decoded.code : U'\uFFFD';
    }
    return ch;
  }

 private:
  int take() {
    if (kept_ == -2) return file_.get();
    int c = kept_;
    kept_ = -2;
    return c;
  }

  DosFile& file_;
  bool utf8_;
  int kept_ = -2;  // a byte read ahead (-1 the end), -2 none
};

void note_uncoded(UncodedChars* uncoded, char32_t c) {
  if (!uncoded || !c) return;
  for (int i = 0; i < uncoded->count; ++i)
    if (uncoded->characters[i] == c) return;
  if (uncoded->count < UncodedChars::Kept) uncoded->characters[uncoded->count++] = c;
}

// The character that ends the skipping of a too-long line's rest: one with
// a code whose low seven bits are a line feed.
bool ends_skipped_rest(const SpelledChar& ch) {
  for (int i = 0; i < ch.length; ++i)
    if ((ch.bytes[i] & 0x7F) == '\n') return true;
  return false;
}

}  // namespace

int read_line(char* buffer, int size, DosFile& file, UncodedChars* uncoded) {
  SourceChars chars(file);
  int n = 0;
  for (;;) {
    SpelledChar ch = chars.next();
    if (ch.length == 0) {  // the end, or a read error, which counts as the end
      buffer[n] = '\0';
      return n > 0 ? LineRead : LineEnd;
    }
    if (ch.length == 1 && ch.bytes[0] == '\n') break;
    int i = 0;
    while (i < ch.length && n < size - 1) buffer[n++] = ch.bytes[i++];
    if (i == ch.length) {
      note_uncoded(uncoded, ch.uncoded);
      continue;
    }
    buffer[n] = '\0';
    while (ch.length > 0 && !ends_skipped_rest(ch)) ch = chars.next();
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
    UncodedChars uncoded;
    if (run_state.include_flag != 1 && run_state.text_source.read)
      got = editor_source_line(line_buffer, LineBufferSize, run_state.text_source);
    else
      got = run_state.current_input ? read_line(line_buffer, LineBufferSize, *run_state.current_input, &uncoded)
                                    : LineEnd;
    if (got == LineEnd) {
      if (run_state.include_flag == 1) {
        close_include_file();
        continue;
      }
      run_state.end_of_input = 1;
      return;
    }
    // The line is counted before a diagnostic about it, so the listing shows
    // its own number (held at the top of 32 bits, never wrapped).
    if (run_state.include_flag != 1 && run_state.input_line < INT32_MAX) ++run_state.input_line;
    if (got == LineTooLong) report_warning(207, 1, line_buffer);
    for (int i = 0; i < uncoded.count; ++i) report_uncoded_character(uncoded.characters[i], line_buffer);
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

int is_page_line() { return run_state.pending_line && is_page_command(line_buffer) ? 1 : 0; }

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

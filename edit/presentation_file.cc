#include "edit/presentation_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "compose/dot_commands.h"
#include "compose/file_names.h"
#include "edit/editor_messages.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/key_table.h"
#include "edit/line_table.h"
#include "edit/page_table.h"
#include "edit/text_buffer.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/replacement_file.h"
#include "platform/text_encoding.h"
#include "screen/text_screen.h"

namespace lf {
namespace {

// Start-up reading errors end the program; later ones return to editing.
// `hint`, when not empty, says on the hint row what is wrong.
void read_failure(int number, int sub_number, const std::string& name, const std::string& hint = std::string()) {
  if (editor_state.startup) fatal_message(number, sub_number, name, hint);
  show_message(number, sub_number, name, hint);
}

// Writes text with \r (column 0) and \n (next row) the way the console does.
void screen_print(const std::string& text) {
  for (char c : text) {
    if (c == '\r') {
      set_cursor(0, text_screen.cursor_row);
    } else if (c == '\n') {
      set_cursor(text_screen.cursor_col, text_screen.cursor_row + 1);
    } else {
      write_cell(static_cast<uint8_t>(c), 0);
    }
  }
}

bool starts_with_page_line(const char* p, long n) { return n >= 3 && is_page_command(p); }

// The first line that message 45 rejects: its number from 1, its length
// and the limit it broke, or the column from 1, place in the text and byte
// of a character that cannot be typed; `character` names the character of
// a UTF-8 file (0 for a file of the code page).
struct BadLine {
  long line = 0, length = 0, limit = 0, column = 0, offset = 0;
  uint8_t byte = 0;
  char32_t character = 0;
};

// A character of a UTF-8 file that has no code the editor can type: where
// decode_in_place left its stand-in, a byte that is never typable.
struct UntypableChar {
  long offset;
  char32_t character;
};
constexpr char UntypableStandIn = 0;

// The UTF-8 text of `n` bytes at `p` in code-page codes, in place (no
// longer than it was); the new length. A character the editor cannot keep
// (no code, or one below 128, which would come back as another byte) gets
// a stand-in that the check of the characters refuses; the first of them
// is noted in `untypable`.
long decode_in_place(char* p, long n, std::vector<UntypableChar>& untypable) {
  long out = 0;
  for (long i = 0; i < n;) {
    auto b = static_cast<uint8_t>(p[i]);
    if (b < 0x80) {
      p[out++] = p[i++];
      continue;
    }
    Utf8Char ch = decode_utf8(std::string_view(p + i, static_cast<std::size_t>(n - i)));
    int code = ch.length > 0 ? unicode_to_cp437(ch.code) : -1;
    if (code >= 128) {
      p[out++] = static_cast<char>(code);
    } else {
      if (untypable.empty()) untypable.push_back({out, ch.length > 0 ? ch.code : U'\uFFFD'});
      p[out++] = UntypableStandIn;
    }
    i += ch.length > 0 ? ch.length : 1;
  }
  return out;
}

// The text in the file's form: code-page codes from 128 on as their UTF-8
// sequences for a UTF-8 file.
std::string encoded_text(const char* p, long n, bool utf8) {
  if (!utf8) return std::string(p, static_cast<std::size_t>(n));
  std::string out;
  out.reserve(static_cast<std::size_t>(n) + static_cast<std::size_t>(n) / 4);
  for (long i = 0; i < n; ++i) {
    auto b = static_cast<uint8_t>(p[i]);
    if (b < 0x80)
      out += p[i];
    else
      append_cp437_as_utf8(out, b);
  }
  return out;
}

// 0, or the sub-number of message 45: 1 a line too long, 2 a character that
// cannot be typed (`bad` then says where). `lines` counts the line ends.
int check_text(const char* p, long n, long& lines, BadLine& bad) {
  const bool section_mode = editor_state.mode == EditMode::section;
  lines = 0;
  long start = 0;
  for (long i = 0; i <= n; ++i) {
    if (i < n && p[i] != '\n') {
      if (!typable(static_cast<uint8_t>(p[i]))) {
        bad = {lines + 1, 0, 0, i - start + 1, i, static_cast<uint8_t>(p[i]), 0};
        return 2;
      }
      continue;
    }
    long length = i - start;
    bool dot = length > 0 && p[start] == '.';
    long limit = section_mode && !dot ? 57 : 76;
    if (length > limit) {
      bad = {lines + 1, length, limit, 0, 0, 0, 0};
      return 1;
    }
    if (i < n) ++lines;
    start = i + 1;
  }
  return 0;
}

// The line for standard error when the editor ends on message 45: where the
// file breaks the rule and what to do about it.
std::string bad_line_hint(const std::string& name, int sub_number, const BadLine& bad) {
  char text[240];
  if (sub_number == 2 && bad.character)
    std::snprintf(text, sizeof text,
                  "lfedit: %s line %ld holds %s %s at column %ld, which cannot be typed in the editor; "
                  "replace it with another text editor",
                  name.c_str(), bad.line, unicode_name(bad.character).c_str(), utf8_of(bad.character).c_str(),
                  bad.column);
  else if (sub_number == 2)
    std::snprintf(text, sizeof text,
                  "lfedit: %s line %ld holds byte %02X at column %ld, which cannot be typed in the editor; "
                  "remove it with another text editor",
                  name.c_str(), bad.line, bad.byte, bad.column);
  else if (bad.limit < 76 && bad.length <= 76)
    std::snprintf(text, sizeof text,
                  "lfedit: %s line %ld has %ld characters, more than the %ld of a text line in section mode; "
                  "lfedit /e takes lines of up to 76",
                  name.c_str(), bad.line, bad.length, bad.limit);
  else
    std::snprintf(text, sizeof text,
                  "lfedit: %s line %ld has %ld characters, more than the 76 a line may have; "
                  "split it with another text editor",
                  name.c_str(), bad.line, bad.length);
  return text;
}

// The same on the message's hint row, within its 80 columns.
std::string bad_line_row(int sub_number, const BadLine& bad) {
  char text[120];
  if (sub_number == 2) {
    char what[16];
    if (bad.character)
      std::snprintf(what, sizeof what, "%s", unicode_name(bad.character).c_str());
    else
      std::snprintf(what, sizeof what, "byte %02X", bad.byte);
    std::snprintf(text, sizeof text, "Line %ld holds %s at column %ld, which cannot be typed here.", bad.line, what,
                  bad.column);
  } else if (bad.limit < 76 && bad.length <= 76) {
    std::snprintf(text, sizeof text, "Line %ld has %ld characters, more than %ld in section mode; lfedit /e opens it.",
                  bad.line, bad.length, bad.limit);
  } else {
    std::snprintf(text, sizeof text, "Line %ld has %ld characters, more than the 76 a line may have.", bad.line,
                  bad.length);
  }
  return text;
}

}  // namespace

int file_exists(const std::string& name) {
  // The target of a write: APPEND directories are not searched.
  errno = 0;
  bool exists = dos_file_exists(name);
  if (!exists) {
    note_host_error(false);
    if (report_dos_error()) return -1;
  }
  return exists ? 1 : 0;
}

int load_into_buffer(const std::string& name, bool at_cursor) {
  if (name.empty()) return 1;
  if (text_buffer.page_start != text_buffer.rest_start) {
    internal_message("Invalid buffer structure.");
    return 1;
  }
  if (text_buffer.text_end >= text_buffer.text_limit) {
    internal_message("Invalid buffer end.");
    return 1;
  }
  char* at = text_buffer.page_start;
  errno = 0;
  auto file = dos_open(name, FileMode::read_text);
  bool new_file = false;
  if (!file) {
    note_host_error(false);
    bool dos_error = report_dos_error();
    if (!editor_state.startup && !dos_error) show_message(MsgFileNotFound, 0, name);
    if (!(editor_state.startup && editor_state.mode == EditMode::custom) || dos_error) return 1;
    new_file = true;
  }

  long after = text_buffer.text_end - at;
  char* moved = text_buffer.text_limit - after;
  move_text(moved, at, after);
  long free = moved - at;
  auto put_back = [&] { move_text(at, moved, after); };
  auto reject = [&](int number, int sub_number, const std::string& hint = std::string()) {
    if (file) file->close();
    put_back();
    read_failure(number, sub_number, name, hint);
    return 2;
  };

  long n = 0;
  // The form is looked at before the text is read: a UTF-8 file's byte-order
  // mark is passed.
  const TextForm form = file ? file->text_form() : TextForm{};
  std::vector<UntypableChar> untypable;
  if (new_file) {
    if (free < 1) return reject(MsgFileTooLong, 0);
    at[0] = '\n';
    n = 1;
  } else {
    n = file->read(at, static_cast<std::size_t>(free));
    if (n <= 0) {
      note_host_error(false);
      file->close();
      put_back();
      if (report_dos_error()) return 2;
      read_failure(MsgBadTemplateFile, static_cast<int>(-n), name);
      return 2;
    }
    if (n == free && file->get() >= 0) return reject(MsgFileTooLong, 0);
    file->close();
    file.reset();
    if (form.utf8) n = decode_in_place(at, n, untypable);
  }
  const bool file_was_read = !new_file;
  if (!editor_state.startup && !at_cursor && !starts_with_page_line(at, n)) return reject(MsgNoPageLine, 0);
  if (!at_cursor && at[n - 1] != '\n') return reject(MsgNoFinalLineEnd, 0);
  long lines = 0;
  BadLine where;
  int bad = check_text(at, n, lines, where);
  if (bad) {
    if (bad == 2 && form.utf8) {
      // Name the character as the file has it.
      if (where.byte == static_cast<uint8_t>(UntypableStandIn) && !untypable.empty() &&
          untypable.front().offset == where.offset)
        where.character = untypable.front().character;
      else if (where.byte >= 128)
        where.character = Cp437ToUnicode[where.byte];
    }
    if (editor_state.startup) editor_state.exit_hint = bad_line_hint(name, bad, where);
    return reject(MsgBadLines, bad, bad_line_row(bad, where));
  }
  if (n + lines + text_buffer.total_lines > free) return reject(MsgTooLongToFit, 0);

  if (editor_state.startup && file_was_read) {
    editor_state.file_utf8 = form.utf8;
    editor_state.file_crlf = form.crlf;
    editor_state.file_bom = form.bom;
  }
  text_buffer.total_lines += static_cast<int32_t>(lines);
  move_text(at + n, moved, after);
  text_buffer.text_end = at + n + after;
  char line[160];
  std::snprintf(line, sizeof line, "Reading file \"%s\", %ld lines, %ld characters", name.c_str(), lines, n + lines);
  set_cursor(0, 0);
  clear_to_line_end();
  write_text(line, 0);
  return 0;
}

int insert_file(const std::string& name, bool at_cursor) {
  char* remembered = text_buffer.page_start;
  bool was_open = text_buffer.page_open;
  close_page();
  char* at;
  if (at_cursor && was_open) {
    at = closed_cursor_position;
  } else if (was_open) {
    at = page_table.entries[page_table.current_page + 1];
  } else {
    at = text_buffer.text_end;
  }
  bool removed_empty_line = false;
  if (!at_cursor && text_buffer.text_end - text_buffer.text_start == 1 && text_buffer.text_start[0] == '\n') {
    text_buffer.text_end = text_buffer.text_start;
    text_buffer.total_lines = 0;
    at = text_buffer.text_start;
    removed_empty_line = true;
  }
  text_buffer.page_start = text_buffer.rest_start = at;
  int r = load_into_buffer(name, at_cursor);
  if (r != 0) {
    if (removed_empty_line) {
      text_buffer.text_start[0] = '\n';
      text_buffer.text_end = text_buffer.text_start + 1;
      text_buffer.total_lines = 1;
    }
    text_buffer.page_start = text_buffer.rest_start = remembered;
    return r;
  }
  if (at_cursor) text_buffer.page_start = remembered;
  build_page_table();
  find_current_page();
  open_page();
  redraw_screen();
  return 0;
}

int save_presentation(const std::string& name) {
  if (text_buffer.text_end == text_buffer.text_start) {
    show_message(MsgNoText);
    return 1;
  }
  if (name.empty()) return 1;
  long lines = std::count(text_buffer.text_start, text_buffer.text_end, '\n');
  long size = text_buffer.text_end - text_buffer.text_start;
  const bool crlf = editor_state.file_crlf;
  // The presentation is saved in the form it was read in.
  const std::string text = (editor_state.file_bom ? "\xEF\xBB\xBF" : "") +
                           encoded_text(text_buffer.text_start, size, editor_state.file_utf8);
  char line[160];
  std::snprintf(line, sizeof line, "Saving file \"%s\", %ld lines, %ld characters", name.c_str(), lines,
                size + (crlf ? lines : 0));
  clear_menu_area();
  set_cursor(0, screen_layout.menu_row);
  write_text(line, 0);

  // The new text goes to a new file beside the target (the file a link
  // points to) and replaces it only when it was written, closed and synced
  // without fault: a failed save keeps the old file.
  auto failed = [&](int number) {
    note_host_error(true);
    if (report_dos_error()) return 1;
    show_message(number, 0, name);
    return 1;
  };
  ReplacementFile out;
  errno = 0;
  int created = out.create(host_path(name), crlf ? FileMode::write_text : FileMode::write_binary,
                           ReplacementFile::Links::write_through);
  if (created != 0) {
    errno = out.read_only() ? 0 : created;  // a read-only file is no write-protected disk
    return failed(MsgCannotCreate);
  }
  if (!out.file().write(text.data(), text.size())) {
    int saved = errno;
    out.close();
    errno = saved;
    return failed(MsgCannotWrite);
  }
  if (!out.close() || !out.put_in_place()) return failed(MsgCannotClose);
  return 0;
}

int make_backup(const std::string& name, ReplacementFile& replacement) {
  std::string backup;
  int r = check_file_name(name, backup, ".bak", "", 1);
  if (r != 0) return r;
  errno = 0;
  auto in = dos_open(name, FileMode::read_binary);
  if (!in) {
    note_host_error(false);
    report_dos_error();
    return 0;
  }
  set_cursor(0, 0);
  screen_print("Backing up file " + name + "\r\n        to file " + backup + "\r\n");
  long size = std::min(heap_free() - 2000, 32000L);
  if (size < 1000) return 3;
  auto* buffer = static_cast<char*>(heap_take(static_cast<std::size_t>(size)));
  if (!buffer) return 4;
  auto fail = [&](int result, bool writing) {
    note_host_error(writing);
    report_dos_error();
    heap_give(buffer);
    return result;
  };
  // The backup is made like a save: a new file beside it, renamed over the
  // old backup when complete, so a link named like the backup is replaced,
  // never written through. It keeps the presentation's mode and owner.
  int created =
      replacement.create(host_path(backup), FileMode::write_binary, ReplacementFile::Links::replace, in->host_name());
  if (created != 0) {
    errno = replacement.read_only() ? 0 : created;
    return fail(5, true);
  }
  DosFile* out = &replacement.file();
  // Copied a buffer at a time, so a presentation larger than the buffer
  // gets a whole backup too.
  for (;;) {
    long got = in->read(buffer, static_cast<std::size_t>(size));
    if (got < 0) return fail(6, false);
    if (got == 0) break;
    if (!out->write(buffer, static_cast<std::size_t>(got))) return fail(7, true);
  }
  bool closed = in->close();
  if (!replacement.close() || !closed) return fail(8, true);
  heap_give(buffer);
  return 0;
}

}  // namespace lf

/*
 * Lists the directory entries that match a typed pattern, using DOS 8.3 matching on host file
 * names. list_files turns the pattern into an 11-character search name, brings each host name into
 * the same form, compares the two position by position and hands the matches to show_file_page in
 * screens of fifty. The list overwrites the editor's window and sets file_list_shown, so
 * restore_file_list_area has to run afterwards to bring the screen back.
 */
#include "edit/file_list.h"

#include <cctype>
#include <cstring>

#include "compose/file_names.h"
#include "compose/format_state.h"
#include "edit/editor_messages.h"
#include "edit/editor_screen.h"
#include "edit/help_viewer.h"
#include "platform/directory.h"
#include "screen/text_screen.h"

namespace lf {

int file_list_shown = 0;

namespace {

constexpr std::size_t FcbNameLength = 11, FcbBaseLength = 8;
// Characters DOS does not take in a file name.
constexpr char ForbiddenInNames[] = " \"*+,./:;<=>?[\\]|";

// std::toupper is undefined for negative values other than EOF, hence the cast for characters
// above 127.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The directory entry as DOS keeps it (name and extension blank-padded to
// 8 and 3 characters), or empty for a host name DOS cannot show: no 8.3
// form, or a character outside printable ASCII or not allowed in names.
std::string dos_entry(const std::string& host_name) {
  // Splits at the first dot. A second one ends up in the extension and is refused there as a
  // forbidden character, and a name that begins with a dot has an empty base.
  std::size_t dot = host_name.find('.');
  std::string base = host_name.substr(0, dot);
  std::string ext = dot == std::string::npos ? std::string() : host_name.substr(dot + 1);
  if (base.empty() || base.size() > FcbBaseLength || ext.size() > FcbNameLength - FcbBaseLength) return {};
  for (const std::string* part : {&base, &ext})
    for (char c : *part)
      if (c <= ' ' || c > '~' || std::strchr(ForbiddenInNames, c)) return {};
  base.resize(FcbBaseLength, ' ');
  ext.resize(FcbNameLength - FcbBaseLength, ' ');
  return base + ext;
}

// Letters match without regard to case: the patterns are typed in either
// case and DOS keeps its names in upper case.
bool fcb_matches(const std::string& pattern, const std::string& entry) {
  // Both strings must hold 11 characters. Padding blanks are compared too, so a base of "AB" does
  // not match "ABC".
  for (std::size_t i = 0; i < FcbNameLength; ++i)
    if (pattern[i] != '?' && upper(pattern[i]) != upper(entry[i])) return false;
  return true;
}

}  // namespace

bool is_file_pattern(const std::string& name) { return name.find_first_of("?*") != std::string::npos; }

void restore_file_list_area() {
  if (!file_list_shown) return;
  file_list_shown = 0;
  redraw_screen();
}

FileListWindow text_window_file_list() {
  // In section mode this gives rows 4 to 20 with names from row 6 and the prompt on row 19; a full
  // screen of ten name rows ends at row 15.
  int first = screen_layout.window_top, last = screen_layout.window_bottom;
  return {first, last, first + 2, last - 1};
}

std::string make_fcb_name(std::string_view pattern) {
  std::string fcb;
  bool dot = false;
  // Only ever lengthens the name, so characters already placed are not cut off.
  auto fill = [&fcb](char c, std::size_t up_to) {
    if (fcb.size() < up_to) fcb.resize(up_to, c);
  };
  for (char c : pattern) {
    if (c == '.') {
      fill(' ', FcbBaseLength);
      dot = true;
    } else if (c == '*') {
      fill('?', dot ? FcbNameLength : FcbBaseLength);
    } else {
      if (fcb.size() >= FcbNameLength) break;
      fcb += c;
    }
  }
  fill(' ', FcbBaseLength);
  fill(dot ? ' ' : '?', FcbNameLength);
  return fcb;
}

std::string fcb_to_name(std::string_view entry) {
  std::string_view base = entry.substr(0, FcbBaseLength);
  std::string_view ext = entry.size() > FcbBaseLength ? entry.substr(FcbBaseLength, 3) : std::string_view();
  // When there is no blank, find returns npos and substr keeps the whole part. "TALK    PRE" gives
  // "TALK.PRE".
  std::string name(base.substr(0, base.find(' ')));
  ext = ext.substr(0, ext.find(' '));
  if (!ext.empty()) name += "." + std::string(ext);
  return name;
}

int show_file_page(const std::vector<std::string>& names, int n, const FileListWindow& window) {
  clear_window(0, window.first_row, TextColumns - 1, window.last_row);
  set_cursor(0, window.names_row);
  if (n > 0) {
    for (int i = 0; i < n; ++i) {
      const std::string& name = names[static_cast<std::size_t>(i)];
      console_text(name.c_str());
      // Five columns of 16 fill the 80-column row, so the fifth name is followed by a line end
      // instead of padding. A name has at most 8 + 1 + 3 = 12 characters, which leaves four blanks
      // between columns.
      if (i % 5 == 4)
        console_text("\r\n");
      else
        for (std::size_t col = name.size(); col < 16; ++col) console_out(' ');
    }
  } else {
    console_text("No files matched.");
  }
  return prompt_keys(20, window.prompt_row, PromptKeys, "Type %s to continue ", EnterSymbol);
}

int list_files(const std::string& pattern, const std::string& default_pattern) {
  return list_files(pattern, default_pattern, text_window_file_list());
}

int list_files(const std::string& pattern, const std::string& default_pattern, const FileListWindow& window) {
  file_list_shown = 1;
  std::string name = pattern;
  add_default_drive(name, format_state.file_drive);
  std::string drive;  // "" the current drive, else the letter and a colon
  std::string rest = name;
  if (name.size() >= 2 && name[1] == ':') {
    drive = std::string(1, upper(name[0])) + ":";
    rest = name.substr(2);
  }
  // Compared after the drive is taken off, so "b:?" also gets the default. The empty test must
  // follow, since the default itself may be empty.
  if (rest == "?") rest = default_pattern;
  if (rest.empty()) rest = "????????.???";
  std::string fcb = make_fcb_name(rest);

  std::vector<std::string> host_names;
  if (!list_directory(drive, host_names)) note_host_error(false);
  if (report_dos_error()) {
    // After a reported device error no names are listed; the run goes on to the "No files
    // matched." screen with the top row cleared.
    host_names.clear();
    set_cursor(0, 0);
    clear_to_line_end();
  }

  std::vector<std::string> page;
  int total = 0;
  for (const std::string& host_name : host_names) {
    std::string entry = dos_entry(host_name);
    if (entry.empty() || !fcb_matches(fcb, entry)) continue;
    ++total;
    page.push_back(fcb_to_name(entry));
    if (static_cast<int>(page.size()) == FileNamesPerScreen) {
      int key = show_file_page(page, FileNamesPerScreen, window);
      page.clear();
      // Esc stops the list, and the total then counts only the matches seen so far: 50 of 120 when
      // it is pressed on the first screen. The page is already empty, so nothing more is shown
      // below.
      if ((key & 0xFF) == 27) break;
    }
  }
  if (total == 0)
    show_file_page(page, 0, window);
  else if (!page.empty())
    show_file_page(page, static_cast<int>(page.size()), window);
  // Only the prompt goes; the names stay visible until the screen is redrawn.
  clear_window(0, window.prompt_row, TextColumns - 1, window.prompt_row);
  return total;
}

}  // namespace lf

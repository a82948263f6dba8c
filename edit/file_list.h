// The file list: a file name typed with "?" or "*" shows the names of the
// matching files in the editor's text window, five to a row and fifty to a
// screen with a prompt under each screen. Nothing is chosen here.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lf {

// The rows the list uses: the area it blanks, the row the names start on
// and the prompt row.
struct FileListWindow {
  int first_row, last_row, names_row, prompt_row;
};
// The editor's text window as the list window.
FileListWindow text_window_file_list();

// Set to 1 whenever list_files runs: the menu engine must then redraw the
// text window when the field ends.
extern int file_list_shown;
// True for a typed file name that asks for the file list ("?" or "*").
bool is_file_pattern(const std::string& name);
// After a field: when a file list was shown, the editor's screen is drawn
// again (the list blanked the framed window) and file_list_shown cleared.
void restore_file_list_area();

constexpr int FileNamesPerScreen = 50;

// Shows the files matching `pattern` (a lone "?" stands for
// `default_pattern`, an empty one for every file) and returns how many
// were found.
int list_files(const std::string& pattern, const std::string& default_pattern);
int list_files(const std::string& pattern, const std::string& default_pattern, const FileListWindow& window);

// The 11-character search name of a pattern: 8 for the name, 3 for the
// extension, blank-padded, "?" matching any character.
std::string make_fcb_name(std::string_view pattern);
// A directory entry's 11-character name as name, dot and extension; no dot
// when the extension is blank.
std::string fcb_to_name(std::string_view entry);

// One screen of names; the key that ended it (Enter, Esc or Space).
int show_file_page(const std::vector<std::string>& names, int n, const FileListWindow& window);

}  // namespace lf

// The Esc dialog: save and exit, save and continue, continue, or exit
// without saving; and the file commands of the F3 menu that read files.
#pragma once
#include <string>

namespace lf {

void save_exit_dialog();

// Copy File: the typed file is inserted at the cursor of the open page.
void copy_file(const std::string& typed);

}  // namespace lf

// Reading files into the text area with the checks of a presentation or
// template, saving the presentation without ever losing the old file, and
// the backup copy made once per run.
#pragma once
#include <string>

#include "platform/replacement_file.h"

namespace lf {

// Inserts the file: at the cursor (at_cursor) or as the page(s) after the
// open page, then opens the page that holds the insertion point. 0, or the
// failure of load_into_buffer (the page then stays closed).
int insert_file(const std::string& name, bool at_cursor);
// 0 success, 1 nothing read, 2 rejected (the text is as before).
int load_into_buffer(const std::string& name, bool at_cursor);
// Writes the closed text under `name`: 0 or 1. The new text goes to a file
// beside the target that replaces it only once it is completely written.
int save_presentation(const std::string& name);
// Copies the presentation into `backup`, a new file beside its backup name
// that replaces the backup only when put in place: the editor does that
// once it has opened the presentation, so a file it refuses leaves the old
// backup as it was. 0 (done, or nothing to back up: `backup` then holds
// nothing) or 1..9 (failed).
int make_backup(const std::string& name, ReplacementFile& backup);
// 1 exists, 0 absent, -1 DOS error (already reported).
int file_exists(const std::string& name);

}  // namespace lf

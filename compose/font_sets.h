// The font set of the configured printer. A font name is one physical size
// (the number in it counts rows at 72 per inch), so the data folders hold one
// set of the font files per printer resolution, in a subfolder named for it
// ("160x72"), beside the set of the default printer.
#pragma once
#include <memory>
#include <string>

#include "platform/file_cache.h"
#include "platform/files.h"

namespace lf {

// The subfolder of the configured printer's set: across by down dots per
// inch, "120x72"; empty while no printer is configured, and in a screen
// show, whose dots are the screen's (the default set, as ever).
std::string font_set_folder();

// The set at the top of each fonts folder: the default printer's, "120x72".
std::string default_set_folder();

// The 26 fonts of the font menu, which lffont --set builds for a printer.
extern const char* const ShippedFontNames[26];

// The name to open a font file (".key" or ".bdy") by: the name itself when
// it is on its drive (a drive mapped by the user holds the user's own
// fonts and is used as it is), else the host path of the file in the
// printer's set of an APPEND directory when that directory has one, tried
// before the directory itself; otherwise the name, for the usual search.
// A file taken from the top of a folder for another printer's set is said
// once a run on standard error (reset_font_set_notes starts a run).
// With `look` false a file found before is given without a look at it, for
// a reader that looks at it anyway: when it has gone, that reader asks again
// with `look` true, which searches again.
std::string font_file_to_read(const std::string& file_name, bool look = true);
// Forgets every answer font_file_to_read kept (a run's start).
void forget_font_file_answers();

void reset_font_set_notes();

// How to open what font_file_to_read gave for `file_name`: the name itself
// as a DOS name, a file it found in a set as the host path it is.
inline NameForm font_file_form(const std::string& file_name, const std::string& found) {
  return found == file_name ? NameForm::dos_name : NameForm::found_path;
}

// Opens the font file `file_name` (".key" or ".bdy") to read, from where
// font_file_to_read finds it; null when it cannot.
std::unique_ptr<DosFile> open_font_file(const std::string& file_name);

}  // namespace lf

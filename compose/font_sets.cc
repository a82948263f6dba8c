#include "compose/font_sets.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <unordered_map>

#include "compose/file_names.h"
#include "compose/format_state.h"
#include "compose/printer_table.h"
#include "compose/run_state.h"
#include "platform/console.h"
#include "platform/files.h"

namespace lf {

std::string font_set_folder() {
  // A screen show draws the page dot for dot on the screen, which is the
  // same whatever printer is configured: it keeps the default set.
  if (run_state.show_mode) return {};
  if (format_state.dots_per_inch_x <= 0 || format_state.dots_per_inch_y <= 0) return {};
  return std::to_string(format_state.dots_per_inch_x) + "x" + std::to_string(format_state.dots_per_inch_y);
}

namespace {

// What a font file name was last given as: the name itself (on its drive,
// or found nowhere) or a file of a printer's set in an APPEND folder, with
// the settings it was found under. While the host's files are taken as they
// stood (host_files_generation) it is given again without a look; after
// that, a file found in a set is given again while the name is not on its
// drive and (with `look`) the file is still there: every page loads its
// fonts again, and the search probes the set's subfolder and the folder
// itself in each APPEND directory.
struct Answer {
  std::string set, search, drive, found;
  uint64_t generation = 0;
  bool in_set = false;
};

// Whether this run has said that a font came from outside the printer's set.
bool fallback_noted = false;

// Says once a run, on standard error, that `file_name` of the printer's
// `set` was found only as the file at the top of an APPEND folder, which
// holds the default printer's set: text set in it measures for another
// printer (the user sees lines of another length), so the user learns
// where it came from and how to build the set it lacks.
void note_fallback(const std::string& file_name, const std::string& set, const std::string& found) {
  if (fallback_noted) return;
  fallback_noted = true;
  std::string font = file_name.substr(file_name.size() >= 2 && file_name[1] == ':' ? 2 : 0);
  if (std::size_t dot = font.rfind('.'); dot != std::string::npos) font.resize(dot);
  const std::string folder = folder_of(found);
  const bool shipped = std::any_of(std::begin(ShippedFontNames), std::end(ShippedFontNames),
                                   [&](const char* name) { return same_ignoring_case(font, name); });
  // lffont --set builds the font menu only: a font of the user's own is
  // built for the printer one at a time.
  const std::string how = shipped ? "the missing set is built by: lffont --set " + set + " " + folder
                                  : "a font of your own is built for this printer by: lffont --size ROWS --dpi " + set +
                                        " SOURCE " + folder + "/" + set + "/" + font;
  note_on_standard_error("font " + font + " is not in the " + set + " set of the printer; it is taken from the " +
                         default_set_folder() + " set in " + folder + " (" + how + ")");
}

std::unordered_map<std::string, Answer> answers;  // by the font file name

// The value of an environment variable, empty when unset.
std::string setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

const char* const ShippedFontNames[26] = {"c24",    "c24i", "p24",  "p24i", "m24",  "m24i", "m18",  "m18i", "s24",
                                          "symbol", "c40",  "c40i", "p40",  "p40i", "m40",  "m40i", "m75",  "m75i",
                                          "s40",    "c60",  "c60i", "p60",  "p60i", "m60",  "m60i", "s60"};

std::string default_set_folder() {
  return std::to_string(PrinterTable[0].dots_per_inch_x) + "x" + std::to_string(PrinterTable[0].dots_per_inch_y);
}

void reset_font_set_notes() { fallback_noted = false; }

std::string font_file_to_read(const std::string& file_name, bool look) {
  const std::string set = font_set_folder();
  // The search path and the folder of the name's drive, as they are now.
  const std::string search = setting("LUMAFOIL_APPEND");
  char drive_setting[] = "LUMAFOIL_DRIVE_X";
  if (file_name.size() >= 2 && file_name[1] == ':')
    drive_setting[sizeof drive_setting - 2] = static_cast<char>(std::toupper(static_cast<unsigned char>(file_name[0])));
  const std::string drive = setting(drive_setting);
  const uint64_t generation = host_files_generation();
  auto it = answers.find(file_name);
  const Answer* before =
      it != answers.end() && it->second.set == set && it->second.search == search && it->second.drive == drive
          ? &it->second
          : nullptr;
  if (before && !look && before->generation == generation) return before->found;
  Answer now{set, search, drive, file_name, generation, false};
  if (!set.empty() && !dos_file_exists(file_name)) {
    FileIdentity still;
    if (before && before->in_set && (!look || identify_host_file(before->found, still))) {
      now.found = before->found;
      now.in_set = true;
    } else {
      bool in_subfolder = false;
      if (std::string found = find_in_append(file_name, set, &in_subfolder); !found.empty()) {
        now.found = found;
        now.in_set = true;
        if (!in_subfolder && set != default_set_folder()) note_fallback(file_name, set, found);
      }
    }
  }
  // The search may have looked at files after the clock moved on: then it
  // is not given again without a look.
  if (host_files_generation() != generation) now.generation = 0;
  if (answers.size() >= 256) answers.clear();  // a bound for a long editor session
  answers[file_name] = now;
  return now.found;
}

void forget_font_file_answers() { answers.clear(); }

std::unique_ptr<DosFile> open_font_file(const std::string& file_name) {
  const std::string found = font_file_to_read(file_name);
  if (font_file_form(file_name, found) == NameForm::found_path) return open_found_file(found, FileMode::read_binary);
  return dos_open(found, FileMode::read_binary);
}

}  // namespace lf

#include "compose/font_sets.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

#include "compose/format_state.h"
#include "compose/run_state.h"
#include "platform/files.h"

namespace lf {

std::string font_set_folder() {
  const FormatState& fs = format_state;
  // A screen show draws the page dot for dot on the screen, which is the
  // same whatever printer is configured: it keeps the default set.
  if (run_state.show_mode) return {};
  if (fs.dots_per_inch_x <= 0 || fs.dots_per_inch_y <= 0) return {};
  return std::to_string(fs.dots_per_inch_x) + "x" + std::to_string(fs.dots_per_inch_y);
}

namespace {

// The name to read a font file by, as found (font_file_to_read without the
// answers kept below).
std::string find_font_file(const std::string& file_name, const std::string& set, bool look) {
  if (set.empty() || dos_file_exists(file_name)) return file_name;
  // Every page loads its fonts again, and the search probes the set's
  // subfolder and the folder itself in each APPEND directory: a file found
  // is kept for its name, set and search path, and used while it is there.
  static std::unordered_map<std::string, std::string> found_before;
  const std::string key = set + '\n' + file_name + '\n' + append_path();
  if (auto it = found_before.find(key); it != found_before.end()) {
    FileIdentity still;
    if (!look || identify_host_file(it->second, still)) return it->second;
    found_before.erase(it);
  }
  std::string found = find_in_append(file_name, set);
  if (found.empty()) return file_name;
  if (found_before.size() >= 256) found_before.clear();  // a bound for a long editor session
  found_before[key] = found;
  return found;
}

// The answers given while the host's files are taken as they stood: every
// page loads its fonts again, and the same name, set and search path give
// the same file without a look at the drive and the folders again.
struct Answer {
  std::string set, search, drive, found;
  uint64_t generation = 0;
};

// The value of an environment variable, empty when unset.
std::string setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string font_file_to_read(const std::string& file_name, bool look) {
  static std::unordered_map<std::string, Answer> answers;
  const std::string set = font_set_folder();
  // The search path and the folder of the name's drive, as they are now.
  const std::string search = setting("LUMAFOIL_APPEND");
  char drive_setting[] = "LUMAFOIL_DRIVE_X";
  if (file_name.size() >= 2 && file_name[1] == ':')
    drive_setting[sizeof drive_setting - 2] = static_cast<char>(std::toupper(static_cast<unsigned char>(file_name[0])));
  const std::string drive = setting(drive_setting);
  const uint64_t generation = host_files_generation();
  auto it = answers.find(file_name);
  if (!look && it != answers.end()) {
    const Answer& a = it->second;
    if (a.generation == generation && a.set == set && a.search == search && a.drive == drive) return a.found;
  }
  if (answers.size() >= 256) answers.clear();  // a bound for a long editor session
  Answer& a = answers[file_name];
  a = Answer{set, search, drive, find_font_file(file_name, set, look), generation};
  // The search may have looked at files after the clock moved on: then it
  // is not used again.
  if (host_files_generation() != generation) a.generation = 0;
  return a.found;
}

}  // namespace lf

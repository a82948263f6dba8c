#include "compose/font_sets.h"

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

std::string font_file_to_read(const std::string& file_name, bool look) {
  const std::string set = font_set_folder();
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

}  // namespace lf

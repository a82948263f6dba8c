/*
 * Checks and rewrites DOS-style names as plain text, without touching the disk or keeping state.
 * check_file_name settles a name's form and extension, using the character and case helpers; the
 * other functions add a drive or strip a name down and check nothing themselves.
 */
#include "compose/file_names.h"

#include <cstring>

namespace lf {
namespace {

bool allowed_char(char c) {
  if (c < 0x20 || c > 0x7E) return false;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // The range test above has already rejected NUL, which strchr would otherwise find as the
  // string's terminator.
  return std::strchr("@!#$%&'()-.:\\^_`{}~", c) != nullptr;
}

}  // namespace

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

int check_file_name(std::string_view name, std::string& dest, std::string_view extension, std::string_view forbidden,
                    int mode) {
  if (name.size() >= 64) return 1;
  for (char c : name)
    if (!allowed_char(c)) return 2;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (name[i] == ':' && i != 1) return 1;

  std::size_t drive = name.size() >= 2 && name[1] == ':' ? 2 : 0;
  std::size_t cut = name.find_last_of("\\:");
  std::size_t file = cut == std::string_view::npos ? 0 : cut + 1;
  // Searching from `file` keeps dots in folder names out of it. For b:decks\talk.pre, `file` is 8,
  // `dot` is 12 and `body` becomes decks\talk.
  std::size_t dot = name.find('.', file);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  if (ext.size() >= 5) return 1;  // the dot and at most three characters
  if (!ext.empty() && !forbidden.empty() && same_ignoring_case(ext, forbidden)) return 2;

  std::string_view body = name.substr(drive, (dot == std::string_view::npos ? name.size() : dot) - drive);
  if (body.empty()) return 1;
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = body.find('\\', start);
    std::size_t len = (slash == std::string_view::npos ? body.size() : slash) - start;
    if (len > 8) return 1;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }

  // `dest` is written only once every check has passed, so a rejected name leaves it unchanged.
  dest.assign(name);
  if (mode == KeepExtension && !ext.empty()) return 0;
  if (!ext.empty()) dest.resize(dot);
  dest.append(extension);
  return 0;
}

void add_default_drive(std::string& name, std::string_view drive) {
  if (name.find(':') != std::string::npos || drive.empty()) return;
  // The drive goes in as given, so it must bring its own colon.
  name.insert(0, drive);
}

std::string bare_file_name(std::string_view name) {
  std::string_view::size_type start = name.find_last_of(":\\/");
  if (start != std::string_view::npos) name.remove_prefix(start + 1);
  // This takes the last dot, where check_file_name takes the first: talk.v2.pre gives talk.v2.
  std::string_view::size_type dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace lf

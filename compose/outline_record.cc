/*
 * Turns an outline record into lines of text and back. The writer puts out a fixed first line,
 * then one keyword line per field; the parser demands that first line, then takes keyword lines in
 * any order and refuses the whole text at the first unknown one. A keyword added to the writer
 * therefore needs a branch in the parser too.
 */
#include "compose/outline_record.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "compose/font_sets.h"
#include "platform/files.h"

namespace lf {

namespace {

constexpr const char* Magic = "lumafoil outline 1";
constexpr long LargestRecord = 64 * 1024;  // an outline record is a few kilobytes

}  // namespace

std::string format_outline_record(const OutlineRecord& r) {
  std::ostringstream out;
  out << Magic << "\n";
  out << "file " << r.file << "\n";
  out << "size " << r.size_across << " " << r.size_down << "\n";
  out << "dots " << r.dots_across << " " << r.dots_down << "\n";
  char slant[32];
  std::snprintf(slant, sizeof slant, "%.6f", r.slant);
  out << "slant " << slant << "\n";
  out << "map " << (r.own_encoding ? "own" : "unicode") << "\n";
  // Codes without a glyph get no line; the parser leaves them undrawn by default.
  for (int c = 0; c < OutlineCodes; ++c)
    if (r.codes[c].drawn) out << "code " << c << " " << r.codes[c].source << " " << r.codes[c].origin << "\n";
  return out.str();
}

bool parse_outline_record(const std::string& text, OutlineRecord& record) {
  // Filled apart from the caller's record, which stays untouched unless the whole text passes.
  OutlineRecord r;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != Magic) return false;
  bool has_file = false, has_size = false;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // Splits at the first space only, so a path with spaces stays whole: "file /a b" gives the key
    // "file" and the rest "/a b".
    const std::size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    std::istringstream fields(rest);
    if (key == "file") {
      r.file = rest;
      has_file = !rest.empty();
    } else if (key == "size") {
      if (!(fields >> r.size_across >> r.size_down)) return false;
      // 1/64 point: from a sixty-fourth to 1000 points.
      if (r.size_across < 1 || r.size_down < 1 || r.size_across > 64000 || r.size_down > 64000) return false;
      has_size = true;
    } else if (key == "dots") {
      if (!(fields >> r.dots_across >> r.dots_down)) return false;
      if (r.dots_across < 10 || r.dots_across > 1200 || r.dots_down < 10 || r.dots_down > 1200) return false;
    } else if (key == "slant") {
      if (!(fields >> r.slant) || r.slant < -4 || r.slant > 4) return false;
    } else if (key == "map") {
      if (rest != "own" && rest != "unicode") return false;
      r.own_encoding = rest == "own";
    } else if (key == "code") {
      long code = -1, source = -1, origin = 0;
      if (!(fields >> code >> source >> origin)) return false;
      // Must come before the store below: code indexes a 128-entry array and origin is narrowed to
      // 16 bits.
      if (code < 0 || code >= OutlineCodes || source < 0 || source > 0x10FFFF || origin < -1000 || origin > 1000)
        return false;
      r.codes[code] = OutlineCode{true, static_cast<uint32_t>(source), static_cast<int16_t>(origin)};
    } else {
      return false;
    }
  }
  // The other lines may be absent: the defaults of 120 by 72 dots, no slant and the unicode map
  // then stand.
  if (!has_file || !has_size) return false;
  record = r;
  return true;
}

bool read_outline_record(const std::string& font_name, OutlineRecord& record) {
  auto file = dos_open(font_file_to_read(font_name + ".otl"), FileMode::read_binary);
  if (!file) return false;
  std::string text(static_cast<std::size_t>(LargestRecord), '\0');
  long got = file->read(text.data(), text.size());
  file->close();
  // A read that fills all 65536 bytes may have cut the file short, so 65535 is the longest text
  // accepted.
  if (got <= 0 || got >= LargestRecord) return false;
  text.resize(static_cast<std::size_t>(got));
  return parse_outline_record(text, record);
}

}  // namespace lf

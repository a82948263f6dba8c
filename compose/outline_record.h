// The outline record of a font: which outline font file, at what size and
// slant, the bitmap font was made from, and the character of that file each
// code was drawn from. lffont writes it as NAME.otl beside NAME.key and
// NAME.bdy (doc/font_files.md); the PDF pages draw text from it. A font
// without one (built from a bitmap font) is drawn from its own glyphs.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace lf {

// Where Debian puts the URW base 35 outlines the shipped fonts are made from.
constexpr const char* UrwBase35Folder = "/usr/share/fonts/type1/urw-base35";

constexpr int OutlineCodes = 128;  // codes 0..127, as in the index

struct OutlineCode {
  bool drawn = false;   // the code has a glyph of the outline
  uint32_t source = 0;  // its character in the outline file's map
  int16_t origin = 0;   // dots from the character's x to the outline's origin
};

struct OutlineRecord {
  std::string file;       // the outline font file, as lffont read it
  long size_across = 0;   // 1/64 point: the em across
  long size_down = 0;     // 1/64 point: the em down
  int dots_across = 120;  // the resolution the font was made for
  int dots_down = 72;
  double slant = 0;           // dots x moves right per dot above the baseline
  bool own_encoding = false;  // sources are codes of the file's own map (symbol fonts)
  std::array<OutlineCode, OutlineCodes> codes{};
};

// The record as text, one field a line ("file PATH", "size A D", "dots X Y",
// "slant S", "map unicode|own", "code C SOURCE ORIGIN").
std::string format_outline_record(const OutlineRecord& record);

// Reads the text back; false for text that is no outline record (an
// unknown or damaged line, a size or resolution out of range), which the
// PDF pages treat as no record at all.
bool parse_outline_record(const std::string& text, OutlineRecord& record);

// The record of a font (NAME.otl where the font's files are found), when
// there is a usable one.
bool read_outline_record(const std::string& font_name, OutlineRecord& record);

}  // namespace lf

// Turning a SourceFont into the bytes of its ".key" and ".bdy" files, and
// writing them so that a failed build never leaves a half-written font.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lffont/kerning_classes.h"
#include "tools/lffont/source_font.h"

namespace lf {

struct FontFiles {
  std::vector<uint8_t> key;  // 2048 bytes
  std::vector<uint8_t> bdy;
  std::string otl;  // the outline record; empty for a font made from a bitmap font
  KerningFit kerning;
};

// Lays out the index and the glyph data. Glyph record 0 is an empty glyph
// for codes without one; glyph i of the source becomes record i + 1. False
// with a message when the font does not fit the format (too many glyphs,
// glyph data beyond 65535 bytes, a size outside the 16-bit fields).
bool make_font_files(const SourceFont& font, FontFiles& files, std::string& error);

// Writes `base`.key, `base`.bdy and, for a font made from an outline,
// `base`.otl by the rule of every output (platform/output_file.h), each put
// in place only after all were written, the glyph data first and the index
// last. False with a message when writing fails; a failure before the glyph
// data is in place leaves the old files as they were. A font without an
// outline record removes the record an earlier font of that name left.
bool write_font_files(const FontFiles& files, const std::string& base, std::string& error);

}  // namespace lf

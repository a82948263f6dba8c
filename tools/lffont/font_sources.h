// Reading source fonts into a SourceFont: outline fonts (Type 1 with its AFM
// metrics, OpenType, TrueType) rasterized through FreeType at a cell height
// and resolution, and BDF bitmap fonts taken as they are.
#pragma once
#include <string>

#include "tools/lffont/source_font.h"

namespace lf {

struct OutlineOptions {
  std::string source;
  std::string afm;          // metrics (kerning pairs) of a Type 1 font; empty: beside it
  int cell_height = 0;      // dots
  int dpi_x = 120;          // dots per inch across
  int dpi_y = 72;           // dots per inch down
  bool italic = false;      // slant the outlines (for a face without an italic)
  bool font_encoding = false;  // codes 32..126 by the font's own encoding (symbol fonts)
};

// Rasterizes an outline font: the largest size whose glyphs all fit the cell,
// the baseline below the tallest glyph, the underline from the font's
// metrics, and the kerning pairs between the glyphs that get a code.
bool read_outline_font(const OutlineOptions& options, SourceFont& font, std::string& error);

// Reads a BDF font: the cell is FONT_ASCENT + FONT_DESCENT rows (the font's
// bounding box without them), glyphs by ENCODING (ISO 8859-1 / Unicode for
// the accent codes), the underline from UNDERLINE_POSITION and
// UNDERLINE_THICKNESS when given. BDF has no kerning.
bool read_bdf_font(const std::string& path, SourceFont& font, std::string& error);

}  // namespace lf

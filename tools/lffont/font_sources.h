// Reading source fonts into a SourceFont: outline fonts (Type 1 with its AFM
// metrics, OpenType, TrueType) rasterized through FreeType at a cell height
// and resolution, and BDF bitmap fonts taken as they are.
#pragma once
#include <string>

#include "tools/lffont/kerning_classes.h"
#include "tools/lffont/source_font.h"

namespace lf {

// A font of a size at the namesake's resolution, as the fonts of that size
// at other resolutions take their widths from it: the glyphs as read from
// the outline, and the advances and kerning classes its files have (with
// the moves of ink left of the start; the classes fitted once to its pairs).
struct Namesake {
  SourceFont as_read;
  std::vector<int> advances;
  KerningFit kerning;
};

// The Namesake of `font`, a font as read_outline_font gave it at the
// namesake's resolution.
Namesake namesake_of(const SourceFont& font);

struct OutlineOptions {
  std::string source;
  std::string afm;      // metrics (kerning pairs) of a Type 1 font; empty: beside it
  int cell_height = 0;  // dots
  // When not 0: the font is the physical size of its namesake whose cell
  // has this many rows at 72 rows per inch (cell_height: cell_rows of it).
  int size_at_72 = 0;
  long namesake_size = 0;  // 1/64 point: the namesake's size when already known
  // With size_at_72 at another resolution than the namesake's: the
  // namesake, when already built (else it is built).
  const Namesake* namesake = nullptr;
  int dpi_x = 120;             // dots per inch across
  int dpi_y = 72;              // dots per inch down
  bool italic = false;         // slant the outlines (for a face without an italic)
  bool font_encoding = false;  // codes 32..126 by the font's own encoding (symbol fonts)
};

// The dots per inch a font can be built for, across and down.
constexpr int MinDpi = 10;
constexpr int MaxDpi = 1200;
inline bool dpi_in_range(int dpi) { return dpi >= MinDpi && dpi <= MaxDpi; }

// The resolution of the shipped fonts as they always were, the default
// printer's: a font built with size_at_72 has the size of its namesake
// built for this resolution.
constexpr int NamesakeDpiX = 120;
constexpr int NamesakeDpiY = 72;

// The cell of a font of `size_at_72` rows at 72 rows per inch on a printer
// of `dpi_y` rows per inch, rounded to whole rows.
inline int cell_rows(int size_at_72, int dpi_y) { return (size_at_72 * dpi_y + 36) / 72; }

// Rasterizes an outline font: the largest size whose glyphs all fit the cell,
// the baseline below the tallest glyph, the underline from the font's
// metrics, and the kerning pairs between the glyphs that get a code. With
// size_at_72 the font is the physical size of its namesake at NamesakeDpiX
// by NamesakeDpiY: its advances and kerning are the namesake's in inches
// (glyph_widths.h), its rows the namesake's at the same rows per inch and
// its heights the namesake's in inches at others (see outline_source.cc).
bool read_outline_font(const OutlineOptions& options, SourceFont& font, std::string& error);

// Reads a BDF font: the cell is FONT_ASCENT + FONT_DESCENT rows (the font's
// bounding box without them), glyphs by ENCODING (ISO 8859-1 / Unicode for
// the accent codes), the underline from UNDERLINE_POSITION and
// UNDERLINE_THICKNESS when given. BDF has no kerning.
bool read_bdf_font(const std::string& path, SourceFont& font, std::string& error);

}  // namespace lf

// Run-length coding of glyph bitmaps into the glyph file's run bytes.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/lffont/source_font.h"

namespace lf {

// Appends the run bytes for `length` dots of ink or blank: long runs as
// multiples of 64 (bit 6 set), the rest as one short run of 1..63. An ink
// long run stops at 62 x 64, since 0xFF is the row terminator.
void encode_run(bool ink, int length, std::vector<uint8_t>& out);

// Appends one glyph: its rows from the first to the last row with ink, each
// ended by 0xFF, and a final 0xFF; a glyph without ink is 0xFF 0xFF. Ink left
// of the character's x is dropped (runs start there). A row without ink
// inside the glyph is one blank run of length 0, so that it is not taken for
// the glyph's end. Returns the cell row of the first row written (0 when
// the glyph has no ink).
int encode_glyph(const GlyphBitmap& glyph, std::vector<uint8_t>& out);

}  // namespace lf

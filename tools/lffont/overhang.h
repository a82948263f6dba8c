// Ink left of a character's start. Runs are laid from the character's x, so
// such ink (the tail of an italic f or j, a swash capital) cannot be stored
// as it is. A glyph with d dots of it is moved right by d and made d wider,
// and every pair with it as the right character kerns d dots tighter, so
// that after any character its ink lands where the font puts it and the
// text after it stays in place. Only where no kerning applies (at the start
// of a line, after a tab or a font change, under fixed spacing) the glyph
// stands d dots to the right.
#pragma once
#include "tools/lffont/source_font.h"

namespace lf {

struct OverhangMoves {
  int glyphs = 0;   // glyphs moved
  int largest = 0;  // the largest move in dots
};

// The dots of ink `glyph` has left of its start: what it is moved by.
int ink_left_of_start(const GlyphBitmap& glyph);

// Moves the glyphs of `font` as above and adds the moves to its kerning.
OverhangMoves keep_left_overhang(SourceFont& font);

}  // namespace lf

// The start state of the composition library's records. A process may hold
// many runs (the tests, an editor that previews and measures again and
// again, a show that composes a page again to go back): each program calls
// reset_compose_state at the start of its run, so that nothing a run did or
// took survives into the next.
#pragma once

namespace lf {

// Puts every record of compose/ back to its start state: the options, the
// run and its files, the format, composition and line states, the cursor
// mark, the object list (its own block given back to the heap budget), the
// renderer's state and screen port, the composition mode, the font table and its notes,
// the hooks the programs install and the source line buffers. The band
// buffer belongs to the program that took it, which gives it back.
void reset_compose_state();

// Forgets every kept answer of the libraries below the programs: the host's
// looks at files, folder listings and kept file bytes (platform), the font
// file names found (font_sets) and the glyphs read into columns
// (glyph_columns). The other reasons each forgets for on its own: a file
// that changed is read again, a font loaded again (a new glyph_load) is
// walked again, a new file earlier on the search path is found. Called by
// reset_compose_state and when a run ends.
void forget_every_cache();

}  // namespace lf

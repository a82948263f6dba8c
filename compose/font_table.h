// The font table: the 30 font names a run may use, with their index and
// glyph data loaded on demand from the heap budget and released again, least
// recently used first, whenever memory runs short and after each page.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/invariant.h"

namespace lf {

constexpr int FontTableSize = 30;
constexpr int FontFileBufferSize = 200;  // what opening a file needs besides its data

struct FontEntry {
  std::string name;               // as used for the files, drive included; empty = free entry
  uint8_t* index_data = nullptr;  // the ".key" contents, or null
  uint8_t* glyph_data = nullptr;  // the ".bdy" contents, or null
  long glyph_data_size = 0;       // set when the index is loaded
  int16_t index_size = 0;         // 2048, set when the name is registered
  int16_t ascent = 0;             // cell top to baseline
  int16_t underline_offset = 0;   // from the cell top
  int16_t underline_thickness = 0;
  long last_use = 0;  // font use counter when last selected or loaded
  // The load of the glyph data now in glyph_data: a stamp new at every
  // load, into whatever block; 0 while none is loaded. What the renderer
  // keeps of a font's glyphs holds while the stamp is the same.
  uint64_t glyph_load = 0;
  bool index_lent = false;  // index_data is a block of the index source: never given back
};

struct FontTable {
  FontEntry entries[FontTableSize];  // entry number n is entries[n - 1]
  // Grows by 1 each time a font is selected or loaded; kept wide so that
  // the least-recently-used order survives any length of run.
  long use_counter = 0;
  uint64_t glyph_loads = 0;  // the last glyph_load given
};

// The program's one font table; names stay registered for the whole run.
extern FontTable font_table;

// Slot i (1-based) of the current ".fo" selection holds a font table entry
// number, or 0; the selection ends at the first 0.
using FontSlots = std::array<int16_t, FontTableSize>;

// Kinds of load_font_file.
constexpr int FontGlyphs = 1;  // ".bdy"
constexpr int FontIndex = 2;   // ".key"

// Entry number n (1..30).
inline FontEntry& font_entry(int number) {
  LF_DCHECK(number >= 1 && number <= FontTableSize);
  return font_table.entries[number - 1];
}

// The entry with this name, or the first free entry, which takes the name.
// Stops with message 118 when all 30 entries hold other names.
int register_font(const std::string& name);

// Loads the index (kind 2) or the glyph data (kind 1) of entry `number` into
// a block from the heap budget, releasing fonts while memory is short.
// Stops with 125 (size 0), 126 (no memory), 127 (missing file and no retry),
// 128 (read error), 129 (file too short), 130 (index not usable), 132 (no
// room for the file buffer).
void load_font_file(int number, int kind);

// Puts an entry to use for a ".fo" selection: loads its index when not
// loaded, else stamps its last use with the use counter.
void use_font(int number);

// The ".fo" selection: clears `slots`, then for each name of the
// null-terminated list (at most 15) puts the configured font drive in front
// of a name without a colon, registers it, fills its slot and uses it.
void select_fonts(const char* const* names, FontSlots& slots);

// The index data of the font in `slot` (1-based) of the selection, loading
// it when needed; null when the slot lies outside the selection or holds no
// entry.
const uint8_t* get_font_index(const FontSlots& slots, int slot);

// The glyph data of entry `number`, loading it when needed (the renderer,
// before it draws a font's first character on a page). Inline: the renderer
// asks for every character of a line in every band.
inline const uint8_t* get_font_glyphs(int number) {
  FontEntry& e = font_entry(number);
  if (!e.glyph_data) load_font_file(number, FontGlyphs);
  return e.glyph_data;
}

// Releases the data of the least recently used font that holds any (ties:
// the first in the table). Returns 1 when one was released, 0 when none
// holds data.
int release_font();

// Releases the data of every font: at the start of the layout pass and at
// the end of rendering.
void release_all_fonts();

// Releases all data and forgets every name and the use counter (a new run).
void clear_font_table();

// Called when a font file cannot be opened, with the file name. The driving
// program decides: true tries to open it again (after it asked for the disk
// and the user pressed a continue key), false gives up with message 127.
// Esc at its prompt ends the run through fatal_error(-1) in the hook itself.
// Null (the default, and right for screen mode): give up at once.
using FontPromptHook = bool (*)(const std::string& file_name);
extern FontPromptHook font_prompt_hook;

// Where the editor's compositions take a font's index from: the editor
// holds the 2048-byte index of each font in its own key blocks, so while
// this is set an index is asked for by the entry's name instead of being
// read into the heap. The block stays the source's (releasing a font only
// forgets it). The source stops the run itself when it has no block.
using FontIndexSource = uint8_t* (*)(const std::string& name);
extern FontIndexSource font_index_source;

// The prompt shown outside screen mode before waiting for a key:
// "\r\nFont file %s not found.\r\n" and
// "Enter space or %s to try again, ESC to abort.\r\n" with the continue key's name.
std::string font_not_found_prompt(const std::string& file_name, const std::string& continue_key_name);

}  // namespace lf

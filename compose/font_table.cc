#include "compose/font_table.h"

#include <memory>

#include "compose/fatal_error.h"
#include "compose/font_format.h"
#include "compose/font_sets.h"
#include "compose/format_state.h"
#include "platform/file_cache.h"
#include "platform/files.h"
#include "platform/heap.h"

namespace lf {

FontTable font_table;
FontPromptHook font_prompt_hook = nullptr;
FontIndexSource font_index_source = nullptr;

namespace {

// FatalMessage numbers raised here.
constexpr int MsgTooManyFonts = 118;
constexpr int MsgFontSizeZero = 125;
constexpr int MsgFontNoMemory = 126;
constexpr int MsgFontNotFound = 127;
constexpr int MsgFontReadError = 128;
constexpr int MsgFontTooShort = 129;
constexpr int MsgFontUnusable = 130;
constexpr int MsgBufferNoMemory = 132;

// Takes n bytes, releasing the least recently used fonts while the budget is
// short; null when nothing is left to release.
void* take_releasing(std::size_t n) {
  for (;;) {
    if (void* block = heap_take(n)) return block;
    if (!release_font()) return nullptr;
  }
}

void give_back(FontEntry& e) {
  if (e.index_data) {
    if (!e.index_lent) heap_give(e.index_data);
    e.index_data = nullptr;
    e.index_lent = false;
    e.last_use = 0;
  }
  if (e.glyph_data) {
    heap_give(e.glyph_data);
    e.glyph_data = nullptr;
    e.glyph_load = 0;
  }
}

// Reads the file's first `size` bytes into `block`, asking for the disk while
// it cannot be found. The platform keeps the bytes between pages, so a font
// is opened and read once a run, while its block is still taken from the
// budget each time. Returns the count read.
std::size_t read_font_file(const std::string& file_name, uint8_t* block, std::size_t size) {
  for (;;) {
    std::size_t got = 0;
    // The cache looks at the file it kept; a file found before that has gone
    // since is searched for again.
    const std::string found = font_file_to_read(file_name, false);
    CachedRead read = read_file_cached(found, block, size, got, font_file_form(file_name, found));
    if (read == CachedRead::not_found && found != file_name) {
      const std::string again = font_file_to_read(file_name);
      read = read_file_cached(again, block, size, got, font_file_form(file_name, again));
    }
    switch (read) {
      case CachedRead::done: return got;
      case CachedRead::read_error: fatal_error(MsgFontReadError, file_name);
      case CachedRead::not_found: break;
    }
    if (!font_prompt_hook || !font_prompt_hook(file_name)) fatal_error(MsgFontNotFound, file_name);
  }
}

// Takes `block` as the entry's index after checking that it can be used;
// stops with 130 before taking it when not.
void adopt_index(FontEntry& e, uint8_t* block, const std::string& file_name) {
  GlyphRecord a = glyph_record(block, glyph_number(block, 'A'));
  long glyph_size = glyph_file_size(block);
  // An unusable mark, or no size when the last record lies outside the index.
  if (index_field(block, offsetof(FontIndexFile, must_be_zero)) != 0 || glyph_size < 0)
    fatal_error(MsgFontUnusable, file_name);
  e.ascent = a.baseline;
  e.underline_offset = index_field(block, offsetof(FontIndexFile, underline_offset));
  e.underline_thickness = index_field(block, offsetof(FontIndexFile, underline_thickness));
  e.glyph_data_size = glyph_size;
  e.index_data = block;
}

}  // namespace

int register_font(const std::string& name) {
  int free_entry = 0;
  for (int n = 1; n <= FontTableSize; ++n) {
    const FontEntry& e = font_entry(n);
    if (e.name.empty()) {
      if (!free_entry) free_entry = n;
    } else if (e.name == name) {
      return n;
    }
  }
  if (!free_entry) fatal_error(MsgTooManyFonts);
  FontEntry& e = font_entry(free_entry);
  e = FontEntry{};
  e.name = name;
  e.index_size = FontIndexSize;
  return free_entry;
}

void load_font_file(int number, int kind) {
  FontEntry& e = font_entry(number);
  std::string file_name = e.name + (kind == FontIndex ? ".key" : ".bdy");
  if (kind == FontIndex && font_index_source) {
    uint8_t* lent = font_index_source(e.name);
    e.last_use = font_table.use_counter++;
    adopt_index(e, lent, file_name);
    e.index_lent = true;
    return;
  }
  long size = kind == FontIndex ? e.index_size : e.glyph_data_size;
  if (size <= 0) fatal_error(MsgFontSizeZero);

  auto* block = static_cast<uint8_t*>(take_releasing(static_cast<std::size_t>(size)));
  if (!block) fatal_error(MsgFontNoMemory, file_name);
  // From here the block belongs to no entry yet: give it back on every stop.
  struct Guard {
    uint8_t* block;
    ~Guard() { heap_give(block); }
  } guard{block};

  void* probe = take_releasing(FontFileBufferSize);
  if (!probe) fatal_error(MsgBufferNoMemory, file_name);
  heap_give(probe);

  std::size_t got = read_font_file(file_name, block, static_cast<std::size_t>(size));
  if (got < static_cast<std::size_t>(size)) fatal_error(MsgFontTooShort, file_name);

  e.last_use = font_table.use_counter++;
  if (kind == FontIndex) {
    adopt_index(e, block, file_name);
  } else {
    e.glyph_data = block;
    e.glyph_load = ++font_table.glyph_loads;
  }
  guard.block = nullptr;
}

void use_font(int number) {
  FontEntry& e = font_entry(number);
  if (!e.index_data)
    load_font_file(number, FontIndex);
  else
    e.last_use = font_table.use_counter++;
}

void select_fonts(const char* const* names, FontSlots& slots) {
  slots.fill(0);
  for (int i = 0; i < MaxFonts && names[i]; ++i) {
    std::string name = names[i];
    if (name.find(':') == std::string::npos) name = format_state.font_drive + name;
    int number = register_font(name);
    slots[i] = static_cast<int16_t>(number);
    use_font(number);
  }
}

const uint8_t* get_font_index(const FontSlots& slots, int slot) {
  // The slot must lie within the selection, which ends at the first 0.
  if (slot < 1 || slot > FontTableSize) return nullptr;
  for (int i = 0; i < slot; ++i)
    if (slots[i] == 0) return nullptr;
  int number = slots[slot - 1];
  if (number < 1 || number > FontTableSize) return nullptr;
  FontEntry& e = font_entry(number);
  if (!e.index_data) load_font_file(number, FontIndex);
  return e.index_data;
}

int release_font() {
  FontEntry* oldest = nullptr;
  for (FontEntry& e : font_table.entries) {
    if (!e.index_data && !e.glyph_data) continue;
    if (!oldest || e.last_use < oldest->last_use) oldest = &e;
  }
  if (!oldest) return 0;
  give_back(*oldest);
  return 1;
}

void release_all_fonts() {
  for (FontEntry& e : font_table.entries) give_back(e);
}

void clear_font_table() {
  release_all_fonts();
  font_table = FontTable{};
}

std::string font_not_found_prompt(const std::string& file_name, const std::string& continue_key_name) {
  return "\r\nFont file " + file_name + " not found.\r\n" + "Enter space or " + continue_key_name +
         " to try again, ESC to abort.\r\n";
}

}  // namespace lf

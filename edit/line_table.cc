// Line records, the font/tab list ring, and the fonts the editor loads for
// measuring (only the 2048-byte key part of each).
#include "edit/line_table.h"

#include <cstring>
#include <string>
#include <vector>

#include "compose/file_names.h"
#include "compose/font_sets.h"
#include "compose/format_state.h"
#include "edit/editor_messages.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/text_buffer.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/invariant.h"

namespace lf {

LineTable line_table;
// Holds names and count only; the key parts themselves lie in work_areas.font_keys.
LoadedFonts loaded_fonts;

namespace {
FontTabEntry* ring = nullptr;              // the first entry, or null
// Lets line records name an entry by a 16-bit number instead of a pointer. Numbers stay valid
// until all entries are released together.
std::vector<FontTabEntry*> entry_numbers;  // entry n at index n - 1

constexpr int MaxLoadedFonts = 10;
}  // namespace

// The check is against the capacity of the line area, not last_line, so a record may be filled
// before it counts as part of the page.
LineRecord& line_record(int index) {
  LF_DCHECK(index >= 0 && index < work_areas.line_capacity);
  return work_areas.lines[index];
}

char* line_text(const LineRecord& record) { return text_buffer.text_start + record.start; }

FontTabEntry* font_tab_entry(uint16_t number) {
  if (number == 0 || number > entry_numbers.size()) return nullptr;
  return entry_numbers[number - 1];
}

uint16_t add_font_tab_entry(const int16_t* values, int count, bool is_font) {
  // Numbers must fit 16 bits and 0 means no entry, so 65535 is the highest.
  if (count == 0 || entry_numbers.size() >= 0xFFFF) return 0;  // an empty list gives no entry
  std::size_t bytes = sizeof(FontTabEntry) + sizeof(int16_t) * static_cast<std::size_t>(count + 1);
  auto* e = static_cast<FontTabEntry*>(heap_take(bytes));
  if (!e) {
    show_message(is_font ? MsgNoFontMemory : MsgNoTabMemory);
    return 0;
  }
  // Three values give 6 + 2 * 4 = 14. This is less than the bytes taken from the heap where
  // pointers are wider than 16 bits.
  e->size = static_cast<int16_t>(6 + 2 * (count + 1));
  e->count = static_cast<int16_t>(count);
  std::memcpy(e->values(), values, sizeof(int16_t) * static_cast<std::size_t>(count));
  e->values()[count] = 0;
  if (!ring) {
    ring = e->next = e->previous = e;
  } else {
    // Linking in before the first entry puts the new one at the end of the ring.
    e->next = ring;
    e->previous = ring->previous;
    ring->previous->next = e;
    ring->previous = e;
  }
  entry_numbers.push_back(e);
  return static_cast<uint16_t>(entry_numbers.size());
}

void release_font_tab_entries() {
  bool size_error = false;
  if (ring) {
    FontTabEntry* e = ring;
    do {
      // Read before the entry is given back, since its memory may not be used afterwards.
      FontTabEntry* next = e->next;
      if (e->size < 1) size_error = true;
      heap_give(e);
      e = next;
    } while (e != ring);
  }
  ring = nullptr;
  entry_numbers.clear();
  if (size_error) internal_message("Size error in font/tabs entry.");
}

int editor_font_number(const char* name) {
  std::string checked;
  int r = check_file_name(name, checked, "", "", KeepExtension);
  auto fail = [](int message, int sub, const std::string& shown) {
    show_message(message, sub, shown);
    editor_state.counting = false;
    if (editor_state.status_drawn) draw_status_lines();
    return 0;
  };
  if (r != 0) return fail(MsgFontNotFound, r, name);
  add_default_drive(checked, format_state.font_drive);
  // 40 characters and the zero fill a name slot of 41. Cutting before the search lets a long name
  // match its stored, shortened form.
  if (checked.size() > 40) checked.resize(40);
  for (int i = 0; i < loaded_fonts.count; ++i)
    if (checked == loaded_fonts.names[i]) return i + 1;
  // Tested after the search, so a font already loaded is still found when the table is full.
  if (loaded_fonts.count >= MaxLoadedFonts) return fail(MsgTooManyFonts, 0, std::string());
  if (loaded_fonts.count >= work_areas.font_blocks) return fail(MsgNoFontBlock, 0, std::string());
  std::string key_name = checked + ".key";
  auto file = open_font_file(key_name);
  if (!file) {
    note_host_error(false);
    if (report_dos_error()) return 0;
    return fail(MsgFontNotFound, 0, key_name);
  }
  // The block after the last loaded font. The count goes up only after a full read, so a failed
  // load leaves the block free for the next font.
  uint8_t* block = work_areas.font_keys + static_cast<std::size_t>(loaded_fonts.count) * FontKeyBlock;
  long got = file->read(block, FontKeyBlock);
  if (got < 0) {
    note_host_error(false);
    if (report_dos_error()) return 0;
    return fail(MsgFontReadError, 0, key_name);
  }
  file->close();
  if (got < FontKeyBlock) return fail(MsgFontTooShort, 0, key_name);
  std::strcpy(loaded_fonts.names[loaded_fonts.count], checked.c_str());
  // The new count is also the font's number: the first font lies in block 0 and gets number 1.
  return ++loaded_fonts.count;
}

const uint8_t* editor_font_key(int number) {
  if (number < 1 || number > loaded_fonts.count) return nullptr;
  return work_areas.font_keys + static_cast<std::size_t>(number - 1) * FontKeyBlock;
}

// Key blocks are not cleared; with the count at 0 the next font loaded overwrites block 0.
void forget_loaded_fonts() { loaded_fonts = LoadedFonts{}; }

}  // namespace lf

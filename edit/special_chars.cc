/*
 * Lets the user pick an accented character in two keystrokes, a base letter and then a number.
 * Both prompts are drawn from one table, and the chosen code goes into editor_state.last_key,
 * where the caller finds it when EdTypeChar is returned.
 */
#include "edit/special_chars.h"

#include <cstdio>

#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/key_table.h"
#include "screen/text_screen.h"

namespace lf {

// Forms not listed are zero, and that zero ends a row. Base letters are case-sensitive: 'c' and
// 'C' are separate rows.
const SpecialChar SpecialCharTable[10] = {
    {'a', {160, 133, 131, 132, 134}},
    {'c', {135}},
    {'e', {130, 138, 136, 137}},
    {'i', {161, 141, 140, 139}},
    {'n', {164}},
    {'o', {162, 149, 147, 148}},
    {'u', {163, 151, 150, 129}},
    {'y', {152}},
    {'C', {128}},
    {'L', {156}},
};

int select_special_char() {
  clear_menu_area();
  set_cursor(0, screen_layout.menu_row);
  write_text("Select special character: ", 0);
  char text[16];
  for (const SpecialChar& s : SpecialCharTable) {
    std::snprintf(text, sizeof text, "%c ", s.base);
    write_text(text, 0);
  }
  int key = editor_read_key();
  const SpecialChar* row = nullptr;
  for (const SpecialChar& s : SpecialCharTable)
    if (s.base == key) row = &s;
  if (!row) return EdNone;
  set_cursor(0, screen_layout.menu_row + 1);
  std::snprintf(text, sizeof text, "%c:", row->base);
  write_text(text, 0);
  int count = 0;
  for (; count < 5 && row->forms[count]; ++count) {
    std::snprintf(text, sizeof text, " %d=", count + 1);
    write_text(text, 0);
    write_cell(row->forms[count], 0);
  }
  write_text(" ? ", 0);
  key = editor_read_key();
  // Only the digits just shown are accepted. For 'e' count is 4, so '1' to '4' pass, and '2' gives
  // forms[1], 138.
  if (key < '1' || key > '0' + count) return EdNone;
  write_cell(static_cast<uint8_t>(key), 0);
  editor_state.last_key = row->forms[key - '1'];
  return EdTypeChar;
}

}  // namespace lf

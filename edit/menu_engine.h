// Menus: static tables of items shown in the menu area, walked with the
// cursor and letter keys, building menu_selection from the actions of the
// chosen items; one-line input fields; the yes/no question.
#pragma once
#include <cstdint>
#include <string>

namespace lf {

// Key of an item: 0 a label, 1 chosen by its first letter, otherwise the key
// code that chooses it (F1 = 182 .. F10 = 191; 13, 182 and 27 in sub-menus
// are legends that only describe keys).
constexpr uint8_t ItemLabel = 0;
constexpr uint8_t ItemLetter = 1;

struct MenuItem {
  uint8_t column;
  uint8_t row;        // added to menu_row
  uint8_t attribute;  // attribute index: 0 normal, 1 reverse
  uint8_t key;
  const MenuItem* sub_menu;  // shown after the item is chosen; null ends the selection
  const char* action;        // appended to menu_selection; "#" value field, "*" file name, "*t" template name
  const char* text;          // null ends the menu
};

// Filled by the fields: file names and values.
extern std::string typed_name;
extern std::string typed_value;

// Null when a selection was completed (in menu_selection); otherwise the
// menu that was showing when the user cancelled (menu_selection empty).
// `first_key` (a function key) chooses its top-bar item at once.
const MenuItem* run_menu(const MenuItem* menu, int first_key = 0);
// 1 confirmed, -1 cancelled.
int edit_field(const MenuItem* menu, const MenuItem* item);
// True for y or Y, false for n or N; other keys beep and ask again.
bool ask_yes_no(const char* question);

void draw_menu(const MenuItem* menu);
void clear_menu(const MenuItem* menu);

}  // namespace lf

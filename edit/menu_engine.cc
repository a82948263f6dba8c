#include "edit/menu_engine.h"

#include <cctype>

#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/file_list.h"
#include "edit/help_viewer.h"
#include "edit/key_table.h"
#include "screen/text_screen.h"

namespace lf {

std::string typed_name;
std::string typed_value;

namespace {

void error_beep() { play_tone(39, 3); }

bool is_field(const MenuItem* item) {
  return item && item->action && (item->action[0] == '#' || item->action[0] == '*');
}

// A field starts two columns after the last non-blank character of the item
// text and is as long as the remaining trailing blanks minus one.
void field_geometry(const MenuItem* item, int& start, int& length) {
  int n = static_cast<int>(std::char_traits<char>::length(item->text));
  int last = n - 1;
  while (last >= 0 && item->text[last] == ' ') --last;
  start = item->column + last + 2;
  length = n - 1 - last - 1;
  if (length < 0) length = 0;
}

int screen_row(const MenuItem* item) { return screen_layout.menu_row + item->row; }

void draw_item(const MenuItem* item, bool highlighted) {
  if (is_field(item) && highlighted) {
    int start, length;
    field_geometry(item, start, length);
    std::string text = item->text;
    int label = start - item->column;
    set_cursor(item->column, screen_row(item));
    write_text(text.substr(0, static_cast<std::size_t>(label)).c_str(), item->attribute);
    write_text(std::string(static_cast<std::size_t>(length), ' ').c_str(), 1);
    set_cursor(start, screen_row(item));
    return;
  }
  set_cursor(item->column, screen_row(item));
  write_text(item->text, highlighted ? 1 : item->attribute);
}

const MenuItem* first_letter_item(const MenuItem* menu) {
  for (const MenuItem* i = menu; i->text; ++i)
    if (i->key == ItemLetter) return i;
  return nullptr;
}

int count(const MenuItem* menu) {
  int n = 0;
  while (menu[n].text) ++n;
  return n;
}

char first_letter(const MenuItem* item) {
  const char* t = item->text;
  return static_cast<char>(std::tolower(static_cast<unsigned char>(t[0] == ' ' ? t[1] : t[0])));
}

// The next (step 1) or previous (step -1) letter item from `from`, wrapping,
// that satisfies `ok`; null when none before coming back to `from`.
template <typename Ok>
const MenuItem* step_item(const MenuItem* menu, const MenuItem* from, int step, Ok ok) {
  int n = count(menu);
  int at = static_cast<int>(from - menu);
  for (int k = 1; k <= n; ++k) {
    const MenuItem* i = menu + ((at + step * k) % n + n) % n;
    if (i->key == ItemLetter && ok(i)) return i;
  }
  return nullptr;
}

}  // namespace

void draw_menu(const MenuItem* menu) {
  for (const MenuItem* i = menu; i->text; ++i) draw_item(i, false);
}

void clear_menu(const MenuItem* menu) {
  for (const MenuItem* i = menu; i->text; ++i) {
    set_cursor(0, screen_row(i));
    clear_to_line_end();
  }
}

int edit_field(const MenuItem* menu, const MenuItem* item) {
  std::string& buffer = item->action[0] == '*' ? typed_name : typed_value;
  buffer.clear();
  int start, length;
  field_geometry(item, start, length);
  draw_item(item, true);
  for (;;) {
    set_cursor(start + static_cast<int>(buffer.size()), screen_row(item));
    int command = next_command(0);
    int key = editor_state.last_key;
    if (command == EdTypeChar && key >= 32 && key <= 126) {
      if (static_cast<int>(buffer.size()) < length) {
        write_cell(static_cast<uint8_t>(key), 1);
        buffer += static_cast<char>(key);
      } else {
        play_tone(700, 3);
      }
    } else if (command == EdBackspace) {
      if (!buffer.empty()) {
        buffer.pop_back();
        set_cursor(start + static_cast<int>(buffer.size()), screen_row(item));
        write_cell(' ', 1);
      }
    } else if (command == EdHelp) {
      show_help(menu, item);
      draw_item(item, true);
      for (char c : buffer) write_cell(static_cast<uint8_t>(c), 1);
    } else if (command == EdEnter) {
      return 1;
    } else if (command == EdSaveExit) {
      buffer.clear();
      return -1;
    } else {
      error_beep();
    }
  }
}

namespace {

// Where a walk through the menus stands: the menu showing and its
// highlighted item (null in a menu without letter items, or before the
// first key of a walk started by a function key).
struct MenuWalk {
  const MenuItem* menu;
  const MenuItem* current = nullptr;
};

// What one step of the walk leads to.
enum class MenuStep { go_on, selected, cancelled };

// Shows `menu` with its first letter item highlighted.
void open_menu(MenuWalk& walk, const MenuItem* menu) {
  walk.menu = menu;
  draw_menu(menu);
  walk.current = first_letter_item(menu);
  if (walk.current) draw_item(walk.current, true);
}

void highlight(MenuWalk& walk, const MenuItem* next) {
  if (walk.current) draw_item(walk.current, false);
  walk.current = next;
  draw_item(walk.current, true);
  if (!is_field(walk.current)) restore_text_cursor();
}

MenuStep cancel() {
  clear_menu_area();
  editor_state.menu_selection.clear();
  return MenuStep::cancelled;
}

// Adds `text` to the selection; the selection is complete unless `item`
// leads on to a sub-menu, which is shown.
MenuStep go_on_from(MenuWalk& walk, const MenuItem* item, const std::string& text) {
  clear_menu_area();
  editor_state.menu_selection += text;
  if (!item->sub_menu) return MenuStep::selected;
  open_menu(walk, item->sub_menu);
  return MenuStep::go_on;
}

MenuStep choose(MenuWalk& walk, const MenuItem* item) {
  return go_on_from(walk, item, item->action ? item->action : "");
}

// The highlighted item is a field: what is typed into it goes into the
// selection. A file-name pattern with ? or * shows the matching files and
// offers the field again.
MenuStep fill_field(MenuWalk& walk) {
  const MenuItem* field = walk.current;
  int result;
  while ((result = edit_field(walk.menu, field)) > 0 && field->action[0] == '*' && is_file_pattern(typed_name)) {
    list_files(typed_name, field->action[1] == 't' ? "*.tem" : "*.pre");
    draw_menu(walk.menu);
  }
  restore_file_list_area();
  if (result < 0) return cancel();
  return go_on_from(walk, field, field->action[0] == '*' ? typed_name : typed_value);
}

// A menu key: the item with that key, or the letter item it is the first letter of.
MenuStep choose_by_key(MenuWalk& walk, int code) {
  for (const MenuItem* i = walk.menu; i->text; ++i)
    if (i->key == code || (i->key == ItemLetter && first_letter(i) == code)) return choose(walk, i);
  error_beep();
  return MenuStep::go_on;
}

// The cursor keys: right, Tab and left step through the letter items, up
// and down through those in the same column.
void move_highlight(MenuWalk& walk, int command) {
  if (!walk.current) {
    error_beep();
    return;
  }
  int column = walk.current->column;
  const MenuItem* next = nullptr;
  if (command == EdCursorRight || command == EdTab)
    next = step_item(walk.menu, walk.current, 1, [](const MenuItem*) { return true; });
  else if (command == EdCursorLeft)
    next = step_item(walk.menu, walk.current, -1, [](const MenuItem*) { return true; });
  else
    next = step_item(walk.menu, walk.current, command == EdCursorDown ? 1 : -1,
                     [column](const MenuItem* i) { return i->column == column; });
  if (next) highlight(walk, next);
}

// A blank steps to the next letter item.
void step_to_next(MenuWalk& walk) {
  if (!walk.current) {
    error_beep();
    return;
  }
  highlight(walk, step_item(walk.menu, walk.current, 1, [](const MenuItem*) { return true; }));
}

// A letter steps to the next item that starts with it.
void step_to_letter(MenuWalk& walk, int code) {
  char wanted = static_cast<char>(std::tolower(code));
  const MenuItem* from = walk.current ? walk.current : walk.menu + count(walk.menu) - 1;
  const MenuItem* next =
      step_item(walk.menu, from, 1, [wanted](const MenuItem* i) { return first_letter(i) == wanted; });
  if (!next)
    error_beep();
  else if (next != walk.current)
    highlight(walk, next);
}

// One editing command while a menu shows.
MenuStep obey(MenuWalk& walk, int command, int code) {
  switch (command) {
    case EdEnter:
      if (walk.current) return choose(walk, walk.current);
      error_beep();
      return MenuStep::go_on;
    case EdMenuKey: return choose_by_key(walk, code);
    case EdHelp:
      show_help(walk.menu, walk.current);
      if (walk.current) draw_item(walk.current, true);
      if (!is_field(walk.current)) restore_text_cursor();
      return MenuStep::go_on;
    case EdSaveExit: return cancel();
    case EdCursorRight:
    case EdTab:
    case EdCursorLeft:
    case EdCursorUp:
    case EdCursorDown: move_highlight(walk, command); return MenuStep::go_on;
    default:
      // Any other key is taken for the letter it types.
      if (command == EdTypeChar && code == ' ')
        step_to_next(walk);
      else
        step_to_letter(walk, code);
      return MenuStep::go_on;
  }
}

}  // namespace

const MenuItem* run_menu(const MenuItem* menu, int first_key) {
  editor_state.menu_selection.clear();
  MenuWalk walk{menu};
  // A function key given at the start chooses its item before anything is drawn.
  if (first_key == 0) {
    clear_menu_area();
    open_menu(walk, menu);
  }
  int key = first_key;
  for (;;) {
    MenuStep step;
    if (is_field(walk.current)) {
      step = fill_field(walk);
    } else {
      if (!walk.current) restore_text_cursor();
      int command = next_command(key);
      key = 0;
      step = obey(walk, command, editor_state.last_key);
    }
    if (step == MenuStep::selected) return nullptr;
    if (step == MenuStep::cancelled) return walk.menu;
  }
}

bool ask_yes_no(const char* question) {
  clear_menu_area();
  for (;;) {
    set_cursor(0, screen_layout.menu_row);
    clear_to_line_end();
    write_text(question, 0);
    int key = editor_read_key();
    if (key == 'y' || key == 'Y') return true;
    if (key == 'n' || key == 'N') return false;
    play_tone(39, 3);
  }
}

}  // namespace lf

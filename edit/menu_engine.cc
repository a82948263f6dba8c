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

const MenuItem* run_menu(const MenuItem* menu, int first_key) {
  editor_state.menu_selection.clear();
  const MenuItem* current = nullptr;
  if (first_key == 0) {
    clear_menu_area();
    draw_menu(menu);
    current = first_letter_item(menu);
    if (current) draw_item(current, true);
  }
  auto highlight = [&](const MenuItem* next) {
    if (current) draw_item(current, false);
    current = next;
    draw_item(current, true);
    if (!is_field(current)) restore_text_cursor();
  };
  // Returns true when the selection is complete.
  auto choose = [&](const MenuItem* item) {
    editor_state.menu_selection += item->action ? item->action : "";
    clear_menu_area();
    if (!item->sub_menu) return true;
    menu = item->sub_menu;
    draw_menu(menu);
    current = first_letter_item(menu);
    if (current) draw_item(current, true);
    return false;
  };
  int key = first_key;
  for (;;) {
    if (is_field(current)) {
      int result;
      // A file-name pattern with ? or * shows the matching files and offers
      // the field again.
      while ((result = edit_field(menu, current)) > 0 && current->action[0] == '*' &&
             is_file_pattern(typed_name)) {
        list_files(typed_name, current->action[1] == 't' ? "*.tem" : "*.pre");
        draw_menu(menu);
      }
      restore_file_list_area();
      if (result < 0) {
        clear_menu_area();
        editor_state.menu_selection.clear();
        return menu;
      }
      clear_menu_area();
      editor_state.menu_selection += current->action[0] == '*' ? typed_name : typed_value;
      if (!current->sub_menu) return nullptr;
      menu = current->sub_menu;
      draw_menu(menu);
      current = first_letter_item(menu);
      if (current) draw_item(current, true);
      continue;
    }
    if (!current) restore_text_cursor();
    int command = next_command(key);
    key = 0;
    int code = editor_state.last_key;
    switch (command) {
      case EdEnter:
        if (!current) {
          error_beep();
        } else if (choose(current)) {
          return nullptr;
        }
        break;
      case EdMenuKey: {
        const MenuItem* found = nullptr;
        for (const MenuItem* i = menu; i->text && !found; ++i)
          if (i->key == code || (i->key == ItemLetter && first_letter(i) == code)) found = i;
        if (!found) {
          error_beep();
        } else {
          if (choose(found)) return nullptr;
        }
        break;
      }
      case EdHelp:
        show_help(menu, current);
        if (current) draw_item(current, true);
        if (!is_field(current)) restore_text_cursor();
        break;
      case EdSaveExit:
        clear_menu_area();
        editor_state.menu_selection.clear();
        return menu;
      case EdCursorRight:
      case EdTab:
      case EdCursorLeft:
      case EdCursorUp:
      case EdCursorDown: {
        if (!current) {
          error_beep();
          break;
        }
        int column = current->column;
        const MenuItem* next = nullptr;
        if (command == EdCursorRight || command == EdTab)
          next = step_item(menu, current, 1, [](const MenuItem*) { return true; });
        else if (command == EdCursorLeft)
          next = step_item(menu, current, -1, [](const MenuItem*) { return true; });
        else
          next = step_item(menu, current, command == EdCursorDown ? 1 : -1,
                           [column](const MenuItem* i) { return i->column == column; });
        if (next) highlight(next);
        break;
      }
      default: {
        if (command == EdTypeChar && code == ' ') {
          if (!current) {
            error_beep();
            break;
          }
          highlight(step_item(menu, current, 1, [](const MenuItem*) { return true; }));
          break;
        }
        char wanted = static_cast<char>(std::tolower(code));
        const MenuItem* from = current ? current : menu + count(menu) - 1;
        const MenuItem* next =
            step_item(menu, from, 1, [wanted](const MenuItem* i) { return first_letter(i) == wanted; });
        if (!next || next == current) {
          if (!next) error_beep();
        } else {
          highlight(next);
        }
        break;
      }
    }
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

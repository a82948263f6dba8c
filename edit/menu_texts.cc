// The texts the F5 and F6 menus show from buffers, filled before the menu is
// run.
#include <cstdio>
#include <cstring>
#include <string>

#include "compose/format_state.h"
#include "edit/editor_screen.h"
#include "edit/line_table.h"
#include "edit/menus.h"
#include "edit/page_measure.h"
#include "edit/text_buffer.h"

namespace lf {
namespace {

constexpr int F5 = 186, F6 = 187;
constexpr std::size_t FontListLength = 79;
constexpr int MaxListedFonts = 9;

char hue_digit(int hue) { return static_cast<char>('0' + (hue < 0 ? 0 : hue > 9 ? 9 : hue)); }

// " 1=C24 2=P40I " for the cursor line's fonts, or " undefined.".
void fill_font_list() {
  std::string text = " ";
  FontTabEntry* e = text_buffer.page_open && line_table.last_line >= 0
                        ? font_tab_entry(line_record(cursor_record()).font_entry)
                        : nullptr;
  if (!e || e->count == 0) {
    text += "undefined.";
  } else {
    for (int i = 0; i < e->count && i < MaxListedFonts; ++i) {
      int number = e->values()[i];
      if (number < 1 || number > loaded_fonts.count) continue;
      // The name without the font drive it was loaded from.
      std::string name = loaded_fonts.names[number - 1];
      std::size_t cut = name.find_last_of(":\\");
      if (cut != std::string::npos) name = name.substr(cut + 1);
      text += std::to_string(i + 1) + "=" + name + " ";
    }
  }
  if (text.size() > FontListLength) text.resize(FontListLength);
  std::memcpy(font_list_text, text.c_str(), text.size() + 1);
}

}  // namespace

void prepare_menu_texts(int key) {
  if (key == F5) fill_font_list();
  if (key != F6) return;
  std::snprintf(default_hues_text, sizeof default_hues_text, " F10 Defaults = %c %c %c ",
                hue_digit(format_state.default_hue_foreground), hue_digit(format_state.default_hue_box_fill),
                hue_digit(format_state.default_hue_background));
  std::snprintf(current_hue_text, sizeof current_hue_text, " \\h? = %c ", hue_digit(page_measure_values.current_hue));
}

}  // namespace lf

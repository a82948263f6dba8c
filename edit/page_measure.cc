/*
 * Replays the open page through the command interpreter without drawing, to learn how far down its
 * lines reach and which margins and hue apply at the cursor line. measure_page matches the lines
 * to the records of the line table and adds up heights from line_height, which looks up font cells
 * through the editor's key blocks. measure_line instead runs one record through the line formatter
 * in measuring mode, with those key blocks lent to the font table for the duration of the call.
 * The replay resets and overwrites format_state, so values there from before measure_page do not
 * survive it.
 */
#include "edit/page_measure.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "compose/composition_mode.h"
#include "compose/dot_commands.h"
#include "compose/fatal_error.h"
#include "compose/font_format.h"
#include "compose/font_table.h"
#include "compose/format_line.h"
#include "compose/format_state.h"
#include "edit/editor_messages.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/line_table.h"
#include "edit/page_table.h"
#include "edit/text_buffer.h"
#include "platform/keyboard.h"

namespace lf {

PageMeasureValues page_measure_values;

namespace {

// Boxes nested deeper than this are still counted but not saved, so their ends restore nothing.
constexpr int MaxSavedBoxes = 10;

// The four line values of the box or .define in force.
struct LineValues {
  int vertical_line, horizontal_line, space_beside, space_below;
};

struct SavedBox {
  int left, right;
  LineValues values;
};

// A copy, so later changes in format_state reach a measurement only when the next .define line
// takes a new one.
LineValues define_values() {
  return {format_state.define_vertical_line, format_state.define_horizontal_line, format_state.define_space_beside,
          format_state.define_space_below};
}

// The fonts of a record as editor font numbers (1..10), at most MaxFonts.
int record_fonts(const LineRecord& record, int16_t* numbers) {
  FontTabEntry* e = font_tab_entry(record.font_entry);
  if (!e) return 0;
  int n = std::min<int>(e->count, MaxFonts);
  std::memcpy(numbers, e->values(), sizeof(int16_t) * static_cast<std::size_t>(n));
  return n;
}

int cell_height(int editor_font) {
  // A font without a key block counts as height 0 and so cannot raise a line's maximum.
  const uint8_t* key = editor_font_key(editor_font);
  return key ? index_field(key, 14) : 0;
}

// The line of a record, copied and ended by a NUL (the open page's last
// line may have no line end before the gap).
void copy_line(const LineRecord& record, char* out) {
  // `out` must hold MaxLineChars + 1 bytes; a longer record is cut to fit.
  int n = std::min<int>(record.length, MaxLineChars);
  std::memcpy(out, line_text(record), static_cast<std::size_t>(n));
  out[n] = '\0';
}

// The editor's key blocks lent to the font table for the line formatter:
// each loaded font gets its entry; an entry without index data borrows the
// editor's block until the measurement ends.
class LentFonts {
 public:
  explicit LentFonts(const LineRecord& record) {
    slots_.fill(0);
    int16_t numbers[MaxFonts];
    int n = record_fonts(record, numbers);
    for (int i = 0; i < n; ++i) {
      const uint8_t* key = editor_font_key(numbers[i]);
      // Slots are filled in order and the rest stay 0, so slot i keeps matching font number i + 1
      // of the line.
      if (!key) break;
      int entry = 0;
      try {
        entry = register_font(loaded_fonts.names[numbers[i] - 1]);
      } catch (const FatalStop&) {
        break;  // the font table is full of other names: the line's later fonts count as none
      }
      FontEntry& e = font_entry(entry);
      // An entry with data of its own is left out of lent_, since the destructor would otherwise
      // clear a pointer it did not set. A font listed twice under one entry is lent once, because
      // the second round finds the data in place.
      if (!e.index_data) {
        e.index_data = const_cast<uint8_t*>(key);
        lent_[lent_count_++] = entry;
      }
      slots_[static_cast<std::size_t>(i)] = static_cast<int16_t>(entry);
    }
  }
  // Also runs when the formatter throws, because the object lives inside the try block of
  // measure_line. The pointers are cleared, not freed: the blocks still belong to the editor.
  ~LentFonts() {
    for (int i = 0; i < lent_count_; ++i) font_entry(lent_[i]).index_data = nullptr;
  }
  const FontSlots& slots() const { return slots_; }

 private:
  FontSlots slots_{};
  int lent_[MaxFonts] = {};
  int lent_count_ = 0;
};

}  // namespace

bool key_is_waiting() { return pending_key != 0 || key_waiting() != 0; }

// Walks the characters with the font in force and keeps the tallest cell. With fonts of heights 20
// and 30, "ab\f2c" gives 20 for a and b, switches at \f2, and returns 30 because of c. An empty
// line gets the height of font 1 from the last call of use().
int line_height(const LineRecord& record) {
  int16_t numbers[MaxFonts];
  int fonts = record_fonts(record, numbers);
  if (fonts == 0) return 0;
  const char* text = line_text(record);
  int font = 1, height = 0;
  auto use = [&] { height = std::max(height, cell_height(numbers[font - 1])); };
  for (int i = 0; i < record.length; ++i) {
    if (text[i] != '\\') {
      use();
      continue;
    }
    if (i + 1 >= record.length) break;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[++i])));
    if (c == 'f' && i + 1 < record.length) {
      int n = text[i + 1] - '0';
      // A digit outside the line's fonts is skipped like a valid one but leaves the font
      // unchanged.
      if (n >= 1 && n <= fonts) font = n;
      ++i;
    }
  }
  use();  // the line's end carries the font in force
  return height;
}

int measure_line(const LineRecord& record, int start_x) {
  if (key_is_waiting()) return MeasureAbandoned;
  char text[MaxLineChars + 1];
  copy_line(record, text);
  // A dot line prints no text, so it ends where it starts.
  if (text[0] == '.') return start_x;
  static const int16_t no_tabs[1] = {0};
  FontTabEntry* tabs = font_tab_entry(record.tab_entry);
  CompositionModeGuard measuring(CompositionMeasure);
  int x = start_x;
  try {
    LentFonts fonts(record);
    // The formatter is given no x argument; the start reaches it through line_state, which must be
    // set before the call.
    line_state.line_x = static_cast<int16_t>(start_x);
    line_state.explicit_position = 0;
    x = format_text_line(text, tabs ? tabs->values() : no_tabs, fonts.slots(), 0);
  } catch (const FatalStop&) {
    // A line the formatter gives up on counts as its start.
  }
  return x;
}

// Vertical moves count for the lines up to `end`, while margins, hue, bullet and the .goto column
// are frozen after the cursor line. A line counts in full when it starts before `end`.
int measure_page(const char* end, bool want_largest) {
  if (key_is_waiting()) return MeasureAbandoned;
  if (line_table.last_line < 0) return 0;
  reset_page_state();
  const bool section_mode = editor_state.mode == EditMode::section;
  int y = format_state.top_limit_y, y_largest = 0;
  int left = format_state.left_margin_x, right = format_state.right_margin_x, bottom = format_state.bottom_limit_y;
  LineValues values = define_values();
  SavedBox saved[MaxSavedBoxes];
  int depth = 0;
  // goto_state is 0 for none, 1 once a .goto has set a column, and 2 on the first text line after
  // it. The next line up to the cursor clears 2, so with goto_x 300 and text lines A and B the
  // start is 300 with the cursor on A and the left margin with it on B.
  int goto_state = 0, goto_x = 0;
  bool bullet = false;
  int record = 0;
  const LineRecord& cursor = line_record(cursor_record());
  // One past the line end, where the next line starts, so `p < cursor_end` still includes the
  // cursor line itself.
  const char* cursor_end = line_text(cursor) + cursor.length + 1;
  // The hue is written during the walk, the other three values at its end; an abandoned
  // measurement therefore leaves those three as they were.
  page_measure_values.current_hue = format_state.hue_foreground;
  for (const char* p = text_buffer.page_start; p < end && p < text_buffer.page_end;) {
    if (key_is_waiting()) return MeasureAbandoned;
    if (record > line_table.last_line) break;
    const char* next =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(text_buffer.page_end - p)));
    next = next ? next + 1 : text_buffer.page_end;
    bool up_to_cursor = p < cursor_end;
    format_state.first_page_line = (page_table.current_page == 0 && p == text_buffer.page_start) ? 1 : 0;
    // The line on its own: the open page's last line may run into the gap.
    char line[MaxLineChars + 2];
    // Room for the line end is included, and one byte is kept for the NUL.
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(next - p), MaxLineChars + 1);
    std::memcpy(line, p, n);
    line[n] = '\0';
    interpret_line(line);
    if (goto_state == 2 && up_to_cursor) goto_state = 0;
    const LineRecord& r = line_record(record);
    // In section mode dot commands have no record, so `record` waits until the walk reaches the
    // line it describes. In custom mode it advances with each line.
    bool own_line = p == line_text(r);
    switch (format_state.command_type) {
      case CmdPage:
        if (up_to_cursor) {
          left = format_state.left_margin_x, right = format_state.right_margin_x, bottom = format_state.bottom_limit_y;
          y = format_state.top_limit_y;
        }
        break;
      case CmdMargins:
        if (up_to_cursor) left = format_state.left_margin_x, right = format_state.right_margin_x;
        break;
      case CmdUp: y = std::max(0, y - format_state.move_up); break;
      case CmdDown:
        y += format_state.move_down;
        // A position past 32767 starts again from 0 instead of being held at the limit.
        if (y > INT16_MAX) y = 0;
        break;
      case CmdGoto:
        if (up_to_cursor && format_state.goto_x > 0) goto_state = 1, goto_x = format_state.goto_x;
        if (format_state.goto_y >= 0) y = format_state.goto_y;
        break;
      case CmdBullet:
        if (up_to_cursor) bullet = format_state.bullet_end == 0;
        break;
      case CmdBox:
        if (format_state.box_end) {
          // The closing line and its space use the values of the box being ended, so they are
          // added before the outer values return.
          y += values.horizontal_line + values.space_below;
          if (depth >= 1) {
            --depth;
            if (depth < MaxSavedBoxes) {
              values = saved[depth].values;
              if (up_to_cursor) left = saved[depth].left, right = saved[depth].right;
            }
          }
        } else {
          // depth rises even when nothing is saved, which keeps starts and ends paired. The
          // eleventh box is not saved; its end brings depth to 10 and restores nothing, and the
          // next end restores saved[9].
          if (depth < MaxSavedBoxes) saved[depth] = {left, right, values};
          ++depth;
          values = {format_state.box_vertical_line, format_state.box_horizontal_line, format_state.box_space_beside,
                    format_state.box_space_below};
          if (up_to_cursor) {
            // With margins 100 and 900, a vertical line of 4 and 16 beside it, the text runs from
            // 120 to 880.
            left += values.vertical_line + values.space_beside;
            right -= values.vertical_line + values.space_beside;
          }
          y += values.horizontal_line + values.space_below;
        }
        break;
      case CmdRule:
        // A thickness or space of -1 takes the value of the box or .define in force.
        y += (format_state.rule_thickness == -1 ? values.horizontal_line : format_state.rule_thickness) +
             (format_state.rule_space_below == -1 ? values.space_below : format_state.rule_space_below);
        break;
      case CmdDefine: values = define_values(); break;
      case CmdHue:
        if (up_to_cursor) page_measure_values.current_hue = format_state.hue_foreground;
        break;
      case CmdText: {
        if (up_to_cursor && goto_state == 1) goto_state = 2;
        if (!own_line) {
          internal_message("Bad text line pointer.");
          break;
        }
        // open_page has cut the .nu from this line, so it would otherwise count as an empty text
        // line with a height.
        if (section_mode && r.null_line) break;
        int h = line_height(r);
        if (h > 0) y += h + format_state.line_spacing_adjust;
        break;
      }
      default: break;
    }
    if (!section_mode || own_line) ++record;
    // .up and .goto can move y back, so the furthest point is kept separately.
    y_largest = std::max(y_largest, y);
    p = next;
  }
  int start = goto_state == 2 ? goto_x : left;
  if (bullet) {
    // A bullet item's text begins two tab stops further on.
    FontTabEntry* tabs = font_tab_entry(cursor.tab_entry);
    // Takes the first stop in list order beyond the start, twice: from 100 with stops 50, 150 and
    // 250 it reaches 150, then 250. Without a further stop the start stays put.
    for (int k = 0; k < 2 && tabs; ++k) {
      for (int i = 0; i < tabs->count; ++i) {
        if (tabs->values()[i] > start) {
          start = tabs->values()[i];
          break;
        }
      }
    }
  }
  page_measure_values.line_start_x = start;
  page_measure_values.line_limit = right;
  page_measure_values.page_limit = bottom;
  if (y < 0) y = 0;
  return want_largest ? y_largest : y;
}

}  // namespace lf

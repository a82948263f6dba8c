/*
 * Shows the help topic of a menu: the menu's place in its topic table gives a topic number, the
 * index turns that into a byte offset in the help text, and reading starts there. Pieces of text
 * are then printed until a line starting with a dot opens the next topic or the file ends. Lines
 * starting with a plus sign begin a page. Heading and foot line share one viewer record, which is
 * reset for each topic. All text goes out through the console routines, which move the cursor and
 * scroll as they print.
 */
#include "edit/help_viewer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "edit/editor_messages.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/help_index.h"
#include "edit/menu_engine.h"
#include "edit/menus.h"
#include "platform/files.h"
#include "platform/text_encoding.h"
#include "screen/text_screen.h"

namespace lf {

namespace {

// Help lines are read in pieces of at most this many characters.
constexpr std::size_t HelpPieceLength = 84;
// A page part goes on to a new screen once the text reaches this row.
constexpr int LastTextRow = TextRows - 1 - 2;

struct HelpViewer {
  // Pieces printed on this page plus the rows of its heading, not the cursor's row: a piece that
  // wraps still counts once.
  int row = 0;
  int page_number = 1;
  // 0 when the topic line gives no count; pages then have no heading and only a plain prompt at
  // the foot.
  int page_count = 0;
  std::string topic_title;
  std::string page_title;
};

HelpViewer viewer;

// The column stays as it is, so a line feed alone does not return to the left edge.
void new_line_below() {
  if (text_screen.cursor_row < TextRows - 1) {
    ++text_screen.cursor_row;
  } else {
    scroll_window_up(1, 0, 0, TextColumns - 1, TextRows - 1);
  }
}

// One piece of a line of the help text, its line feed included; false at
// the end of the file. Help text in UTF-8 is read a character at a time in
// code-page spelling.
bool read_help_piece(DosFile& file, std::string& piece) {
  // Stops after a line feed, at the length limit or at the end of the file, so a last line without
  // a line feed is still returned. A longer line comes as several pieces.
  piece.clear();
  const bool utf8 = file.text_form().utf8;
  while (piece.size() < HelpPieceLength) {
    int c = file.get();
    if (c < 0) break;
    if (utf8 && c >= 0x80) {
      std::string sequence(1, static_cast<char>(c));
      // The lead byte tells how many bytes belong together: after 0xE2, which starts a three-byte
      // character, two more are read. The end of the file cuts the sequence short.
      for (int n = utf8_sequence_length(static_cast<uint8_t>(c)); static_cast<int>(sequence.size()) < n;) {
        int d = file.get();
        if (d < 0) break;
        sequence += static_cast<char>(d);
      }
      piece += code_page_text(sequence);
      continue;
    }
    piece += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !piece.empty();
}

// A count written in a field: leading blanks, then digits; anything else 0.
int field_number(const std::string& field) {
  // For an empty or blank field the search gives npos, which fails the loop's first test and
  // leaves 0. The bound on n keeps it from overflowing: "123456" stops at 12345.
  std::size_t i = field.find_first_not_of(' ');
  int n = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9' && n < 10000; ++i) n = n * 10 + (field[i] - '0');
  return n;
}

std::string title_of(const std::string& field) { return field.substr(0, HelpPieceLength); }

void help_page_header() {
  set_text_mode();
  if (viewer.page_count == 0) {
    viewer.row = 0;
    return;
  }
  char text[160];
  set_cursor(8, 0);
  std::snprintf(text, sizeof text, "Help with %s", viewer.page_title.c_str());
  console_text(text);
  set_cursor(60, 0);
  std::snprintf(text, sizeof text, "Page %1d of %1d", viewer.page_number, viewer.page_count);
  console_text(text);
  set_cursor(0, 1);
  // 79 dashes, because an 80th character would wrap the cursor onto the next row.
  console_text(std::string(79, '-').c_str());
  set_cursor(0, 2);
  viewer.row = 2;
}

// The foot line of a page: `last` after the topic's end, else before the
// next page. Returns the key: Esc cancels, Enter and Space go on.
int help_page_footer(bool last) {
  // Counted up before printing, so the foot of page 1 offers page 2 and the next heading shows the
  // same number.
  ++viewer.page_number;
  if (viewer.page_count == 0) {
    if (last) return prompt_keys(20, 24, PromptKeys, "Type %s to return to menu.", EnterSymbol);
    return prompt_keys(20, 24, PromptKeys, "%s Next page       %s Cancel", EnterSymbol, EscName);
  }
  set_cursor(0, 23);
  console_text(std::string(79, '-').c_str());
  set_cursor(8, 24);
  char text[256];
  if (last)
    std::snprintf(text, sizeof text, "%s to go back to %s", EnterSymbol, viewer.topic_title.c_str());
  else
    std::snprintf(text, sizeof text, "%s for page %d (%s)", EnterSymbol, viewer.page_number, viewer.page_title.c_str());
  console_text(text);
  // Ends the key name before column 63: with "Esc" the text starts at column 60, under the page
  // number of the heading.
  set_cursor(63 - static_cast<int>(std::strlen(EscName)), 24);
  std::snprintf(text, sizeof text, "%s to Cancel", EscName);
  console_text(text);
  // Without a format nothing is printed and the column and row are not used; this only waits for a
  // key.
  return prompt_keys(20, 24, PromptKeys);
}

}  // namespace

void console_out(uint8_t c) {
  switch (c) {
    case '\r': text_screen.cursor_col = 0; return;
    case '\n': new_line_below(); return;
    case '\b':
      if (text_screen.cursor_col > 0) --text_screen.cursor_col;
      return;
    default: break;
  }
  // A tab from column 72 or later asks for column 80; the character then goes into column 79 and
  // the cursor wraps.
  int col = std::min<int>(text_screen.cursor_col, TextColumns - 1);
  // A cell is two bytes, character first. Row 2, column 5 is cell 165, so byte 330 is written and
  // the attribute at 331 stays.
  text_screen.memory[(text_screen.cursor_row * TextColumns + col) * 2] = c;
  if (++col < TextColumns) {
    text_screen.cursor_col = static_cast<int16_t>(col);
  } else {
    text_screen.cursor_col = 0;
    new_line_below();
  }
}

void console_text(const char* text) {
  for (; *text; ++text) console_out(static_cast<uint8_t>(*text));
}

int prompt_keys(int column, int row, const char* keys, const char* format, const char* argument1,
                const char* argument2) {
  if (format) {
    set_cursor(column, row);
    char text[256];
    std::snprintf(text, sizeof text, format, argument1, argument2);
    console_text(text);
  }
  // The length leaves out the terminating zero, so a key whose low byte is 0 can never match.
  std::size_t allowed = std::strlen(keys);
  for (;;) {
    int key = editor_read_key();
    uint8_t low = static_cast<uint8_t>(key & 0xFF);
    if (low != 0 && std::memchr(keys, low, allowed)) return key;
    play_tone(39, 3);
  }
}

void print_help_line(const std::string& text) {
  for (char ch : text) {
    if (ch == '\t') {
      int16_t col, row;
      get_cursor(col, row);
      // From column 5 the cursor goes to 8, and from column 8 to 16: a tab always moves at least
      // one column.
      set_cursor((col / 8 + 1) * 8, row);
    } else {
      console_out(static_cast<uint8_t>(ch));
    }
  }
  console_out('\r');
}

// ".x Fonts,3" gives "Fonts" and "3". Without a blank both fields are empty; without a comma the
// first takes the whole rest and the second is empty.
HelpFields split_help_fields(const std::string& line) {
  std::string rest = line;
  if (!rest.empty() && rest.back() == '\n') rest.pop_back();
  std::size_t blank = rest.find(' ');
  rest = blank == std::string::npos ? std::string() : rest.substr(blank);
  std::size_t start = rest.find_first_not_of(' ');
  rest = start == std::string::npos ? std::string() : rest.substr(start);
  HelpFields fields;
  std::size_t comma = rest.find(',');
  fields.first = rest.substr(0, comma);
  if (comma != std::string::npos) {
    std::string second = rest.substr(comma + 1);
    fields.second = second.substr(0, second.find(','));
  }
  return fields;
}

void view_help(const MenuItem* menu) {
  viewer = HelpViewer{};
  set_text_mode();
  int place = help_topic_place(menu);
  if (place < 0) {
    show_message(32);
    return;
  }
  // Must come before the topic number is worked out, which adds a first number taken from the
  // index.
  if (!load_help_index()) {
    show_message(33, 0, "lfhelp.ind");
    return;
  }
  int topic = help_topic_number(place, editor_state.mode == EditMode::section);
  if (topic < 0) {
    show_message(32);
    return;
  }
  auto file = dos_open("lfhelp", FileMode::read_text);
  if (!file) {
    show_message(33, 0, "lfhelp");
    return;
  }
  if (!file->seek(help_index.words[topic])) {
    file->close();
    show_message(33, 0, "lfhelp");
    return;
  }
  std::string line;
  int line_number = 0;
  bool shown = false;
  while (read_help_piece(*file, line)) {
    ++line_number;
    if (line[0] == '.') {
      // A dot on the first piece is this topic's own line; on a later piece it belongs to the next
      // topic and ends this one.
      if (line_number != 1) break;
      HelpFields fields = split_help_fields(line);
      viewer.topic_title = title_of(fields.first);
      viewer.page_count = field_number(fields.second);
      continue;
    }
    if (line[0] == '+') {
      // Set before the foot line is printed, so the foot of the old page names the page that
      // follows.
      viewer.page_title = title_of(split_help_fields(line).first);
      // With the topic line first and the first page line second, no page is showing yet, so there
      // is nothing to wait for.
      if (line_number >= 3 && help_page_footer(false) == 27) return;
      help_page_header();
      continue;
    }
    // With a heading, row starts at 2 and the page is full at 22, so 20 pieces fit above the foot
    // line. The continuation keeps the page title but takes the next page number.
    if (viewer.row >= LastTextRow) {
      if (help_page_footer(false) == 27) return;
      help_page_header();
    }
    ++viewer.row;
    clear_to_line_end();
    print_help_line(line);
    shown = true;
  }
  file->close();
  // A topic with no text lines gets message 34 instead of a foot line.
  if (shown)
    help_page_footer(true);
  else
    show_message(34);
}

void show_help(const MenuItem* menu, const MenuItem* item) {
  (void)item;  // the menu engine highlights it again
  view_help(menu);
  redraw_screen();
  // The top menu is not drawn again here and does not set help_used.
  if (menu && menu != editor_state.top_menu) {
    clear_menu_area();
    draw_menu(menu);
    editor_state.help_used = true;
  }
}

}  // namespace lf

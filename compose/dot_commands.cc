// The dot-command interpreter. Each command parses into locals and stores
// only when every check passed, so a rejected command leaves the state as it
// was; the q-commands with numbers are the exception and store the 0 of a
// malformed measurement.
#include "compose/dot_commands.h"

#include <cstring>

#include "compose/format_state.h"
#include "compose/measure.h"

namespace lf {

// Interprets one source line at a time into format_state, the one record that the parser, the page
// loop and the configuration reader share. interpret_line lower-cases the line into line_copy,
// finds the command by its first two letters, splits the arguments in place and lets apply_command
// check and store them. Nothing is drawn here: apply_dot_command reads command_type and the stored
// values afterwards and acts on the page. Several stored pointers lead into line_copy or into the
// caller's line, so they must be used while that text is still there. reset_page_state puts the
// page settings back to the configured defaults before each page.
FormatState format_state;

// Stops on the newline or the terminating zero without passing it, so a caller walking through a
// buffer of several lines adds 1 itself, as read_configuration_text does.
const char* line_end(const char* line) {
  while (*line && *line != '\n') ++line;
  return line;
}

namespace {

// Packs two characters into one number for the table search: 'p' and 'a' give 0x7061.
constexpr uint16_t key(char a, char b) {
  // Without the unsigned casts a byte of 128 or more could be sign-extended and overwrite the half
  // that holds the first character.
  return static_cast<uint16_t>((static_cast<unsigned char>(a) << 8) | static_cast<unsigned char>(b));
}

// A malformed argument shows in command_error and not in the returned number, so callers test
// failed() after measuring.
int16_t measure_x(const char* t) { return parse_measure(t, MeasureHorizontal); }
int16_t measure_y(const char* t) { return parse_measure(t, MeasureVertical); }
int16_t count(const char* t) { return parse_measure(t, MeasureCount); }

// Only raises the flag; interpret_line clears it at the next line. An error in one argument
// therefore survives good arguments parsed after it, and handlers can parse them all and test
// once.
void fail() { format_state.command_error = 1; }
bool failed() { return format_state.command_error != 0; }

// The argument as one character of `allowed` (any character when null);
// 0 and an error when it is longer or not allowed.
char one_of(const char* arg, const char* allowed) {
  // Arguments come from the lower-cased copy, so the allowed list must be in lower case. The
  // length test runs first, which keeps strchr from matching an empty argument against the list's
  // own terminator.
  if (std::strlen(arg) != 1 || (allowed && !std::strchr(allowed, arg[0]))) {
    fail();
    return 0;
  }
  return arg[0];
}

// The count is tested first because argument pointers past arg_count are null. "end" followed by
// another word does not count as an end.
bool is_end(int i) { return format_state.arg_count == 1 && std::strcmp(format_state.args[i], "end") == 0; }

// Kept as text and converted at each call, because the dots per inch are known only once the
// configuration has been read.
const char* DefaultTabTexts[MaxTabStops] = {"0.8i", "1.6i", "2.4i", "3.2i", "4.0i",  "4.8i",  "5.6i", "6.4i",
                                            "7.2i", "8.0i", "8.8i", "9.6i", "10.4i", "11.2i", "12.0i"};

// Arguments are top, bottom, width and length, in that order; an omitted one falls back to the
// paper or the default margins. All results stay in locals until the last check, so a rejected
// line changes neither page nor paper.
void apply_page() {
  int argc = format_state.arg_count;
  if (argc > 4) return fail();
  // Any single argument that starts with s selects the screen as the page, with no margins.
  if (argc == 1 && format_state.args[0][0] == 's') {
    format_state.page_width = format_state.screen_width;
    format_state.page_length = format_state.screen_height;
    format_state.top_limit_y = 0;
    format_state.bottom_limit_y = format_state.screen_height;
    format_state.left_margin_x = 0;
    format_state.right_margin_x = format_state.screen_width;
    // On the first page line the screen becomes the paper too, so reset_page_state gives the
    // following pages the same size and zero margins.
    if (format_state.first_page_line) {
      format_state.default_left_margin = format_state.default_top_margin = 0;
      format_state.paper_width = format_state.screen_width;
      format_state.paper_length = format_state.screen_height;
    }
    return;
  }
  // The editor's first page line starts again from the configured paper.
  int16_t paper_width = format_state.paper_width, paper_length = format_state.paper_length;
  int16_t left_default = format_state.default_left_margin, top_default = format_state.default_top_margin;
  // An earlier first page line may have left its own size in the paper fields, through the stores
  // at the end of this function. Whatever this line does not name is therefore taken from the
  // configured snapshot.
  if (format_state.first_page_line) {
    if (argc <= 2) paper_width = format_state.configured_snapshot.paper_width;
    if (argc <= 3) paper_length = format_state.configured_snapshot.paper_length;
    left_default = format_state.configured_snapshot.default_left_margin;
    top_default = format_state.configured_snapshot.default_top_margin;
  }
  int16_t top = top_default, bottom = s16(paper_length - top_default);
  int16_t width = paper_width, length = paper_length;
  if (argc >= 1) top = measure_y(format_state.args[0]);
  if (argc >= 2) bottom = measure_y(format_state.args[1]);
  if (argc >= 3) width = measure_x(format_state.args[2]);
  if (argc >= 4) length = measure_y(format_state.args[3]);
  if (failed() || width < 0 || length < 0) return fail();
  if (width > format_state.max_page_width) width = format_state.max_page_width;
  // Negative positions count from the bottom edge, so this has to wait until the length is known.
  // With a length of 1100 dots, a bottom of -100 becomes 1000, while a bottom of 1200 is cut to
  // 1100 below.
  if (top < 0) top = s16(top + length);
  if (bottom < 0) bottom = s16(bottom + length);
  if (bottom > length) bottom = length;
  // Equal top and bottom are accepted. Since bottom is at most the length by now, this also keeps
  // top within the page.
  if (top < 0 || bottom < 0 || bottom < top) return fail();
  format_state.paper_width = paper_width;
  format_state.paper_length = paper_length;
  format_state.default_left_margin = left_default;
  format_state.default_top_margin = top_default;
  format_state.page_width = width;
  format_state.page_length = length;
  format_state.top_limit_y = top;
  format_state.bottom_limit_y = bottom;
  format_state.left_margin_x = left_default;
  format_state.right_margin_x = s16(width - left_default);
  // A size written on the first page line becomes the paper, from which reset_page_state starts
  // each later page. The width stored is the one already limited to max_page_width.
  if (format_state.first_page_line) {
    if (argc >= 3) format_state.paper_width = width;
    if (argc == 4) format_state.paper_length = length;
  }
}

// The list holds pointers into line_copy, which the next dot command overwrites. apply_dot_command
// therefore calls select_fonts directly after the line is interpreted.
void apply_font() {
  if (format_state.arg_count == 0) return fail();
  int n = 0;
  for (; n < format_state.arg_count; ++n) {
    // A leading ? takes the first letter of the default font and keeps the rest: with default c40,
    // ?24 becomes c24.
    if (format_state.args[n][0] == '?') format_state.args[n][0] = format_state.default_font[0];
    format_state.font_list[n] = format_state.args[n];
  }
  format_state.font_list[n] = nullptr;
  format_state.bullet_symbol = '@';
  format_state.bullet_font = 1;
}

void apply_tab() {
  if (format_state.arg_count == 0) return default_tab_stops(format_state.tab_stops);
  // Unused entries stay 0. Stops of 0 or less are refused, so a 0 in the table can only be an
  // unused entry.
  int16_t stops[MaxTabStops + 1] = {};
  for (int i = 0; i < format_state.arg_count; ++i) {
    stops[i] = measure_x(format_state.args[i]);
    if (stops[i] <= 0) fail();
  }
  if (failed()) return;
  std::memcpy(format_state.tab_stops, stops, sizeof stops);
}

void apply_bullet(const char* written) {
  int argc = format_state.arg_count;
  if (argc > 2) return fail();
  if (argc == 1 && std::strcmp(format_state.args[0], "end") == 0) {
    format_state.bullet_symbol = '@';
    format_state.bullet_font = 1;
    format_state.bullet_end = 1;
    return;
  }
  // Without arguments the symbol and font set earlier stay in force; only the end flag is cleared.
  if (argc == 0) {
    format_state.bullet_end = 0;
    return;
  }
  // Called only for its length check; the character it returns is already lower-cased.
  one_of(format_state.args[0], nullptr);
  // The symbol keeps the case it was typed in.
  char symbol = written[format_state.args[0] - format_state.line_copy];
  int16_t font = argc == 2 ? count(format_state.args[1]) : format_state.bullet_font;
  if (failed()) return;
  format_state.bullet_end = 0;
  format_state.bullet_symbol = symbol;
  format_state.bullet_font = font;
}

// Negative values count from the right edge of the page: at a page width of 800 dots, a right
// margin of -100 becomes 700. A right margin beyond the page is cut to its width, and equal
// margins are accepted.
void apply_margins() {
  int argc = format_state.arg_count;
  if (argc > 2) return fail();
  int16_t left = format_state.default_left_margin,
          right = s16(format_state.page_width - format_state.default_left_margin);
  if (argc >= 1) left = measure_x(format_state.args[0]);
  if (argc >= 2) right = measure_x(format_state.args[1]);
  if (failed()) return;
  if (argc >= 1 && left < 0) left = s16(left + format_state.page_width);
  if (argc >= 2 && right < 0) right = s16(right + format_state.page_width);
  if (right > format_state.page_width) right = format_state.page_width;
  if (left < 0 || right < 0 || right < left) return fail();
  format_state.left_margin_x = left;
  format_state.right_margin_x = right;
}

// Omitted sizes come from the values of the last .de command, or from the configured defaults if
// the page has had none. Line widths may not be negative, but the two spaces may.
void apply_box() {
  int argc = format_state.arg_count;
  if (is_end(0)) {
    format_state.box_end = 1;
    return;
  }
  if (argc > 5) return fail();
  char kind = 'f';
  int16_t vline = format_state.define_vertical_line, hline = format_state.define_horizontal_line;
  int16_t beside = format_state.define_space_beside, below = format_state.define_space_below;
  if (argc >= 1) kind = one_of(format_state.args[0], "fm");
  if (argc >= 2) vline = measure_x(format_state.args[1]);
  if (argc >= 3) hline = measure_y(format_state.args[2]);
  if (argc >= 4) beside = measure_x(format_state.args[3]);
  if (argc >= 5) below = measure_y(format_state.args[4]);
  if (failed() || vline < 0 || hline < 0) return fail();
  format_state.box_end = 0;
  format_state.box_kind = kind;
  format_state.box_vertical_line = vline;
  format_state.box_horizontal_line = hline;
  format_state.box_space_beside = beside;
  format_state.box_space_below = below;
}

// Ends count from the page edges, or from the current margins when the fifth argument is m. An
// omitted end, thickness or space is stored as -1.
void apply_rule() {
  int argc = format_state.arg_count;
  if (argc > 5) return fail();
  bool margins = argc == 5 && one_of(format_state.args[4], "m") == 'm';
  int16_t left_ref = margins ? format_state.left_margin_x : int16_t{0};
  int16_t right_ref = margins ? format_state.right_margin_x : format_state.page_width;
  int16_t ends[2] = {-1, -1};
  for (int i = 0; i < 2 && i < argc; ++i) {
    int16_t v = measure_x(format_state.args[i]);
    // With margins at 80 and 720 and the m argument, 20 gives 100 and -20 gives 700. Without m on
    // a page 800 wide, they give 20 and 780.
    ends[i] = s16(v < 0 ? v + right_ref : v + left_ref);
  }
  int16_t thickness = argc >= 3 ? measure_y(format_state.args[2]) : int16_t{-1};
  int16_t below = argc >= 4 ? measure_y(format_state.args[3]) : int16_t{-1};
  if (failed()) return;
  format_state.rule_left_x = ends[0];
  format_state.rule_right_x = ends[1];
  format_state.rule_thickness = thickness;
  format_state.rule_space_below = below;
}

void apply_define() {
  int argc = format_state.arg_count;
  if (argc > 4) return fail();
  // Omitted values return to the configured defaults, not to those of an earlier .de command.
  int16_t v[4] = {format_state.default_vertical_line, format_state.default_horizontal_line,
                  format_state.default_space_beside, format_state.default_space_below};
  for (int i = 0; i < argc; ++i)
    v[i] = (i % 2 == 0) ? measure_x(format_state.args[i]) : measure_y(format_state.args[i]);
  if (failed() || v[0] < 0 || v[1] < 0) return fail();
  format_state.define_vertical_line = v[0];
  format_state.define_horizontal_line = v[1];
  format_state.define_space_beside = v[2];
  format_state.define_space_below = v[3];
}

void apply_section(const char* written) {
  if (format_state.arg_count == 0) return fail();
  if (is_end(0)) {
    format_state.section_end = 1;
    format_state.section_name = nullptr;
    return;
  }
  format_state.section_end = 0;
  // The name points into the caller's own line, which keeps its typed case, and is not cut off at
  // a separator. That line must stay in memory as long as the name is used.
  format_state.section_name = written + (format_state.args[0] - format_state.line_copy);
}

void apply_block() {
  if (format_state.arg_count == 0) {
    format_state.block_end = 0;
  } else if (is_end(0)) {
    format_state.block_end = 1;
  } else {
    fail();
  }
}

void apply_hue() {
  int argc = format_state.arg_count;
  if (argc > 3) return fail();
  int16_t fg = format_state.default_hue_foreground, fill = format_state.default_hue_box_fill,
          bg = format_state.default_hue_background;
  if (argc > 0) {
    const int16_t defaults[3] = {format_state.default_hue_foreground, format_state.default_hue_box_fill,
                                 format_state.default_hue_background};
    // Once an argument is given, the omitted ones differ: the box fill keeps its current value and
    // the background becomes -1. So ".hu 4" changes the foreground to 4, leaves the fill and sets
    // the background to -1, whereas ".hu" alone restores all three defaults.
    int16_t v[3] = {0, format_state.hue_box_fill, -1};
    for (int i = 0; i < argc; ++i)
      v[i] = std::strcmp(format_state.args[i], "?") == 0 ? defaults[i] : count(format_state.args[i]);
    fg = v[0];
    fill = v[1];
    bg = v[2];
  }
  if (failed() || fg < 0 || fg > 7 || fill < -1 || fill > 8 || bg < -1 || bg > 8) return fail();
  format_state.hue_foreground = fg;
  format_state.hue_box_fill = fill;
  format_state.hue_background = bg;
}

void apply_scroll() {
  int argc = format_state.arg_count;
  if (argc < 1 || argc > 3) return fail();
  char clear = one_of(format_state.args[0], "cn");
  char style = argc >= 2 ? one_of(format_state.args[1], "as") : 's';
  int16_t step = argc >= 3 ? measure_y(format_state.args[2]) : int16_t{5};
  if (failed()) return;
  format_state.scroll_clear = clear;
  format_state.scroll_style = style;
  // A step of 0 or less is raised to 1 instead of being refused.
  format_state.scroll_step = step < 1 ? int16_t{1} : step;
}

// Commands with a fixed count of measured arguments (the q-commands): they
// store what the parser returned even when it failed.
bool wrong_count(int expected) {
  if (format_state.arg_count == expected) return false;
  fail();
  return true;
}

void apply_qd() {
  int argc = format_state.arg_count;
  if (argc < 1 || argc > 2) return fail();
  char font = one_of(format_state.args[0], nullptr);
  // A single letter sets both drives.
  char file = argc == 2 ? one_of(format_state.args[1], nullptr) : font;
  if (failed()) return;
  // Only the letter and the colon are written; the terminating zero is the one
  // set_builtin_defaults copied in with "b:".
  format_state.font_drive[0] = font;
  format_state.font_drive[1] = ':';
  format_state.file_drive[0] = file;
  format_state.file_drive[1] = ':';
}

// Handlers return nothing: a failure is seen only through command_error, which interpret_line
// checks afterwards. written is the untouched source line, needed where case or separators must be
// kept.
void apply_command(int type, const char* written) {
  int argc = format_state.arg_count;
  char** a = format_state.args;
  switch (type) {
    case CmdPage: return apply_page();
    case CmdFont: return apply_font();
    case CmdTab: return apply_tab();
    case CmdInclude:
      if (argc != 1) return fail();
      // Points into line_copy, so the name must be used before the next dot command is
      // interpreted.
      format_state.include_name = a[0];
      return;
    case CmdUp:
    case CmdDown: {
      if (argc != 1) return fail();
      int16_t v = measure_y(a[0]);
      if (failed()) return;
      (type == CmdUp ? format_state.move_up : format_state.move_down) = v;
      return;
    }
    case CmdGoto: {
      if (argc < 1 || argc > 2) return fail();
      int16_t x = measure_x(a[0]);
      // An omitted second position is stored as -1, as for the ".go 0" that closes each page.
      int16_t y = argc == 2 ? measure_y(a[1]) : int16_t{-1};
      if (failed()) return;
      format_state.goto_x = x;
      format_state.goto_y = y;
      return;
    }
    case CmdElastic: {
      if (argc > 1) return fail();
      int16_t w = argc == 1 ? count(a[0]) : int16_t{1};
      if (!failed()) format_state.elastic_weight = w;
      return;
    }
    case CmdSpacing: {
      if (argc > 1) return fail();
      int16_t v = argc == 1 ? measure_y(a[0]) : int16_t{0};
      if (!failed()) format_state.line_spacing_adjust = v;
      return;
    }
    case CmdBullet: return apply_bullet(written);
    case CmdMargins: return apply_margins();
    case CmdLeft:
    case CmdRight:
    case CmdFull:
    case CmdCenter:
      if (argc != 0) return fail();
      // Depends on the four command types being consecutive in the order left, right, full,
      // center; reordering them would select the wrong letter.
      format_state.justification = "lrfc"[type - CmdLeft];
      return;
    case CmdBox: return apply_box();
    case CmdRule: return apply_rule();
    case CmdDefine: return apply_define();
    case CmdSection: return apply_section(written);
    case CmdBlock: return apply_block();
    case CmdHue: return apply_hue();
    case CmdWait: {
      if (argc > 1) return fail();
      // -1 stands for a wait written without a number of seconds.
      int16_t s = argc == 1 ? count(a[0]) : int16_t{-1};
      if (!failed()) format_state.wait_seconds = s;
      return;
    }
    case CmdScroll: return apply_scroll();
    case CmdReverse:
    case CmdExit:
    case CmdNull: return;
    // The prompt runs from the first argument to the end of the source line, with its spaces,
    // commas and capitals. It points into that line, and is null when nothing follows the command.
    case CmdKe: format_state.keyboard_prompt = argc == 0 ? nullptr : written + (a[0] - format_state.line_copy); return;
    case CmdQq:
      if (!wrong_count(1)) format_state.printer_number = count(a[0]);
      return;
    case CmdQs:
      if (wrong_count(2)) return;
      format_state.paper_width = measure_x(a[0]);
      format_state.paper_length = measure_y(a[1]);
      return;
    case CmdQg:
      if (wrong_count(1)) return;
      format_state.graphics_adapter = a[0][0] == 'c' ? 1 : a[0][0] == 'h' ? 2 : 0;
      return;
    case CmdQf:
      if (wrong_count(1)) return;
      // Has to come before the copy, since strcpy has no limit of its own.
      if (std::strlen(a[0]) > MaxDefaultFontName) return fail();
      std::strcpy(format_state.default_font, a[0]);
      return;
    case CmdQd: return apply_qd();
    case CmdQn: {
      if (wrong_count(1)) return;
      char unit = one_of(a[0], "dim");
      if (!failed()) format_state.display_unit = unit;
      return;
    }
    case CmdQm:
      if (wrong_count(2)) return;
      format_state.default_left_margin = measure_x(a[0]);
      format_state.default_top_margin = measure_y(a[1]);
      return;
    case CmdQb:
      if (wrong_count(4)) return;
      format_state.default_vertical_line = measure_x(a[0]);
      format_state.default_horizontal_line = measure_y(a[1]);
      format_state.default_space_beside = measure_x(a[2]);
      format_state.default_space_below = measure_y(a[3]);
      return;
    case CmdQc:
      if (!wrong_count(1)) format_state.qc_count = count(a[0]);
      return;
    case CmdQh:
      if (wrong_count(3)) return;
      format_state.default_hue_foreground = count(a[0]);
      format_state.default_hue_box_fill = count(a[1]);
      format_state.default_hue_background = count(a[2]);
      return;
    default: return fail();
  }
}

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ','; }

}  // namespace

// Row order is the search order.
const DotCommandKey DotCommandTable[39] = {
    {key('p', 'a'), CmdPage},    {key('f', 'o'), CmdFont},    {key('t', 'a'), CmdTab},
    {key('i', 'n'), CmdInclude}, {key('u', 'p'), CmdUp},      {key('d', 'o'), CmdDown},
    {key('g', 'o'), CmdGoto},    {key('e', 'l'), CmdElastic}, {key('s', 'p'), CmdSpacing},
    {key('b', 'u'), CmdBullet},  {key('m', 'a'), CmdMargins}, {key('l', 'e'), CmdLeft},
    {key('r', 'i'), CmdRight},   {key('f', 'u'), CmdFull},    {key('c', 'e'), CmdCenter},
    {key('b', 'o'), CmdBox},     {key('r', 'u'), CmdRule},    {key('d', 'e'), CmdDefine},
    {key('s', 'e'), CmdSection}, {key('b', 'l'), CmdBlock},   {key('h', 'u'), CmdHue},
    {key('w', 'a'), CmdWait},    {key('s', 'c'), CmdScroll},  {key('r', 'e'), CmdReverse},
    {key('e', 'x'), CmdExit},    {key('n', 'u'), CmdNull},    {key('k', 'e'), CmdKe},
    {key('q', 'q'), CmdQq},      {key('q', 's'), CmdQs},      {key('q', 'g'), CmdQg},
    {key('q', 'f'), CmdQf},      {key('q', 'd'), CmdQd},      {key('q', 'n'), CmdQn},
    {key('q', 'm'), CmdQm},      {key('q', 'b'), CmdQb},      {key('q', 'c'), CmdQc},
    {key('q', 'h'), CmdQh},      {key('*', '*'), CmdComment}, {0, 0},
};

// The letters a and b must be given in lower case. The tests run left to right and stop at the
// first mismatch, so a line shorter than three characters is not read past its terminator.
bool begins_command(const char* line, char a, char b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return line[0] == '.' && lower(line[1]) == a && lower(line[2]) == b;
}

const char* interpret_line(const char* line) {
  format_state.command_error = 0;
  const char* end = line_end(line);
  // A text line returns before line_copy and the arguments are touched, so pointers left by the
  // last command still hold.
  if (*line != '.') {
    format_state.command_type = CmdText;
    return end;
  }
  // A longer line is cut to fit the copy, but the returned end is that of the whole source line,
  // so the caller still goes on at the next line.
  int n = 0;
  for (const char* p = line; p < end && n < LineCopySize - 1; ++p, ++n)
    format_state.line_copy[n] = (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
  format_state.line_copy[n] = '\0';

  format_state.command_type = CmdIllegal;
  format_state.arg_count = 0;
  // A line such as ".p" has no second letter and gets key 0. The search stops at the row with key
  // 0 before comparing it, so such a line stays illegal.
  uint16_t k = n >= 3 ? key(format_state.line_copy[1], format_state.line_copy[2]) : 0;
  for (const DotCommandKey* e = DotCommandTable; e->key != 0; ++e) {
    if (e->key == k) {
      format_state.command_type = e->type;
      break;
    }
  }
  if (format_state.command_type == CmdIllegal || format_state.command_type == CmdComment) return end;

  // Skips the rest of the command word, so ".pa 1i" and ".page 1i" read alike. Skipping ends at
  // the first non-letter, so in ".pa1i" the argument is 1i.
  char* p = format_state.line_copy + 1;
  while (*p >= 'a' && *p <= 'z') ++p;
  bool in_word = false;
  for (; *p; ++p) {
    // Each separator becomes a terminator, which makes every argument a string of its own inside
    // line_copy. A run of separators counts as one: "1i, 2i" gives two arguments.
    if (is_separator(*p)) {
      *p = '\0';
      in_word = false;
    } else if (!in_word) {
      in_word = true;
      // Words beyond MaxArgs are dropped without an error, and arg_count stays at MaxArgs.
      if (format_state.arg_count < MaxArgs) format_state.args[format_state.arg_count++] = p;
    }
  }
  // Clears pointers left over from an earlier command with more arguments.
  for (int i = format_state.arg_count; i < MaxArgs; ++i) format_state.args[i] = nullptr;

  apply_command(format_state.command_type, line);
  // A known command with bad arguments ends up like an unknown one, so apply_dot_command reports
  // 202 and does not act on the stored values.
  if (format_state.command_error) format_state.command_type = CmdIllegal;
  return end;
}

// The array needs room for one entry more than MaxTabStops, for the closing 0.
void default_tab_stops(int16_t stops[16]) {
  for (int i = 0; i < MaxTabStops; ++i) stops[i] = parse_measure(DefaultTabTexts[i], MeasureHorizontal);
  stops[MaxTabStops] = 0;
}

// Runs before the page's first line is read, so that a .pa line can then override these values.
void reset_page_state() {
  format_state.page_width = format_state.paper_width;
  format_state.page_length = format_state.paper_length;
  format_state.top_limit_y = format_state.default_top_margin;
  format_state.bottom_limit_y = s16(format_state.paper_length - format_state.default_top_margin);
  format_state.left_margin_x = format_state.default_left_margin;
  // Uses the page width set above. With a width of 800 and a margin of 50, the right margin is at
  // 750.
  format_state.right_margin_x = s16(format_state.page_width - format_state.default_left_margin);
  // Box and define values start out equal; a later .de changes only the define set, which .bo then
  // uses for the sizes it omits.
  format_state.define_vertical_line = format_state.box_vertical_line = format_state.default_vertical_line;
  format_state.define_horizontal_line = format_state.box_horizontal_line = format_state.default_horizontal_line;
  format_state.define_space_beside = format_state.box_space_beside = format_state.default_space_beside;
  format_state.define_space_below = format_state.box_space_below = format_state.default_space_below;
  format_state.rule_thickness = format_state.default_horizontal_line;
  format_state.rule_space_below = format_state.default_space_below;
  format_state.bullet_symbol = '@';
  format_state.bullet_font = 1;
  format_state.justification = 'c';
  format_state.line_spacing_adjust = 0;
  format_state.hue_foreground = format_state.default_hue_foreground;
  format_state.hue_box_fill = format_state.default_hue_box_fill;
  format_state.hue_background = format_state.default_hue_background;
  default_tab_stops(format_state.tab_stops);
  // Points at the configured name itself and not into line_copy, so it outlasts the commands that
  // follow.
  format_state.font_list[0] = format_state.default_font;
  format_state.font_list[1] = nullptr;
  format_state.qc_count = 0;
  format_state.pending_line_x = 0;
}

}  // namespace lf

// The dot-command interpreter. Each command parses into locals and stores
// only when every check passed, so a rejected command leaves the state as it
// was; the q-commands with numbers are the exception and store the 0 of a
// malformed measurement.
#include "compose/dot_commands.h"

#include <cstring>

#include "compose/format_state.h"
#include "compose/measure.h"

namespace lf {

FormatState format_state;

const char* line_end(const char* line) {
  while (*line && *line != '\n') ++line;
  return line;
}

namespace {

constexpr uint16_t key(char a, char b) {
  return static_cast<uint16_t>((static_cast<unsigned char>(a) << 8) | static_cast<unsigned char>(b));
}

FormatState& fs = format_state;

int16_t measure_x(const char* t) { return parse_measure(t, MeasureHorizontal); }
int16_t measure_y(const char* t) { return parse_measure(t, MeasureVertical); }
int16_t count(const char* t) { return parse_measure(t, MeasureCount); }

void fail() { fs.command_error = 1; }
bool failed() { return fs.command_error != 0; }

// The argument as one character of `allowed` (any character when null);
// 0 and an error when it is longer or not allowed.
char one_of(const char* arg, const char* allowed) {
  if (std::strlen(arg) != 1 || (allowed && !std::strchr(allowed, arg[0]))) {
    fail();
    return 0;
  }
  return arg[0];
}

bool is_end(int i) { return fs.arg_count == 1 && std::strcmp(fs.args[i], "end") == 0; }

const char* DefaultTabTexts[MaxTabStops] = {"0.8i", "1.6i", "2.4i", "3.2i", "4.0i",
                                            "4.8i", "5.6i", "6.4i", "7.2i", "8.0i",
                                            "8.8i", "9.6i", "10.4i", "11.2i", "12.0i"};

void apply_page() {
  int argc = fs.arg_count;
  if (argc > 4) return fail();
  if (argc == 1 && fs.args[0][0] == 's') {
    fs.page_width = fs.screen_width;
    fs.page_length = fs.screen_height;
    fs.top_limit_y = 0;
    fs.bottom_limit_y = fs.screen_height;
    fs.left_margin_x = 0;
    fs.right_margin_x = fs.screen_width;
    if (fs.first_page_line) {
      fs.default_left_margin = fs.default_top_margin = 0;
      fs.paper_width = fs.screen_width;
      fs.paper_length = fs.screen_height;
    }
    return;
  }
  // The editor's first page line starts again from the configured paper.
  int16_t paper_width = fs.paper_width, paper_length = fs.paper_length;
  int16_t left_default = fs.default_left_margin, top_default = fs.default_top_margin;
  if (fs.first_page_line) {
    if (argc <= 2) paper_width = fs.configured_snapshot.paper_width;
    if (argc <= 3) paper_length = fs.configured_snapshot.paper_length;
    left_default = fs.configured_snapshot.default_left_margin;
    top_default = fs.configured_snapshot.default_top_margin;
  }
  int16_t top = top_default, bottom = s16(paper_length - top_default);
  int16_t width = paper_width, length = paper_length;
  if (argc >= 1) top = measure_y(fs.args[0]);
  if (argc >= 2) bottom = measure_y(fs.args[1]);
  if (argc >= 3) width = measure_x(fs.args[2]);
  if (argc >= 4) length = measure_y(fs.args[3]);
  if (failed() || width < 0 || length < 0) return fail();
  if (width > fs.max_page_width) width = fs.max_page_width;
  if (top < 0) top = s16(top + length);
  if (bottom < 0) bottom = s16(bottom + length);
  if (bottom > length) bottom = length;
  if (top < 0 || bottom < 0 || bottom < top) return fail();
  fs.paper_width = paper_width;
  fs.paper_length = paper_length;
  fs.default_left_margin = left_default;
  fs.default_top_margin = top_default;
  fs.page_width = width;
  fs.page_length = length;
  fs.top_limit_y = top;
  fs.bottom_limit_y = bottom;
  fs.left_margin_x = left_default;
  fs.right_margin_x = s16(width - left_default);
  if (fs.first_page_line) {
    if (argc >= 3) fs.paper_width = width;
    if (argc == 4) fs.paper_length = length;
  }
}

void apply_font() {
  if (fs.arg_count == 0) return fail();
  int n = 0;
  for (; n < fs.arg_count; ++n) {
    if (fs.args[n][0] == '?') fs.args[n][0] = fs.default_font[0];
    fs.font_list[n] = fs.args[n];
  }
  fs.font_list[n] = nullptr;
  fs.bullet_symbol = '@';
  fs.bullet_font = 1;
}

void apply_tab() {
  if (fs.arg_count == 0) return default_tab_stops(fs.tab_stops);
  int16_t stops[MaxTabStops + 1] = {};
  for (int i = 0; i < fs.arg_count; ++i) {
    stops[i] = measure_x(fs.args[i]);
    if (stops[i] <= 0) fail();
  }
  if (failed()) return;
  std::memcpy(fs.tab_stops, stops, sizeof stops);
}

void apply_bullet(const char* written) {
  int argc = fs.arg_count;
  if (argc > 2) return fail();
  if (argc == 1 && std::strcmp(fs.args[0], "end") == 0) {
    fs.bullet_symbol = '@';
    fs.bullet_font = 1;
    fs.bullet_end = 1;
    return;
  }
  if (argc == 0) {
    fs.bullet_end = 0;
    return;
  }
  one_of(fs.args[0], nullptr);
  // The symbol keeps the case it was typed in.
  char symbol = written[fs.args[0] - fs.line_copy];
  int16_t font = argc == 2 ? count(fs.args[1]) : fs.bullet_font;
  if (failed()) return;
  fs.bullet_end = 0;
  fs.bullet_symbol = symbol;
  fs.bullet_font = font;
}

void apply_margins() {
  int argc = fs.arg_count;
  if (argc > 2) return fail();
  int16_t left = fs.default_left_margin, right = s16(fs.page_width - fs.default_left_margin);
  if (argc >= 1) left = measure_x(fs.args[0]);
  if (argc >= 2) right = measure_x(fs.args[1]);
  if (failed()) return;
  if (argc >= 1 && left < 0) left = s16(left + fs.page_width);
  if (argc >= 2 && right < 0) right = s16(right + fs.page_width);
  if (right > fs.page_width) right = fs.page_width;
  if (left < 0 || right < 0 || right < left) return fail();
  fs.left_margin_x = left;
  fs.right_margin_x = right;
}

void apply_box() {
  int argc = fs.arg_count;
  if (is_end(0)) {
    fs.box_end = 1;
    return;
  }
  if (argc > 5) return fail();
  char kind = 'f';
  int16_t vline = fs.define_vertical_line, hline = fs.define_horizontal_line;
  int16_t beside = fs.define_space_beside, below = fs.define_space_below;
  if (argc >= 1) kind = one_of(fs.args[0], "fm");
  if (argc >= 2) vline = measure_x(fs.args[1]);
  if (argc >= 3) hline = measure_y(fs.args[2]);
  if (argc >= 4) beside = measure_x(fs.args[3]);
  if (argc >= 5) below = measure_y(fs.args[4]);
  if (failed() || vline < 0 || hline < 0) return fail();
  fs.box_end = 0;
  fs.box_kind = kind;
  fs.box_vertical_line = vline;
  fs.box_horizontal_line = hline;
  fs.box_space_beside = beside;
  fs.box_space_below = below;
}

void apply_rule() {
  int argc = fs.arg_count;
  if (argc > 5) return fail();
  bool margins = argc == 5 && one_of(fs.args[4], "m") == 'm';
  int16_t left_ref = margins ? fs.left_margin_x : int16_t{0};
  int16_t right_ref = margins ? fs.right_margin_x : fs.page_width;
  int16_t ends[2] = {-1, -1};
  for (int i = 0; i < 2 && i < argc; ++i) {
    int16_t v = measure_x(fs.args[i]);
    ends[i] = s16(v < 0 ? v + right_ref : v + left_ref);
  }
  int16_t thickness = argc >= 3 ? measure_y(fs.args[2]) : int16_t{-1};
  int16_t below = argc >= 4 ? measure_y(fs.args[3]) : int16_t{-1};
  if (failed()) return;
  fs.rule_left_x = ends[0];
  fs.rule_right_x = ends[1];
  fs.rule_thickness = thickness;
  fs.rule_space_below = below;
}

void apply_define() {
  int argc = fs.arg_count;
  if (argc > 4) return fail();
  int16_t v[4] = {fs.default_vertical_line, fs.default_horizontal_line, fs.default_space_beside,
                  fs.default_space_below};
  for (int i = 0; i < argc; ++i) v[i] = (i % 2 == 0) ? measure_x(fs.args[i]) : measure_y(fs.args[i]);
  if (failed() || v[0] < 0 || v[1] < 0) return fail();
  fs.define_vertical_line = v[0];
  fs.define_horizontal_line = v[1];
  fs.define_space_beside = v[2];
  fs.define_space_below = v[3];
}

void apply_section(const char* written) {
  if (fs.arg_count == 0) return fail();
  if (is_end(0)) {
    fs.section_end = 1;
    fs.section_name = nullptr;
    return;
  }
  fs.section_end = 0;
  fs.section_name = written + (fs.args[0] - fs.line_copy);
}

void apply_block() {
  if (fs.arg_count == 0) {
    fs.block_end = 0;
  } else if (is_end(0)) {
    fs.block_end = 1;
  } else {
    fail();
  }
}

void apply_hue() {
  int argc = fs.arg_count;
  if (argc > 3) return fail();
  int16_t fg = fs.default_hue_foreground, fill = fs.default_hue_box_fill, bg = fs.default_hue_background;
  if (argc > 0) {
    const int16_t defaults[3] = {fs.default_hue_foreground, fs.default_hue_box_fill, fs.default_hue_background};
    int16_t v[3] = {0, fs.hue_box_fill, -1};
    for (int i = 0; i < argc; ++i) v[i] = std::strcmp(fs.args[i], "?") == 0 ? defaults[i] : count(fs.args[i]);
    fg = v[0];
    fill = v[1];
    bg = v[2];
  }
  if (failed() || fg < 0 || fg > 7 || fill < -1 || fill > 8 || bg < -1 || bg > 8) return fail();
  fs.hue_foreground = fg;
  fs.hue_box_fill = fill;
  fs.hue_background = bg;
}

void apply_scroll() {
  int argc = fs.arg_count;
  if (argc < 1 || argc > 3) return fail();
  char clear = one_of(fs.args[0], "cn");
  char style = argc >= 2 ? one_of(fs.args[1], "as") : 's';
  int16_t step = argc >= 3 ? measure_y(fs.args[2]) : int16_t{5};
  if (failed()) return;
  fs.scroll_clear = clear;
  fs.scroll_style = style;
  fs.scroll_step = step < 1 ? int16_t{1} : step;
}

// Commands with a fixed count of measured arguments (the q-commands): they
// store what the parser returned even when it failed.
bool wrong_count(int expected) {
  if (fs.arg_count == expected) return false;
  fail();
  return true;
}

void apply_qd() {
  int argc = fs.arg_count;
  if (argc < 1 || argc > 2) return fail();
  char font = one_of(fs.args[0], nullptr);
  char file = argc == 2 ? one_of(fs.args[1], nullptr) : font;
  if (failed()) return;
  fs.font_drive[0] = font;
  fs.font_drive[1] = ':';
  fs.file_drive[0] = file;
  fs.file_drive[1] = ':';
}

void apply_command(int type, const char* written) {
  int argc = fs.arg_count;
  char** a = fs.args;
  switch (type) {
    case CmdPage: return apply_page();
    case CmdFont: return apply_font();
    case CmdTab: return apply_tab();
    case CmdInclude:
      if (argc != 1) return fail();
      fs.include_name = a[0];
      return;
    case CmdUp:
    case CmdDown: {
      if (argc != 1) return fail();
      int16_t v = measure_y(a[0]);
      if (failed()) return;
      (type == CmdUp ? fs.move_up : fs.move_down) = v;
      return;
    }
    case CmdGoto: {
      if (argc < 1 || argc > 2) return fail();
      int16_t x = measure_x(a[0]);
      int16_t y = argc == 2 ? measure_y(a[1]) : int16_t{-1};
      if (failed()) return;
      fs.goto_x = x;
      fs.goto_y = y;
      return;
    }
    case CmdElastic: {
      if (argc > 1) return fail();
      int16_t w = argc == 1 ? count(a[0]) : int16_t{1};
      if (!failed()) fs.elastic_weight = w;
      return;
    }
    case CmdSpacing: {
      if (argc > 1) return fail();
      int16_t v = argc == 1 ? measure_y(a[0]) : int16_t{0};
      if (!failed()) fs.line_spacing_adjust = v;
      return;
    }
    case CmdBullet: return apply_bullet(written);
    case CmdMargins: return apply_margins();
    case CmdLeft:
    case CmdRight:
    case CmdFull:
    case CmdCenter:
      if (argc != 0) return fail();
      fs.justification = "lrfc"[type - CmdLeft];
      return;
    case CmdBox: return apply_box();
    case CmdRule: return apply_rule();
    case CmdDefine: return apply_define();
    case CmdSection: return apply_section(written);
    case CmdBlock: return apply_block();
    case CmdHue: return apply_hue();
    case CmdWait: {
      if (argc > 1) return fail();
      int16_t s = argc == 1 ? count(a[0]) : int16_t{-1};
      if (!failed()) fs.wait_seconds = s;
      return;
    }
    case CmdScroll: return apply_scroll();
    case CmdReverse:
    case CmdExit:
    case CmdNull:
      return;
    case CmdKe:
      fs.keyboard_prompt = argc == 0 ? nullptr : written + (a[0] - fs.line_copy);
      return;
    case CmdQq:
      if (!wrong_count(1)) fs.printer_number = count(a[0]);
      return;
    case CmdQs:
      if (wrong_count(2)) return;
      fs.paper_width = measure_x(a[0]);
      fs.paper_length = measure_y(a[1]);
      return;
    case CmdQg:
      if (wrong_count(1)) return;
      fs.graphics_adapter = a[0][0] == 'c' ? 1 : a[0][0] == 'h' ? 2 : 0;
      return;
    case CmdQf:
      if (wrong_count(1)) return;
      if (std::strlen(a[0]) > MaxDefaultFontName) return fail();
      std::strcpy(fs.default_font, a[0]);
      return;
    case CmdQd: return apply_qd();
    case CmdQn: {
      if (wrong_count(1)) return;
      char unit = one_of(a[0], "dim");
      if (!failed()) fs.display_unit = unit;
      return;
    }
    case CmdQm:
      if (wrong_count(2)) return;
      fs.default_left_margin = measure_x(a[0]);
      fs.default_top_margin = measure_y(a[1]);
      return;
    case CmdQb:
      if (wrong_count(4)) return;
      fs.default_vertical_line = measure_x(a[0]);
      fs.default_horizontal_line = measure_y(a[1]);
      fs.default_space_beside = measure_x(a[2]);
      fs.default_space_below = measure_y(a[3]);
      return;
    case CmdQc:
      if (!wrong_count(1)) fs.qc_count = count(a[0]);
      return;
    case CmdQh:
      if (wrong_count(3)) return;
      fs.default_hue_foreground = count(a[0]);
      fs.default_hue_box_fill = count(a[1]);
      fs.default_hue_background = count(a[2]);
      return;
    default:
      return fail();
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

const char* interpret_line(const char* line) {
  fs.command_error = 0;
  const char* end = line_end(line);
  if (*line != '.') {
    fs.command_type = CmdText;
    return end;
  }
  int n = 0;
  for (const char* p = line; p < end && n < LineCopySize - 1; ++p, ++n)
    fs.line_copy[n] = (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
  fs.line_copy[n] = '\0';

  fs.command_type = CmdIllegal;
  fs.arg_count = 0;
  uint16_t k = n >= 3 ? key(fs.line_copy[1], fs.line_copy[2]) : 0;
  for (const DotCommandKey* e = DotCommandTable; e->key != 0; ++e) {
    if (e->key == k) {
      fs.command_type = e->type;
      break;
    }
  }
  if (fs.command_type == CmdIllegal || fs.command_type == CmdComment) return end;

  char* p = fs.line_copy + 1;
  while (*p >= 'a' && *p <= 'z') ++p;
  bool in_word = false;
  for (; *p; ++p) {
    if (is_separator(*p)) {
      *p = '\0';
      in_word = false;
    } else if (!in_word) {
      in_word = true;
      if (fs.arg_count < MaxArgs) fs.args[fs.arg_count++] = p;
    }
  }
  for (int i = fs.arg_count; i < MaxArgs; ++i) fs.args[i] = nullptr;

  apply_command(fs.command_type, line);
  if (fs.command_error) fs.command_type = CmdIllegal;
  return end;
}

void default_tab_stops(int16_t stops[16]) {
  for (int i = 0; i < MaxTabStops; ++i) stops[i] = parse_measure(DefaultTabTexts[i], MeasureHorizontal);
  stops[MaxTabStops] = 0;
}

void reset_page_state() {
  fs.page_width = fs.paper_width;
  fs.page_length = fs.paper_length;
  fs.top_limit_y = fs.default_top_margin;
  fs.bottom_limit_y = s16(fs.paper_length - fs.default_top_margin);
  fs.left_margin_x = fs.default_left_margin;
  fs.right_margin_x = s16(fs.page_width - fs.default_left_margin);
  fs.define_vertical_line = fs.box_vertical_line = fs.default_vertical_line;
  fs.define_horizontal_line = fs.box_horizontal_line = fs.default_horizontal_line;
  fs.define_space_beside = fs.box_space_beside = fs.default_space_beside;
  fs.define_space_below = fs.box_space_below = fs.default_space_below;
  fs.rule_thickness = fs.default_horizontal_line;
  fs.rule_space_below = fs.default_space_below;
  fs.bullet_symbol = '@';
  fs.bullet_font = 1;
  fs.justification = 'c';
  fs.line_spacing_adjust = 0;
  fs.hue_foreground = fs.default_hue_foreground;
  fs.hue_box_fill = fs.default_hue_box_fill;
  fs.hue_background = fs.default_hue_background;
  default_tab_stops(fs.tab_stops);
  fs.font_list[0] = fs.default_font;
  fs.font_list[1] = nullptr;
  fs.qc_count = 0;
  fs.pending_line_x = 0;
}

}  // namespace lf

// The formatting state: one record per program, shared by the interpreter,
// the formatter, the composer and the renderer. Positions and lengths are
// signed 16-bit printer dots (screen pixels in a screen show), y downwards.
#pragma once
#include <cstdint>

namespace lf {

struct PrinterModel;

// Type of a source line: 0 illegal, 1..38 the dot commands in table order,
// 128 a text line.
enum DotCommand : int16_t {
  CmdIllegal = 0,
  CmdPage = 1,
  CmdFont,
  CmdTab,
  CmdInclude,
  CmdUp,
  CmdDown,
  CmdGoto,
  CmdElastic,
  CmdSpacing,
  CmdBullet,
  CmdMargins,
  CmdLeft,
  CmdRight,
  CmdFull,
  CmdCenter,
  CmdBox,
  CmdRule,
  CmdDefine,
  CmdSection,
  CmdBlock,
  CmdHue,
  CmdWait,
  CmdScroll,
  CmdReverse,
  CmdExit,
  CmdNull,
  CmdKe,
  CmdQq,
  CmdQs,
  CmdQg,
  CmdQf,
  CmdQd,
  CmdQn,
  CmdQm,
  CmdQb,
  CmdQc,
  CmdQh,
  CmdComment = 38,
  CmdText = 128,
};

constexpr int MaxArgs = 15;
constexpr int LineCopySize = 100;  // 99 characters and a NUL
constexpr int MaxTabStops = 15;
constexpr int MaxFonts = 15;
constexpr int MaxDefaultFontName = 70;

// Paper size and default margins as they stood after lfconf.dat; .page on the
// editor's first page line falls back on them.
struct ConfiguredSnapshot {
  int16_t paper_width = 0;
  int16_t paper_length = 0;
  int16_t default_left_margin = 0;
  int16_t default_top_margin = 0;
};

struct FormatState {
  // Interpreter results. args point into line_copy, so callers use them
  // before the next dot command is interpreted.
  int16_t command_type = 0;
  int16_t command_error = 0;
  int16_t arg_count = 0;
  char* args[MaxArgs] = {};
  char line_copy[LineCopySize] = {};

  // Page geometry of the current page.
  int16_t page_width = 0, page_length = 0;
  int16_t top_limit_y = 0, bottom_limit_y = 0;
  int16_t left_margin_x = 0, right_margin_x = 0;
  char justification = 'c';  // l, r, f, c
  int16_t line_spacing_adjust = 0;
  int16_t tab_stops[MaxTabStops + 1] = {};   // 0-terminated
  const char* font_list[MaxFonts + 1] = {};  // null-terminated; font n is entry n-1
  char bullet_symbol = '@';
  int16_t bullet_font = 1;
  int16_t bullet_end = 0;
  int16_t box_end = 0;
  char box_kind = 'f';  // f fit to text, m to the margins
  int16_t box_vertical_line = 0, box_horizontal_line = 0;
  int16_t box_space_beside = 0, box_space_below = 0;
  int16_t rule_left_x = -1, rule_right_x = -1;  // -1 = not given
  int16_t rule_thickness = -1, rule_space_below = -1;
  int16_t define_vertical_line = 0, define_horizontal_line = 0;
  int16_t define_space_beside = 0, define_space_below = 0;
  int16_t hue_foreground = 0, hue_box_fill = 8, hue_background = 8;
  int16_t block_end = 0, section_end = 0;
  const char* section_name = nullptr;  // into the line as written
  int16_t elastic_weight = 1;
  int16_t move_up = 0, move_down = 0;
  int16_t goto_x = 0, goto_y = -1;
  const char* include_name = nullptr;     // into line_copy
  const char* keyboard_prompt = nullptr;  // into the line as written
  int16_t wait_seconds = -1;
  char scroll_clear = 'c', scroll_style = 's';
  int16_t scroll_step = 5;
  int16_t pending_line_x = 0;  // start of the next text line after .goto; 0 = none

  // Configured defaults (the q-commands, normally from lfconf.dat).
  int16_t printer_number = 0;
  int16_t paper_width = 0, paper_length = 0;
  int16_t graphics_adapter = 1;  // 0 none, 1 colour graphics, 2 720 by 348 card
  char default_font[MaxDefaultFontName + 1] = "c40";
  char font_drive[3] = "b:";
  char file_drive[3] = "b:";
  char display_unit = 'i';  // d, i, m
  int16_t default_left_margin = 0, default_top_margin = 0;
  int16_t default_vertical_line = 0, default_horizontal_line = 0;
  int16_t default_space_beside = 0, default_space_below = 0;
  int16_t qc_count = 0;
  int16_t default_hue_foreground = 0, default_hue_box_fill = 8, default_hue_background = 8;
  int16_t dots_per_inch_x = 0, dots_per_inch_y = 0;
  ConfiguredSnapshot configured_snapshot;
  int16_t first_page_line = 0;  // set by the editor only
  int16_t max_page_width = 0;
  int16_t screen_width = 640, screen_height = 200;

  // Filled by read_configuration from the printer table.
  int16_t band_height = 0;
  const PrinterModel* printer_entry = nullptr;
  int16_t display_adapter = 1;
};

// The program's one formatting state.
extern FormatState format_state;

// Dots are signed 16-bit: sums are formed in int and stored back as the
// 16-bit fields hold them.
inline int16_t s16(int v) { return static_cast<int16_t>(v); }

// End of a source line: its newline or NUL.
const char* line_end(const char* line);

}  // namespace lf

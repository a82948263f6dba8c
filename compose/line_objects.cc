// Boxes, rules, blocks and elastic space. A box narrows the text column while
// it is open and keeps the old margins in its object, so closing it restores
// them; fitted boxes and rules with open ends are finished by the layout pass.
#include "compose/line_objects.h"

#include "compose/composition_state.h"
#include "compose/dot_commands.h"
#include "compose/fatal_error.h"
#include "compose/format_line.h"
#include "compose/format_state.h"
#include "compose/page_objects.h"
#include "compose/warnings.h"

namespace lf {
namespace {

FormatState& fs = format_state;
CompositionState& cs = composition_state;

// Reserves an object of `type` at the end of the list; returns its address.
ObjAddr begin_object(uint8_t type) {
  ObjAddr at = object_list.current;
  reserve_object(ObjectSize[type]);
  return at;
}

void end_object(uint8_t type) { finish_line_object(type); }

void build_elastic() {
  ObjAddr at = begin_object(ObjElastic);
  set_obj_word(at, ElasticWeight, fs.elastic_weight);
  cs.elastic_weight_total = s16(cs.elastic_weight_total + fs.elastic_weight);
  cs.last_elastic = at;
  fs.pending_line_x = 0;
  end_object(ObjElastic);
}

void build_box_start() {
  ObjAddr at = begin_object(ObjBox);
  set_obj_word(at, ObjTop, cs.current_y);
  set_obj_word(at, ObjBottom, 0);
  set_obj_word(at, BoxLeft, fs.left_margin_x);
  set_obj_word(at, BoxRight, s16(fs.right_margin_x - 1));
  set_obj_byte(at, BoxKind, static_cast<uint8_t>(fs.box_kind));
  set_obj_word(at, BoxVerticalLine, fs.box_vertical_line);
  set_obj_word(at, BoxHorizontalLine, fs.box_horizontal_line);
  set_obj_word(at, BoxSpaceBeside, fs.box_space_beside);
  set_obj_word(at, BoxSpaceBelow, fs.box_space_below);
  set_obj_word(at, BoxForeground, fs.hue_foreground);
  set_obj_word(at, BoxFill, fs.hue_box_fill);
  set_obj_byte(at, 25, 0);
  if (cs.open_box_count >= MaxOpenBoxes) fatal_error(122);
  cs.open_boxes[cs.open_box_count++] = at;
  cs.last_box_start = at;

  int16_t inset = s16(fs.box_vertical_line + fs.box_space_beside);
  fs.left_margin_x = s16(fs.left_margin_x + inset);
  fs.right_margin_x = s16(fs.right_margin_x - inset);
  if (fs.right_margin_x <= fs.left_margin_x) {
    // Too narrow: a column of one dot in the middle of the old one.
    fs.left_margin_x = s16((fs.left_margin_x + fs.right_margin_x) / 2);
    fs.right_margin_x = s16(fs.left_margin_x + 1);
  }
  cs.current_y = s16(cs.current_y + fs.box_horizontal_line + fs.box_space_below);
  cs.last_used_y = s16(cs.current_y - 1);
  fs.pending_line_x = 0;
  end_object(ObjBox);
}

void build_box_end(const char* line) {
  if (cs.open_box_count == 0) {
    report_warning(213, 1, line);
    return;
  }
  ObjAddr at = begin_object(ObjBoxEnd);
  ObjAddr box = cs.open_boxes[--cs.open_box_count];
  int16_t hline = obj_word(box, BoxHorizontalLine);
  set_obj_word(at, BoxEndLink, static_cast<int16_t>(box));
  set_obj_word(at, ObjTop, cs.current_y);
  int16_t bottom = s16(cs.current_y + hline - 1);
  set_obj_word(at, ObjBottom, bottom);
  cs.last_used_y = bottom;
  if (bottom >= fs.bottom_limit_y) report_warning(211, 1, line);
  cs.current_y = s16(cs.current_y + hline + obj_word(box, BoxSpaceBelow));
  fs.left_margin_x = obj_word(box, BoxLeft);
  fs.right_margin_x = s16(obj_word(box, BoxRight) + 1);
  cs.last_box_end = at;
  end_object(ObjBoxEnd);
}

void build_rule(const char* line) {
  ObjAddr at = begin_object(ObjRule);
  CurrentLineValues v = current_line_values();
  if (fs.rule_thickness == -1) fs.rule_thickness = v.horizontal_line;
  if (fs.rule_space_below == -1) fs.rule_space_below = v.space_below;
  int16_t left = fs.rule_left_x;
  int16_t right = fs.rule_right_x;
  if (right != -1) right = s16(right - 1);  // the given right end is exclusive
  bool changed = false;
  if (fs.rule_left_x != -1 && left < 0) {
    left = 0;
    changed = true;
  }
  if (fs.rule_right_x != -1 && right >= fs.page_width) {
    right = s16(fs.page_width - 1);
    changed = true;
  }
  if (changed) report_warning(210, 1, line);
  if (v.kind != 'f') {
    // Outside boxes the margins; in a box drawn to the margins its outer edges.
    int16_t reach = v.kind == 'm' ? s16(v.vertical_line + v.space_beside) : int16_t{0};
    if (fs.rule_left_x == -1) left = s16(fs.left_margin_x - reach);
    if (fs.rule_right_x == -1) right = s16(fs.right_margin_x - 1 + reach);
  }
  int16_t thickness = fs.rule_thickness;
  int16_t bottom = s16(cs.current_y + thickness - 1);
  set_obj_word(at, ObjTop, cs.current_y);
  set_obj_word(at, ObjBottom, bottom);
  if (bottom > fs.bottom_limit_y) report_warning(211, 1, line);
  cs.last_used_y = bottom;
  set_obj_word(at, RuleLeft, left);
  set_obj_word(at, RuleRight, right);
  set_obj_word(at, RuleThickness, thickness);
  set_obj_word(at, 14, 0);
  set_obj_word(at, RuleHue, v.hue);
  cs.current_y = s16(cs.current_y + thickness + fs.rule_space_below);
  fs.pending_line_x = 0;
  cs.last_rule = at;
  end_object(ObjRule);
}

void build_block() {
  if (!fs.block_end) {
    ObjAddr at = begin_object(ObjBlockStart);
    set_obj_word(at, BlockLeft, fs.left_margin_x);
    set_obj_word(at, BlockRight, fs.right_margin_x);
    cs.open_block = at;  // blocks do not nest: a second one replaces the first
    end_object(ObjBlockStart);
    return;
  }
  if (cs.open_block == NoObject) return;
  ObjAddr at = begin_object(ObjBlockEnd);
  set_obj_word(at, BlockEndLink, static_cast<int16_t>(cs.open_block));
  cs.open_block = NoObject;
  end_object(ObjBlockEnd);
}

}  // namespace

void finish_line_object(uint8_t type) {
  finish_object(type);
  if (cs.elastic_start < cs.current_y) cs.elastic_start = cs.current_y;
}

CurrentLineValues current_line_values() {
  if (cs.open_box_count == 0)
    return {fs.define_vertical_line, fs.define_horizontal_line, fs.define_space_beside,
            fs.define_space_below, 0, fs.hue_foreground};
  ObjAddr b = cs.open_boxes[cs.open_box_count - 1];
  return {obj_word(b, BoxVerticalLine), obj_word(b, BoxHorizontalLine), obj_word(b, BoxSpaceBeside),
          obj_word(b, BoxSpaceBelow),   static_cast<char>(obj_byte(b, BoxKind)), obj_word(b, BoxForeground)};
}

void build_screen_object(int type) {
  if (type == CmdWait || type == CmdReverse) {
    uint8_t kind = type == CmdWait ? ObjWait : ObjScreenOp;
    ObjAddr at = begin_object(kind);
    set_obj_word(at, ObjTop, cs.last_line_bottom);
    set_obj_word(at, ObjBottom, cs.last_line_bottom);
    if (type == CmdWait) set_obj_word(at, WaitSeconds, fs.wait_seconds);
    end_object(kind);
    return;
  }
  if (type != CmdHue || fs.hue_background == -1 || fs.hue_background == 8) return;
  ObjAddr at = begin_object(ObjHueBand);
  // A band opened with the page reaches a quarter inch from the paper's edges.
  int16_t quarter = s16(static_cast<int>(fs.dots_per_inch_y * 0.25 + 0.5));
  int16_t top = cs.current_y;
  if (cs.page_start_flag) {
    top = quarter;
    cs.page_start_hue_flag = 1;
  }
  int16_t bottom = cs.page_start_hue_flag ? s16(fs.page_length - quarter - 1) : s16(fs.bottom_limit_y - 1);
  set_obj_word(at, ObjTop, top);
  set_obj_word(at, ObjBottom, bottom);
  set_obj_word(at, HueBandHue, fs.hue_background);
  end_object(ObjHueBand);
}

void build_line_object(int type, const char* line) {
  switch (type) {
    case CmdElastic: return build_elastic();
    case CmdBox: return fs.box_end ? build_box_end(line) : build_box_start();
    case CmdRule: return build_rule(line);
    case CmdBlock: return build_block();
    case CmdHue:
    case CmdWait:
    case CmdReverse: return build_screen_object(type);
    case CmdText: return build_text_line(line);
    default: return;
  }
}

}  // namespace lf

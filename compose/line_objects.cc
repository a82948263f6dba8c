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

// Reserves an object at the end of the list and returns a copy to fill in:
// its next field is set, the other bytes hold what the buffer held.
template <typename Record>
Record begin_object(ObjAddr& at) {
  at = object_list.current;
  reserve_object(sizeof(Record));
  return read_object<Record>(at);
}

void end_object(uint8_t type) { finish_line_object(type); }

void build_elastic() {
  ObjAddr at;
  auto elastic = begin_object<ElasticObject>(at);
  elastic.weight = fs.elastic_weight;
  write_object(at, elastic);
  cs.elastic_weight_total = s16(cs.elastic_weight_total + fs.elastic_weight);
  cs.last_elastic = at;
  fs.pending_line_x = 0;
  end_object(ObjElastic);
}

void build_box_start() {
  ObjAddr at;
  auto box = begin_object<BoxObject>(at);
  box.top = cs.current_y;
  box.bottom = 0;
  box.left = fs.left_margin_x;
  box.right = s16(fs.right_margin_x - 1);
  box.kind = static_cast<uint8_t>(fs.box_kind);
  box.vertical_line = fs.box_vertical_line;
  box.horizontal_line = fs.box_horizontal_line;
  box.space_beside = fs.box_space_beside;
  box.space_below = fs.box_space_below;
  box.foreground = fs.hue_foreground;
  box.fill = fs.hue_box_fill;
  box.zero = 0;
  write_object(at, box);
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
  ObjAddr at;
  auto end = begin_object<BoxEndObject>(at);
  ObjAddr box_at = cs.open_boxes[--cs.open_box_count];
  const auto box = read_object<BoxObject>(box_at);
  int16_t hline = box.horizontal_line;
  end.box = static_cast<int16_t>(box_at);
  end.top = cs.current_y;
  int16_t bottom = s16(cs.current_y + hline - 1);
  end.bottom = bottom;
  write_object(at, end);
  cs.last_used_y = bottom;
  if (bottom >= fs.bottom_limit_y) report_warning(211, 1, line);
  cs.current_y = s16(cs.current_y + hline + box.space_below);
  fs.left_margin_x = box.left;
  fs.right_margin_x = s16(box.right + 1);
  cs.last_box_end = at;
  end_object(ObjBoxEnd);
}

void build_rule(const char* line) {
  ObjAddr at;
  auto rule = begin_object<RuleObject>(at);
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
  rule.top = cs.current_y;
  rule.bottom = bottom;
  if (bottom > fs.bottom_limit_y) report_warning(211, 1, line);
  cs.last_used_y = bottom;
  rule.left = left;
  rule.right = right;
  rule.thickness = thickness;
  rule.zero = 0;
  rule.hue = v.hue;
  write_object(at, rule);
  cs.current_y = s16(cs.current_y + thickness + fs.rule_space_below);
  fs.pending_line_x = 0;
  cs.last_rule = at;
  end_object(ObjRule);
}

void build_block() {
  if (!fs.block_end) {
    ObjAddr at;
    auto start = begin_object<BlockStartObject>(at);
    start.left = fs.left_margin_x;
    start.right = fs.right_margin_x;
    write_object(at, start);
    cs.open_block = at;  // blocks do not nest: a second one replaces the first
    end_object(ObjBlockStart);
    return;
  }
  if (cs.open_block == NoObject) return;
  ObjAddr at;
  auto end = begin_object<BlockEndObject>(at);
  end.start = static_cast<int16_t>(cs.open_block);
  write_object(at, end);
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
  const auto box = read_object<BoxObject>(cs.open_boxes[cs.open_box_count - 1]);
  return {box.vertical_line, box.horizontal_line, box.space_beside,
          box.space_below,   static_cast<char>(box.kind), box.foreground};
}

void build_screen_object(int type) {
  if (type == CmdWait || type == CmdReverse) {
    ObjAddr at;
    if (type == CmdWait) {
      auto wait = begin_object<WaitObject>(at);
      wait.top = wait.bottom = cs.last_line_bottom;
      wait.seconds = fs.wait_seconds;
      write_object(at, wait);
      end_object(ObjWait);
    } else {
      auto op = begin_object<ScreenOpObject>(at);
      op.top = op.bottom = cs.last_line_bottom;
      write_object(at, op);
      end_object(ObjScreenOp);
    }
    return;
  }
  if (type != CmdHue || fs.hue_background == -1 || fs.hue_background == 8) return;
  ObjAddr at;
  auto band = begin_object<HueBandObject>(at);
  // A band opened with the page reaches a quarter inch from the paper's edges.
  int16_t quarter = s16(static_cast<int>(fs.dots_per_inch_y * 0.25 + 0.5));
  int16_t top = cs.current_y;
  if (cs.page_start_flag) {
    top = quarter;
    cs.page_start_hue_flag = 1;
  }
  int16_t bottom = cs.page_start_hue_flag ? s16(fs.page_length - quarter - 1) : s16(fs.bottom_limit_y - 1);
  band.top = top;
  band.bottom = bottom;
  band.hue = fs.hue_background;
  write_object(at, band);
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

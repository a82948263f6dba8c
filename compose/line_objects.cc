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

// Reserves an object at the end of the list and returns a copy to fill in:
// its next field is set, the other bytes hold what the buffer held.
template <typename Record>
Record begin_object(ObjAddr& at) {
  // The record is read after the reservation because the whole copy is written back later, and an
  // earlier copy would overwrite the new next field with a stale one.
  at = object_list.current;
  reserve_object(sizeof(Record));
  return read_object<Record>(at);
}

// Call this after write_object. The copy still carries the end marker's type byte, which would
// otherwise replace the type set here.
void end_object(uint8_t type) { finish_line_object(type); }

void build_elastic() {
  ObjAddr at;
  auto elastic = begin_object<ElasticObject>(at);
  elastic.weight = format_state.elastic_weight;
  write_object(at, elastic);
  // The total is the divisor when share_free_space works out the dots per unit of weight. The
  // space itself takes up no rows, so the current y stays put.
  composition_state.elastic_weight_total = s16(composition_state.elastic_weight_total + format_state.elastic_weight);
  composition_state.last_elastic = at;
  format_state.pending_line_x = 0;
  end_object(ObjElastic);
}

void build_box_start() {
  ObjAddr at;
  auto box = begin_object<BoxObject>(at);
  box.top = composition_state.current_y;
  box.bottom = 0;
  box.left = format_state.left_margin_x;
  // The right margin is exclusive but the box edge is the last dot drawn; build_box_end adds the 1
  // back.
  box.right = s16(format_state.right_margin_x - 1);
  box.kind = static_cast<uint8_t>(format_state.box_kind);
  box.vertical_line = format_state.box_vertical_line;
  box.horizontal_line = format_state.box_horizontal_line;
  box.space_beside = format_state.box_space_beside;
  box.space_below = format_state.box_space_below;
  box.foreground = format_state.hue_foreground;
  box.fill = format_state.hue_box_fill;
  box.zero = 0;
  write_object(at, box);
  // Checked before the store, so the index stays below MaxOpenBoxes.
  if (composition_state.open_box_count >= MaxOpenBoxes) fatal_error(122);
  composition_state.open_boxes[composition_state.open_box_count++] = at;
  composition_state.last_box_start = at;

  // Margins of 100 and 900 with a line of 3 and a space of 10 give a text column of 113 to 887,
  // while the box object keeps 100 and 899.
  int16_t inset = s16(format_state.box_vertical_line + format_state.box_space_beside);
  format_state.left_margin_x = s16(format_state.left_margin_x + inset);
  format_state.right_margin_x = s16(format_state.right_margin_x - inset);
  // Margins of 100 and 120 with an inset of 13 cross over to 113 and 107; the column then becomes
  // 110 to 111.
  if (format_state.right_margin_x <= format_state.left_margin_x) {
    // Too narrow: a column of one dot in the middle of the old one.
    format_state.left_margin_x = s16((format_state.left_margin_x + format_state.right_margin_x) / 2);
    format_state.right_margin_x = s16(format_state.left_margin_x + 1);
  }
  composition_state.current_y =
      s16(composition_state.current_y + format_state.box_horizontal_line + format_state.box_space_below);
  composition_state.last_used_y = s16(composition_state.current_y - 1);
  format_state.pending_line_x = 0;
  end_object(ObjBox);
}

void build_box_end(const char* line) {
  // Tested before anything is reserved, so an unmatched end leaves the list unchanged.
  if (composition_state.open_box_count == 0) {
    report_warning(213, 1, line);
    return;
  }
  ObjAddr at;
  auto end = begin_object<BoxEndObject>(at);
  // The innermost open box closes first. Its line widths and spaces come from its own object, so
  // settings changed since it was opened have no effect on its closing line.
  ObjAddr box_at = composition_state.open_boxes[--composition_state.open_box_count];
  const auto box = read_object<BoxObject>(box_at);
  int16_t hline = box.horizontal_line;
  end.box = static_cast<int16_t>(box_at);
  end.top = composition_state.current_y;
  // At y 800 a line of 3 covers rows 800 to 802; with a space of 10 below, the next y is 813.
  int16_t bottom = s16(composition_state.current_y + hline - 1);
  end.bottom = bottom;
  write_object(at, end);
  composition_state.last_used_y = bottom;
  if (bottom >= format_state.bottom_limit_y) report_warning(211, 1, line);
  composition_state.current_y = s16(composition_state.current_y + hline + box.space_below);
  format_state.left_margin_x = box.left;
  format_state.right_margin_x = s16(box.right + 1);
  composition_state.last_box_end = at;
  end_object(ObjBoxEnd);
}

void build_rule(const char* line) {
  ObjAddr at;
  auto rule = begin_object<RuleObject>(at);
  CurrentLineValues v = current_line_values();
  // A value of -1 means none was given, so the surrounding box or the .define values supply it.
  // The result is stored back because the code below reads it from there.
  if (format_state.rule_thickness == -1) format_state.rule_thickness = v.horizontal_line;
  if (format_state.rule_space_below == -1) format_state.rule_space_below = v.space_below;
  int16_t left = format_state.rule_left_x;
  int16_t right = format_state.rule_right_x;
  if (right != -1) right = s16(right - 1);  // the given right end is exclusive
  bool changed = false;
  // The tests look at the original settings, where -1 means an open end, so only ends that were
  // actually given are clamped. On a page 2400 wide, a right end of 2500 becomes 2399. Clamping
  // both ends still gives a single warning.
  if (format_state.rule_left_x != -1 && left < 0) {
    left = 0;
    changed = true;
  }
  if (format_state.rule_right_x != -1 && right >= format_state.page_width) {
    right = s16(format_state.page_width - 1);
    changed = true;
  }
  if (changed) report_warning(210, 1, line);
  // A fitted box has no final width yet, so its open ends stay -1 until close_box fills them in.
  if (v.kind != 'f') {
    // Outside boxes the margins; in a box drawn to the margins its outer edges.
    int16_t reach = v.kind == 'm' ? s16(v.vertical_line + v.space_beside) : int16_t{0};
    if (format_state.rule_left_x == -1) left = s16(format_state.left_margin_x - reach);
    if (format_state.rule_right_x == -1) right = s16(format_state.right_margin_x - 1 + reach);
  }
  int16_t thickness = format_state.rule_thickness;
  // Rows are inclusive: a thickness of 4 at y 500 ends at 503, and the space below is counted from
  // 504.
  int16_t bottom = s16(composition_state.current_y + thickness - 1);
  rule.top = composition_state.current_y;
  rule.bottom = bottom;
  if (bottom > format_state.bottom_limit_y) report_warning(211, 1, line);
  composition_state.last_used_y = bottom;
  rule.left = left;
  rule.right = right;
  rule.thickness = thickness;
  rule.zero = 0;
  rule.hue = v.hue;
  write_object(at, rule);
  composition_state.current_y = s16(composition_state.current_y + thickness + format_state.rule_space_below);
  format_state.pending_line_x = 0;
  composition_state.last_rule = at;
  end_object(ObjRule);
}

void build_block() {
  if (!format_state.block_end) {
    ObjAddr at;
    auto start = begin_object<BlockStartObject>(at);
    start.left = format_state.left_margin_x;
    // Stored as the exclusive margin, unlike a box's right edge; centre_block subtracts the 1
    // itself.
    start.right = format_state.right_margin_x;
    write_object(at, start);
    composition_state.open_block = at;  // blocks do not nest: a second one replaces the first
    end_object(ObjBlockStart);
    return;
  }
  // An end with no open start is ignored without a warning, and nothing is reserved for it.
  if (composition_state.open_block == NoObject) return;
  ObjAddr at;
  auto end = begin_object<BlockEndObject>(at);
  end.start = static_cast<int16_t>(composition_state.open_block);
  write_object(at, end);
  composition_state.open_block = NoObject;
  end_object(ObjBlockEnd);
}

}  // namespace

// The builders move the current y before calling this, so the elastic start follows the lowest y
// reached since the last .goto, and the space below it is what gets shared out.
void finish_line_object(uint8_t type) {
  finish_object(type);
  if (composition_state.elastic_start < composition_state.current_y)
    composition_state.elastic_start = composition_state.current_y;
}

CurrentLineValues current_line_values() {
  if (composition_state.open_box_count == 0)
    return {format_state.define_vertical_line,
            format_state.define_horizontal_line,
            format_state.define_space_beside,
            format_state.define_space_below,
            0,
            format_state.hue_foreground};
  // Reads the values the box was opened with, so later changes to the box settings do not reach
  // text and rules already inside it.
  const auto box = read_object<BoxObject>(composition_state.open_boxes[composition_state.open_box_count - 1]);
  return {box.vertical_line, box.horizontal_line,         box.space_beside,
          box.space_below,   static_cast<char>(box.kind), box.foreground};
}

void build_screen_object(int type) {
  if (type == CmdWait || type == CmdReverse) {
    ObjAddr at;
    if (type == CmdWait) {
      auto wait = begin_object<WaitObject>(at);
      // Top and bottom share one row, as the object only marks a place in the page and leaves the
      // current y alone.
      wait.top = wait.bottom = composition_state.last_line_bottom;
      wait.seconds = format_state.wait_seconds;
      write_object(at, wait);
      end_object(ObjWait);
    } else {
      auto op = begin_object<ScreenOpObject>(at);
      op.top = op.bottom = composition_state.last_line_bottom;
      write_object(at, op);
      end_object(ObjScreenOp);
    }
    return;
  }
  if (type != CmdHue || format_state.hue_background == -1 || format_state.hue_background == 8) return;
  ObjAddr at;
  auto band = begin_object<HueBandObject>(at);
  // A band opened with the page reaches a quarter inch from the paper's edges.
  int16_t quarter = s16(static_cast<int>(format_state.dots_per_inch_y * 0.25 + 0.5));
  int16_t top = composition_state.current_y;
  if (composition_state.page_start_flag) {
    top = quarter;
    composition_state.page_start_hue_flag = 1;
  }
  // The bottom is provisional, since cut_hue_band shortens it at the next band. With a page length
  // of 1650 and a quarter of 38, a band under the page-start flag reaches row 1611. Later bands go
  // that far too for as long as the flag stays set.
  int16_t bottom = composition_state.page_start_hue_flag ? s16(format_state.page_length - quarter - 1)
                                                         : s16(format_state.bottom_limit_y - 1);
  band.top = top;
  band.bottom = bottom;
  band.hue = format_state.hue_background;
  write_object(at, band);
  end_object(ObjHueBand);
}

void build_line_object(int type, const char* line) {
  switch (type) {
    case CmdElastic: return build_elastic();
    // One command both opens and closes a box; box_end tells which, as block_end does inside
    // build_block.
    case CmdBox: return format_state.box_end ? build_box_end(line) : build_box_start();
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

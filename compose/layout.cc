// Free-space sharing and the layout pass. Both walk the object list by its
// next fields, skipping deleted objects, and never leave the buffer.
#include "compose/layout.h"

#include <algorithm>

#include "compose/composition_state.h"
#include "compose/format_state.h"
#include "compose/line_objects.h"
#include "compose/page_objects.h"
#include "compose/warnings.h"

namespace lf {
namespace {

FormatState& fs = format_state;
CompositionState& cs = composition_state;

bool moves_with_free_space(uint8_t type) {
  switch (type) {
    case ObjTextLine: case ObjRule: case ObjBox: case ObjBoxEnd:
    case ObjWait: case ObjScreenOp: case ObjHueBand: return true;
    default: return false;
  }
}

// The first live object at or after `at`.
ObjAddr live_from(ObjAddr at) {
  if (obj_type(at) == ObjDeleted) next_object(at);
  return at;
}

// Calls f(address, type) for each live object strictly between `from` and `to`.
template <typename F>
void for_each_between(ObjAddr from, ObjAddr to, F f) {
  ObjAddr at = from;
  for (uint8_t type = next_object(at); type != ObjEnd && at != to; type = next_object(at)) f(at, type);
}

void close_box(ObjAddr end, ObjAddr box) {
  int16_t lowest = 0, smallest_left = s16(fs.page_width - 1), largest_right = 0;
  for_each_between(box, end, [&](ObjAddr at, uint8_t type) {
    if (type != ObjTextLine && type != ObjRule && type != ObjBox) return;
    lowest = std::max(lowest, obj_word(at, ObjBottom));
    int16_t left = obj_word(at, LineLeft), right = obj_word(at, LineRight);
    if (left != -1) smallest_left = std::min(smallest_left, left);
    largest_right = std::max(largest_right, right);
  });
  int16_t bottom = std::max(lowest, obj_word(end, ObjBottom));
  set_obj_word(box, ObjBottom, bottom);
  if (smallest_left >= largest_right) set_obj_byte(box, BoxKind, 'm');  // nothing inside
  int16_t vline = obj_word(box, BoxVerticalLine);
  if (obj_byte(box, BoxKind) == 'f') {
    int16_t inset = s16(vline + obj_word(box, BoxSpaceBeside));
    set_obj_word(box, BoxLeft, std::max(obj_word(box, BoxLeft), s16(smallest_left - inset)));
    set_obj_word(box, BoxRight, std::min(obj_word(box, BoxRight), s16(largest_right + inset)));
  }
  for_each_between(box, end, [&](ObjAddr at, uint8_t type) {
    if (type != ObjRule) return;
    if (obj_word(at, RuleLeft) == -1) set_obj_word(at, RuleLeft, s16(obj_word(box, BoxLeft) + vline));
    if (obj_word(at, RuleRight) == -1) set_obj_word(at, RuleRight, s16(obj_word(box, BoxRight) - vline));
  });
}

void centre_block(ObjAddr end, ObjAddr start) {
  int16_t smallest_left = 32767, largest_right = -32768;
  auto contents = [](uint8_t type) { return type == ObjTextLine || type == ObjRule || type == ObjBox; };
  for_each_between(start, end, [&](ObjAddr at, uint8_t type) {
    if (!contents(type)) return;
    int16_t left = obj_word(at, LineLeft);
    if (left != -1) smallest_left = std::min(smallest_left, left);
    largest_right = std::max(largest_right, obj_word(at, LineRight));
  });
  int room_left = smallest_left - obj_word(start, BlockLeft);
  int room_right = obj_word(start, BlockRight) - largest_right - 1;
  if (room_left < 0 || room_right < 0) return;
  int16_t shift = s16((room_right - room_left) / 2);
  for_each_between(start, end, [&](ObjAddr at, uint8_t type) {
    if (!contents(type)) return;
    // An open rule end (-1) is not a position and stays open.
    for (int field : {LineLeft, LineRight}) {
      int16_t x = obj_word(at, field);
      if (x != -1) set_obj_word(at, field, s16(x + shift));
    }
  });
}

void cut_hue_band(ObjAddr band) {
  int16_t top = obj_word(band, ObjTop), bottom = obj_word(band, ObjBottom);
  ObjAddr at = band;
  ObjAddr cut = NoObject;
  for (uint8_t type = next_object(at); type != ObjEnd; type = next_object(at)) {
    if (type != ObjHueBand) continue;
    int16_t later_top = obj_word(at, ObjTop);
    if (later_top < top) {
      delete_object(band);
      return;
    }
    if (cut == NoObject && later_top <= bottom) cut = at;
  }
  if (cut != NoObject) set_obj_word(band, ObjBottom, s16(obj_word(cut, ObjTop) - 1));
}

}  // namespace

void share_free_space(int16_t x, int16_t y, const char* line) {
  int16_t unit = 0;
  if (cs.elastic_start < fs.bottom_limit_y && cs.elastic_weight_total > 0)
    unit = s16((fs.bottom_limit_y - cs.elastic_start - 1) / cs.elastic_weight_total);
  int shift = 0;
  ObjAddr at = live_from(object_list.go_from);
  for (uint8_t type = obj_type(at); type != ObjEnd; type = next_object(at)) {
    if (type == ObjElastic) {
      shift += obj_word(at, ElasticWeight) * unit;
      delete_object(at);
    } else if (moves_with_free_space(type) && shift != 0) {
      set_obj_word(at, ObjTop, s16(obj_word(at, ObjTop) + shift));
      set_obj_word(at, ObjBottom, s16(obj_word(at, ObjBottom) + shift));
    }
  }
  object_list.go_from = object_list.current;
  cs.elastic_start = 0;
  cs.elastic_weight_total = 0;
  if (y >= 0) {
    cs.current_y = y;
    if (cs.current_y < fs.top_limit_y) {
      report_warning(206, 1, line);
      cs.current_y = fs.top_limit_y;
    }
  }
  if (x >= 0) fs.pending_line_x = x;
}

void layout_objects() {
  int16_t previous_bottom = 0;
  ObjAddr last_text = NoObject;
  ObjAddr at = live_from(object_list.start);
  for (uint8_t type = obj_type(at); type != ObjEnd; type = next_object(at)) {
    switch (type) {
      case ObjTextLine: {
        int16_t top = obj_word(at, ObjTop);
        set_obj_word(at, LineOwnTop, top);
        if (previous_bottom != 0 && previous_bottom < top) set_obj_word(at, ObjTop, previous_bottom);
        previous_bottom = obj_word(at, ObjBottom);
        last_text = at;
        break;
      }
      case ObjRule: {
        int16_t top = obj_word(at, ObjTop);
        previous_bottom = s16(top + obj_word(at, RuleThickness));
        if (last_text != NoObject && obj_word(last_text, ObjBottom) < top - 1)
          set_obj_word(last_text, ObjBottom, s16(top - 1));
        last_text = NoObject;
        break;
      }
      case ObjBox:
        previous_bottom = s16(obj_word(at, ObjTop) + obj_word(at, BoxHorizontalLine));
        last_text = NoObject;
        break;
      case ObjBlockStart:
        previous_bottom = 0;
        last_text = NoObject;
        delete_object(at);
        break;
      case ObjBoxEnd: {
        int16_t top = obj_word(at, ObjTop);
        if (last_text != NoObject && obj_word(last_text, ObjBottom) < top) set_obj_word(last_text, ObjBottom, top);
        last_text = NoObject;
        ObjAddr box = static_cast<ObjAddr>(obj_word(at, BoxEndLink));
        if (box < at && obj_type(box) == ObjBox) {
          close_box(at, box);
          previous_bottom = obj_word(box, ObjBottom);
        }
        delete_object(at);
        break;
      }
      case ObjBlockEnd: {
        ObjAddr start = static_cast<ObjAddr>(obj_word(at, BlockEndLink));
        if (start < at && (obj_type(start) == ObjBlockStart || obj_type(start) == ObjDeleted)) centre_block(at, start);
        delete_object(at);
        break;
      }
      case ObjHueBand:
        cut_hue_band(at);
        break;
      default:
        break;
    }
  }
}

}  // namespace lf

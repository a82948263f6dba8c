// Free-space sharing and the layout pass. Both walk the object list by its
// next fields, skipping deleted objects, and never leave the buffer.
#include "compose/layout.h"

#include <algorithm>

#include "compose/composition_state.h"
#include "compose/format_state.h"
#include "compose/page_objects.h"
#include "compose/warnings.h"

namespace lf {
namespace {

// The listed records begin with the PlacedObject fields, so a caller may rewrite top and bottom
// without knowing the type. Elastic spaces, block starts and block ends keep a weight, a column or
// an address at those offsets, which a shift would corrupt.
bool moves_with_free_space(uint8_t type) {
  switch (type) {
    case ObjTextLine:
    case ObjRule:
    case ObjBox:
    case ObjBoxEnd:
    case ObjWait:
    case ObjScreenOp:
    case ObjHueBand: return true;
    default: return false;
  }
}

// The first live object at or after `at`.
ObjAddr live_from(ObjAddr at) {
  // next_object steps at least once, so calling it on a live object would skip that object.
  if (obj_type(at) == ObjDeleted) next_object(at);
  return at;
}

// Calls f(address, type) for each live object strictly between `from` and `to`.
template <typename F>
void for_each_between(ObjAddr from, ObjAddr to, F f) {
  // `from` may be deleted, since only its next field is used. `to` must still be live: next_object
  // passes over deleted objects, and the walk would then run on to the end marker.
  ObjAddr at = from;
  for (uint8_t type = next_object(at); type != ObjEnd && at != to; type = next_object(at)) f(at, type);
}

bool has_span(uint8_t type) { return type == ObjTextLine || type == ObjRule || type == ObjBox; }

// Inner boxes and blocks end earlier in the list, so their edges are already final when the outer
// box measures them.
void close_box(ObjAddr end_at, ObjAddr box_at) {
  // These starting values cross over, so a box whose contents have no width still fails the
  // comparison below and becomes 'm', which keeps the margin edges.
  int16_t lowest = 0, smallest_left = s16(format_state.page_width - 1), largest_right = 0;
  for_each_between(box_at, end_at, [&](ObjAddr at, uint8_t type) {
    if (!has_span(type)) return;
    const auto inner = read_object<SpanObject>(at);
    lowest = std::max<int16_t>(lowest, inner.bottom);
    // A left of -1 marks an empty line or an open rule end and would drag the minimum off the
    // page.
    if (inner.left != -1) smallest_left = std::min<int16_t>(smallest_left, inner.left);
    largest_right = std::max<int16_t>(largest_right, inner.right);
  });
  auto box = read_object<BoxObject>(box_at);
  box.bottom = std::max<int16_t>(lowest, read_object<BoxEndObject>(end_at).bottom);
  if (smallest_left >= largest_right) box.kind = 'm';  // nothing inside
  int16_t vline = box.vertical_line;
  if (box.kind == 'f') {
    // With contents from 200 to 500, a line of 3 and a space of 10, the inset is 13 and the box
    // runs from 187 to 513. The max and min keep it within the margins it was opened with.
    int16_t inset = s16(vline + box.space_beside);
    box.left = std::max<int16_t>(box.left, s16(smallest_left - inset));
    box.right = std::min<int16_t>(box.right, s16(largest_right + inset));
  }
  write_object(box_at, box);
  // Open rule ends have to wait for the fitted edges: in a box from 187 to 513 with a line of 3
  // they become 190 and 510.
  for_each_between(box_at, end_at, [&](ObjAddr at, uint8_t type) {
    if (type != ObjRule) return;
    auto rule = read_object<RuleObject>(at);
    if (rule.left == -1) rule.left = s16(box.left + vline);
    if (rule.right == -1) rule.right = s16(box.right - vline);
    write_object(at, rule);
  });
}

// Shifts everything in the block by one common amount, so the objects keep their positions
// relative to each other.
void centre_block(ObjAddr end_at, ObjAddr start_at) {
  int16_t smallest_left = 32767, largest_right = -32768;
  for_each_between(start_at, end_at, [&](ObjAddr at, uint8_t type) {
    if (!has_span(type)) return;
    const auto inner = read_object<SpanObject>(at);
    if (inner.left != -1) smallest_left = std::min<int16_t>(smallest_left, inner.left);
    largest_right = std::max<int16_t>(largest_right, inner.right);
  });
  // The start may be deleted already; its column is still in its bytes.
  const auto start = read_object<BlockStartObject>(start_at);
  // The column's right edge is exclusive, the contents' inclusive. For a column of 100 to 900 and
  // contents of 100 to 499, the rooms are 0 and 400, so the shift is 200 and both sides end up
  // with 200.
  int room_left = smallest_left - start.left;
  int room_right = start.right - largest_right - 1;
  if (room_left < 0 || room_right < 0) return;
  int16_t shift = s16((room_right - room_left) / 2);
  for_each_between(start_at, end_at, [&](ObjAddr at, uint8_t type) {
    if (!has_span(type)) return;
    auto inner = read_object<SpanObject>(at);
    // An open rule end (-1) is not a position and stays open.
    for (ObjWord* x : {&inner.left, &inner.right})
      if (*x != -1) *x = s16(*x + shift);
    write_object(at, inner);
  });
}

void cut_hue_band(ObjAddr band_at) {
  auto band = read_object<HueBandObject>(band_at);
  ObjAddr at = band_at;
  ObjAddr cut = NoObject;
  for (uint8_t type = next_object(at); type != ObjEnd; type = next_object(at)) {
    if (type != ObjHueBand) continue;
    int16_t later_top = read_object<HueBandObject>(at).top;
    if (later_top < band.top) {
      delete_object(band_at);
      return;
    }
    // Only the first overlapping band sets the cut, but the walk goes on, because any later band
    // that starts higher removes this one altogether. A band of 100 to 3000 followed by one at
    // 1200 ends at 1199.
    if (cut == NoObject && later_top <= band.bottom) cut = at;
  }
  if (cut == NoObject) return;
  band.bottom = s16(read_object<HueBandObject>(cut).top - 1);
  write_object(band_at, band);
}

// Moves the bottom of the text line at `text_at` (if any) down to `bottom`, so
// that the line reaches the rule or box line under it.
void lower_text_bottom(ObjAddr text_at, int bottom) {
  if (text_at == NoObject) return;
  auto text = read_object<TextLineObject>(text_at);
  if (text.bottom >= bottom) return;
  text.bottom = s16(bottom);
  write_object(text_at, text);
}

}  // namespace

void share_free_space(int16_t x, int16_t y, const char* line) {
  int16_t unit = 0;
  // With the limit at 3000, the start at 1999 and a total weight of 4, one unit is 250 dots.
  // Weights 1 and 3 then move what follows the first space by 250 and what follows the second by
  // 1000. A zero total or a full page leaves the unit at 0.
  if (composition_state.elastic_start < format_state.bottom_limit_y && composition_state.elastic_weight_total > 0)
    unit = s16((format_state.bottom_limit_y - composition_state.elastic_start - 1) /
               composition_state.elastic_weight_total);
  int shift = 0;
  ObjAddr at = live_from(object_list.go_from);
  for (uint8_t type = obj_type(at); type != ObjEnd; type = next_object(at)) {
    if (type == ObjElastic) {
      shift += read_object<ElasticObject>(at).weight * unit;
      delete_object(at);
    } else if (moves_with_free_space(type) && shift != 0) {
      auto placed = read_object<PlacedObject>(at);
      placed.top = s16(placed.top + shift);
      placed.bottom = s16(placed.bottom + shift);
      write_object(at, placed);
    }
  }
  // The end marker's address is where the next object will be built, so the next walk begins there
  // and does not shift these objects again.
  object_list.go_from = object_list.current;
  // finish_line_object only ever raises this value, so it must restart from 0 in case y moves back
  // up the page.
  composition_state.elastic_start = 0;
  composition_state.elastic_weight_total = 0;
  if (y >= 0) {
    composition_state.current_y = y;
    if (composition_state.current_y < format_state.top_limit_y) {
      report_warning(206, 1, line);
      composition_state.current_y = format_state.top_limit_y;
    }
  }
  if (x >= 0) format_state.pending_line_x = x;
}

void layout_objects() {
  int16_t previous_bottom = 0;
  ObjAddr last_text = NoObject;
  ObjAddr at = live_from(object_list.start);
  for (uint8_t type = obj_type(at); type != ObjEnd; type = next_object(at)) {
    switch (type) {
      case ObjTextLine: {
        auto text = read_object<TextLineObject>(at);
        // Saved before top is pulled up to the object above, because the glyphs still hang from
        // the original row.
        text.own_top = text.top;
        if (previous_bottom != 0 && previous_bottom < text.top) text.top = previous_bottom;
        write_object(at, text);
        previous_bottom = text.bottom;
        last_text = at;
        break;
      }
      case ObjRule: {
        const auto rule = read_object<RuleObject>(at);
        previous_bottom = s16(rule.top + rule.thickness);
        lower_text_bottom(last_text, rule.top - 1);
        last_text = NoObject;
        break;
      }
      case ObjBox: {
        const auto box = read_object<BoxObject>(at);
        previous_bottom = s16(box.top + box.horizontal_line);
        last_text = NoObject;
        break;
      }
      case ObjBlockStart:
        previous_bottom = 0;
        last_text = NoObject;
        // Deletion changes only the type byte. The next field and the column survive, which is why
        // the block end below also accepts a deleted start.
        delete_object(at);
        break;
      case ObjBoxEnd: {
        const auto end = read_object<BoxEndObject>(at);
        lower_text_bottom(last_text, end.top);
        last_text = NoObject;
        ObjAddr box = static_cast<ObjAddr>(end.box);
        if (box < at && obj_type(box) == ObjBox) {
          // close_box must run before the end object is deleted, as its walks stop at that
          // address. The bottom is read again afterwards because contents may have pushed it
          // lower.
          close_box(at, box);
          previous_bottom = read_object<BoxObject>(box).bottom;
        }
        delete_object(at);
        break;
      }
      case ObjBlockEnd: {
        ObjAddr start = static_cast<ObjAddr>(read_object<BlockEndObject>(at).start);
        if (start < at && (obj_type(start) == ObjBlockStart || obj_type(start) == ObjDeleted)) centre_block(at, start);
        delete_object(at);
        break;
      }
      // The join state is left alone, so a text line after a band still joins the object before
      // it.
      case ObjHueBand: cut_hue_band(at); break;
      default: break;
    }
  }
}

}  // namespace lf

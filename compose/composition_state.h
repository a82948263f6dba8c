// The composition state of the current page, besides format_state and the
// object list pointers: where the next object goes, what is open, what has
// been counted. compose_page resets it at the start of every page.
#pragma once
#include <cstdint>

#include "compose/font_table.h"
#include "compose/page_objects.h"

namespace lf {

constexpr int MaxOpenBoxes = 10;
constexpr ObjAddr NoObject = 0xFFFF;

struct CompositionState {
  int16_t current_y = 0;             // where the next object goes
  int16_t elastic_weight_total = 0;  // weights of the elastic spaces since the last .go
  int16_t elastic_start = 0;         // lowest position used since page start or last .go
  int16_t last_line_bottom = 1;      // bottom of the last text line: waits stand there
  int16_t last_used_y = 0;
  int16_t page_start_flag = 0;      // 1 until the first line after .page is done
  int16_t page_start_hue_flag = 0;  // 1 once a hue band was placed at the page start
  int16_t bullet_state = 0;         // 0 none, 1 next line starts an item, 2 in an item
  ObjAddr open_block = NoObject;
  int16_t open_box_count = 0;
  ObjAddr open_boxes[MaxOpenBoxes] = {};
  ObjAddr last_elastic = NoObject;
  ObjAddr last_box_start = NoObject;
  ObjAddr last_box_end = NoObject;
  ObjAddr last_rule = NoObject;
  int16_t current_font_slot = 1;   // the font slot text is set in
  FontSlots font_slots = {};       // slot i: font table entry of the i-th .font name
  int32_t error_count = 0;         // counted diagnostics on this page (a page may hold any number of lines)
  int16_t preview_error_flag = 0;  // a counted diagnostic while showing a preview
};

extern CompositionState composition_state;

}  // namespace lf

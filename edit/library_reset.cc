/*
 * Puts the editor's global records back to their start values, so that a run finds no tables,
 * counts, typed text or help index left from the one before.
 */
#include "edit/library_reset.h"

#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/file_list.h"
#include "edit/help_index.h"
#include "edit/line_table.h"
#include "edit/menu_engine.h"
#include "edit/page_measure.h"
#include "edit/page_table.h"
#include "edit/preview.h"
#include "edit/set_options.h"
#include "edit/status_line.h"
#include "edit/text_buffer.h"

namespace lf {

void reset_edit_state() {
  // Both releases come first: they give back memory held by the old state, before the records
  // below are overwritten.
  release_font_tab_entries();
  release_work_areas();
  editor_state = EditorState{};
  set_screen_layout();
  line_table = LineTable{};
  forget_loaded_fonts();
  page_table = PageTable{};
  closed_cursor_position = nullptr;
  page_measure_values = PageMeasureValues{};
  status_counts = StatusCounts{};
  position_result = PositionResult{};
  preview_bytes_used = 0;
  heap_before_work_areas = 0;
  help_index = HelpIndex{};
  file_list_shown = 0;
  typed_name.clear();
  typed_value.clear();
}

}  // namespace lf

/*
 * Assigns default-constructed values to the library's global records, then empties the caches,
 * which can also be emptied alone.
 */
#include "compose/library_reset.h"

#include "compose/composition_mode.h"
#include "compose/composition_state.h"
#include "compose/font_sets.h"
#include "compose/font_table.h"
#include "compose/format_line.h"
#include "compose/format_state.h"
#include "compose/glyph_columns.h"
#include "compose/page_objects.h"
#include "compose/renderer.h"
#include "compose/run_state.h"
#include "compose/source_reader.h"
#include "platform/files.h"

namespace lf {

void reset_compose_state() {
  run_state = RunState{};
  print_options = PrintOptions{};
  format_state = FormatState{};
  composition_state = CompositionState{};
  line_state = LineState{};
  cursor_mark = CursorMark{};
  // Comes before the next line, which overwrites what the list holds about its block.
  give_object_buffer();
  object_list = ObjectList{};
  render_state = RenderState{};
  screen_port = ScreenPort{};
  composition_mode = CompositionPrint;
  clear_font_table();
  reset_font_set_notes();
  font_prompt_hook = nullptr;
  font_index_source = nullptr;
  // Only the first byte is cleared, enough for it to read as an empty string.
  line_buffer[0] = '\0';
  message_copy[0] = '\0';
  forget_every_cache();
}

void forget_every_cache() {
  forget_host_files();
  forget_font_file_answers();
  // Frees the glyphs and slices a PageMemo's plans point to, so no page walk may be under way.
  forget_glyph_columns();
}

}  // namespace lf

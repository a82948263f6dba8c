/*
 * Shares out the free heap among four zeroed work areas and answers how full the text and line
 * areas are. The room checks only report; the caller must ask before it adds anything.
 */
#include "edit/text_buffer.h"

#include <cstring>

#include "edit/editor_messages.h"
#include "edit/line_table.h"
#include "platform/heap.h"

namespace lf {

TextBuffer text_buffer;
WorkAreas work_areas;

namespace {
void* take_zeroed(std::size_t n) {
  void* p = heap_take(n);
  if (p) std::memset(p, 0, n);
  return p;
}
}  // namespace

int allocate_work_areas() {
  long free = heap_free();
  if (free < 5000) return 1;
  // One percent of the free heap, rounded down: 400000 bytes give u = 4000, so 87 font blocks,
  // 88000 text bytes, 5666 line records and 52000 preview bytes.
  unsigned long u = static_cast<unsigned long>(free) / 100;
  work_areas.font_blocks = static_cast<int>((u * 45) / FontKeyBlock);
  work_areas.font_keys =
      static_cast<uint8_t*>(take_zeroed(static_cast<std::size_t>(work_areas.font_blocks) * FontKeyBlock));
  if (!work_areas.font_keys) return 2;
  std::size_t text_size = u * 22;
  auto* text = static_cast<char*>(take_zeroed(text_size));
  if (!text) return 3;
  text_buffer = TextBuffer{};
  text_buffer.text_start = text;  // so that release_work_areas finds it
  work_areas.line_capacity = static_cast<int>((u * 17) / 12);
  work_areas.lines =
      static_cast<LineRecord*>(take_zeroed(static_cast<std::size_t>(work_areas.line_capacity) * sizeof(LineRecord)));
  if (!work_areas.lines) return 4;
  work_areas.preview_size = static_cast<long>(u * 13);
  work_areas.preview = static_cast<uint8_t*>(take_zeroed(u * 13));
  if (!work_areas.preview) return 5;
  text_buffer.text_end = text_buffer.page_start = text;
  text_buffer.page_end = text_buffer.rest_start = text;
  text_buffer.text_limit = text + text_size;
  return 0;
}

void release_work_areas() {
  heap_give(work_areas.font_keys);
  heap_give(text_buffer.text_start);
  heap_give(work_areas.lines);
  heap_give(work_areas.preview);
  work_areas = WorkAreas{};
  text_buffer = TextBuffer{};
}

long used_text_space() {
  if (!text_buffer.page_open) return (text_buffer.text_end - text_buffer.text_start) + text_buffer.total_lines;
  return (text_buffer.page_end - text_buffer.text_start) + (text_buffer.text_limit - text_buffer.rest_start) +
         text_buffer.total_lines + 3L * text_buffer.hidden_nulls;
}

bool room_for_chars(long n) {
  // The gap must also cover one CR per line and the hidden bytes, so used_text_space never passes
  // the area size by this addition. With a gap of 100, 40 lines and 2 hidden nulls, 54 characters
  // still fit.
  if (n + text_buffer.total_lines + 3L * text_buffer.hidden_nulls > text_buffer.rest_start - text_buffer.page_end) {
    show_message(MsgTextFull);
    return false;
  }
  return true;
}

bool room_for_lines(int n) {
  // last_line is an index, so with capacity 10 and last_line 7, two more lines fit and three do
  // not.
  if (line_table.last_line + n >= work_areas.line_capacity) {
    show_message(MsgPageTooLong);
    return false;
  }
  return true;
}

void move_text(char* to, const char* from, long n) {
  // A negative n must stop here, as the cast would make it a huge size.
  if (n > 0 && to != from) std::memmove(to, from, static_cast<std::size_t>(n));
}

}  // namespace lf

// The object buffer and its walks. Every write checks the address against the
// buffer, so a damaged next field can never write or read outside it.
#include "compose/page_objects.h"

#include <cstring>
#include <type_traits>

#include "compose/composition_mode.h"
#include "compose/fatal_error.h"
#include "platform/heap.h"
#include "platform/invariant.h"

namespace lf {

ObjectList object_list;

namespace {

[[noreturn]] void page_too_long(int printing_message) {
  fatal_error(composition_mode == CompositionPreview ? 135 : printing_message);
}

void note_written(int address) {
  if (address > object_list.high_water) object_list.high_water = static_cast<ObjAddr>(address);
}

// The header every object starts with: its type and the address of the next.
constexpr int ObjType = 0, ObjNext = 2;

// A little-endian word and a byte written at an offset into an object;
// neither is written outside the buffer.
void set_obj_word(ObjAddr obj, int offset, int16_t value) {
  int a = obj + offset;
  if (!object_inside(a) || !object_inside(a + 1)) return;
  object_list.buffer[a] = static_cast<uint8_t>(value & 0xFF);
  object_list.buffer[a + 1] = static_cast<uint8_t>((static_cast<uint16_t>(value) >> 8) & 0xFF);
}

void set_obj_byte(ObjAddr obj, int offset, uint8_t value) {
  int a = obj + offset;
  if (object_inside(a)) object_list.buffer[a] = value;
}

}  // namespace

// The list uses its own block or none whenever it takes or gives it: an
// area lent to it has been put back by the one who lent it.
bool take_object_buffer() {
  LF_DCHECK(object_list.buffer == nullptr || object_list.buffer == object_list.taken);
  if (!object_list.taken) object_list.taken = static_cast<uint8_t*>(heap_take(ObjectBufferSize));
  object_list.buffer = object_list.taken;
  object_list.end = ObjectBufferSize;
  return object_list.buffer != nullptr;
}

void give_object_buffer() {
  LF_DCHECK(object_list.buffer == nullptr || object_list.buffer == object_list.taken);
  heap_give(object_list.taken);
  object_list.taken = nullptr;
  object_list.buffer = nullptr;
  object_list.end = ObjectBufferSize;
}

void lend_object_area(uint8_t* area, int size) {
  object_list.buffer = area;
  object_list.end = size;
  object_list.high_water = 0;
}

void start_object_list() {
  object_list.start = object_list.current = object_list.go_from = object_list.high_water = 0;
  object_list.char_pos = 0;
  set_obj_byte(object_list.current, ObjType, ObjEnd);
}

void reserve_object(int size) {
  int next = object_list.current + size;
  if (next >= object_list.end) page_too_long(124);
  set_obj_word(object_list.current, ObjNext, static_cast<int16_t>(next));
  note_written(next);
}

void finish_object(uint8_t type) {
  set_obj_byte(object_list.current, ObjType, type);
  object_list.current = obj_next(object_list.current);
  set_obj_byte(object_list.current, ObjType, ObjEnd);
}

void drop_object() {
  set_obj_word(object_list.current, ObjNext, static_cast<int16_t>(object_list.current));
  set_obj_byte(object_list.current, ObjType, ObjEnd);
}

ObjAddr append_char_record() {
  if (object_list.char_pos + CharRecordSize >= object_list.end) page_too_long(116);
  ObjAddr at = object_list.char_pos;
  object_list.char_pos = static_cast<ObjAddr>(object_list.char_pos + CharRecordSize);
  note_written(object_list.char_pos);
  return at;
}

uint8_t next_object(ObjAddr& at) {
  if (obj_type(at) == ObjEnd) return ObjEnd;
  do {
    ObjAddr next = obj_next(at);
    // A next field that does not move forward would walk forever.
    if (next <= at) {
      at = static_cast<ObjAddr>(object_list.end);
      return ObjEnd;
    }
    at = next;
  } while (obj_type(at) == ObjDeleted);
  return obj_type(at);
}

void delete_object(ObjAddr at) {
  if (obj_type(at) != ObjEnd) set_obj_byte(at, ObjType, ObjDeleted);
}

}  // namespace lf

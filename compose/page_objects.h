// The page object list: variable-length records laid one after the other in
// the 20000-byte object buffer, each with a type byte and the address of the
// next. The size of a page is measured in these bytes, so a page that is too
// long stops at exactly the same object whatever the host.
#pragma once
#include <cstdint>

namespace lf {

constexpr int ObjectBufferSize = 20000;
constexpr int CharRecordSize = 10;

enum PageObjectType : uint8_t {
  ObjElastic = 1,
  ObjTextLine = 2,
  ObjRule = 3,
  ObjBox = 4,
  ObjBlockStart = 5,
  ObjBoxEnd = 6,
  ObjBlockEnd = 7,
  ObjWait = 8,
  ObjScreenOp = 9,
  ObjHueBand = 10,
  ObjDeleted = 254,
  ObjEnd = 255,  // closes the list; has only its type byte
};

// Bytes of each object type (character records not included).
constexpr int ObjectSize[11] = {0, 6, 16, 18, 26, 8, 10, 6, 10, 8, 10};

// Header and field offsets.
constexpr int ObjType = 0, ObjNext = 2, ObjTop = 4, ObjBottom = 6;

// An address is a byte offset into the object buffer.
using ObjAddr = uint16_t;

// The list pointers kept with the composition state of the current page.
struct ObjectList {
  uint8_t* buffer = nullptr;  // ObjectBufferSize bytes from the heap budget
  ObjAddr current = 0;        // where the next object goes; holds the end marker
  ObjAddr start = 0;
  int end = ObjectBufferSize;
  ObjAddr high_water = 0;     // highest address written on this page
  ObjAddr go_from = 0;        // where the next .go begins its walk
  ObjAddr char_pos = 0;       // write position of the next character record
};

extern ObjectList object_list;

// Takes the buffer from the heap budget once; false when memory is short.
bool take_object_buffer();
void give_object_buffer();

// Puts the end marker at the start of the buffer and makes it current.
void start_object_list();

// Makes room for an object of `size` bytes at the current object: sets its
// next field. Stops the run with 135 (editor preview) or 124 when the object
// and the end marker behind it would not fit.
void reserve_object(int size);
// Writes `type` into the reserved current object, moves to its next address
// and writes the end marker there.
void finish_object(uint8_t type);
// Gives up a reserved object: its next is itself and the end marker stays.
void drop_object();

// Appends one character record at char_pos and returns its address. Stops the
// run with 135 (editor preview) or 116 when it would reach the buffer's end.
ObjAddr append_char_record();

// Moves `at` to the next object that is not deleted, unless `at` is the end
// marker; returns the type found there (255 at the end).
uint8_t next_object(ObjAddr& at);
// Marks the object deleted, unless it is the end marker.
void delete_object(ObjAddr at);

// Field access: little-endian signed 16-bit words and bytes at an offset.
int16_t obj_word(ObjAddr obj, int offset);
void set_obj_word(ObjAddr obj, int offset, int16_t value);
uint8_t obj_byte(ObjAddr obj, int offset);
void set_obj_byte(ObjAddr obj, int offset, uint8_t value);
inline uint8_t obj_type(ObjAddr obj) { return obj_byte(obj, ObjType); }
inline ObjAddr obj_next(ObjAddr obj) { return static_cast<ObjAddr>(obj_word(obj, ObjNext)); }

}  // namespace lf

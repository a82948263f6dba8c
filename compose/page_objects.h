// The page object list: variable-length records laid one after the other in
// the 20000-byte object buffer, each with a type byte and the address of the
// next. The size of a page is measured in these bytes, so a page that is too
// long stops at exactly the same object whatever the host.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace lf {

constexpr int ObjectBufferSize = 20000;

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

// An address is a byte offset into the object buffer.
using ObjAddr = uint16_t;

// A signed 16-bit field as the buffer holds it: low byte first and without
// alignment, so that a record's fields lie at the same offsets on every host
// (a box's kind byte leaves the words after it at odd offsets).
struct ObjWord {
  uint8_t low, high;
  constexpr operator int16_t() const { return static_cast<int16_t>(low | (high << 8)); }
  constexpr ObjWord& operator=(int16_t v) {
    low = static_cast<uint8_t>(v & 0xFF);
    high = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF);
    return *this;
  }
};

// One record per object type, byte for byte as it lies in the buffer. Every
// object starts with its type and the address of the next object; objects
// that occupy rows of the page go on with their top and bottom row. The
// records are copied out of and into the buffer by read_object and
// write_object below (character records are also read in place by
// char_record_in_place); nothing else reads the buffer's bytes. "unused" bytes
// are never written by the builders and keep what the buffer held.

struct ElasticObject {  // .elastic: a share of the free space
  uint8_t type, unused;
  ObjWord next;
  ObjWord weight;
};

struct TextLineObject {  // followed by its character records
  uint8_t type, unused;
  ObjWord next;         // the first object after the character records
  ObjWord top, bottom;  // top joins the object above after the layout pass
  ObjWord left, right;  // the line's ink: left is -1 for an empty line
  ObjWord own_top;      // the line's own top, which the glyphs hang from
  ObjWord baseline;     // cell top to baseline, the tallest font's
};

struct RuleObject {
  uint8_t type, unused;
  ObjWord next;
  ObjWord top, bottom;
  ObjWord left, right;  // -1: an open end, given the box's inner edge by the layout
  ObjWord thickness;
  ObjWord zero;  // written 0
  ObjWord hue;
};

struct BoxObject {
  uint8_t type, unused;
  ObjWord next;
  ObjWord top, bottom;  // bottom is 0 until the box is closed
  ObjWord left, right;  // outer edges; the margins before the box opened
  uint8_t kind;         // 'f' fitted to its contents, 'm' drawn to the margins
  ObjWord vertical_line, horizontal_line;
  ObjWord space_beside, space_below;
  ObjWord foreground;  // hue of the frame
  ObjWord fill;        // hue inside the frame
  uint8_t zero;        // written 0
};

struct BlockStartObject {  // removed by the layout pass
  uint8_t type, unused;
  ObjWord next;
  ObjWord left, right;  // the text column the block is centred in
};

struct BoxEndObject {  // removed by the layout pass
  uint8_t type, unused;
  ObjWord next;
  ObjWord top, bottom;  // the box's bottom line
  ObjWord box;          // address of the box it closes
};

struct BlockEndObject {  // removed by the layout pass
  uint8_t type, unused;
  ObjWord next;
  ObjWord start;  // address of the block start it closes
};

struct WaitObject {  // a screen show waits for a key here
  uint8_t type, unused;
  ObjWord next;
  ObjWord top, bottom;
  ObjWord seconds;
};

struct ScreenOpObject {  // a screen show inverts the screen here
  uint8_t type, unused;
  ObjWord next;
  ObjWord top, bottom;
};

struct HueBandObject {  // a background band, cut at the next band by the layout
  uint8_t type, unused;
  ObjWord next;
  ObjWord top, bottom;
  ObjWord hue;
};

// The fields every object type but the elastic space and the blocks starts
// with, for walks that only look at rows.
struct PlacedObject {
  uint8_t type, unused;
  ObjWord next;
  ObjWord top, bottom;
};

// The fields text lines, rules and boxes start with: their rows and their
// left and right edge.
struct SpanObject {
  uint8_t type, unused;
  ObjWord next;
  ObjWord top, bottom;
  ObjWord left, right;
};

// One character of a text line, after the line object or the record before.
struct CharRecord {
  uint8_t code;          // 0 ends the line; the marker codes are in format_line.h
  ObjWord flags;         // font entry, underline, shading, letter, hue (format_line.h)
  ObjWord glyph_top;     // first glyph row below the cell top
  ObjWord glyph_bitmap;  // glyph offset in the font's bitmaps; the length of a rule mark
  ObjWord advance;       // from the previous character's start; the first holds the line's left edge
  uint8_t unused;
};

// Today's layout, which the exhaustion limits are counted in.
static_assert(sizeof(ObjWord) == 2 && alignof(ObjWord) == 1);
static_assert(sizeof(ElasticObject) == 6 && offsetof(ElasticObject, next) == 2 && offsetof(ElasticObject, weight) == 4);
static_assert(sizeof(TextLineObject) == 16 && offsetof(TextLineObject, top) == 4 &&
              offsetof(TextLineObject, bottom) == 6 && offsetof(TextLineObject, left) == 8 &&
              offsetof(TextLineObject, right) == 10 && offsetof(TextLineObject, own_top) == 12 &&
              offsetof(TextLineObject, baseline) == 14);
static_assert(sizeof(RuleObject) == 18 && offsetof(RuleObject, left) == 8 && offsetof(RuleObject, right) == 10 &&
              offsetof(RuleObject, thickness) == 12 && offsetof(RuleObject, zero) == 14 &&
              offsetof(RuleObject, hue) == 16);
static_assert(sizeof(BoxObject) == 26 && offsetof(BoxObject, left) == 8 && offsetof(BoxObject, right) == 10 &&
              offsetof(BoxObject, kind) == 12 && offsetof(BoxObject, vertical_line) == 13 &&
              offsetof(BoxObject, horizontal_line) == 15 && offsetof(BoxObject, space_beside) == 17 &&
              offsetof(BoxObject, space_below) == 19 && offsetof(BoxObject, foreground) == 21 &&
              offsetof(BoxObject, fill) == 23 && offsetof(BoxObject, zero) == 25);
static_assert(sizeof(BlockStartObject) == 8 && offsetof(BlockStartObject, left) == 4 &&
              offsetof(BlockStartObject, right) == 6);
static_assert(sizeof(BoxEndObject) == 10 && offsetof(BoxEndObject, top) == 4 && offsetof(BoxEndObject, bottom) == 6 &&
              offsetof(BoxEndObject, box) == 8);
static_assert(sizeof(BlockEndObject) == 6 && offsetof(BlockEndObject, start) == 4);
static_assert(sizeof(WaitObject) == 10 && offsetof(WaitObject, top) == 4 && offsetof(WaitObject, bottom) == 6 &&
              offsetof(WaitObject, seconds) == 8);
static_assert(sizeof(ScreenOpObject) == 8 && offsetof(ScreenOpObject, top) == 4 &&
              offsetof(ScreenOpObject, bottom) == 6);
static_assert(sizeof(HueBandObject) == 10 && offsetof(HueBandObject, top) == 4 &&
              offsetof(HueBandObject, bottom) == 6 && offsetof(HueBandObject, hue) == 8);
static_assert(sizeof(PlacedObject) == 8 && offsetof(PlacedObject, type) == 0 && offsetof(PlacedObject, next) == 2 &&
              offsetof(PlacedObject, top) == 4 && offsetof(PlacedObject, bottom) == 6);
static_assert(sizeof(SpanObject) == 12 && offsetof(SpanObject, left) == 8 && offsetof(SpanObject, right) == 10);
static_assert(sizeof(CharRecord) == 10 && offsetof(CharRecord, flags) == 1 && offsetof(CharRecord, glyph_top) == 3 &&
              offsetof(CharRecord, glyph_bitmap) == 5 && offsetof(CharRecord, advance) == 7 &&
              offsetof(CharRecord, unused) == 9);

constexpr int CharRecordSize = sizeof(CharRecord);

// Bytes of each object type by its type number (character records not included).
constexpr int ObjectSize[11] = {0,
                                sizeof(ElasticObject),
                                sizeof(TextLineObject),
                                sizeof(RuleObject),
                                sizeof(BoxObject),
                                sizeof(BlockStartObject),
                                sizeof(BoxEndObject),
                                sizeof(BlockEndObject),
                                sizeof(WaitObject),
                                sizeof(ScreenOpObject),
                                sizeof(HueBandObject)};

// The list pointers kept with the composition state of the current page.
struct ObjectList {
  uint8_t* buffer = nullptr;  // the buffer in use: the block below, or an area lent to it
  uint8_t* taken = nullptr;   // ObjectBufferSize bytes from the heap budget, while taken
  ObjAddr current = 0;        // where the next object goes; holds the end marker
  ObjAddr start = 0;
  int end = ObjectBufferSize;
  ObjAddr high_water = 0;  // highest address written on this page
  ObjAddr go_from = 0;     // where the next .go begins its walk
  ObjAddr char_pos = 0;    // write position of the next character record
};

extern ObjectList object_list;

// Takes the buffer from the heap budget once and uses it; false when memory
// is short. Giving it back frees only that block: an area lent with
// lend_object_area stays its owner's, and the list is left with no buffer.
bool take_object_buffer();
void give_object_buffer();
// Uses `size` bytes the caller owns as the buffer (the editor's preview area)
// until the caller puts the list back; the taken block, if any, is kept.
void lend_object_area(uint8_t* area, int size);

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

// Whether the address lies in the buffer: bytes outside it read as the end
// marker (or 0 in a record) and are never written. This and the accessors
// below are inline, as the renderer reads every character record of a line
// in every band it draws.
inline bool object_inside(int address) { return object_list.buffer && address >= 0 && address < object_list.end; }

// Copies the record at `at` out of the buffer, or into it. Bytes outside
// the buffer read as 0 and are not written, so a damaged address can never
// reach past it. Used for the record types above.
template <typename Record>
Record read_object(ObjAddr at) {
  static_assert(std::is_trivially_copyable_v<Record> && alignof(Record) == 1);
  Record record{};
  auto* bytes = reinterpret_cast<uint8_t*>(&record);
  constexpr int size = sizeof(Record);
  if (object_inside(at) && object_inside(at + size - 1)) {
    std::memcpy(bytes, object_list.buffer + at, size);
  } else {
    for (int i = 0; i < size; ++i)
      if (object_inside(at + i)) bytes[i] = object_list.buffer[at + i];
  }
  return record;
}

template <typename Record>
void write_object(ObjAddr at, const Record& record) {
  static_assert(std::is_trivially_copyable_v<Record> && alignof(Record) == 1);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  constexpr int size = sizeof(Record);
  if (object_inside(at) && object_inside(at + size - 1)) {
    std::memcpy(object_list.buffer + at, bytes, size);
  } else {
    for (int i = 0; i < size; ++i)
      if (object_inside(at + i)) object_list.buffer[at + i] = bytes[i];
  }
}

// A character record read where it lies, a field at a time, for the
// renderer's line walk, which reads every record of a line in every band it
// draws: each accessor is the load of its field at the field's offset in
// CharRecord, with no copy of the record and no bounds check of its own.
// Made by char_record_in_place, which checks the record lies in the buffer.
class CharRecordInPlace {
 public:
  CharRecordInPlace() = default;
  explicit operator bool() const { return bytes_ != nullptr; }

  uint8_t code() const { return bytes_[offsetof(CharRecord, code)]; }
  uint16_t flags() const { return word(offsetof(CharRecord, flags)); }
  int16_t glyph_top() const { return static_cast<int16_t>(word(offsetof(CharRecord, glyph_top))); }
  uint16_t glyph_bitmap() const { return word(offsetof(CharRecord, glyph_bitmap)); }
  int16_t advance() const { return static_cast<int16_t>(word(offsetof(CharRecord, advance))); }

 private:
  friend CharRecordInPlace char_record_in_place(ObjAddr at);
  explicit CharRecordInPlace(const uint8_t* bytes) : bytes_(bytes) {}
  uint16_t word(std::size_t offset) const { return static_cast<uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8)); }

  const uint8_t* bytes_ = nullptr;
};

// The character record at `at` in place; empty (false) unless the record
// and the byte after it lie in the buffer: a line's records end at one that
// reaches the buffer's last byte, as at one with code 0.
inline CharRecordInPlace char_record_in_place(ObjAddr at) {
  if (!object_list.buffer || at + CharRecordSize >= object_list.end) return CharRecordInPlace();
  return CharRecordInPlace(object_list.buffer + at);
}

// The type byte (the end marker's outside the buffer) and the next field.
inline uint8_t obj_type(ObjAddr obj) { return object_inside(obj) ? object_list.buffer[obj] : uint8_t{ObjEnd}; }
inline ObjAddr obj_next(ObjAddr obj) {
  const int a = obj + 2;
  if (!object_inside(a) || !object_inside(a + 1)) return 0;
  return static_cast<ObjAddr>(object_list.buffer[a] | (object_list.buffer[a + 1] << 8));
}

// Whether an object of `type` may stand in a page list that is drawn: the
// objects that print or show, and deleted ones, which a walk passes over.
// The elastics and block marks are gone once the page is laid out; any other
// type met by a page's walk is an illegal object.
constexpr bool drawn_object_type(uint8_t type) {
  switch (type) {
    case ObjTextLine:
    case ObjRule:
    case ObjBox:
    case ObjWait:
    case ObjScreenOp:
    case ObjHueBand:
    case ObjDeleted: return true;
    default: return false;
  }
}

}  // namespace lf

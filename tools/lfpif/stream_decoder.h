// What the family decoders share: a cursor over the stream that knows its
// offsets and reports damage, the paper that takes the dots and cuts the
// sheets, and one decoder entry per driver family.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lfpif/print_image.h"

namespace lf::pif {

// Two hexadecimal digits, as messages show bytes.
std::string hex_byte(uint8_t byte);

// The stream read as it goes: a command's bytes are held while it is
// decoded, never the whole input, so memory stays bounded by the longest
// command whatever the input's size.
class StreamReader {
 public:
  explicit StreamReader(ByteSource& source) : source_(source) {}
  // Whether the stream has ended here (reads ahead to know).
  bool at_end() { return !ensure(1); }
  // The offset in the stream of the next byte.
  std::size_t offset() const { return passed_ + pos_; }
  // The next byte, not read; only after at_end() said there is one.
  uint8_t peek() { return ensure(1) ? held_[pos_] : 0; }
  // Whether the bytes from here on begin with `text` (nothing is read).
  bool matches(const char* text);
  // The next byte of a command begun at `start`; the end of the file there
  // means the stream was cut.
  uint8_t next(std::size_t start, const char* command);
  // `n` data bytes of a command begun at `start`, all inside the file. The
  // bytes stay valid until the next call that reads.
  const uint8_t* take(std::size_t n, std::size_t start, const std::string& command);
  // The byte just read, at `at`, starts no command of this family.
  [[noreturn]] void unexpected(std::size_t at) const;
  // An escape sequence this family does not send: ESC, then `second`.
  [[noreturn]] void unknown_escape(std::size_t at, uint8_t second) const;
  [[noreturn]] static void fail(std::size_t at, std::string text);

 private:
  // Holds at least `n` unread bytes, reading more as needed; false when the
  // stream ends (or cannot be read) first.
  bool ensure(std::size_t n);
  ByteSource& source_;
  std::vector<uint8_t> held_;  // bytes read from the source, from offset passed_
  std::size_t pos_ = 0;        // next unread byte in held_
  std::size_t passed_ = 0;     // stream offset of held_[0]
  bool ended_ = false;
};

// The paper under the head. Its position is kept in the family's own
// vertical unit (`units_per_row` of them make one dot row) so that printers
// that move in finer steps than a dot row lose nothing; dots land on the
// nearest whole row. Sheets are cut every `sheet_length` rows and handed to
// the sink as soon as the position has passed their end: the head only ever
// prints at or below the paper's position.
class Paper {
 public:
  Paper(int width, int sheet_length, int units_per_row, const SheetSink& sink, PifSummary& summary);
  int units_per_row() const { return units_per_row_; }
  // Moves the paper up by `units` (never backwards).
  void feed(long units);
  // The position in units, and the row the head prints its top needle on.
  long position() const { return position_; }
  long row() const;
  // Ink on column `x`, `below` rows under the head's top needle.
  void dot(long x, int below, uint8_t ink);
  // Hands over every sheet not yet given, up to the last dot or the paper's
  // position, whichever is lower on the paper.
  void finish();

 private:
  void emit_until(long row);
  int width_, sheet_length_, units_per_row_;
  const SheetSink& sink_;
  PifSummary& summary_;
  long position_ = 0;
  long lowest_row_ = 0;      // one past the lowest row that holds ink
  int next_sheet_ = 0;       // sheets before this one have been handed over
  std::vector<Sheet> open_;  // sheets from next_sheet_ on that hold ink
};

// The state every family decoder starts from.
struct Decoding {
  StreamReader& in;
  Paper& paper;
  PifSummary& summary;
  const PrinterModel& model;
  // Counts a graphics line; passes over the line already counted add none.
  void band();
  long last_band_position = -1;
};

// One decoder per driver family, reading the whole stream.
void decode_epson(Decoding& d);       // types 1, 2, 3, 21, 22, 23, 25, 26
void decode_citoh(Decoding& d);       // types 4, 5, 12
void decode_line_mode(Decoding& d);   // IDS (6, 7) and Okidata 7-pin (9, 10, 11)
void decode_okidata8(Decoding& d);    // type 8
void decode_sixel(Decoding& d);       // types 16, 17, 18
void decode_jetprinter(Decoding& d);  // type 20
void decode_ibm_colour(Decoding& d);  // type 27

// Units per dot row of each family's paper, by driver type.
int units_per_row(int driver_type);

// The Ink bits of a colour code of the ink-jet and the colour printers' own
// numbering (0 black, 1 blue, 2 red, 3 magenta, 4 green, 5 cyan, 6 yellow,
// 7 white): 2 is red light, 4 green, 1 blue; an ink takes away one light.
inline uint8_t code_inks(uint8_t code) {
  uint8_t ink = 0;
  if (!(code & 2)) ink |= InkCyan;
  if (!(code & 4)) ink |= InkMagenta;
  if (!(code & 1)) ink |= InkYellow;
  return ink;
}

}  // namespace lf::pif

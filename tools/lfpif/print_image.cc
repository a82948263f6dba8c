#include "tools/lfpif/print_image.h"

#include <cstring>
#include <utility>

#include "tools/lfpif/stream_decoder.h"

namespace lf {

namespace pif {

std::string hex_byte(uint8_t byte) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  return {Digits[byte >> 4], Digits[byte & 15]};
}

namespace {

// Read from the source this much at a time: large enough that a file is
// read in few calls, small beside a sheet.
constexpr std::size_t ReadPiece = 64 * 1024;

}  // namespace

bool StreamReader::ensure(std::size_t n) {
  while (held_.size() - pos_ < n) {
    if (ended_) return false;
    // Bytes already decoded are dropped, all but the last one, which a
    // message about the byte just read still shows.
    std::size_t keep_from = pos_ > 0 ? pos_ - 1 : 0;
    if (keep_from > 0) {
      held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(keep_from));
      passed_ += keep_from;
      pos_ -= keep_from;
    }
    std::size_t have = held_.size();
    std::size_t want = n - (have - pos_);
    std::size_t piece = want > ReadPiece ? want : ReadPiece;
    held_.resize(have + piece);
    std::size_t got = source_.read(held_.data() + have, piece);
    held_.resize(have + got);
    if (got < piece) ended_ = true;
  }
  return true;
}

uint8_t StreamReader::next(std::size_t start, const char* command) {
  if (!ensure(1)) fail(start, std::string("the file ends inside ") + command);
  return held_[pos_++];
}

const uint8_t* StreamReader::take(std::size_t n, std::size_t start, const std::string& command) {
  if (!ensure(n))
    fail(start, command + " needs " + std::to_string(n) + " data bytes, the file has " +
                    std::to_string(held_.size() - pos_) + " left");
  const uint8_t* at = held_.data() + pos_;
  pos_ += n;
  return at;
}

bool StreamReader::matches(const char* text) {
  std::size_t n = std::strlen(text);
  return ensure(n) && std::memcmp(held_.data() + pos_, text, n) == 0;
}

void StreamReader::unexpected(std::size_t at) const { fail(at, "unexpected byte " + hex_byte(held_[at - passed_])); }

void StreamReader::unknown_escape(std::size_t at, uint8_t second) const {
  fail(at, "unknown escape sequence 1B " + hex_byte(second));
}

// Throws, so callers rely on it not returning: next() would otherwise read past the end.
void StreamReader::fail(std::size_t at, std::string text) { throw PifError{at, std::move(text)}; }

Paper::Paper(int width, int sheet_length, int units_per_row, const SheetSink& sink, PifSummary& summary)
    : width_(width), sheet_length_(sheet_length), units_per_row_(units_per_row), sink_(sink), summary_(summary) {}

// The paper only moves forward; zero and negative steps are ignored. This keeps sheets already
// handed to the sink final.
void Paper::feed(long units) {
  if (units <= 0) return;
  position_ += units;
  emit_until(row());
}

// Rounds to the nearest row, halves upward: with 4 units a row, position 5 gives 14 / 8 = 1 and
// position 6 gives 16 / 8 = 2. The position itself stays unrounded, so small steps add up without
// drift.
long Paper::row() const { return (2 * position_ + units_per_row_) / (2L * units_per_row_); }

void Paper::dot(long x, int below, uint8_t ink) {
  if (x < 0 || x >= width_ || below < 0) return;
  long y = row() + below;
  // open_ starts at sheet next_sheet_, and lower pins may reach into the following sheet: with 792
  // rows a sheet, row 790 and `below` 5 give y = 795, which is row 3 of the next one.
  long index = y / sheet_length_ - next_sheet_;
  if (index < 0) return;  // the head never prints above the paper's position
  while (static_cast<long>(open_.size()) <= index) {
    Sheet s;
    s.number = next_sheet_ + static_cast<int>(open_.size()) + 1;
    s.width = width_;
    s.length = sheet_length_;
    open_.push_back(std::move(s));
  }
  Sheet& sheet = open_[static_cast<std::size_t>(index)];
  // Dots are allocated at the first ink, so an untouched sheet keeps the empty vector that means
  // blank.
  if (sheet.ink.empty())
    sheet.ink.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(sheet_length_), 0);
  // Inks are combined, so a later pass adds to a dot and never erases it.
  sheet.ink[static_cast<std::size_t>(y % sheet_length_) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] |= ink;
  if (y + 1 > lowest_row_) lowest_row_ = y + 1;
}

void Paper::emit_until(long row) {
  // A sheet goes out once `row` reaches the first row after it; one long feed can release several,
  // blank ones included.
  while (static_cast<long>(next_sheet_ + 1) * sheet_length_ <= row) {
    Sheet s;
    if (!open_.empty()) {
      s = std::move(open_.front());
      open_.erase(open_.begin());
    } else {
      s.width = width_;
      s.length = sheet_length_;
    }
    s.number = ++next_sheet_;
    ++summary_.sheets;
    sink_(s);
  }
}

void Paper::finish() {
  // Pins can print below the paper's final row, so the lowest dot also decides how many sheets are
  // needed. With 792 rows a sheet, an end of 792 gives one sheet, 793 gives two and 0 gives none.
  long end = lowest_row_ > row() ? lowest_row_ : row();
  summary_.paper_rows = row();
  // A last sheet the paper has only begun is handed over whole.
  long sheets = (end + sheet_length_ - 1) / sheet_length_;
  emit_until(sheets * sheet_length_);
}

void Decoding::band() {
  // Passes without a feed between them share a position and count as one band.
  if (paper.position() == last_band_position) return;
  last_band_position = paper.position();
  ++summary.bands;
}

namespace {

using Decoder = void (*)(Decoding&);

struct FamilyEntry {
  int16_t driver_type;
  Decoder decode;
  int16_t units_per_row;
};

// Driver types and their stream families. The vertical unit is the finest
// step the family's commands can move the paper by: half rows for the
// printers whose line spacing counts half rows (C. Itoh, Okidata), quarter
// rows for the 16-dot Epson variant (ESC J), a quarter row for IDS (its
// 1/48 inch step is 7/4 rows at 84 dots per inch) and a twelfth for the
// IBM colour printer (ESC J moves 7/12 row, ESC A 7/6 row).
constexpr FamilyEntry FamilyTable[] = {
    {1, decode_epson, 1},       {2, decode_epson, 1},        {3, decode_epson, 1},      {21, decode_epson, 1},
    {22, decode_epson, 1},      {23, decode_epson, 1},       {25, decode_epson, 4},     {26, decode_epson, 4},
    {4, decode_citoh, 2},       {5, decode_citoh, 2},        {12, decode_citoh, 2},     {6, decode_line_mode, 4},
    {7, decode_line_mode, 4},   {9, decode_line_mode, 2},    {10, decode_line_mode, 2}, {11, decode_line_mode, 2},
    {8, decode_okidata8, 2},    {16, decode_sixel, 1},       {17, decode_sixel, 1},     {18, decode_sixel, 1},
    {20, decode_jetprinter, 1}, {27, decode_ibm_colour, 12},
};

const FamilyEntry* family_of(int driver_type) {
  for (const FamilyEntry& e : FamilyTable)
    if (e.driver_type == driver_type) return &e;
  return nullptr;
}

}  // namespace

int units_per_row(int driver_type) {
  const FamilyEntry* e = family_of(driver_type);
  return e ? e->units_per_row : 1;
}

}  // namespace pif

void PifSummary::count(const std::string& command) {
  for (Count& c : commands)
    if (c.command == command) {
      ++c.times;
      return;
    }
  commands.push_back({command, 1});
}

bool model_has_family(const PrinterModel& model) { return pif::family_of(model.driver_type) != nullptr; }

int default_sheet_length(const PrinterModel& model) { return 11 * model.dots_per_inch_y; }

namespace {

// A stream already in memory.
class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* bytes, std::size_t size) : bytes_(bytes), left_(size) {}
  std::size_t read(uint8_t* to, std::size_t n) override {
    if (n > left_) n = left_;
    if (n > 0) std::memcpy(to, bytes_, n);
    bytes_ += n;
    left_ -= n;
    return n;
  }

 private:
  const uint8_t* bytes_;
  std::size_t left_;
};

}  // namespace

PifSummary decode_print_image(ByteSource& source, const PrinterModel& model, int sheet_length, const SheetSink& sink,
                              int max_sheets) {
  const pif::FamilyEntry* family = pif::family_of(model.driver_type);
  if (!family)
    throw PifError{0, "model " + std::to_string(model.model_number) + " (" + model.name +
                          ") has no printer driver: nothing is ever printed on it"};
  if (sheet_length < 1) throw PifError{0, "the sheet length must be at least one dot row"};
  PifSummary summary;
  pif::StreamReader in(source);
  // A stream that moves the paper on and on (form feeds, mostly) is stopped
  // at the first sheet over the limit, not when the input ends.
  SheetSink limited = [&](const Sheet& sheet) {
    if (max_sheets > 0 && sheet.number > max_sheets)
      throw PifError{in.offset(), "the paper moves past sheet " + std::to_string(max_sheets) + ", the most lfpif draws",
                     true};
    sink(sheet);
  };
  pif::Paper paper(model.max_width, sheet_length, family->units_per_row, limited, summary);
  pif::Decoding d{in, paper, summary, model};
  family->decode(d);
  paper.finish();
  return summary;
}

PifSummary decode_print_image(const uint8_t* bytes, std::size_t size, const PrinterModel& model, int sheet_length,
                              const SheetSink& sink, int max_sheets) {
  MemorySource source(bytes, size);
  return decode_print_image(source, model, sheet_length, sink, max_sheets);
}

}  // namespace lf

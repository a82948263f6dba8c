// The two files of a font as they lie on disk (doc/font_files.md): the index
// (".key", 2048 bytes) and the run-length glyph bitmaps (".bdy"). Both come
// from outside the program, so every accessor here stays inside the bytes it
// is given: a glyph number, class or offset that points elsewhere reads as
// "no glyph", "no kerning" or an empty glyph.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace lf {

constexpr int FontIndexSize = 2048;
constexpr int FontCodeCount = 128;  // character codes 0..127 have a map entry
constexpr int KerningClassCount = 26;
constexpr int GlyphRecordSize = 10;
// Records from offset 964 that fit whole in the 2048 bytes: numbers 0..107.
constexpr int MaxGlyphRecords = (FontIndexSize - 964) / GlyphRecordSize;

// A little-endian 16-bit field; byte arrays keep the structs free of padding.
struct Le16 {
  uint8_t b[2];
  uint16_t get() const { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }
  void set(int v) {
    b[0] = static_cast<uint8_t>(v & 0xFF);
    b[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  }
};

struct GlyphRecordFile {
  Le16 data_offset;     // in the glyph file, unsigned
  Le16 advance;         // dots, signed
  Le16 baseline;        // cell top to baseline; the capital A's is the font's ascent
  Le16 top;             // first row of the glyph below the cell top, signed
  uint8_t right_class;  // kerning class as the right character of a pair
  uint8_t left_class;   // kerning class as the left character of a pair
};

struct FontIndexFile {
  uint8_t unused_0[8];
  Le16 last_glyph;  // number of the last glyph record
  uint8_t unused_10[4];
  Le16 cell_height;          // line height in dots
  Le16 underline_offset;     // from the cell top
  Le16 underline_thickness;  // the renderer draws thickness + 1 rows
  Le16 must_be_zero;         // a non-zero value marks the index as unusable
  Le16 glyph_file_size;      // unsigned; 0: last record's offset + 512
  uint8_t unused_24[8];
  Le16 char_map[FontCodeCount];                          // glyph number per code, 0 = none
  int8_t kerning[KerningClassCount][KerningClassCount];  // [left class][right class]
  GlyphRecordFile glyphs[MaxGlyphRecords];
  uint8_t unused_2044[4];
};

static_assert(sizeof(Le16) == 2);
static_assert(sizeof(GlyphRecordFile) == GlyphRecordSize);
static_assert(sizeof(FontIndexFile) == FontIndexSize);
static_assert(offsetof(FontIndexFile, last_glyph) == 8);
static_assert(offsetof(FontIndexFile, cell_height) == 14);
static_assert(offsetof(FontIndexFile, underline_offset) == 16);
static_assert(offsetof(FontIndexFile, underline_thickness) == 18);
static_assert(offsetof(FontIndexFile, must_be_zero) == 20);
static_assert(offsetof(FontIndexFile, glyph_file_size) == 22);
static_assert(offsetof(FontIndexFile, char_map) == 32);
static_assert(offsetof(FontIndexFile, kerning) == 288);
static_assert(offsetof(FontIndexFile, glyphs) == 964);

// One glyph record as read from an index.
struct GlyphRecord {
  uint16_t data_offset = 0;
  int16_t advance = 0;
  int16_t baseline = 0;
  int16_t top = 0;
  uint8_t right_class = 0;
  uint8_t left_class = 0;
};

// The accessors below are inline: setting a line looks up every character
// several times.

// Reads the 16-bit field at byte `offset` of a 2048-byte index.
inline uint16_t index_u16(const uint8_t* index, int offset) {
  return static_cast<uint16_t>(index[offset] | (index[offset + 1] << 8));
}
inline int16_t index_field(const uint8_t* index, int offset) { return static_cast<int16_t>(index_u16(index, offset)); }

// Glyph number for a character code; 0 when the code is outside 0..127 or
// the map names a record that does not lie within the index.
inline int glyph_number(const uint8_t* index, int code) {
  if (code < 0 || code >= FontCodeCount) return 0;
  int glyph = index_field(index, static_cast<int>(offsetof(FontIndexFile, char_map)) + 2 * code);
  return glyph > 0 && glyph < MaxGlyphRecords ? glyph : 0;
}

// The record numbered `glyph`; an all-zero record (no width, empty glyph at
// offset 0) when the number lies outside 0..MaxGlyphRecords-1.
inline GlyphRecord glyph_record(const uint8_t* index, int glyph) {
  GlyphRecord r;
  if (glyph < 0 || glyph >= MaxGlyphRecords) return r;
  int at = static_cast<int>(offsetof(FontIndexFile, glyphs)) + GlyphRecordSize * glyph;
  r.data_offset = index_u16(index, at);
  r.advance = index_field(index, at + 2);
  r.baseline = index_field(index, at + 4);
  r.top = index_field(index, at + 6);
  r.right_class = index[at + 8];
  r.left_class = index[at + 9];
  return r;
}

// The kerning value of a pair of classes; 0 when a class is outside 0..25.
inline int kerning_value(const uint8_t* index, int left_class, int right_class) {
  if (left_class < 0 || left_class >= KerningClassCount || right_class < 0 || right_class >= KerningClassCount)
    return 0;
  return static_cast<int8_t>(
      index[offsetof(FontIndexFile, kerning) + static_cast<std::size_t>(left_class * KerningClassCount + right_class)]);
}

// The size of the glyph file the index asks for: offset 22, or when that is
// 0 the data offset of the last glyph record + 512; -1 when that record does
// not lie within the index.
long glyph_file_size(const uint8_t* index);

// One run of a glyph row: `length` dots of ink or blank.
struct GlyphRun {
  bool ink = false;
  int length = 0;
};

// The long-run rule of the run bytes: bit 7 ink, low 7 bits the length,
// except that with bit 6 set the length is the low 6 bits times 64.
constexpr GlyphRun decode_run_byte(uint8_t b) {
  int n = b & 0x7F;
  return GlyphRun{(b & 0x80) != 0, (n & 0x40) ? (n & 0x3F) * 64 : n};
}

// The length of every run byte, looked up rather than decoded in the glyph
// loop.
inline constexpr auto RunByteLengths = [] {
  std::array<uint16_t, 256> lengths{};
  for (int b = 0; b < 256; ++b) lengths[b] = static_cast<uint16_t>(decode_run_byte(static_cast<uint8_t>(b)).length);
  return lengths;
}();

// Walks the rows and runs of one glyph inside `size` bytes of glyph data.
// A first 0xFF is skipped, a further 0xFF there means an empty glyph; each
// row ends at 0xFF and a second 0xFF ends the glyph. The end of the data
// ends the row and the glyph, so an offset outside the data is an empty glyph.
// Defined here so that the renderer's glyph loop, which walks every run of
// every character it draws, has them inline.
class GlyphReader {
 public:
  GlyphReader(const uint8_t* data, std::size_t size, std::size_t offset)
      : data_(data), size_(data ? size : 0), pos_(offset) {
    if (pos_ < size_ && data_[pos_] == 0xFF) ++pos_;
    if (pos_ >= size_ || data_[pos_] == 0xFF) ended_ = true;
  }
  // Moves to the next row (the first row on the first call); false when the
  // glyph has no more rows.
  bool next_row() {
    if (ended_) return false;
    if (!started_) {
      started_ = true;
      return true;
    }
    while (pos_ < size_ && data_[pos_] != 0xFF) ++pos_;
    ++pos_;  // past the row's 0xFF
    if (pos_ >= size_ || data_[pos_] == 0xFF) {
      ended_ = true;
      return false;
    }
    return true;
  }
  // Whether a row follows the current one (the first row, before any is
  // read), without moving: a glyph that stops at a band's last row may still
  // have rows for the next band, or none.
  bool has_row_after() const {
    if (ended_) return false;
    if (!started_) return true;
    std::size_t pos = pos_;
    while (pos < size_ && data_[pos] != 0xFF) ++pos;
    ++pos;  // past the row's 0xFF
    return pos < size_ && data_[pos] != 0xFF;
  }
  // Where the reader stands, so that a later reader of the same glyph data
  // can go on from there (the renderer keeps it from one band to the next).
  struct Place {
    std::size_t pos = 0;
    bool started = false, ended = false;
  };
  Place place() const { return Place{pos_, started_, ended_}; }
  void resume(const Place& at) {
    pos_ = at.pos;
    started_ = at.started;
    ended_ = at.ended;
  }
  // The next run of the current row; false at the row's end.
  bool next_run(GlyphRun& run) {
    if (ended_ || !started_ || pos_ >= size_ || data_[pos_] == 0xFF) return false;
    run = decode_run_byte(data_[pos_++]);
    return true;
  }
  // Reads the rest of the current row at once: `run(length, ink)` for each
  // run in turn. The glyph loop's way through a row, with no per-run state
  // kept in the reader.
  template <typename RunFn>
  void each_run(RunFn run) {
    if (ended_ || !started_) return;
    std::size_t pos = pos_;
    for (uint8_t b; pos < size_ && (b = data_[pos]) != 0xFF; ++pos) run(int{RunByteLengths[b]}, (b & 0x80) != 0);
    pos_ = pos;
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t pos_;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace lf

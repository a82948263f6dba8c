// The ink-jet family (driver type 20): a band of one or two colours goes in
// one pass with the printer's colour pair selected; any other band is built
// from eight raster rows of the three ink planes.
#include <cstring>

#include "compose/renderer.h"
#include "print/drivers/colour.h"
#include "print/drivers/drivers.h"
#include "print/output_channel.h"

namespace lf {

namespace {

// Bits of the band's class: each holds while every column keeps its relation.
enum : uint16_t {
  CyanEmpty = 1 << 11,
  MagentaEmpty = 1 << 10,
  YellowEmpty = 1 << 9,
  CyanFull = 1 << 8,
  MagentaFull = 1 << 7,
  YellowFull = 1 << 6,
  CyanIsMagenta = 1 << 5,
  CyanIsYellow = 1 << 4,
  MagentaIsYellow = 1 << 3,
  CyanIsNotMagenta = 1 << 2,
  CyanIsNotYellow = 1 << 1,
  MagentaIsNotYellow = 1 << 0,
};

constexpr uint16_t EmptyBand = 0xE38;

// A band of at most two colours: the plane that tells them apart and the
// printer's colour codes (0 black, 1 blue, 2 red, 3 magenta, 4 green, 5 cyan,
// 6 yellow, 7 white) for its 1 bits (a) and its 0 bits (b).
struct SinglePass {
  uint16_t band_class;
  uint8_t plane, a, b;
};

constexpr SinglePass SinglePassTable[36] = {
    {0x00E, 1, 2, 5}, {0x015, 2, 4, 3}, {0x023, 2, 6, 1}, {0x038, 0, 0, 7}, {0x044, 1, 2, 4}, {0x060, 0, 0, 6},
    {0x082, 2, 2, 1}, {0x090, 0, 0, 3}, {0x0C8, 0, 0, 2}, {0x101, 2, 4, 1}, {0x108, 1, 0, 5}, {0x150, 1, 0, 4},
    {0x1A0, 2, 0, 1}, {0x1F8, 2, 0, 0}, {0x204, 1, 3, 5}, {0x220, 0, 1, 7}, {0x281, 0, 1, 3}, {0xE38, 2, 7, 7},
    {0x302, 1, 1, 5}, {0x3A3, 1, 1, 1}, {0x402, 2, 6, 5}, {0x410, 0, 4, 7}, {0x441, 0, 4, 6}, {0x504, 2, 4, 5},
    {0x555, 2, 4, 4}, {0x608, 0, 5, 7}, {0x70E, 0, 5, 5}, {0x801, 2, 6, 3}, {0x808, 1, 2, 7}, {0x842, 1, 2, 6},
    {0x884, 2, 2, 3}, {0x8CE, 2, 2, 2}, {0xA10, 1, 3, 7}, {0xA95, 1, 3, 3}, {0xC20, 2, 6, 7}, {0xC63, 2, 6, 6},
};

const SinglePass* single_pass(uint16_t band_class) {
  for (const SinglePass& entry : SinglePassTable)
    if (entry.band_class == band_class) return &entry;
  return nullptr;
}

// ESC [, a command letter and the little-endian length of what follows.
void put_command(uint8_t letter, int length) {
  put_escape('[');
  put_byte(letter);
  put_byte(static_cast<uint8_t>(length & 0xFF));
  put_byte(static_cast<uint8_t>(length >> 8));
}

// ESC [ U: moves the paper by up to 255 dot rows.
void feed_rows(uint8_t rows) {
  put_command('U', 1);
  put_byte(rows);
}

void select_colours(uint8_t a, uint8_t b) {
  put_command('M', 1);
  put_byte(a);
  put_command('N', 1);
  put_byte(b);
}

// The raster header: ESC [ O with the length, the mode bytes, then 00 64 48.
void put_raster_header(int length, uint8_t mode0, uint8_t mode1) {
  put_command('O', length);
  put_byte(mode0);
  put_byte(mode1);
  put_byte(0x00);
  put_byte(0x64);
  put_byte(0x48);
}

// Byte j of Spread[v] is 0x80 when v has bit 7 - j (the band's row j):
// shifted right by t it puts that row's dot of column t at 0x80 >> t, so
// eight columns OR-ed together are the eight raster rows of their group.
constexpr auto Spread = [] {
  struct {
    uint64_t rows[256] = {};
  } table;
  for (int v = 0; v < 256; ++v)
    for (int j = 0; j < 8; ++j)
      if (v & (0x80 >> j)) table.rows[v] |= uint64_t{0x80} << (8 * j);
  return table;
}();

// The raster row bytes of one plane: row j, group i at rows[j][i], a 0 bit
// printing a dot, columns 8i to 8i + 7 in bits 7 to 0.
void raster_rows(const uint8_t* plane, int groups, uint8_t (*rows)[BandPlaneSize / 8]) {
  for (int i = 0; i < groups; ++i) {
    uint64_t acc = 0;
    for (int t = 0; t < 8; ++t) acc |= Spread.rows[plane[8 * i + t]] >> t;
    for (int j = 0; j < 8; ++j) rows[j][i] = static_cast<uint8_t>(~(acc >> (8 * j)));
  }
}

uint16_t classify(const uint8_t* p0, const uint8_t* p1, const uint8_t* p2, int columns, uint8_t& used) {
  uint16_t flags = 0xFFF;
  used = 0;
  for (int c = 0; c < columns; ++c) {
    uint8_t c0 = p0[c], c1 = p1[c], c2 = p2[c];
    used = static_cast<uint8_t>(used | c0 | c1 | c2);
    if (c0 != 0x00) flags &= ~CyanEmpty;
    if (c1 != 0x00) flags &= ~MagentaEmpty;
    if (c2 != 0x00) flags &= ~YellowEmpty;
    if (c0 != 0xFF) flags &= ~CyanFull;
    if (c1 != 0xFF) flags &= ~MagentaFull;
    if (c2 != 0xFF) flags &= ~YellowFull;
    if (c0 != c1) flags &= ~CyanIsMagenta;
    if (c0 != c2) flags &= ~CyanIsYellow;
    if (c1 != c2) flags &= ~MagentaIsYellow;
    if (c0 != static_cast<uint8_t>(~c1)) flags &= ~CyanIsNotMagenta;
    if (c0 != static_cast<uint8_t>(~c2)) flags &= ~CyanIsNotYellow;
    if (c1 != static_cast<uint8_t>(~c2)) flags &= ~MagentaIsNotYellow;
  }
  return flags;
}

// `rows` is 8 but for the shorter last band of a page, which moves the
// paper by just its rows.
void band(uint8_t* buffer, int16_t last_column, int rows) {
  int columns = last_column + 1;
  if (columns > BandPlaneSize) columns = BandPlaneSize;
  if (columns < 0) columns = 0;
  const uint8_t* plane[3] = {buffer, buffer + BandPlaneSize, buffer + 2 * BandPlaneSize};
  uint8_t used;
  uint16_t band_class = classify(plane[0], plane[1], plane[2], columns, used);
  if (band_class == EmptyBand) {
    feed_rows(static_cast<uint8_t>(rows));
    return;
  }
  if (const SinglePass* pass = single_pass(band_class)) {
    select_colours(pass->a, pass->b);
    put_raster_header(columns + 5, 0x10, 0x03);
    put_bytes(plane[pass->plane], static_cast<std::size_t>(columns));
    put_byte('\r');
    feed_rows(static_cast<uint8_t>(rows));
  } else {
    // Eight raster rows of three planes, eight columns a byte, the leftmost
    // column in bit 7 and a 0 bit printing a dot.
    int groups = (columns - 1) / 8 + 1;
    static uint8_t raster[3][8][BandPlaneSize / 8];
    for (int p = 0; p < 3; ++p) raster_rows(plane[p], groups, raster[p]);
    for (int j = 0; j < rows; ++j) {
      auto e = static_cast<uint8_t>(0x80 >> j);
      if (!(used & e)) {
        put_raster_header(5, 0x80, 0x1F);
        feed_rows(1);
        continue;
      }
      put_raster_header(3 * groups + 5, 0x80, 0x1F);
      for (int p = 0; p < 3; ++p) put_bytes(raster[p][j], static_cast<std::size_t>(groups));
      put_byte('\r');
    }
  }
  std::memset(buffer, 0, BandBufferSize);
}

void advance(int rows) {
  for (; rows > 0; rows -= 255) feed_rows(static_cast<uint8_t>(rows < 255 ? rows : 255));
}

void finish() { select_colours(0, 7); }

}  // namespace

int jetprinter_request(int op, const PrinterArgs& args) {
  switch (op) {
    case PrinterBand: band(args.pointer, args.value[0], band_rows(args)); break;
    case PrinterFinish: finish(); break;
    case PrinterPinBit: return 7 - args.value[0];
    case PrinterAdvance: advance(args.value[0]); break;
    case PrinterPlot: plot_colour(args.pointer, args.value[0], args.value[1], args.value[2]); break;
    case PrinterPlotRuns: plot_colour_runs(args); break;
    case PrinterFill: fill_colour(args, 0); break;
    default: break;  // start sends nothing
  }
  return 0;
}

}  // namespace lf

// Glyphs read into columns, kept by where they lie in their font's glyph
// data and known again by their run bytes: every page loads its fonts
// afresh, into other blocks, but with the same bytes.
#include "compose/glyph_columns.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "compose/font_format.h"

namespace lf {
namespace {

// Past this much the glyphs not kept yet are drawn run by run: a run of a
// few fonts keeps a few hundred KB.
constexpr std::size_t MaxKeptBytes = 2u << 20;

std::unordered_map<uint64_t, std::vector<std::unique_ptr<GlyphColumns>>> kept;
std::size_t kept_bytes = 0;

uint64_t key_of(std::size_t size, uint16_t offset) { return (static_cast<uint64_t>(size) << 16) | offset; }

// The glyphs last given, by where their bytes lay: a page asks for the same
// glyph of the same font block again and again, and a look here spares the
// search of `kept`. The bytes are still compared, as the block may hold
// another font by now.
struct Recent {
  const uint8_t* data = nullptr;
  std::size_t size = 0;
  uint16_t offset = 0;
  const GlyphColumns* glyph = nullptr;
};
constexpr std::size_t RecentCount = 1024;  // a power of two
Recent recent[RecentCount];

bool same_bytes(const GlyphColumns& g, const uint8_t* data, std::size_t size, uint16_t offset) {
  const std::size_t n = g.run_bytes.size();
  return n <= size - offset && std::memcmp(g.run_bytes.data(), data + offset, n) == 0;
}

// Reads the glyph into `g`: its columns while it fits, and its bytes.
void read_columns(const uint8_t* data, std::size_t size, uint16_t offset, GlyphColumns& g) {
  GlyphReader glyph(data, size, offset);
  g.fits = true;
  int row = 0;
  for (; glyph.next_row(); ++row) {
    if (row >= GlyphColumns::MaxRows) g.fits = false;
    int at = 0;
    glyph.each_run([&](int length, bool ink) {
      const int end = at + length;  // one past the run
      if (ink && length > 0 && g.fits) {
        if (end > GlyphColumns::MaxColumns) {
          g.fits = false;
        } else {
          if (static_cast<std::size_t>(end) > g.columns.size()) g.columns.resize(static_cast<std::size_t>(end));
          for (int c = at; c < end; ++c) g.columns[static_cast<std::size_t>(c)] |= uint64_t{1} << row;
          g.ink_rows |= uint64_t{1} << row;
        }
      }
      at = end;
    });
  }
  g.rows = row;
  if (!g.fits) {
    g.columns.clear();
    g.ink_rows = 0;
  }
  g.reversed.resize(g.columns.size());
  for (std::size_t c = 0; c < g.columns.size(); ++c)
    for (uint64_t w = g.columns[c]; w; w &= w - 1) g.reversed[c] |= uint64_t{1} << (63 - std::countr_zero(w));
  // The bytes the reader looked at: from the offset to the glyph's closing
  // 0xFF, or to the end of the data.
  const std::size_t end = std::min(size, glyph.place().pos + 1);
  if (offset < end) g.run_bytes.assign(data + offset, data + end);
}

}  // namespace

const GlyphColumns* glyph_columns(const uint8_t* data, std::size_t size, uint16_t offset) {
  if (!data || offset >= size) return nullptr;
  Recent& last = recent[(reinterpret_cast<std::uintptr_t>(data) / 16 + offset) & (RecentCount - 1)];
  if (last.data == data && last.size == size && last.offset == offset && same_bytes(*last.glyph, data, size, offset))
    return last.glyph;
  const GlyphColumns* found = nullptr;
  auto& same_place = kept[key_of(size, offset)];
  for (const auto& g : same_place)
    if (same_bytes(*g, data, size, offset)) {
      found = g.get();
      break;
    }
  if (!found) {
    if (kept_bytes >= MaxKeptBytes) return nullptr;
    auto g = std::make_unique<GlyphColumns>();
    read_columns(data, size, offset, *g);
    kept_bytes += sizeof(GlyphColumns) + 2 * g->columns.size() * sizeof(uint64_t) + g->run_bytes.size();
    same_place.push_back(std::move(g));
    found = same_place.back().get();
  }
  last = Recent{data, size, offset, found};
  return found;
}

const GlyphSlices* glyph_slices(const GlyphColumns& g, int band_height, int phase, const uint8_t (&masks)[16]) {
  if (!g.fits || band_height < 1 || band_height > 16 || phase < 0 || phase >= band_height) return nullptr;
  for (const auto& s : g.slices)
    if (s->band_height == band_height && s->phase == phase && std::equal(std::begin(masks), std::end(masks), s->masks))
      return s.get();
  if (kept_bytes >= MaxKeptBytes) return nullptr;
  auto s = std::make_unique<GlyphSlices>();
  s->band_height = band_height;
  s->phase = phase;
  std::copy(std::begin(masks), std::end(masks), s->masks);
  s->width = static_cast<int>(g.columns.size());
  s->count = (g.rows + phase + band_height - 1) / band_height;
  s->stride = s->width + 16;
  s->bytes.assign(static_cast<std::size_t>(s->stride) * static_cast<std::size_t>(s->count), 0);
  s->last.assign(static_cast<std::size_t>(s->count), -1);
  // Glyph row r lies on row (r + phase) % band_height of slice (r + phase) / band_height.
  for (int c = 0; c < s->width; ++c)
    for (uint64_t w = g.columns[static_cast<std::size_t>(c)]; w; w &= w - 1) {
      const int at = std::countr_zero(w) + phase, k = at / band_height;
      s->bytes[static_cast<std::size_t>(k) * static_cast<std::size_t>(s->stride) + static_cast<std::size_t>(c)] |=
          masks[at % band_height];
      s->last[static_cast<std::size_t>(k)] = static_cast<int16_t>(c);
    }
  kept_bytes += sizeof(GlyphSlices) + s->bytes.size() + 2 * s->last.size();
  g.slices.push_back(std::move(s));
  return g.slices.back().get();
}

void forget_glyph_columns() {
  kept.clear();
  kept_bytes = 0;
  std::fill(std::begin(recent), std::end(recent), Recent{});
}

}  // namespace lf

// GPOS is big-endian and made of offsets from the start of each sub-table;
// every read goes through Table, which answers 0 outside the bytes, so a
// damaged font cannot make the reader leave the table.
#include "tools/lffont/gpos_kerning.h"

#include <bit>
#include <set>

namespace lf {
namespace {

struct Table {
  const std::vector<uint8_t>& b;
  uint16_t u16(std::size_t at) const { return at + 2 <= b.size() ? static_cast<uint16_t>(b[at] << 8 | b[at + 1]) : 0; }
  int16_t s16(std::size_t at) const { return static_cast<int16_t>(u16(at)); }
  uint32_t u32(std::size_t at) const { return static_cast<uint32_t>(u16(at)) << 16 | u16(at + 2); }
};

constexpr int MaxItems = 20000;  // bounds every loop over counts read from the font

// Coverage index of a glyph, or -1.
int coverage_index(const Table& t, std::size_t cov, unsigned glyph) {
  uint16_t format = t.u16(cov), count = t.u16(cov + 2);
  for (int i = 0; i < count && i < MaxItems; ++i) {
    if (format == 1 && t.u16(cov + 4 + 2 * i) == glyph) return i;
    if (format == 2) {
      std::size_t r = cov + 4 + 6 * static_cast<std::size_t>(i);
      if (glyph >= t.u16(r) && glyph <= t.u16(r + 2)) return t.u16(r + 4) + static_cast<int>(glyph - t.u16(r));
    }
  }
  return -1;
}

int class_of(const Table& t, std::size_t def, unsigned glyph) {
  uint16_t format = t.u16(def);
  if (format == 1) {
    uint16_t start = t.u16(def + 2), count = t.u16(def + 4);
    if (glyph >= start && glyph < static_cast<unsigned>(start) + count) return t.u16(def + 6 + 2 * (glyph - start));
  } else if (format == 2) {
    uint16_t count = t.u16(def + 2);
    for (int i = 0; i < count && i < MaxItems; ++i) {
      std::size_t r = def + 4 + 6 * static_cast<std::size_t>(i);
      if (glyph >= t.u16(r) && glyph <= t.u16(r + 2)) return t.u16(r + 4);
    }
  }
  return 0;
}

// Bytes of a value record: one 16-bit field per bit of its format.
int value_size(uint16_t format) { return 2 * std::popcount(static_cast<unsigned>(format & 0xFF)); }

// The XAdvance of a value record, 0 when the format has none.
int x_advance(const Table& t, std::size_t at, uint16_t format) {
  if (!(format & 0x0004)) return 0;
  return t.s16(at + static_cast<std::size_t>(value_size(format & 0x0003)));
}

// One PairPos subtable: fills `adjust` for the pairs it covers and that no
// earlier subtable decided.
void pair_subtable(const Table& t, std::size_t sub, const std::vector<unsigned>& glyphs, std::vector<int>& adjust,
                   std::vector<bool>& decided) {
  const int n = static_cast<int>(glyphs.size());
  uint16_t format = t.u16(sub);
  std::size_t cov = sub + t.u16(sub + 2);
  uint16_t vf1 = t.u16(sub + 4), vf2 = t.u16(sub + 6);
  const int record = value_size(vf1) + value_size(vf2);
  for (int a = 0; a < n; ++a) {
    int ci = coverage_index(t, cov, glyphs[a]);
    if (ci < 0) continue;
    if (format == 1) {
      if (ci >= t.u16(sub + 8)) continue;
      std::size_t set = sub + t.u16(sub + 10 + 2 * static_cast<std::size_t>(ci));
      uint16_t count = t.u16(set);
      for (int i = 0; i < count && i < MaxItems; ++i) {
        std::size_t r = set + 2 + static_cast<std::size_t>(i) * (2 + record);
        unsigned second = t.u16(r);
        for (int b = 0; b < n; ++b)
          if (glyphs[b] == second && !decided[a * n + b]) {
            adjust[a * n + b] = x_advance(t, r + 2, vf1);
            decided[a * n + b] = true;
          }
      }
    } else if (format == 2) {
      std::size_t def1 = sub + t.u16(sub + 8), def2 = sub + t.u16(sub + 10);
      uint16_t count1 = t.u16(sub + 12), count2 = t.u16(sub + 14);
      int c1 = class_of(t, def1, glyphs[a]);
      if (c1 >= count1) continue;
      for (int b = 0; b < n; ++b) {
        int c2 = class_of(t, def2, glyphs[b]);
        if (c2 >= count2 || decided[a * n + b]) continue;
        std::size_t r = sub + 16 + (static_cast<std::size_t>(c1) * count2 + static_cast<std::size_t>(c2)) * record;
        adjust[a * n + b] = x_advance(t, r, vf1);
        decided[a * n + b] = true;
      }
    }
  }
}

}  // namespace

std::vector<GlyphPairAdjust> gpos_pair_kerning(const std::vector<uint8_t>& gpos, const std::vector<unsigned>& glyphs) {
  std::vector<GlyphPairAdjust> out;
  Table t{gpos};
  if (gpos.size() < 10 || t.u16(0) != 1) return out;
  const std::size_t features = t.u16(6), lookups = t.u16(8);
  // Lookups of the "kern" feature, in lookup-list order.
  std::set<int> kern_lookups;
  uint16_t feature_count = t.u16(features);
  for (int i = 0; i < feature_count && i < MaxItems; ++i) {
    std::size_t rec = features + 2 + 6 * static_cast<std::size_t>(i);
    if (t.u32(rec) != 0x6B65726E) continue;  // 'kern'
    std::size_t f = features + t.u16(rec + 4);
    uint16_t count = t.u16(f + 2);
    for (int j = 0; j < count && j < MaxItems; ++j) kern_lookups.insert(t.u16(f + 4 + 2 * j));
  }
  const int n = static_cast<int>(glyphs.size());
  std::vector<int> adjust(static_cast<std::size_t>(n * n), 0);
  std::vector<bool> decided(static_cast<std::size_t>(n * n), false);
  uint16_t lookup_count = t.u16(lookups);
  for (int li : kern_lookups) {
    if (li >= lookup_count) continue;
    std::size_t lookup = lookups + t.u16(lookups + 2 + 2 * static_cast<std::size_t>(li));
    uint16_t type = t.u16(lookup), subs = t.u16(lookup + 4);
    for (int s = 0; s < subs && s < MaxItems; ++s) {
      std::size_t sub = lookup + t.u16(lookup + 6 + 2 * static_cast<std::size_t>(s));
      uint16_t sub_type = type;
      if (type == 9) {  // extension: the real subtable lies behind a 32-bit offset
        sub_type = t.u16(sub + 2);
        sub += t.u32(sub + 4);
      }
      if (sub_type == 2 && sub < gpos.size()) pair_subtable(t, sub, glyphs, adjust, decided);
    }
  }
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b)
      if (adjust[a * n + b] != 0) out.push_back(GlyphPairAdjust{a, b, adjust[a * n + b]});
  return out;
}

}  // namespace lf

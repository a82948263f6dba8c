#include "tools/lffont/glyph_widths.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <span>
#include <utility>

#include "tools/lffont/width_sample.h"

namespace lf {
namespace {

constexpr int Classes = 26;

// One rounding of the search: a glyph's advance, the one advance of the
// figures that share it, or a kerning value, each between its exact value
// rounded down and rounded up.
struct Choice {
  double exact = 0;  // dots at the new resolution
  int value = 0;
  std::vector<std::pair<std::size_t, int>> lines;  // sample line, dots a step up adds to it
};

// A sample line: its exact length at the new resolution and how far the
// values chosen put it from that.
struct Line {
  double length = 0, off = 0;
};

// What a line's difference costs: a power of its relative difference, so
// that the worst lines weigh most. A line made longer counts more than one
// made shorter: it may no longer fit where it fitted on the namesake's
// printer.
double cost(const Line& line, double off, int power) {
  const double r = 100 * off / line.length * (off > 0 ? 1.25 : 1.0);
  return std::pow(r, power);
}

// The powers of the search, from the lines' spread as a whole to their
// worst. Where a dot is a large part of a glyph (fewer than 0.7 of the
// namesake's dots across), the high powers round single glyphs the far way
// for the sample's few worst lines, and lines not in the sample pay for
// it: there the search weighs the lines' spread as a whole.
constexpr int Powers[] = {8, 16, 32};
constexpr int CoarsePowers[] = {4, 8};
constexpr double Coarse = 0.7;

// A value moves only between its exact value rounded down and up; a move is
// kept while it lowers the sum of the lines' costs. Each pass tries the
// choices from `first` on in order, so the result is the same every time.
void search(std::vector<Choice>& choices, std::size_t first, std::vector<Line>& lines, std::span<const int> powers) {
  for (int power : powers)
    for (int pass = 0; pass < 64; ++pass) {
      bool moved = false;
      for (std::size_t i = first; i < choices.size(); ++i) {
        Choice& c = choices[i];
        const int by = c.value > std::floor(c.exact) ? -1 : 1;
        double change = 0;
        for (auto [l, count] : c.lines)
          change += cost(lines[l], lines[l].off + by * count, power) - cost(lines[l], lines[l].off, power);
        if (change >= 0) continue;
        c.value += by;
        for (auto [l, count] : c.lines) lines[l].off += by * count;
        moved = true;
      }
      if (!moved) break;
    }
}

}  // namespace

int scaled_across(int dots, int namesake_dpi_x, int dpi_x) {
  return static_cast<int>(std::lround(static_cast<double>(dots) * dpi_x / namesake_dpi_x));
}

SpreadWidths spread_widths(const std::vector<int>& advances, const KerningFit& kerning,
                           const std::array<int, 128>& code_glyph, int namesake_dpi_x, int dpi_x) {
  const std::size_t n = advances.size();
  const double scale = static_cast<double>(dpi_x) / namesake_dpi_x;
  SpreadWidths out;
  out.advance.resize(n);
  std::vector<Choice> choices;
  // Each glyph's choice and each kerning value's (-1: a whole number of
  // dots, nothing to choose), every value first rounded to the nearest.
  std::vector<int> glyph_choice(n, -1), cell_choice(Classes * Classes, -1);
  auto add_choice = [&](double exact) {
    choices.push_back(Choice{exact, static_cast<int>(std::lround(exact)), {}});
    return static_cast<int>(choices.size() - 1);
  };
  // The figures of one width in the namesake keep one width: one choice
  // for all of them.
  std::map<int, int> figure_choice;  // namesake advance -> choice
  for (int code = '0'; code <= '9'; ++code)
    if (const int g = code_glyph[static_cast<std::size_t>(code)]; g >= 0 && static_cast<std::size_t>(g) < n) {
      const double exact = advances[static_cast<std::size_t>(g)] * scale;
      if (exact == std::floor(exact)) continue;
      auto [it, fresh] = figure_choice.emplace(advances[static_cast<std::size_t>(g)], -1);
      if (fresh) it->second = add_choice(exact);
      glyph_choice[static_cast<std::size_t>(g)] = it->second;
    }
  // The choices tried both ways come first: the figures' (when there are
  // at most 3 of them) and the space's.
  const std::size_t figures = figure_choice.size() <= 3 ? figure_choice.size() : 0;
  std::size_t tried_both = figures;
  if (const int g = code_glyph[' ']; figures == choices.size() && g >= 0 && static_cast<std::size_t>(g) < n)
    if (const double exact = advances[static_cast<std::size_t>(g)] * scale; exact != std::floor(exact)) {
      glyph_choice[static_cast<std::size_t>(g)] = add_choice(exact);
      ++tried_both;
    }
  for (std::size_t g = 0; g < n; ++g) {
    const double exact = advances[g] * scale;
    out.advance[g] = static_cast<int>(std::lround(exact));
    if (glyph_choice[g] < 0 && exact != std::floor(exact)) glyph_choice[g] = add_choice(exact);
  }
  for (int l = 0; l < Classes; ++l)
    for (int r = 0; r < Classes; ++r) {
      const double exact = kerning.table[l][r] * scale;
      out.table[l][r] = static_cast<int8_t>(std::clamp<long>(std::lround(exact), -128, 127));
      if (exact != std::floor(exact)) cell_choice[static_cast<std::size_t>(l * Classes + r)] = add_choice(exact);
    }

  // Each sample line: its length, how much each choice counts in it (a
  // kerning value is taken off the width), and its difference.
  std::vector<Line> lines;
  for (const char* text : width_sample_lines()) {
    std::map<int, int> counts;  // choice -> dots a step up adds
    Line line;
    int before = -1;
    for (const char* c = text; *c; ++c) {
      const int g = code_glyph[static_cast<unsigned char>(*c) & 0x7F];
      if (g < 0 || static_cast<std::size_t>(g) >= n) continue;
      const std::size_t i = static_cast<std::size_t>(g);
      line.length += advances[i] * scale;
      line.off += out.advance[i] - advances[i] * scale;
      if (glyph_choice[i] >= 0) ++counts[glyph_choice[i]];
      if (before >= 0 && i < kerning.right_class.size()) {
        const int l = kerning.left_class[static_cast<std::size_t>(before)] % Classes,
                  r = kerning.right_class[i] % Classes;
        line.length -= kerning.table[l][r] * scale;
        line.off -= out.table[l][r] - kerning.table[l][r] * scale;
        if (const int k = cell_choice[static_cast<std::size_t>(l * Classes + r)]; k >= 0) --counts[k];
      }
      before = i < kerning.left_class.size() ? g : -1;
    }
    if (line.length <= 0) continue;
    for (auto [k, count] : counts)
      if (count) choices[static_cast<std::size_t>(k)].lines.push_back({lines.size(), count});
    lines.push_back(line);
  }

  // The figures' width and the space's are tried both ways, the rest
  // searched for each: a move of one of these widths changes every line
  // with figures, or every line, at once, so the other widths that suit one
  // of its two values seldom let a single move go over to the other. The
  // trial whose lines cost least is kept.
  const std::span<const int> powers = scale < Coarse ? std::span<const int>(CoarsePowers) : Powers;
  std::vector<Choice> best;
  double best_cost = 0;
  for (unsigned trial = 0; trial < (1u << tried_both); ++trial) {
    std::vector<Choice> tried = choices;
    std::vector<Line> set = lines;
    for (std::size_t f = 0; f < tried_both; ++f) {
      Choice& c = tried[f];
      const int value = static_cast<int>(std::floor(c.exact)) + ((trial >> f) & 1);
      for (auto [l, count] : c.lines) set[l].off += (value - c.value) * count;
      c.value = value;
    }
    search(tried, tried_both, set, powers);
    double total = 0;
    for (const Line& line : set) total += cost(line, line.off, powers.back());
    if (best.empty() || total < best_cost) {
      best = std::move(tried);
      best_cost = total;
    }
  }
  choices = std::move(best);
  for (std::size_t g = 0; g < n; ++g)
    if (glyph_choice[g] >= 0) out.advance[g] = choices[static_cast<std::size_t>(glyph_choice[g])].value;
  for (int l = 0; l < Classes; ++l)
    for (int r = 0; r < Classes; ++r)
      if (const int k = cell_choice[static_cast<std::size_t>(l * Classes + r)]; k >= 0)
        out.table[l][r] = static_cast<int8_t>(std::clamp(choices[static_cast<std::size_t>(k)].value, -128, 127));
  return out;
}

}  // namespace lf

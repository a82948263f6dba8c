#include "tools/lffont/glyph_widths.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <utility>

namespace lf {
namespace {

// Lines of the kind of text the fonts set: the prose of a manual and of
// presentations, with some figures. Their mix of letters decides which
// widths round up and which down.
constexpr const char* SampleLines[] = {
    "A presentation is a text file of pages, each of them a few lines of",
    "text in one or more fonts, with pictures, rules and boxes between them.",
    "The program reads the file, sets every line in its font and prints the",
    "pages on the printer that the configuration names, or shows them on the",
    "screen one after the other, with a key to go back and one to go on.",
    "When a line is too long for the page it is broken at the last space",
    "that fits, and the rest of it goes on the next line, as in a letter.",
    "Each font has a name and a size: the number in the name is the height",
    "of its line in rows at seventy-two rows to the inch, the same on every",
    "printer, so that a page looks the same whichever of them prints it.",
    "Dot commands begin with a full stop at the start of a line; they set",
    "the margins, the tabs, the spacing of the lines and the fonts in use.",
    "The editor shows the page as it will be printed and measures each line",
    "as you type it, so you can see at once where the words will break.",
    "Options are given after the name of the file; without them the program",
    "uses what the configuration file says, or the defaults it was built",
    "with. A message with a number tells what went wrong and where it was.",
    "Headings are set in a larger font, centred or flush left, and a table",
    "lines up its columns on the tab stops, each column as wide as needed.",
    "If a font cannot be found in the folders of the search path, the run",
    "stops with a message that names it; nothing is printed in its place.",
    "Pictures are placed at the position given, scaled to fit the box, and",
    "the text flows around them when there is room beside them on the page.",
    "The quick brown fox jumps over the lazy dog while the five boxing",
    "wizards jump quickly; pack my box with five dozen liquor jugs.",
    "Page 12 of 48, printed on 31 December 2026 at 10:45, 3 copies.",
    "Sales rose from 1,250 to 3,980 units (up 218%) between 2019 and 2024.",
    "Call 0800 555 0199 or write to 27 Station Road, before the 15th of May.",
    "It is easy to check: print the same page on two printers and hold the",
    "sheets together against the light; the lines should end in one place.",
    "Every setting has a default, which is used until a command changes it;",
    "the value given after the command is read as a number of lines, or of",
    "inches when it ends with the letter i, and a bad value is reported.",
    "With the option named here, the program writes the pages to a file in",
    "place of the printer, byte for byte what the printer would receive, so",
    "that they can be printed later, copied, or compared with earlier runs.",
    "Your own fonts go into a folder of their own, which the search path",
    "names before the installed ones; a font there replaces the one shipped.",
    "This is the last line of the section. The next one describes the keys",
    "of the editor: the arrows move the cursor, and Escape saves the file.",
};

}  // namespace

int scaled_across(int dots, int namesake_dpi_x, int dpi_x) {
  return static_cast<int>(std::lround(static_cast<double>(dots) * dpi_x / namesake_dpi_x));
}

std::vector<int> spread_widths(const std::vector<int>& namesake, const std::array<int, 128>& code_glyph,
                               const std::vector<KernPair>& kerning, int namesake_dpi_x, int dpi_x) {
  const std::size_t n = namesake.size();
  std::vector<double> exact(n);
  std::vector<int> width(n);
  for (std::size_t g = 0; g < n; ++g) {
    exact[g] = static_cast<double>(namesake[g]) * dpi_x / namesake_dpi_x;
    width[g] = static_cast<int>(std::lround(exact[g]));
  }
  // The figures keep the nearest width: a line of them is as near its
  // length as one width for all of them can make it, and they stay one
  // width when they were.
  std::vector<bool> fixed(n, false);
  for (int code = '0'; code <= '9'; ++code)
    if (const int g = code_glyph[static_cast<std::size_t>(code)]; g >= 0 && static_cast<std::size_t>(g) < n)
      fixed[static_cast<std::size_t>(g)] = true;
  // Each sample line: how often each glyph occurs in it, its length as the
  // namesake's, and the difference the widths make to that.
  struct Line {
    std::vector<std::pair<std::size_t, int>> uses;  // glyph, count
    double length = 0, off = 0;
  };
  std::vector<Line> lines;
  // What rounding each kerning pair adds to a line (a pair's value is taken
  // off the width).
  std::map<std::pair<int, int>, double> kerning_off;
  for (const KernPair& k : kerning)
    kerning_off[{k.left, k.right}] =
        static_cast<double>(k.value) * dpi_x / namesake_dpi_x - scaled_across(k.value, namesake_dpi_x, dpi_x);
  for (const char* text : SampleLines) {
    std::vector<int> count(n, 0);
    Line line;
    int before = -1;
    for (const char* c = text; *c; ++c) {
      const int g = code_glyph[static_cast<unsigned char>(*c) & 0x7F];
      if (g < 0 || static_cast<std::size_t>(g) >= n) continue;
      ++count[static_cast<std::size_t>(g)];
      if (auto k = kerning_off.find({before, g}); k != kerning_off.end()) line.off += k->second;
      before = g;
    }
    for (std::size_t g = 0; g < n; ++g)
      if (count[g]) {
        line.uses.push_back({g, count[g]});
        line.length += count[g] * exact[g];
        line.off += count[g] * (width[g] - exact[g]);
      }
    if (line.length > 0) lines.push_back(std::move(line));
  }
  // The cost of the lines' differences: the sixth power of each relative
  // difference, which weighs the worst line most and still counts the rest.
  auto cost = [&](std::size_t changed, int by) {
    double sum = 0;
    for (const Line& line : lines) {
      double off = line.off;
      for (auto [g, count] : line.uses)
        if (g == changed) off += by * count;
      // A line made longer counts more than one made shorter: it may no
      // longer fit where it fitted on the namesake's printer.
      const double r = off / line.length * (off > 0 ? 1.25 : 1.0);
      sum += r * r * r * r * r * r;
    }
    return sum;
  };
  // A width moves only between the scaled width rounded down and up; a move
  // is kept while it lowers the cost. Each pass tries the glyphs in order,
  // so the result is the same every time.
  double now = cost(n, 0);
  for (int pass = 0; pass < 32; ++pass) {
    bool moved = false;
    for (std::size_t g = 0; g < n; ++g) {
      const double floor_width = std::floor(exact[g]);
      if (fixed[g] || floor_width == exact[g]) continue;  // a figure, or a whole number of dots
      const int by = width[g] > floor_width ? -1 : 1;
      const double after = cost(g, by);
      if (after >= now) continue;
      now = after;
      moved = true;
      width[g] += by;
      for (Line& line : lines)
        for (auto [used, count] : line.uses)
          if (used == g) line.off += by * count;
    }
    if (!moved) break;
  }
  return width;
}

}  // namespace lf

// A PDF document: pages of any size in points, filled rectangles, text as
// glyphs of outline font files (embedded and subset, with the characters
// they stand for, so that the text can be searched and copied back), one-bit masks and pictures. The finished document,
// its small objects packed into object streams, goes to a sink the caller gives, so that it can reach a file, a printer
// device or a pipe. The host's PDF and font libraries stay behind this header.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lf {

// The page sides PDF readers accept, in points (about a twentieth of an inch
// to 200 inches): a page is clamped to them.
constexpr double SmallestPdfPage = 3, LargestPdfPage = 14400;

// Takes the document's bytes (finish() gives them all at once, unless the
// document outgrew its packing limit); false when they could not be
// written, which makes the document fail. The sink may also throw: the
// exception comes out of the document call that was writing.
using PdfSink = std::function<bool(const uint8_t* bytes, std::size_t count)>;

struct PdfColour {
  double red = 0, green = 0, blue = 0;  // 0 .. 1
  // Paints the difference of what lies below and the colour, channel by
  // channel: white flips black to white and white to black.
  bool difference = false;
};

// A one-bit mask kept for drawing many times: `width` by `height` dots, rows
// from the top, `stride` bytes a row, the first dot of a row in the high bit
// of its first byte, a set bit painting. Every use of one mask shares one
// image in the document.
class PdfMask {
 public:
  PdfMask(const uint8_t* bits, int width, int height, int stride);
  ~PdfMask();
  PdfMask(const PdfMask&) = delete;
  PdfMask& operator=(const PdfMask&) = delete;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void* surface_ = nullptr;  // the host library's image
  int width_ = 0, height_ = 0;
  friend class PdfDocument;
};

// An outline font file (Type 1, OpenType, TrueType) opened for drawing.
class PdfFont {
 public:
  ~PdfFont();
  PdfFont(const PdfFont&) = delete;
  PdfFont& operator=(const PdfFont&) = delete;

  // Opens the font file; null when it cannot be read as an outline font.
  // `own_encoding` looks characters up by the font's own encoding (symbol
  // fonts) instead of Unicode.
  static std::unique_ptr<PdfFont> open(const std::string& path, bool own_encoding = false);

  // The font's glyph for a code (a Unicode code point, or a code of its own
  // encoding); 0 when it has none.
  unsigned glyph_for(uint32_t code) const;
  // The character a glyph stands for, by the font's Unicode map; 0 when the
  // map does not name it.
  uint32_t character_of(unsigned glyph) const;
  // The glyph's advance width, and how far right of its origin its ink
  // reaches, in ems (0 for a glyph the font cannot load).
  double advance(unsigned glyph) const;
  double ink_right(unsigned glyph) const;

 private:
  struct Face;
  explicit PdfFont(std::unique_ptr<Face> face);
  std::unique_ptr<Face> face_;
  friend class PdfDocument;
};

// How a font is drawn: its em across and down in points, and a slant (x
// moves right by slant times the height above the baseline).
struct PdfFontSize {
  double across = 12, down = 12;
  double slant = 0;
};

// One glyph to draw: the glyph of the font and its origin on the baseline,
// in points from the page's top left corner.
struct PdfGlyph {
  unsigned glyph = 0;
  double x = 0, y = 0;
};

// A run of text: the glyphs and the UTF-8 text they show; `clusters` pairs
// bytes of the text with glyphs ({bytes, glyphs} in order), so that two
// glyphs drawn over each other (a letter and its accent) can read back as
// one character. Empty clusters: one glyph for each character of the text.
struct PdfText {
  std::vector<PdfGlyph> glyphs;
  std::string utf8;
  std::vector<std::pair<int, int>> clusters;
};

class PdfDocument {
 public:
  // A document of more than `packed_limit` bytes is written as it is
  // drawn, without packing, so that it is not all held in memory.
  static constexpr std::size_t DefaultPackedLimit = 64u << 20;
  explicit PdfDocument(PdfSink sink, std::size_t packed_limit = DefaultPackedLimit);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // The document information; set them before the first page.
  void set_title(const std::string& title);
  void set_creator(const std::string& creator);

  // Starts a page of this size in points (clamped to SmallestPdfPage ..
  // LargestPdfPage).
  void begin_page(double width, double height);
  // Fills a rectangle, in points from the page's top left corner.
  void fill_rectangle(double x, double y, double width, double height, const PdfColour& colour);
  // Draws text in a font; the font must outlive the document.
  void show_text(const PdfFont& font, const PdfFontSize& size, const PdfColour& colour, const PdfText& text);
  // Paints `colour` through a one-bit mask laid over the rectangle at x, y
  // of `box_width` by `box_height` points, each dot a sharp square.
  void fill_mask(const PdfMask& mask, double x, double y, double box_width, double box_height, const PdfColour& colour);
  // The same for a mask drawn once (bits as for PdfMask).
  void fill_mask(const uint8_t* bits, int width, int height, int stride, double x, double y, double box_width,
                 double box_height, const PdfColour& colour);
  // Draws only inside the rectangle from here to the matching clip_end.
  void clip_begin(double x, double y, double width, double height);
  void clip_end();
  void end_page();

  // Writes the rest of the document (the fonts and the cross reference).
  // False when drawing or writing failed; error() says why.
  bool finish();
  bool failed() const;
  std::string error() const;
  int pages() const { return pages_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  int pages_ = 0;
};

}  // namespace lf

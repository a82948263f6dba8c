// Reading a print image file: the byte stream one printer model would
// receive, decoded back into the dots it prints, sheet by sheet. Every
// family of printer streams is understood; anything else stops the decoding
// with the byte offset where the stream went wrong.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "compose/printer_table.h"

namespace lf {

// Inks of one dot as the printer laid them down. A dot of all three colour
// inks and a dot of black ink both look black.
enum Ink : uint8_t { InkCyan = 1, InkMagenta = 2, InkYellow = 4, InkBlack = 8 };

// The colour a dot shows, as cyan, magenta and yellow bits: black ink counts
// as all three, 0 is bare paper.
inline uint8_t ink_colour(uint8_t ink) { return (ink & InkBlack) ? 7 : ink & 7; }

// One printed sheet: `width` columns at the model's horizontal resolution,
// `length` dot rows at its vertical one, one byte of Ink bits per dot.
struct Sheet {
  int number = 0;  // 1 for the first sheet
  int width = 0, length = 0;
  std::vector<uint8_t> ink;  // row by row; empty when nothing was printed on it
  uint8_t at(int x, int y) const {
    return ink.empty()
               ? 0
               : ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// What a stream held, for --info.
struct PifSummary {
  int sheets = 0;
  long bands = 0;           // graphics lines printed (passes over one line count once)
  long graphics_bytes = 0;  // column data bytes of the graphics commands
  long paper_rows = 0;      // dot rows the paper moved, rounded to whole rows
  struct Count {
    std::string command;
    long times;
  };
  std::vector<Count> commands;  // in the order they first appear
  void count(const std::string& command);
};

// A stream that cannot be read as the model's: where and why.
struct PifError {
  std::size_t offset;
  std::string text;
  bool too_many_sheets = false;  // the stream is sound so far, only too long
};

// Where a stream's bytes come from, read piece by piece as the decoding
// goes.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `n` bytes into `to`, fewer only at the end of the stream or when
  // reading failed (the caller asks the source which).
  virtual std::size_t read(uint8_t* to, std::size_t n) = 0;
};

// Called once per sheet, in order, as soon as the stream has moved past it.
using SheetSink = std::function<void(const Sheet&)>;

// Decodes the stream of `source` for `model`, cutting the paper into sheets
// of `sheet_length` dot rows (the page length the pages were printed with).
// Memory stays bounded by a sheet and a command, whatever the stream's
// length. Throws PifError for a damaged stream, a model without a driver
// family, or (with too_many_sheets) a paper that moves past sheet
// `max_sheets` when that is not 0.
PifSummary decode_print_image(ByteSource& source, const PrinterModel& model, int sheet_length, const SheetSink& sink,
                              int max_sheets = 0);
// The same for `size` bytes in memory.
PifSummary decode_print_image(const uint8_t* bytes, std::size_t size, const PrinterModel& model, int sheet_length,
                              const SheetSink& sink, int max_sheets = 0);

// Whether any stream family serves the model (model 24 has no driver).
bool model_has_family(const PrinterModel& model);

// The sheet length when none is given: the built-in paper of 11 inches.
int default_sheet_length(const PrinterModel& model);

}  // namespace lf

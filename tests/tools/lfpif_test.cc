// lfpif: the print image decoder against the renderer's own bands (the round
// trip through the real drivers, for every model that has one), the byte
// formats of each family written by hand, damaged streams and the command.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "compose/compose_page.h"
#include "compose/configuration.h"
#include "compose/dot_commands.h"
#include "compose/format_state.h"
#include "compose/printer_table.h"
#include "compose/renderer.h"
#include "compose/run_state.h"
#include "compose/source_reader.h"
#include "print/drivers/colour.h"
#include "print/drivers/drivers.h"
#include "print/library_reset.h"
#include "print/output_channel.h"
#include "print/printer_request.h"
#include "tests/support/byte_text.h"
#include "tests/support/page_fixture.h"
#include "tests/support/png_image.h"
#include "tests/support/temp_dir.h"
#include "tools/lfpif/lfpif_main.h"
#include "tools/lfpif/print_image.h"
#include "tools/lfpif/sheet_png.h"

namespace lf {
namespace {

const std::string ShippedFonts = std::string(LUMAFOIL_BUILD_DIR) + "/data/fonts";

// The dots of one sheet as colours (cyan, magenta, yellow bits), by position.
using SheetDots = std::map<std::pair<int, int>, uint8_t>;

// Collects only the dots that carry ink. A sheet with no ink buffer gives an empty map, the same
// result as a sheet whose dots are all white, so blank sheets compare equal however they are held.
SheetDots dots_of(const Sheet& s) {
  SheetDots out;
  if (s.ink.empty()) return out;
  for (int y = 0; y < s.length; ++y)
    for (int x = 0; x < s.width; ++x)
      if (uint8_t c = ink_colour(s.at(x, y))) out[{x, y}] = c;
  return out;
}

// Where two sheets differ, at most a few places, for the failure message.
std::string differences(const SheetDots& want, const SheetDots& got) {
  // Compares in two passes: the first finds dots that are missing or of the wrong colour, the
  // second finds dots that should not be there. The result is empty only when both maps agree, so
  // callers can compare it with "".
  std::ostringstream o;
  long count = 0;
  auto note = [&](std::pair<int, int> at, int w, int g) {
    // The count goes on after the fifth difference, so the message shows five places but the true
    // total.
    if (++count <= 5) o << " (" << at.first << "," << at.second << ") want " << w << " got " << g;
  };
  for (const auto& [at, c] : want) {
    auto it = got.find(at);
    // An absent dot counts as colour 0, which dots_of never stores, so a missing dot always
    // differs from the wanted one.
    int g = it == got.end() ? 0 : it->second;
    if (g != c) note(at, c, g);
  }
  // Positions in both maps were compared above, so only those the wanted sheet lacks are noted
  // here.
  for (const auto& [at, c] : got)
    if (!want.count(at)) note(at, 0, c);
  if (count == 0) return "";
  return std::to_string(count) + " dots differ:" + o.str();
}

// ---------------------------------------------------------------------------
// The round trip: the pages are composed and rendered as lfprint does, the
// real drivers write the print image, and a port between the renderer and
// printer_request copies every band as it is handed over, placed where the
// renderer means it on its page. What lfpif reads back must be those dots,
// sheet by sheet.

std::vector<SheetDots> drawn;  // by page

// Stands in for printer_request as the renderer's port. A band request is first copied into
// `drawn`; every request, bands included, is then passed on unchanged, so the drivers write the
// same bytes as they would without the copy.
int capture_request(int op, const PrinterArgs& args) {
  if (op == PrinterBand) {
    const FormatState& fs = format_state;
    bool colour = colour_model(*fs.printer_entry);
    // Page numbers count from 1 and `drawn` from 0.
    auto page = static_cast<std::size_t>(run_state.page_number - 1);
    // Growing to the current page leaves empty maps for earlier pages that had no band. Pages
    // after the last band get no entry at all, which the caller has to allow for.
    if (drawn.size() <= page) drawn.resize(page + 1);
    for (int r = 0; r < fs.band_height; ++r) {
      int y = render_state.band_top + r;
      // A page length need not be a multiple of the band height, so the last band can hang over
      // the page end. Its rows below the page are not expected on any sheet.
      if (y >= fs.page_length) break;
      // The driver is asked which bit of a band byte holds row r, because the order differs by
      // family: the top row is bit 7 on some printers and bit 0 on others. A fixed order here
      // would turn the expected picture upside down within each band.
      int bit = printer_request(PrinterPinBit, PrinterArgs{nullptr, {static_cast<int16_t>(r)}});
      // value[0] is the last column in use, not a count, hence the <=. The second test keeps x
      // inside one plane, since the next plane begins right after it.
      for (int x = 0; x <= args.value[0] && x < BandPlaneSize; ++x) {
        uint8_t c = 0;
        // The planes lie one after another, BandPlaneSize bytes apart, and plane p becomes colour
        // bit p. A dot set in planes 1 and 2 gives 2 + 4 = 6, which is red.
        for (int p = 0; p < (colour ? 3 : 1); ++p)
          if (args.pointer[p * BandPlaneSize + x] & (1 << bit)) c |= static_cast<uint8_t>(1 << p);
        // A one-colour printer has a single plane, and its dot is read back from the image as
        // black, that is all three inks, 7.
        if (!colour && c) c = 7;
        // White dots are skipped, so the map has the same form as the one dots_of builds and a
        // blank dot cannot wipe out one stored earlier.
        if (c) drawn[page][{x, y}] = c;
      }
    }
  }
  // The copy is already complete here, so nothing the driver does with the buffer can change the
  // expected dots.
  return printer_request(op, args);
}

// Each call of print() is a whole job, from the configuration to the committed image, run inside
// the page fixture. It leaves the expected dots in `drawn` and returns the bytes from which the
// decoder must recover them.
class RoundTrip : public test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    ::setenv("LUMAFOIL_APPEND", ShippedFonts.c_str(), 1);  // the temporary folder puts it back
  }
  void TearDown() override {
    // The buffer belongs to this object, so the global pointer is cleared before the object goes
    // away.
    run_state.band_buffer = nullptr;
    PageTest::TearDown();
  }

  // Prints `pages` on `model` into a print image, as the run loop would;
  // returns the image's bytes and the page length.
  std::string print(int model, const std::string& pages, int& page_length) {
    // One test prints many jobs in a row through global state. Both resets are needed, or settings
    // and dots of the model before would leak into this job.
    reset_print_state();
    drawn.clear();
    // The model is chosen through configuration text, as a user would do it. Model 20 gives ".qq
    // 20" and ".qf c24", each on its own line.
    std::string conf = ".qq " + std::to_string(model) + "\n.qf c24\n";
    EXPECT_EQ(read_configuration_text(conf.c_str(), static_cast<int>(conf.size())), 0);
    print_options = PrintOptions{};
    print_options.output = 1;
    std::strcpy(print_options.print_image_name, "t.pif");
    open(pages);
    run_state.print_image_name = "t.pif";
    run_state.print_image_file = std::make_unique<OutputFile>();
    EXPECT_EQ(run_state.print_image_file->open("t.pif"), 0);
    // The buffer is sized before its address is taken, as assign may move the storage. It starts
    // blank for every job.
    band.assign(BandBufferSize, 0);
    run_state.band_buffer = band.data();
    // This is where the copying port is put in. Requests go through capture_request, while single
    // bytes go straight to put_byte.
    run_state.printer = {capture_request, put_byte};
    run_state.font_command_line = ".fo c24";
    reset_page_state();
    // A page line at the head of the text is applied before the next two steps, so that the paper
    // length and the printer's start already see the settings it makes.
    if (is_page_line()) apply_dot_command(line_buffer);
    format_state.paper_length = format_state.page_length;
    // Start and finish bracket the pages, so the image holds the driver's opening and closing
    // sequences too and the decoder has to cope with both.
    printer_request(PrinterStart);
    while (!run_state.end_of_input) {
      compose_page();
      // The number goes up only after the page is composed, because capture_request uses it to
      // decide which page a band belongs to.
      ++run_state.page_number;
    }
    printer_request(PrinterFinish);
    // Flushing comes before the commit, so that bytes still held back reach the file while it is
    // open. The image is read from disk only after both.
    flush_output();
    EXPECT_EQ(run_state.print_image_file->commit(), 0);
    run_state.print_image_file.reset();
    page_length = format_state.page_length;
    return dir.read("t.pif");
  }

  // Storage behind run_state.band_buffer. It has to outlive the job, so it is a member and not a
  // local of print().
  std::vector<uint8_t> band;
};

// Text in two fonts, rules, a frame with a fill, the half-tones, underline
// and inverted text, then a colour deck: hued text, hue bands, filled boxes.
const std::string MonoPages =
    ".page\n.font c24 c40\n.center\n\\f2Lumafoil\n\\f1Slides from plain text\n"
    ".page\n.font c24\n.rule\n.rule 1i 3i .1i .2i\n.box m .05i .05i .2i .1i\nA box to the margins\n.box end\n"
    ".page\n.font c24\n\\s1Shaded\\s3, \\s2striped\\s3, \\uunderlined\\u\n.box f\n\\s4Inverted\\s3 text\n.box end\n";

const std::string ColourPages =
    ".page\n.hue 0 8 6\n.font c40 c24\n.center\n\\f1\\h4Lumafoil in colour\n.hue 1\n.rule 2i 6i .04i .2i\n"
    ".hue 0\n\\f2\\h1Red\\h0, \\h2green\\h0 and \\h4blue\\h0 text\n"
    ".page\n.font c24\n.hue 0 3\n.box f .04i .04i .2i .1i\nBlack on yellow\n.box end\n"
    ".hue 4 4\n.box f .04i .04i .2i .1i\n\\h7White on blue\n.box end\n"
    ".hue 1 5\n.box m .04i .04i .2i .1i\n\\h7A magenta box\n.box end\n"
    ".page\n.font c24\n.left\nOne colour in one pass\n.hue 1\nRed on white\n";

TEST_F(RoundTrip, EveryModelPrintsWhatTheRendererDrew) {
  // The table ends with an entry whose model number is 0.
  for (const PrinterModel* m = PrinterTable; m->model_number; ++m) {
    if (!model_has_family(*m)) continue;  // model 24
    // One-colour models print the colour pages too, and colour models the plain ones, so both
    // plane layouts are tried with both kinds of page.
    for (const std::string* pages : {&MonoPages, &ColourPages}) {
      SCOPED_TRACE("model " + std::to_string(m->model_number) + (pages == &MonoPages ? " mono" : " colour") + " pages");
      int page_length = 0;
      std::string image = print(m->model_number, *pages, page_length);
      ASSERT_FALSE(image.empty());
      std::vector<SheetDots> got;
      PifSummary summary = decode_print_image(reinterpret_cast<const uint8_t*>(image.data()), image.size(), *m,
                                              page_length, [&](const Sheet& s) { got.push_back(dots_of(s)); });
      // Both texts hold three .page lines, so three sheets must come back. This has to be an
      // ASSERT, because the loop below indexes `got` up to 2.
      ASSERT_EQ(got.size(), 3u);
      ASSERT_GE(drawn.size(), 1u);
      // `drawn` ends at the last page that had a band. Filling it up to three lets a page without
      // any be compared as an empty sheet.
      drawn.resize(3);
      long dots = 0;
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(differences(drawn[i], got[i]), "") << "sheet " << i + 1;
        dots += static_cast<long>(drawn[i].size());
      }
      // Two empty maps would compare equal, so this makes sure that the pages really had something
      // on them.
      EXPECT_GT(dots, 1000);
      // The paper must have moved by exactly three whole pages: a driver that stops short of the
      // last page end, or runs past it, is caught even when every dot is right.
      EXPECT_EQ(summary.paper_rows, 3L * page_length);
    }
  }
}

// The colour printers really print colours: the red title rule, the yellow
// and blue box insides, the magenta box, each in the inks it should have.
TEST_F(RoundTrip, ColourPagesHoldEveryInk) {
  // One model for each way of printing colour that the hand-written streams below also cover: the
  // jetprinter, the Epson colour and the IBM colour printer.
  for (int model : {20, 22, 27}) {
    SCOPED_TRACE("model " + std::to_string(model));
    int page_length = 0;
    std::string image = print(model, ColourPages, page_length);
    std::map<int, long> colours;
    decode_print_image(reinterpret_cast<const uint8_t*>(image.data()), image.size(), *find_printer_model(model),
                       page_length, [&](const Sheet& s) {
                         for (const auto& [at, c] : dots_of(s)) ++colours[c];
                       });
    // The colours 1 to 7 are all the mixes of cyan 1, magenta 2 and yellow 4; green, for example,
    // is 1 + 4 = 5. A colour that was not seen is created with count 0 by the lookup and fails the
    // check.
    for (int c = 1; c <= 7; ++c) EXPECT_GT(colours[c], 0) << "colour " << c;
  }
}

// ---------------------------------------------------------------------------
// Hand-written streams in each family's byte format.

using test::bytes;

// What one decoding gave. An empty `error` means the stream was read to its end. After an error
// `sheets` still holds the sheets handed over before it, while `summary` keeps its initial values.
struct Decoded {
  std::vector<Sheet> sheets;
  PifSummary summary;
  std::string error;
};

// Turns the decoder's exception into text, so that a test can compare good and damaged streams in
// the same way.
Decoded decode(int model, const std::string& stream, int sheet_length) {
  Decoded d;
  try {
    d.summary =
        decode_print_image(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(), *find_printer_model(model),
                           sheet_length, [&](const Sheet& s) { d.sheets.push_back(s); });
  } catch (const PifError& e) {
    // The same "byte N: reason" form that the command prints after the file name.
    d.error = "byte " + std::to_string(e.offset) + ": " + e.text;
  }
  return d;
}

// "sheet:x,y=colour" for every dot, in order.
std::string listing(const Decoded& d) {
  // The map is sorted by x and then y, so dots are listed column by column, top to bottom:
  // "1:0,0=7 1:0,8=7 1:1,7=7 ". Each entry ends in a space, the last one too, and the expected
  // strings must do the same.
  std::string out;
  for (const Sheet& s : d.sheets)
    for (const auto& [at, c] : dots_of(s))
      out += std::to_string(s.number) + ":" + std::to_string(at.first) + "," + std::to_string(at.second) + "=" +
             std::to_string(c) + " ";
  return out;
}

// Each stream sets dots at the edges of a band, so a reversed bit order or a wrong pitch shows at
// once. In the first, ESC L announces 3 columns, 80 00 01: bit 7 of column 0 is row 0, and bit 0
// of column 2 is row 7.
TEST(PifFormats, EachFamilysGraphicsAndMoves) {
  const std::string Esc = "\x1B";
  struct Case {
    const char* name;
    int model;
    std::string stream;
    std::string dots;
    // Checked apart from the dots, since moves after the last dot leave no other trace. In the
    // second case a form feed over 2 lines of 85 rows moves 170, a line of 30 makes 200, where the
    // dot lands, and the last line of 8 makes 208. In the C. Itoh case pitches of 16 and 98 half
    // rows give 8 + 49 = 57.
    long rows;  // paper moved
  } cases[] = {
      {"Epson 8-pin: bit 7 is the top row, CR LF one line of ESC A", 1,
       bytes({0x1B, 0x41, 8, 0x1B, 0x4C, 3, 0, 0x80, 0x00, 0x01, 0x0D, 0x0A}), "1:0,0=7 1:2,7=7 ", 8},
      {"Epson 8-pin advance 200: a form feed over 85-row lines, then 30 rows", 1,
       bytes({0x1B, 0x41, 0x55, 0x1B, 0x43, 2,    0x0C, 0x1B, 0x41, 0x1E, 0x0D, 0x0A, 0x1B, 0x41,
              0x0C, 0x1B, 0x43, 0x42, 0x1B, 0x41, 8,    0x1B, 0x4C, 1,    0,    0x80, 0x0D, 0x0A}),
       "1:0,200=7 ", 208},
      {"24-pin: three needles a row", 23,
       bytes({0x1B, 0x41, 8, 0x1B, 0x2A, 0x21, 2, 0, 0xE0, 0, 0, 0, 0, 0x07, 0x0D, 0x0A}), "1:0,0=7 1:1,7=7 ", 8},
      {"16-dot: two needles a row, ESC J 20 moves one band", 25,
       bytes({0x1B, 0x49, 2, 0, 0xC0, 0x00, 0x00, 0x03, 0x1B, 0x4A, 0x20, 0x1B, 0x49, 1, 0, 0xC0, 0, 0x1B, 0x4A, 0x20}),
       "1:0,0=7 1:0,8=7 1:1,7=7 ", 16},
      {"C. Itoh: ESC G with four digits, bit 0 the top row, ESC T pitch in half rows", 12,
       Esc + "T16" + Esc + "G0002" + bytes({0x01, 0x80, 0x0D, 0x0A}) + Esc + "T98" + bytes({0x0D, 0x0A}),
       "1:0,0=7 1:1,7=7 ", 57},
      {"IDS: a data byte 03 is doubled, ESC D steps of 1/48 inch", 6,
       bytes({0x03, 0x03, 0x03, 0x40, 0x03, 0x0E, 0x03, 0x02, 0x1B, 0x44, ',', '4', ',', '$', 0x19, 0x03}),
       "1:0,0=7 1:0,1=7 1:1,6=7 ", 14},
      {"Okidata 8-pin: seven-bit count halves, ESC % 9 in half rows", 8,
       bytes({0x1B, 0x25, 0x39, 0x10, 0x1B, 0x25, 0x31, 0, 2, 0x80, 0x01, 0x0D, 0x0A}), "1:0,0=7 1:1,7=7 ", 8},
      {"Okidata 7-pin: line feeds of half rows in text mode", 9,
       bytes({0x18, 0x1D, 0x03, 0x01, 0x03, 0x0E, 0x03, 0x02, 0x1B, 0x25, 0x39, 0x7F, 0x0D,
              0x0A, 0x1B, 0x25, 0x39, 0x01, 0x0D, 0x0A, 0x1B, 0x25, 0x39, 0,    0x03}),
       "1:0,0=7 ", 7 + 64},
      {"Sixel: 3F plus six rows, bit 0 the top", 16, Esc + "P" + "q" + "@~-" + Esc + "\\",
       "1:0,0=7 1:1,0=7 1:1,1=7 1:1,2=7 1:1,3=7 1:1,4=7 1:1,5=7 ", 6},
      {"Jetprinter single pass: red ones on cyan zeros", 20,
       bytes({0x1B, '[', 'M',  1, 0, 2,    0x1B, '[',  'N',  1,    0,   5,   0x1B, '[', 'O',
              6,    0,   0x10, 3, 0, 0x64, 0x48, 0x80, 0x0D, 0x1B, '[', 'U', 1,    0,   8}),
       "1:0,0=6 1:0,1=1 1:0,2=1 1:0,3=1 1:0,4=1 1:0,5=1 1:0,6=1 1:0,7=1 ", 8},
      {"Jetprinter raster rows: a 0 bit prints, one row each", 20,
       bytes({0x1B, '[', 'O', 8, 0,    0x80, 0x1F, 0,    0x64, 0x48, 0x7F, 0xFF, 0x7F, 0x0D, 0x1B,
              '[',  'O', 5,   0, 0x80, 0x1F, 0,    0x64, 0x48, 0x1B, '[',  'U',  1,    0,    1,
              0x1B, '[', 'O', 8, 0,    0x80, 0x1F, 0,    0x64, 0x48, 0xFF, 0xBF, 0xFF, 0x0D}),
       "1:0,0=5 1:1,2=2 ", 3},
      {"Epson colour: yellow then magenta over the same line make red", 22,
       bytes({0x1B, 0x72, 4, 0x1B, 0x4C, 1, 0, 0x80, 0x0D, 0x1B, 0x72, 1, 0x1B, 0x4C, 2, 0, 0x80, 0x01, 0x0D, 0x0A}),
       "1:0,0=6 1:1,7=2 ", 12},
      {"IBM colour: bit 6 the top row, ESC A n/72 inch, ESC J m/144 inch", 27,
       bytes({0x1B, 0x41, 6, 0x1B, 0x32, 0x1B, 0x79, 0x1B, 0x4C, 1, 0, 0x41, 0x0D, 0x0A, 0x1B, 0x4A, 12}),
       "1:0,0=4 1:0,6=4 ", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A sheet of 400 rows is longer than the paper any case moves, at most 208, so all dots fall
    // on sheet 1 and y is the row counted from the start of the stream.
    Decoded d = decode(c.model, c.stream, 400);
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(listing(d), c.dots);
    // Moves in other units must come out as whole rows. For the IBM colour printer 6/72 inch and
    // 12/144 inch are both 1/12 inch, 7 rows each and 14 in all. For the Okidata 7-pin 127 and 1
    // half rows add up to 64 rows after the graphics feed of 7.
    EXPECT_EQ(d.summary.paper_rows, c.rows);
  }
}

// Sheets are cut at the sheet length, blank sheets included, and a sheet
// the paper has only begun is handed over whole.
TEST(PifFormats, SheetsAreCutAtThePageLength) {
  std::string band = bytes({0x1B, 0x41, 8, 0x1B, 0x4C, 1, 0, 0x80, 0x0D, 0x0A});
  std::string skip = bytes({0x1B, 0x41, 40, 0x0D, 0x0A});  // 40 rows: two sheets of 20
  // The first band takes rows 0 to 7 and the skip moves the paper to row 48. The second band's dot
  // therefore lands on the third sheet, rows 40 to 59, at y = 8.
  Decoded d = decode(1, band + skip + band, 20);
  ASSERT_EQ(d.error, "");
  ASSERT_EQ(d.sheets.size(), 3u);
  EXPECT_EQ(listing(d), "1:0,0=7 3:0,8=7 ");
  EXPECT_TRUE(d.sheets[1].ink.empty());
  EXPECT_EQ(d.summary.sheets, 3);
  // The skip moves paper but prints nothing, so it is not counted as a band.
  EXPECT_EQ(d.summary.bands, 2);
}

// IDS moves in 1/48 inch, 7/4 of a row: the driver's remainder makes short
// moves add up, and the dots land on the nearest row.
TEST(PifFormats, FineStepsAddUpToWholeRows) {
  // Advances of 2 and 5 rows from remainder 0: 8 / 7 = 1 step (rest 1),
  // then 20 + 1 = 21 / 7 = 3 steps: 4 steps, 7 rows in all.
  std::string stream = bytes({0x03, 0x03, 0x02, 0x1B, 0x44, ',', '1', ',',  '$',  0x19, 0x03, 0x03,
                              0x02, 0x1B, 0x44, ',',  '3',  ',', '$', 0x19, 0x03, 0x01, 0x03, 0x0E});
  // Four steps of 7/4 row make exactly 7 rows. Rounding each move by itself would give 2 + 5 rows
  // here too, but the place is kept in steps, and the dot at bit 0, the top of the band, must be
  // at row 7.
  Decoded d = decode(6, stream, 100);
  EXPECT_EQ(d.error, "");
  EXPECT_EQ(listing(d), "1:0,7=7 ");
}

// The reported offset is mostly where the broken sequence starts, not where reading stopped: in
// the first case ESC L begins at byte 3. Counts are sent low byte first, so 00 01 means 256. A
// raster row of length 7 loses 5 bytes to its parameters, and the 2 that are left cannot be split
// into three planes.
TEST(PifFormats, DamagedStreamsSayWhereAndWhy) {
  struct Case {
    int model;
    std::string stream;
    std::string error;
  } cases[] = {
      {1, bytes({0x1B, 0x41, 8, 0x1B, 0x4C, 5, 0, 1, 2}),
       "byte 3: ESC L of 5 columns needs 5 data bytes, the file has 2 left"},
      {1, bytes({0x0D, 0x1B}), "byte 1: the file ends inside an escape sequence"},
      {1, bytes({0x1B, 0x4C, 1}), "byte 0: the file ends inside ESC L"},
      {1, bytes({0x1B, 0x5A}), "byte 0: unknown escape sequence 1B 5A"},
      {1, bytes({0x0D, 0x0A, 0x41}), "byte 2: unexpected byte 41"},
      {1, bytes({0x1B, 0x49, 1, 0, 0, 0}), "byte 0: unknown escape sequence 1B 49"},  // ESC I is the 16-dot head's
      {23, bytes({0x1B, 0x2A, 0x05, 1, 0, 0, 0, 0}), "byte 0: ESC * 05: unknown graphics density"},
      {22, bytes({0x1B, 0x72, 3}), "byte 0: ESC r 03: no such ribbon"},
      {4, std::string("\x1BS00x5"), "byte 0: ESC S count \"00x\" is not 4 digits"},
      {6, bytes({0x03, 0x41, 0x42}), "byte 1: the file ends inside a graphics line"},
      {6, bytes({0x03, 0x03, 0x07}), "byte 1: unknown graphics command 03 07"},
      {6, bytes({0x19}), "byte 0: line feed 19 without a step set by ESC D"},
      {6, bytes({0x1B, 0x44, ',', 'x', ',', '$'}), "byte 0: ESC D: the step is not written \",n,$\""},
      {8, bytes({0x1B, 0x25, 0x31, 0x81, 0x00}), "byte 0: ESC % 1 count byte 81 is above 7F"},
      {16, bytes({0x1B, 0x50, 0x71, 0x3E}), "byte 3: unexpected byte 3E"},
      {16, bytes({0x1B, 0x5B, 0x39, 0x7A}), "byte 0: unknown escape sequence 1B 5B"},
      {20, bytes({0x1B, 0x5B, 0x4F, 3, 0, 0x10, 3, 0}), "byte 0: ESC [ O of length 3 has no room for its parameters"},
      {20, bytes({0x1B, 0x5B, 0x4F, 7, 0, 0x80, 0x1F, 0, 0x64, 0x48, 1, 2}),
       "byte 0: ESC [ O raster row of 2 bytes is not three planes"},
      {20, bytes({0x1B, 0x5B, 0x55, 0, 1}), "byte 0: ESC [ U of length 256 needs 256 data bytes, the file has 0 left"},
      {27, bytes({0x1B, 0x4C, 0xFF, 0xFF}),
       "byte 0: ESC L of 65535 columns needs 65535 data bytes, the file has 0 left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model) + ": " + c.error);
    // The whole message is compared, so a change of wording in the decoder has to be made here as
    // well.
    EXPECT_EQ(decode(c.model, c.stream, 100).error, c.error);
  }
}

// A stream without end: `start`, then `pattern` over and over. Counts the
// bytes it gave.
class EndlessSource : public ByteSource {
 public:
  EndlessSource(std::string start, std::string pattern) : text_(std::move(start)), pattern_(std::move(pattern)) {}
  std::size_t read(uint8_t* to, std::size_t n) override {
    for (std::size_t i = 0; i < n; ++i) {
      // This is a loop and not a single test because `start` may be empty, in which case the
      // pattern is loaded before the first byte. The pattern itself must hold at least one byte,
      // or the loop would not end.
      while (at_ >= text_.size()) {
        text_ = pattern_;
        at_ = 0;
      }
      to[i] = static_cast<uint8_t>(text_[at_++]);
    }
    // Counts what was handed out, which includes bytes the decoder has buffered but not yet looked
    // at.
    given += n;
    return n;
  }
  std::size_t given = 0;

 private:
  std::string text_, pattern_;
  std::size_t at_ = 0;
};

// The decoder reads as it goes: an endless input stops at the first byte
// that cannot be right, or at the sheet limit, having read little of it.
TEST(PifFormats, EndlessStreamsStopAtOnce) {
  // The zero patterns are built with a count, as a string made from a plain literal would stop at
  // the zero byte. In the second case the first two zeros still belong to ESC L, as the high count
  // byte and the one data byte, so byte 8 is the first wrong one.
  const struct {
    int model;
    std::string start, pattern;
    std::string error;
    bool too_many_sheets;
  } cases[] = {
      {1, "", std::string(1, '\0'), "byte 0: unexpected byte 00", false},
      {1, "\x1B\x41\x01\x1B\x4C\x01", std::string(1, '\0'), "byte 8: unexpected byte 00", false},
      {1, "", "\x0C", "byte 2: the paper moves past sheet 100, the most lfpif draws", true},
      {16, "\x1BPq", "-", "byte 138: the paper moves past sheet 100, the most lfpif draws", true},
      {6, "\x03", "A", "byte 1: a graphics line of more than 65535 columns", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EndlessSource source(c.start, c.pattern);
    int sheets = 0;
    try {
      // Sheets of 8 rows and a limit of 100 sheets let the paper run out after 800 rows, so the
      // limit is reached within a few bytes.
      decode_print_image(
          source, *find_printer_model(c.model), 8, [&](const Sheet&) { ++sheets; }, 100);
      // Reached only if the decoder returns normally, which this source should make impossible.
      ADD_FAILURE() << "an endless stream ended";
    } catch (const PifError& e) {
      EXPECT_EQ("byte " + std::to_string(e.offset) + ": " + e.text, c.error);
      // The flag tells a stream that ran over the sheet limit from one that is damaged.
      EXPECT_EQ(e.too_many_sheets, c.too_many_sheets);
    }
    EXPECT_LE(sheets, 100);
    // The bound leaves room for reading ahead and for the longest case, a graphics line that is
    // refused only after more than 65535 columns.
    EXPECT_LT(source.given, 256u * 1024);
  }
}

// ---------------------------------------------------------------------------
// The command.

struct PifRun {
  int status;
  std::string out, err;
};

// Runs the command inside the test process, with its arguments but without a program name. The
// tests pass bare file names, which are looked up in the temporary folder.
PifRun lfpif(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = lfpif_main(args, out, err);
  return {status, out.str(), err.str()};
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // The order of a directory listing is not specified, so the names are sorted before they are
  // compared. Links and folders are listed too, so anything left over by a run shows up.
  std::sort(names.begin(), names.end());
  return names;
}

// Two sheets of model 1: a rule across the top of the first, nothing else.
const std::string TwoSheets =
    bytes({0x1B, 0x40, 0x1B, 0x41, 8,  0x1B, 0x4C, 4,    0,    0x80, 0x80, 0x80, 0x80, 0x0D, 0x0A, 0x1B,
           0x41, 0x55, 0x1B, 0x43, 18, 0x0C, 0x1B, 0x41, 0x0C, 0x1B, 0x43, 0x42, 0x1B, 0x41, 8});

TEST(LfpifCommand, WritesOnePictureASheet) {
  test::TempDir dir;
  dir.write("talk.pif", TwoSheets);  // 8 + 85 * 18 = 1538 rows: two sheets of 792
  PifRun r = lfpif({"talk.pif", "--model", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "talk.pif: 2 sheets, talk-1.png to talk-2.png\n");
  EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"talk-1.png", "talk-2.png", "talk.pif"}));
  test::GreyImage image;
  ASSERT_TRUE(test::read_png(dir.path() + "/talk-1.png", image));
  // 8 inches at 120 dots by 11 inches at 72 rows: 960 by 792.
  EXPECT_EQ(image.width, 960);
  EXPECT_EQ(image.height, 792);
  EXPECT_EQ(image.pixels[0], 0);    // the rule: dark on white paper
  // The rule is four columns wide, 0 to 3, so column 4 is the first white one. Pixels are stored
  // row by row, which makes index 960 the start of the second row.
  EXPECT_EQ(image.pixels[4], 255);  // beside it
  EXPECT_EQ(image.pixels[960], 255);

  // Square dots: 72 rows an inch stretched to 120.
  r = lfpif({"talk.pif", "--model", "1", "--square", "--out", "sq"});
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(test::read_png(dir.path() + "/sq-1.png", image));
  EXPECT_EQ(image.width, 960);
  // 792 rows * 120 / 72 = 1320. The width is already at 120 dots an inch and stays the same.
  EXPECT_EQ(image.height, 1320);
  EXPECT_EQ(image.lit_rows(0, 3), "2..1319");  // the rule's one row became rows 0 and 1
}

TEST(LfpifCommand, InfoSummarisesTheStream) {
  test::TempDir dir;
  dir.write("talk.pif", TwoSheets);
  // Model 13 reads the same stream as model 1, and the option may come before the file name.
  PifRun r = lfpif({"--info", "talk.pif", "--model", "13"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Commands are listed in the order in which they first appear in the stream, not by name. ESC A
  // comes four times, with 8, 85, 12 and 8. The rows are 8 + 85 * 18 = 1538.
  EXPECT_EQ(r.out,
            "talk.pif: model 13, Texas Instruments Model 850/855 printer, 120 by 72 dots per inch\n"
            "sheets: 2 of 960 by 792 dots\n"
            "bands: 1\n"
            "graphics bytes: 4\n"
            "paper moved: 1538 rows\n"
            "commands:\n"
            "  ESC @        1\n"
            "  ESC A        4\n"
            "  ESC L        1\n"
            "  CR           1\n"
            "  LF           1\n"
            "  ESC C        2\n"
            "  FF           1\n");
  // The summary alone must not write any picture.
  EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"talk.pif"}));
}

// All cases run one after another in the same folder. The list of files at the end therefore
// covers every run at once, and a single picture left by a failed one breaks it.
TEST(LfpifCommand, FailuresLeaveNoPictures) {
  test::TempDir dir;
  // Two whole sheets, then a graphics line cut short: nothing is written.
  dir.write("cut.pif", TwoSheets + bytes({0x1B, 0x4C, 0x10, 0}));
  // The same two sheets with the count bytes of the graphics line flipped.
  std::string flipped = TwoSheets;
  // Bytes 7 and 8 are the low and high half of the ESC L count. Swapped, 4 columns become 4 * 256
  // = 1024, while only 31 - 9 = 22 bytes follow.
  std::swap(flipped[7], flipped[8]);
  dir.write("flip.pif", flipped);
  // Form feeds over forms of 255 lines of 255 rows: 82 blank sheets each.
  std::string feeds = bytes({0x1B, 0x41, 0xFF, 0x1B, 0x43, 0xFF}) + std::string(1300, '\x0C');
  // 255 * 255 = 65025 rows a feed, so 1300 feeds would need over 106000 sheets of 792 rows, more
  // than the limit of 100000.
  dir.write("feeds.pif", feeds);
  dir.write("good.pif", TwoSheets);
  // A second name for the input. Writing a PDF to it must be refused just as for the file's own
  // name.
  ASSERT_EQ(::symlink("good.pif", (dir.path() + "/link.pif").c_str()), 0);
  // A print image that already has the name the first picture would get with --out sheet.
  dir.write("sheet-1.png", TwoSheets);
  std::filesystem::create_directory(dir.path() + "/sub");
  // Expected after errors in the command line itself. Messages about a model, a page size or the
  // configuration come without it, although they also end with status 2.
  const std::string Usage =
      "usage: lfpif FILE.pif [--model N] [--out PREFIX] [--square] [--page-length ROWS] [--info]\n"
      "       lfpif FILE.pif [--model N] [--page-length ROWS] [--paper SIZE] --pdf OUT.pdf\n"
      "       lfpif --help | --version\n"
      "Draws the sheets a print image would print, one PNG each (PREFIX-1.png, ...) or\n"
      "as the pages of one PDF. FILE - reads standard input, OUT - writes standard\n"
      "output. Without --model the printer and its paper are those of the lfconf.dat\n"
      "lfprint would read; LUMAFOIL_PAPER (WIDTHxLENGTH in inches, set by lfprint for\n"
      "its printer command) names the paper printed on. --paper WIDTHxLENGTH, a4, a3,\n"
      "a5, letter or legal draws each sheet unscaled in the middle of a page of that\n"
      "size.\n";
  // Expected after streams that cannot be decoded, where a wrong model is a likely cause. The
  // sheet limit message comes without it.
  const std::string ReadAsModel1 =
      "lfpif: read as model 1 (Epson MX-80 or FX-80 printer); a stream printed for another model needs --model "
      "with that model's number\n";
  const struct {
    std::vector<std::string> args;
    // Status 1 is for files that cannot be read, decoded or written, status 2 for a command line
    // or configuration that cannot be used.
    int status;
    std::string err;
  } cases[] = {
      {{"cut.pif", "--model", "1"},
       1,
       "lfpif: cut.pif: byte 31: ESC L of 16 columns needs 16 data bytes, the file has 0 left\n" + ReadAsModel1},
      {{"flip.pif", "--model", "1"},
       1,
       "lfpif: flip.pif: byte 5: ESC L of 1024 columns needs 1024 data bytes, the file has 22 left\n" + ReadAsModel1},
      {{"feeds.pif", "--model", "1"},
       1,
       "lfpif: feeds.pif: byte 1225: the paper moves past sheet 100000, the most lfpif draws\n"},
      {{"good.pif", "--model", "1", "--out", "nodir/x"},
       1,
       "lfpif: cannot write nodir/x-1.png: No such file or directory\n"},
      {{"good.pif", "--model", "1", "--out", "good.pif"}, 0, ""},  // good.pif-1.png: not the input
      {{"good.pif", "--model", "1", "--pdf", "good.pif"},
       1,
       "lfpif: cannot write good.pif: it is the print image being read\n"},
      {{"good.pif", "--model", "1", "--pdf", "link.pif"},
       1,
       "lfpif: cannot write link.pif: it is the print image being read\n"},
      {{"sheet-1.png", "--model", "1", "--out", "sheet"},
       1,
       "lfpif: cannot write sheet-1.png: it is the print image being read\n"},
      {{"sub", "--model", "1", "--info"}, 1, "lfpif: cannot read sub: Is a directory\n"},
      {{"cut.pif", "--model", "29"}, 2, "lfpif: model 29 is not in the printer table (1 to 28)\n"},
      {{"cut.pif", "--model", "0"}, 2, "lfpif: model 0 is not in the printer table (1 to 28)\n"},
      {{"cut.pif", "--model", "24"}, 2, "lfpif: model 24 (Toshiba 1350 printer) has no printer driver\n"},
      {{"cut.pif", "--model", "28"}, 2, "lfpif: model 28 (PDF document) writes PDF documents, not print images\n"},
      {{"missing.pif", "--model", "1"}, 1, "lfpif: cannot read missing.pif: No such file or directory\n"},
      {{"cut.pif"},
       2,
       "lfpif: no --model, and lfconf.dat names no printer (Error 102: Cannot read configuration file.  File "
       "lfconf.dat)\n"},
      {{"-", "--model", "1"},
       2,
       "lfpif: the pictures of standard input need a name: --out PREFIX, or --pdf OUT.pdf\n" + Usage},
      {{"good.pif", "--model", "1", "--pdf", "x.pdf", "--square"},
       2,
       "lfpif: --pdf writes one PDF; --out, --square and --info are for the PNG pictures and the summary\n" + Usage},
      {{"good.pif", "--model", "1", "--pdf", "x.pdf", "--page-length", "2"},
       2,
       "lfpif: --pdf: a page of 576 by 2 points; a PDF page is 3 to 14400 points a side\n"},
      {{"good.pif", "--model", "1", "--pdf", "x.pdf", "--paper", "300x5"},
       2,
       "lfpif: --paper 300x5: not a paper size (WIDTHxLENGTH in inches, a4, a3, a5, letter or legal)\n" + Usage},
      {{"good.pif", "--model", "1", "--pdf", "x.pdf", "--paper", "8.5"},
       2,
       "lfpif: --paper 8.5: not a paper size (WIDTHxLENGTH in inches, a4, a3, a5, letter or legal)\n" + Usage},
      {{"good.pif", "--model", "1", "--paper", "a4"},
       2,
       "lfpif: --paper is the page of a PDF: it needs --pdf\n" + Usage},
      {{"good.pif", "--model", "1", "--pdf", "nodir/x.pdf"},
       1,
       "lfpif: cannot write nodir/x.pdf: No such file or directory\n"},
      {{"cut.pif", "--model", "x1"}, 2, "lfpif: --model x1: not a model number\n" + Usage},
      {{"cut.pif", "--model", "1", "--page-length", "0"},
       2,
       "lfpif: --page-length 0: not a number of dot rows\n" + Usage},
      {{"cut.pif", "--model", "1", "--page-length", "14401"},
       2,
       "lfpif: a sheet of 14401 dot rows is longer than 200 inches (14400 rows for model 1)\n"},
      {{"cut.pif", "--model", "1", "--colour"}, 2, "lfpif: unknown option --colour\n" + Usage},
      {{"--model", "1"}, 2, "lfpif: no print image file given\n" + Usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    PifRun r = lfpif(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    // A failed run must leave standard output empty, so that nobody takes a partial result for a
    // finished one.
    if (c.status != 0) {
      EXPECT_EQ(r.out, "");
    }
  }
  // The two good.pif-N.png pictures come from the one case that succeeds. There is no x.pdf and no
  // picture of cut.pif, even though its first two sheets are whole.
  EXPECT_EQ(files_in(dir.path()),
            (std::vector<std::string>{"cut.pif", "feeds.pif", "flip.pif", "good.pif", "good.pif-1.png",
                                      "good.pif-2.png", "link.pif", "sheet-1.png", "sub"}));
  // The refused runs named these two inputs as their output, directly or through the link, so
  // their bytes must be unchanged.
  EXPECT_EQ(dir.read("good.pif"), TwoSheets);
  EXPECT_EQ(dir.read("sheet-1.png"), TwoSheets);
}

// Both links point to the same file, whose content shows whether anything was written through
// either of them.
TEST(LfpifCommand, LinksAtThePictureNamesAreNeitherFollowedNorWrittenThrough) {
  test::TempDir dir;
  dir.write("talk.pif", TwoSheets);
  dir.write("victim", "Victim");
  // A link where the first picture's temporary file used to be written,
  // and one at the second picture's own name.
  ASSERT_EQ(::symlink("victim", (dir.path() + "/talk-1.png.tmp").c_str()), 0);
  ASSERT_EQ(::symlink("victim", (dir.path() + "/talk-2.png").c_str()), 0);
  PifRun r = lfpif({"talk.pif", "--model", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("victim"), "Victim");
  // The link is still there, so the run neither replaced nor removed a file that was not its own.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/talk-1.png.tmp"));
  // The picture takes the link's place.
  EXPECT_FALSE(std::filesystem::is_symlink(dir.path() + "/talk-2.png"));
  test::GreyImage image;
  EXPECT_TRUE(test::read_png(dir.path() + "/talk-1.png", image));
  EXPECT_TRUE(test::read_png(dir.path() + "/talk-2.png", image));
  // The exact list also shows that the run leaves no temporary file of its own behind.
  EXPECT_EQ(files_in(dir.path()),
            (std::vector<std::string>{"talk-1.png", "talk-1.png.tmp", "talk-2.png", "talk.pif", "victim"}));
}

}  // namespace
}  // namespace lf

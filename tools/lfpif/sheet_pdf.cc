#include "tools/lfpif/sheet_pdf.h"

#include <hpdf.h>

#include <cmath>
#include <cstdio>

namespace lf {

namespace {

constexpr double PointsPerInch = 72;

// libharu reports through this handler and then returns a failure from the
// call; the text is kept for the message.
void note_error(HPDF_STATUS error, HPDF_STATUS detail, void* user_data) {
  auto* text = static_cast<std::string*>(user_data);
  char buffer[64];
  if (error == HPDF_FAILD_TO_ALLOC_MEM)
    std::snprintf(buffer, sizeof buffer, "out of memory");
  else
    std::snprintf(buffer, sizeof buffer, "PDF library error %04X (%u)", static_cast<unsigned>(error),
                  static_cast<unsigned>(detail));
  *text = buffer;
}

// One bit a dot, rows padded to whole bytes, 1 for a dot that shows ink.
std::vector<HPDF_BYTE> one_bit_rows(const Sheet& sheet) {
  const std::size_t row_bytes = (static_cast<std::size_t>(sheet.width) + 7) / 8;
  std::vector<HPDF_BYTE> bits(row_bytes * static_cast<std::size_t>(sheet.length), 0);
  if (sheet.ink.empty()) return bits;
  for (int y = 0; y < sheet.length; ++y)
    for (int x = 0; x < sheet.width; ++x)
      if (ink_colour(sheet.at(x, y)))
        bits[static_cast<std::size_t>(y) * row_bytes + static_cast<std::size_t>(x / 8)] |=
            static_cast<HPDF_BYTE>(0x80 >> (x % 8));
  return bits;
}

// Red, green and blue light of a dot: each ink takes one away (cyan red,
// magenta green, yellow blue), as in the PNG palette. `bits` is 1 (three
// bits a dot, packed without row padding, which needs a width that is a
// multiple of 8) or 8 (a byte a component).
std::vector<HPDF_BYTE> rgb_rows(const Sheet& sheet, int bits) {
  const std::size_t dots = static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.length);
  std::vector<HPDF_BYTE> light(bits == 1 ? (dots * 3 + 7) / 8 : dots * 3, 0xFF);
  if (sheet.ink.empty()) return light;
  for (std::size_t i = 0; i < dots; ++i) {
    uint8_t c = ink_colour(sheet.ink[i]);
    for (int k = 0; k < 3; ++k) {
      if (!(c & (1 << k))) continue;
      std::size_t component = i * 3 + static_cast<std::size_t>(k);
      if (bits == 1)
        light[component / 8] &= static_cast<HPDF_BYTE>(~(0x80 >> (component % 8)));
      else
        light[component] = 0;
    }
  }
  return light;
}

// The sheet's dots as an image of the document, or null when libharu
// refused it.
HPDF_Image sheet_image(HPDF_Doc pdf, const Sheet& sheet, bool colour) {
  const auto w = static_cast<HPDF_UINT>(sheet.width), h = static_cast<HPDF_UINT>(sheet.length);
  if (!colour) {
    std::vector<HPDF_BYTE> bits = one_bit_rows(sheet);
    // The G4 coder takes 1 bits as black; BlackIs1 false makes the decoder
    // give black back as 0, which DeviceGray shows black.
    return HPDF_Image_LoadRaw1BitImageFromMem(pdf, bits.data(), w, h, (w + 7) / 8, HPDF_FALSE, HPDF_TRUE);
  }
  // Three bits a dot hold the eight colours exactly; libharu packs them
  // without row padding, which lines up with PDF's rows only when a row is
  // whole bytes.
  int bits = sheet.width % 8 == 0 ? 1 : 8;
  std::vector<HPDF_BYTE> light = rgb_rows(sheet, bits);
  return HPDF_LoadRawImageFromMem(pdf, light.data(), w, h, HPDF_CS_DEVICE_RGB, static_cast<HPDF_UINT>(bits));
}

}  // namespace

struct SheetPdf::Doc {
  HPDF_Doc pdf = nullptr;
  // The image of a sheet without ink, drawn on every blank page: a long run
  // of form feeds costs a page each, not a picture each.
  HPDF_Image blank = nullptr;
  ~Doc() {
    if (pdf) HPDF_Free(pdf);
  }
};

float page_points(int dots, int dots_per_inch) {
  double exact = dots * PointsPerInch / dots_per_inch;
  if (exact == std::floor(exact)) return static_cast<float>(exact);
  return static_cast<float>((dots - 0.001) * PointsPerInch / dots_per_inch);
}

std::string pdf_page_problem(int width, int length, const SheetImage& how) {
  double w = width * PointsPerInch / how.dots_per_inch_x, h = length * PointsPerInch / how.dots_per_inch_y;
  if (w >= HPDF_MIN_PAGE_SIZE && w <= HPDF_MAX_PAGE_SIZE && h >= HPDF_MIN_PAGE_SIZE && h <= HPDF_MAX_PAGE_SIZE)
    return "";
  char text[160];
  std::snprintf(text, sizeof text,
                "a sheet of %d by %d dots is %.4g by %.4g points; a PDF page is %d to %d points a side", width, length,
                w, h, HPDF_MIN_PAGE_SIZE, HPDF_MAX_PAGE_SIZE);
  return text;
}

SheetPdf::SheetPdf(const SheetImage& how) : doc_(new Doc), how_(how) {
  doc_->pdf = HPDF_New(note_error, &error_);
  if (!doc_->pdf) {
    error_ = "out of memory";
    return;
  }
  // Images with one bit a dot are coded CCITT G4, the others and the page
  // contents Flate.
  HPDF_SetCompressionMode(doc_->pdf, HPDF_COMP_ALL);
  HPDF_SetInfoAttr(doc_->pdf, HPDF_INFO_CREATOR, "Lumafoil lfpif " LUMAFOIL_VERSION);
}

SheetPdf::~SheetPdf() = default;

bool SheetPdf::add(const Sheet& sheet) {
  HPDF_Doc pdf = doc_->pdf;
  if (!pdf || sheet.width < 1 || sheet.length < 1) return false;
  HPDF_Image image = sheet.ink.empty() ? doc_->blank : nullptr;
  if (!image) image = sheet_image(pdf, sheet, how_.colour);
  if (!image) return false;
  if (sheet.ink.empty()) doc_->blank = image;
  HPDF_Page page = HPDF_AddPage(pdf);
  if (!page) return false;
  const float page_w = page_points(sheet.width, how_.dots_per_inch_x);
  const float page_h = page_points(sheet.length, how_.dots_per_inch_y);
  if (HPDF_Page_SetWidth(page, page_w) != HPDF_OK || HPDF_Page_SetHeight(page, page_h) != HPDF_OK) return false;
  // The image covers the page less a quarter dot at each edge. A renderer
  // that snaps an image's edges to whole pixels takes an edge lying exactly
  // on a pixel boundary as reaching into the next pixel, and would stretch
  // the dots over one more row and column; inside the dot the edges round
  // to the sheet's own size.
  const float dot_w = static_cast<float>(PointsPerInch / how_.dots_per_inch_x);
  const float dot_h = static_cast<float>(PointsPerInch / how_.dots_per_inch_y);
  return HPDF_Page_DrawImage(page, image, dot_w / 4, dot_h / 4, (static_cast<float>(sheet.width) - 0.5f) * dot_w,
                             (static_cast<float>(sheet.length) - 0.5f) * dot_h) == HPDF_OK;
}

bool SheetPdf::save(std::vector<uint8_t>& bytes) {
  HPDF_Doc pdf = doc_->pdf;
  if (!pdf || HPDF_SaveToStream(pdf) != HPDF_OK) return false;
  bytes.resize(HPDF_GetStreamSize(pdf));
  HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
  HPDF_STATUS status = HPDF_ReadFromStream(pdf, bytes.data(), &size);
  // The whole stream in one read ends it, which libharu reports as such.
  if ((status != HPDF_OK && status != HPDF_STREAM_EOF) || size != bytes.size()) return false;
  return true;
}

}  // namespace lf

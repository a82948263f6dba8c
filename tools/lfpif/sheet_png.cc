#include "tools/lfpif/sheet_png.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace lf {

namespace {

int finer(const SheetImage& how) {
  return how.dots_per_inch_x > how.dots_per_inch_y ? how.dots_per_inch_x : how.dots_per_inch_y;
}

// Palette entries by the cyan, magenta and yellow bits of a dot.
constexpr png_color Colours[8] = {
    {255, 255, 255}, {0, 255, 255}, {255, 0, 255}, {0, 0, 255}, {255, 255, 0}, {0, 255, 0}, {255, 0, 0}, {0, 0, 0},
};
constexpr png_color BlackAndWhite[2] = {{255, 255, 255}, {0, 0, 0}};

png_uint_32 per_metre(int dpi) { return static_cast<png_uint_32>(dpi / 0.0254 + 0.5); }

}  // namespace

int image_width(const Sheet& sheet, const SheetImage& how) {
  if (!how.square) return sheet.width;
  return (sheet.width * finer(how) + how.dots_per_inch_x - 1) / how.dots_per_inch_x;
}

int image_height(const Sheet& sheet, const SheetImage& how) {
  if (!how.square) return sheet.length;
  return (sheet.length * finer(how) + how.dots_per_inch_y - 1) / how.dots_per_inch_y;
}

namespace {

// libpng's output goes through the platform file, which reports a refused
// write instead of throwing; a failure is remembered and checked at the end.
struct PngOutput {
  OutputFile* file;
  bool failed = false;
};

void write_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  if (!out->failed && !out->file->write(data, length)) out->failed = true;
}

void flush_nothing(png_structp) {}

// Everything libpng may jump out of; `row` is owned by the caller so that
// nothing here needs unwinding.
void write_image(png_structp png, png_infop info, PngOutput& output, const Sheet& sheet, const SheetImage& how,
                 std::vector<png_byte>& row) {
  const int w = image_width(sheet, how), h = image_height(sheet, how);
  const int f = finer(how);
  png_set_write_fn(png, &output, write_bytes, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), how.colour ? 4 : 1,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, how.colour ? Colours : BlackAndWhite, how.colour ? 8 : 2);
  int px = how.square ? f : how.dots_per_inch_x, py = how.square ? f : how.dots_per_inch_y;
  png_set_pHYs(png, info, per_metre(px), per_metre(py), PNG_RESOLUTION_METER);
  png_write_info(png, info);
  png_set_packing(png);  // one palette index a byte in `row`
  for (int y = 0; y < h; ++y) {
    int sy = how.square ? static_cast<int>(static_cast<long>(y) * how.dots_per_inch_y / f) : y;
    for (int x = 0; x < w; ++x) {
      int sx = how.square ? static_cast<int>(static_cast<long>(x) * how.dots_per_inch_x / f) : x;
      uint8_t c = ink_colour(sheet.at(sx, sy));
      row[static_cast<std::size_t>(x)] = how.colour ? c : (c ? 1 : 0);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
}

}  // namespace

bool write_sheet_png(OutputFile& file, const Sheet& sheet, const SheetImage& how) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(static_cast<std::size_t>(image_width(sheet, how)));
  PngOutput output{&file};
  volatile bool ok = false;  // set after the last point libpng can jump from
  if (png && info && !setjmp(png_jmpbuf(png))) {
    write_image(png, info, output, sheet, how, row);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return ok && !output.failed;
}

}  // namespace lf

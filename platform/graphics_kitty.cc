// Frames in the kitty graphics protocol: the stretched screen as a PNG of
// one bit a pixel (a page of text is a few kilobytes), in base64 pieces.
// Each frame is sent under the same image id, which replaces the last one.
#include <png.h>

#include <string>
#include <vector>

#include "platform/picture_fit.h"
#include "platform/terminal_pictures.h"

namespace lf {
namespace {

void append_png(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void no_flush(png_structp) {}

bool png_of(const std::vector<unsigned char>& pixels, int width, int height, std::string& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(static_cast<std::size_t>(width + 7) / 8);
  volatile bool ok = false;
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_set_write_fn(png, &out, append_png, no_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      std::fill(row.begin(), row.end(), 0);
      const unsigned char* line = pixels.data() + static_cast<std::size_t>(y) * width;
      for (int x = 0; x < width; ++x)
        if (line[x]) row[static_cast<std::size_t>(x / 8)] |= static_cast<png_byte>(0x80 >> (x % 8));
      png_write_row(png, row.data());
    }
    png_write_end(png, info);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return ok;
}

std::string base64(const std::string& bytes) {
  static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += Digits[(v >> 18) & 63];
    out += Digits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? Digits[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? Digits[v & 63] : '=';
  }
  return out;
}

constexpr std::size_t PieceSize = 4096;  // the protocol's largest piece of data

}  // namespace

bool encode_kitty_frame(const uint8_t* memory, int adapter_code, int width, int height, std::string& out) {
  std::string png;
  if (!png_of(stretch_screen(memory, adapter_code, width, height), width, height, png)) return false;
  std::string data = base64(png);
  // Transmit and show at the cursor (a=T) as PNG (f=100), quietly (q=2),
  // leaving the cursor where it is (C=1).
  for (std::size_t at = 0; at < data.size() || at == 0; at += PieceSize) {
    bool last = at + PieceSize >= data.size();
    out += "\x1b_G";
    if (at == 0) out += "a=T,f=100,q=2,C=1,i=" + std::to_string(KittyImageId) + ",";
    out += last ? "m=0;" : "m=1;";
    out += data.substr(at, PieceSize);
    out += "\x1b\\";
  }
  return true;
}

std::string kitty_delete_sequence() { return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(KittyImageId) + "\x1b\\"; }

}  // namespace lf

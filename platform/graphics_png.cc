// The graphics screen recorded as PNG files: LUMAFOIL_DISPLAY=png:DIR writes
// DIR/screen-0001.png, screen-0002.png, ... each time the program begins to
// wait, one pixel per dot (640 by 200 or 720 by 348), lit dots white on
// black. A show or preview can so be looked at without a display. A
// snapshot that cannot be written ends the pictures: the show after it
// would be lost.
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/graphics_presenter.h"
#include "platform/output_file.h"
#include "platform/video.h"

namespace lf {
namespace {

// libpng's byte sink: the snapshot's output file. A refusal is kept by the
// file (its error) and ends the write at once.
void write_to_output(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<OutputFile*>(png_get_io_ptr(png));
  if (!out->write(data, length)) png_error(png, "write");
}

void flush_output_file(png_structp) {}

// Writes one snapshot as a 1-bit grey PNG: a display row is already one PNG
// row (bit 7 the leftmost pixel, a set bit white). Returns 0 or the errno
// that kept the snapshot from its name.
int write_png(const std::string& path, const uint8_t* memory, int adapter_code) {
  int w = display_width(adapter_code), h = display_height(adapter_code);
  OutputFile out;
  if (int e = out.open(path); e != 0) return e;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = false;  // set after the last point libpng can jump from
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_set_write_fn(png, &out, write_to_output, flush_output_file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
      png_write_row(png, const_cast<png_bytep>(memory + display_row_address(adapter_code, y)));
    png_write_end(png, info);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (!ok) {
    int e = out.error() != 0 ? out.error() : ENOMEM;  // libpng fails on its own only for memory
    out.abandon();
    return e;
  }
  return out.commit();
}

class PngPresenter final : public GraphicsPresenter {
 public:
  explicit PngPresenter(std::string dir) : dir_(std::move(dir)) {
    if (::mkdir(dir_.c_str(), 0777) != 0 && errno != EEXIST) {
      failure_ = {dir_, errno};
      return;
    }
    struct stat st;
    if (::stat(dir_.c_str(), &st) != 0)
      failure_ = {dir_, errno};
    else if (!S_ISDIR(st.st_mode))
      failure_ = {dir_, ENOTDIR};
  }
  void open(int) override {}
  void close() override {}
  void present(const uint8_t* memory, int adapter_code, PresentReason reason) override {
    if (reason != PresentReason::Wait || failure_.error != 0) return;
    char name[32];
    std::snprintf(name, sizeof name, "/screen-%04d.png", ++count_);
    std::string path = dir_ + name;
    if (int e = write_png(path, memory, adapter_code); e != 0) failure_ = {path, e};
  }
  DisplayOutputFailure failure() const override { return failure_; }

 private:
  std::string dir_;
  int count_ = 0;
  DisplayOutputFailure failure_;
};

}  // namespace

std::unique_ptr<GraphicsPresenter> make_png_presenter(const std::string& dir) {
  if (dir.empty()) return nullptr;
  return std::make_unique<PngPresenter>(dir);
}

}  // namespace lf

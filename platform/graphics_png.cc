// The graphics screen recorded as PNG files: LUMAFOIL_DISPLAY=png:DIR writes
// DIR/screen-0001.png, screen-0002.png, ... each time the program begins to
// wait, one pixel per dot (640 by 200 or 720 by 348), lit dots white on
// black. A show or preview can so be looked at without a display.
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/graphics_presenter.h"
#include "platform/video.h"

namespace lf {
namespace {

// Writes one snapshot as a 1-bit grey PNG: a display row is already one PNG
// row (bit 7 the leftmost pixel, a set bit white). False on any failure.
bool write_png(const std::string& path, const uint8_t* memory, int adapter_code) {
  int w = display_width(adapter_code), h = display_height(adapter_code);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = false;  // set after the last point libpng can jump from
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
      png_write_row(png, const_cast<png_bytep>(memory + display_row_address(adapter_code, y)));
    png_write_end(png, info);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(f) != 0) ok = false;
  if (!ok) std::remove(path.c_str());
  return ok;
}

class PngPresenter final : public GraphicsPresenter {
 public:
  explicit PngPresenter(std::string dir) : dir_(std::move(dir)) {}
  void open(int) override {}
  void close() override {}
  void present(const uint8_t* memory, int adapter_code, PresentReason reason) override {
    if (reason != PresentReason::Wait) return;
    char name[32];
    std::snprintf(name, sizeof name, "/screen-%04d.png", ++count_);
    std::string path = dir_ + name;
    // A snapshot that cannot be written is said once; the show goes on.
    if (!write_png(path, memory, adapter_code) && !complained_) {
      complained_ = true;
      std::fprintf(stderr, "lfprint: cannot write %s\n", path.c_str());
    }
  }

 private:
  std::string dir_;
  int count_ = 0;
  bool complained_ = false;
};

}  // namespace

std::unique_ptr<GraphicsPresenter> make_png_presenter(const std::string& dir) {
  if (dir.empty()) return nullptr;
  if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return nullptr;
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  return std::make_unique<PngPresenter>(dir);
}

}  // namespace lf

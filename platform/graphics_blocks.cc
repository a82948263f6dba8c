// The graphics screen as Unicode block characters, for a terminal that
// draws no images (tmux, a plain terminal): libchafa picks, for every cell,
// the block character and the two colours (of eight) that come nearest the
// dots it covers. libchafa is loaded when the first such frame is drawn
// (shared_library.h), so that no other run maps it and glib with it.
#include <chafa.h>

#include <string>
#include <vector>

#include "platform/shared_library.h"
#include "platform/terminal_pictures.h"
#include "platform/video.h"

namespace lf {
namespace {

#define LUMAFOIL_CHAFA_FUNCTIONS(F) \
  F(symbol_map_new)                 \
  F(symbol_map_add_by_tags)         \
  F(symbol_map_unref)               \
  F(canvas_config_new)              \
  F(canvas_config_set_geometry)     \
  F(canvas_config_set_canvas_mode)  \
  F(canvas_config_set_symbol_map)   \
  F(canvas_config_unref)            \
  F(canvas_new)                     \
  F(canvas_draw_all_pixels)         \
  F(canvas_print)                   \
  F(canvas_unref)

struct ChafaFunctions {
#define LUMAFOIL_CHAFA_FIELD(name) decltype(&chafa_##name) name = nullptr;
  LUMAFOIL_CHAFA_FUNCTIONS(LUMAFOIL_CHAFA_FIELD)
#undef LUMAFOIL_CHAFA_FIELD
  // glib's, which libchafa brings: the text chafa_canvas_print gives.
  decltype(&g_string_free) string_free = nullptr;
};

const ChafaFunctions* chafa = nullptr;

constexpr uint8_t LitRgba[4] = {255, 255, 255, 255}, DarkRgba[4] = {0, 0, 0, 255};

}  // namespace

bool load_block_library() {
  chafa = load_function_table<ChafaFunctions>("libchafa.so.0", [](void* library, ChafaFunctions& table) {
#define LUMAFOIL_CHAFA_RESOLVE(name) \
  if (!resolve_function(library, "chafa_" #name, table.name)) return false;
    LUMAFOIL_CHAFA_FUNCTIONS(LUMAFOIL_CHAFA_RESOLVE)
#undef LUMAFOIL_CHAFA_RESOLVE
    return resolve_function(library, "g_string_free", table.string_free);
  });
  return chafa != nullptr;
}

bool encode_block_frame(const uint8_t* memory, int adapter_code, int cols, int rows, std::vector<std::string>& lines) {
  if (!load_block_library()) return false;
  int w = display_width(adapter_code), h = display_height(adapter_code);
  std::vector<uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = memory + display_row_address(adapter_code, y);
    for (int x = 0; x < w; ++x) {
      const uint8_t* colour = (row[x / 8] & (0x80 >> (x % 8))) ? LitRgba : DarkRgba;
      std::copy(colour, colour + 4, rgba.begin() + (static_cast<std::ptrdiff_t>(y) * w + x) * 4);
    }
  }
  ChafaSymbolMap* symbols = chafa->symbol_map_new();
  chafa->symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
  ChafaCanvasConfig* config = chafa->canvas_config_new();
  chafa->canvas_config_set_geometry(config, cols, rows);
  chafa->canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_INDEXED_8);
  chafa->canvas_config_set_symbol_map(config, symbols);
  ChafaCanvas* canvas = chafa->canvas_new(config);
  bool ok = canvas != nullptr;
  if (ok) {
    chafa->canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), w, h, w * 4);
    GString* text = chafa->canvas_print(canvas, nullptr);
    ok = text != nullptr;
    if (ok) {
      std::string all(text->str, text->len);
      chafa->string_free(text, TRUE);
      lines.clear();
      for (std::size_t at = 0; at <= all.size();) {
        std::size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        lines.push_back(all.substr(at, end - at));
        at = end + 1;
      }
      while (!lines.empty() && lines.back().empty()) lines.pop_back();
    }
    chafa->canvas_unref(canvas);
  }
  chafa->canvas_config_unref(config);
  chafa->symbol_map_unref(symbols);
  return ok;
}

}  // namespace lf

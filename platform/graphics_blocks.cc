// The graphics screen as Unicode block characters, for a terminal that
// draws no images (tmux, a plain terminal): libchafa picks, for every cell,
// the block character whose shape and pair of colours come nearest the
// dots it covers. The colours are the 256-colour palette's greys, set in
// every cell: a stroke thinner than a cell's blocks shows as grey instead
// of vanishing, and the terminal's own colours (dark on light, perhaps)
// play no part. libchafa is loaded when the first such frame is drawn
// (shared_library.h), so that no other run maps it and glib with it.
#include <chafa.h>

#include <algorithm>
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
constexpr int CellPixels = 8;  // libchafa's symbols are matched on 8 by 8 pixels a cell
constexpr char ColoursReset[] = "\x1b[0m";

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
  // The picture libchafa matches is made here at its own 8 by 8 pixels a
  // cell, each pixel lit when any dot it covers is: a stroke one dot thin
  // stays a stroke, where a shrinking filter would thin it to nothing.
  int w = display_width(adapter_code), h = display_height(adapter_code);
  int width = cols * CellPixels, height = rows * CellPixels;
  std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    int y0 = y * h / height, y1 = std::max(y0 + 1, (y + 1) * h / height);
    for (int x = 0; x < width; ++x) {
      int x0 = x * w / width, x1 = std::max(x0 + 1, (x + 1) * w / width);
      bool lit = false;
      for (int dy = y0; dy < y1 && !lit; ++dy) {
        const uint8_t* row = memory + display_row_address(adapter_code, dy);
        for (int dx = x0; dx < x1 && !lit; ++dx) lit = row[dx / 8] & (0x80 >> (dx % 8));
      }
      const uint8_t* colour = lit ? LitRgba : DarkRgba;
      std::copy(colour, colour + 4, rgba.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 4);
    }
  }
  ChafaSymbolMap* symbols = chafa->symbol_map_new();
  chafa->symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
  ChafaCanvasConfig* config = chafa->canvas_config_new();
  chafa->canvas_config_set_geometry(config, cols, rows);
  chafa->canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_INDEXED_256);
  chafa->canvas_config_set_symbol_map(config, symbols);
  ChafaCanvas* canvas = chafa->canvas_new(config);
  bool ok = canvas != nullptr;
  if (ok) {
    chafa->canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height, width * 4);
    GString* text = chafa->canvas_print(canvas, nullptr);
    ok = text != nullptr;
    if (ok) {
      std::string all(text->str, text->len);
      chafa->string_free(text, TRUE);
      lines.clear();
      for (std::size_t at = 0; at <= all.size();) {
        std::size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        lines.push_back(all.substr(at, end - at) + ColoursReset);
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

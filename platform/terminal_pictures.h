// The graphics screen as the pictures a terminal without sixel images can
// show: an image in the kitty graphics protocol (graphics_kitty.cc), or
// Unicode block characters (graphics_blocks.cc).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lf {

// The image id every kitty frame is sent under: each frame replaces the one
// before, so the terminal keeps one image however long the show.
constexpr int KittyImageId = 7;

// Appends display memory stretched to width by height pixels as a kitty
// graphics image shown at the cursor (a two-colour PNG, sent in pieces of
// 4096 bytes, the terminal asked not to answer). False on failure.
bool encode_kitty_frame(const uint8_t* memory, int adapter_code, int width, int height, std::string& out);

// The sequence that takes the kitty image away again.
std::string kitty_delete_sequence();

// True when libchafa, which picks the block characters, can be loaded.
bool load_block_library();

// Display memory as `rows` lines of `cols` block characters with their
// colours, each line ending with the colours reset, in `lines`. False
// when libchafa cannot be loaded or fails.
bool encode_block_frame(const uint8_t* memory, int adapter_code, int cols, int rows, std::vector<std::string>& lines);

}  // namespace lf

// Reading back what the sixel presenter wrote: the stream cut into its
// images, each decoded by libsixel (through platform/sixel_image.h), and a
// dot for dot comparison with a png snapshot of the same screen.
#pragma once
#include <string>
#include <vector>

#include "platform/sixel_image.h"
#include "tests/support/png_image.h"

namespace lf::test {

// The sixel images of a stream (each from ESC P to ESC \), in order.
std::vector<std::string> sixel_images(const std::string& stream);

// Empty when every pixel of `frame` is its screen dot of `shot` at the scale
// (each dot sx by sy pixels); otherwise where the first difference is.
std::string compare_at_scale(const DecodedSixel& frame, const GreyImage& shot, int sx, int sy);

}  // namespace lf::test

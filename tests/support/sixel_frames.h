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

// Empty when every pixel of `frame` is its screen dot of `shot` stretched to
// the frame's size (pixel x shows dot x * width of shot / width of frame,
// rows alike); otherwise where the first difference is.
std::string compare_stretched(const DecodedSixel& frame, const GreyImage& shot);

}  // namespace lf::test

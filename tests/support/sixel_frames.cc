/*
 * Cuts a terminal stream into its sixel images and checks a decoded image against a snapshot taken
 * at one pixel per dot. The first mismatch ends the comparison and is described in the returned
 * text.
 */
#include "tests/support/sixel_frames.h"

namespace lf::test {

std::vector<std::string> sixel_images(const std::string& stream) {
  std::vector<std::string> images;
  for (std::size_t at = stream.find("\x1bP"); at != std::string::npos; at = stream.find("\x1bP", at)) {
    std::size_t end = stream.find("\x1b\\", at);
    // An image without its terminator is dropped.
    if (end == std::string::npos) break;
    images.push_back(stream.substr(at, end + 2 - at));
    at = end + 2;
  }
  return images;
}

std::string compare_at_scale(const DecodedSixel& frame, const GreyImage& shot, int sx, int sy) {
  if (frame.width != shot.width * sx || frame.height != shot.height * sy)
    return "size " + std::to_string(frame.width) + " by " + std::to_string(frame.height) + " for a screen of " +
           std::to_string(shot.width) + " by " + std::to_string(shot.height);
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      bool lit = frame.pixels[static_cast<std::size_t>(y) * frame.width + x] > 127;
      // Integer division finds the dot a pixel belongs to: with sx = 2, pixels 6 and 7 both fall
      // on dot 3.
      if (lit != shot.lit(x / sx, y / sy))
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + (lit ? " lit" : " dark") + ", dot " +
               std::to_string(x / sx) + "," + std::to_string(y / sy) + (lit ? " dark" : " lit");
    }
  return "";
}

}  // namespace lf::test

/*
 * Cuts a stream into sixel images and checks a decoded one against a screen snapshot.
 */
#include "tests/support/sixel_frames.h"

namespace lf::test {

std::vector<std::string> sixel_images(const std::string& stream) {
  std::vector<std::string> images;
  for (std::size_t at = stream.find("\x1bP"); at != std::string::npos; at = stream.find("\x1bP", at)) {
    std::size_t end = stream.find("\x1b\\", at);
    // An image without its terminator is dropped and ends the scan.
    if (end == std::string::npos) break;
    images.push_back(stream.substr(at, end + 2 - at));
    at = end + 2;
  }
  return images;
}

std::string compare_stretched(const DecodedSixel& frame, const GreyImage& shot) {
  // A shot with a zero side is refused here too, as a positive frame size exceeds 0.
  if (frame.width <= 0 || frame.height <= 0 || frame.width > 4 * shot.width || frame.height > 8 * shot.height)
    return "size " + std::to_string(frame.width) + " by " + std::to_string(frame.height) + " for a screen of " +
           std::to_string(shot.width) + " by " + std::to_string(shot.height);
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      bool lit = frame.pixels[static_cast<std::size_t>(y) * frame.width + x] > 127;
      // Division rounds down: with a frame 1280 wide and a shot 640 wide, pixels 4 and 5 both show
      // dot 2, and the last pixel 1279 shows dot 639.
      int dx = x * shot.width / frame.width, dy = y * shot.height / frame.height;
      if (lit != shot.lit(dx, dy))
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + (lit ? " lit" : " dark") + ", dot " +
               std::to_string(dx) + "," + std::to_string(dy) + (lit ? " dark" : " lit");
    }
  return "";
}

}  // namespace lf::test

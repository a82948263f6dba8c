// Until a graphics presenter exists no adapter can be shown, so every adapter
// counts as missing and the mode switch has nothing to switch.
#include "platform/video.h"

namespace lf {

int adapter_missing(int /*adapter_code*/) { return 1; }

void set_video_mode(int /*mode*/) {}

}  // namespace lf

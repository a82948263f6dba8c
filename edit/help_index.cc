#include "edit/help_index.h"

#include "platform/files.h"

namespace lf {

HelpIndex help_index;

bool load_help_index() {
  if (help_index.loaded) return true;
  auto file = dos_open("lfhelp.ind", FileMode::read_binary);
  if (!file) return false;
  uint8_t bytes[HelpIndexBytes];
  long got = file->read(bytes, sizeof bytes);
  file->close();
  if (got < HelpIndexBytes) return false;
  for (int i = 0; i < HelpIndexWords; ++i)
    help_index.words[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  help_index.loaded = true;
  return true;
}

int help_topic_number(int place, bool section_mode) {
  int first = help_index.words[section_mode ? FirstSectionTopicWord : FirstCustomTopicWord];
  int topic = place + first;
  // An index whose first numbers put a topic past word 97 would make the
  // viewer read its own mode words (or beyond) as an offset.
  if (place < 0 || topic >= HelpTopicCount) return -1;
  return topic;
}

}  // namespace lf

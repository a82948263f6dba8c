// The help index "lfhelp.ind": 100 little-endian 16-bit words. Words 0..97
// are the byte offsets of the topics in "lfhelp"; words 98 and 99 are the
// numbers of the first topics of section mode and of custom mode. A menu's
// topic number is its place in its mode's topic table plus that first number.
#pragma once
#include <cstdint>

namespace lf {

constexpr int HelpIndexWords = 100;
constexpr int HelpIndexBytes = 2 * HelpIndexWords;
constexpr int HelpTopicCount = 98;  // words that hold topic offsets
constexpr int FirstSectionTopicWord = 98, FirstCustomTopicWord = 99;

struct HelpIndex {
  uint16_t words[HelpIndexWords] = {};
  bool loaded = false;  // read completely once; kept for the rest of the run
};

// The index of the run.
extern HelpIndex help_index;

// Reads "lfhelp.ind" when it is not loaded yet: true once 200 bytes were
// read. A failed read leaves it unloaded, so the next call tries again.
bool load_help_index();

// The topic number of the menu at `place` of the topic table of section
// mode (or custom mode), or -1 when that number lies beyond the offsets.
int help_topic_number(int place, bool section_mode);

}  // namespace lf

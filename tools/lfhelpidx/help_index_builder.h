// Builds the help index "lfhelp.ind" from the help text "lfhelp": the byte
// offset of every topic line in the order of the editor's two topic tables
// (section mode first, then custom mode), and the first topic number of each
// mode. Checks the text on the way, so that a bad help text fails the build
// instead of misleading the viewer.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace lf {

using HelpIndexWordsArray = std::array<uint16_t, 100>;

// `text` is the help file byte for byte. Returns an empty string and fills
// `words`, or the first fault found ("line 12: ...").
//
// The checks: every topic key of the two tables has exactly one topic line
// (".key  Title, pages"), and every topic line names a key of the tables;
// lines fit the screen (79 characters); page lines ("+word  Title") carry
// a title of at most 30 characters; a topic's page count equals its page
// lines, and a page holds at most 20 text lines, so that the headings count
// true.
std::string build_help_index(const std::string& text, HelpIndexWordsArray& words);

// The index as the 200 bytes of the file (little-endian words).
std::string help_index_bytes(const HelpIndexWordsArray& words);

}  // namespace lf

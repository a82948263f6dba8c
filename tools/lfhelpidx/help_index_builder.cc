/*
 * Turns the help text into a table of 16-bit offsets in two passes. The first walks the lines,
 * checks them and keeps each topic's offset in a map under its key; the second walks the topic
 * tables, looks up each key and numbers the entries. The first fault ends the work with its
 * message, so the words are complete only when the returned string is empty.
 */
#include "tools/lfhelpidx/help_index_builder.h"

#include <map>
#include <vector>

#include "edit/help_viewer.h"
#include "edit/menus.h"

namespace lf {

namespace {

constexpr std::size_t ScreenWidth = 79, PageTitleLimit = 30;
constexpr int PageLineLimit = 20;

struct Topic {
  std::size_t offset;
  int line;
  int pages;       // from the topic line
  int page_lines;  // "+" lines seen
};

std::string at_line(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

bool key_in_tables(const std::string& key) {
  for (const HelpTopic* table : {SectionHelpTopics, CustomHelpTopics})
    for (int i = 0; table[i].menu; ++i)
      if (key == table[i].key) return true;
  return false;
}

// Skips leading spaces and stops at the first other character, so " 3\r\n" gives 3 and a field
// without digits gives 0. The bound on n stops at five digits, which keeps the int from
// overflowing.
int count_field(const std::string& field) {
  std::size_t i = field.find_first_not_of(' ');
  int n = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9' && n < 10000; ++i) n = n * 10 + (field[i] - '0');
  return n;
}

}  // namespace

std::string build_help_index(const std::string& text, HelpIndexWordsArray& words) {
  std::map<std::string, Topic> topics;
  Topic* topic = nullptr;
  int text_lines = 0;  // on the current page
  // A topic's page lines are known only when the next topic line or the end of the text is
  // reached, so both places call this.
  auto close_topic = [&]() -> std::string {
    if (topic && topic->pages != topic->page_lines)
      return at_line(topic->line, "the topic line counts " + std::to_string(topic->pages) + " pages, the topic has " +
                                      std::to_string(topic->page_lines));
    return {};
  };
  int line_number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    std::size_t next = end == std::string::npos ? text.size() : end + 1;
    // The line keeps its terminator, so start stays a true byte offset into the file, CRs
    // included.
    std::string line = text.substr(start, next - start);
    ++line_number;
    std::string bare = line;
    while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.pop_back();
    if (bare.size() > ScreenWidth) return at_line(line_number, "longer than 79 characters");
    // Blank lines count as text too; lines before the first topic are passed over.
    if (bare.empty() || (bare[0] != '.' && bare[0] != '+')) {
      if (topic && ++text_lines > PageLineLimit) return at_line(line_number, "more than 20 text lines on one page");
    } else if (bare[0] == '.') {
      if (std::string fault = close_topic(); !fault.empty()) return fault;
      std::string key = bare.substr(1, bare.find(' ') - 1);
      if (!key_in_tables(key)) return at_line(line_number, "\"" + key + "\" is no topic key of the menus");
      if (topics.count(key)) return at_line(line_number, "a second topic \"" + key + "\"");
      HelpFields fields = split_help_fields(line);
      if (fields.first.empty()) return at_line(line_number, "a topic line without a title");
      // Map entries stay where they are when others are added, so the pointer holds until the next
      // topic line.
      topic = &topics[key];
      *topic = Topic{start, line_number, count_field(fields.second), 0};
      text_lines = 0;
    } else {
      if (!topic) return at_line(line_number, "a page line before the first topic");
      std::string title = split_help_fields(line).first;
      if (title.empty() || title.size() > PageTitleLimit)
        return at_line(line_number, "a page title of 1 to 30 characters");
      ++topic->page_lines;
      text_lines = 0;
    }
    start = next;
  }
  if (std::string fault = close_topic(); !fault.empty()) return fault;

  words.fill(0);
  int number = 0;
  for (const HelpTopic* table : {SectionHelpTopics, CustomHelpTopics}) {
    // The numbering runs on across the tables: after 40 section topics, word 99 holds 40.
    words[table == SectionHelpTopics ? 98 : 99] = static_cast<uint16_t>(number);
    for (int i = 0; table[i].menu; ++i, ++number) {
      auto found = topics.find(table[i].key);
      if (found == topics.end()) return std::string("no topic for \"") + table[i].key + "\"";
      // Words 98 and 99 hold the modes' first numbers, so topics may fill only 0 to 97.
      if (number >= 98) return "more than 98 topics";
      if (found->second.offset > 0xFFFF) return std::string("topic \"") + table[i].key + "\" lies beyond 64 KB";
      words[static_cast<std::size_t>(number)] = static_cast<uint16_t>(found->second.offset);
    }
  }
  return {};
}

std::string help_index_bytes(const HelpIndexWordsArray& words) {
  std::string bytes;
  for (uint16_t w : words) {
    // Low byte first: 0x1234 becomes 34 12.
    bytes += static_cast<char>(w & 0xFF);
    bytes += static_cast<char>(w >> 8);
  }
  return bytes;
}

}  // namespace lf

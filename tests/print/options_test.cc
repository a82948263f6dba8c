/*
 * Checks parse_command_line, which reads argv into the global print_options. Each case goes
 * through parse(), which first restores the defaults (pages 1 to 999, one copy), so a field that
 * still holds its default shows that an option stored nothing. The outcome is read from
 * parse_error: 0 for accepted words, 1 for a word that matches no pattern, 2 for an option given
 * twice.
 */
#include "print/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lf {
namespace {

PrintOptions& po = print_options;

// The argv pointers refer to the strings in words, which live only until this returns. The tests
// read the names afterwards, so print_options must hold its own copy of them.
void parse(std::vector<std::string> words) {
  po = PrintOptions{};
  std::vector<const char*> argv{"lfprint"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  parse_command_line(static_cast<int>(argv.size()), argv.data());
}

struct PageCase {
  const char* word;
  int parse_error;
  int first, last;
};

TEST(ParseCommandLine, PageOptions) {
  // A missing number keeps its default: "/p:5" gives 5 to 999, and "/p:" gives 1 to 999 yet still
  // counts as a page option. A refused word such as "/p:3:5:7" stores none of its numbers. Zero
  // and negative pages pass, since the parser checks only the form and the 16-bit size.
  const PageCase cases[] = {
      {"/p:5", 0, 5, 999}, {"/page:2:4", 0, 2, 4},      {"/P:3:5", 0, 3, 5},           {"/PAGE:7", 0, 7, 999},
      {"/p:", 0, 1, 999},  {"/page:", 0, 1, 999},       {"/p:-2", 0, -2, 999},         {"/p:+4:+6", 0, 4, 6},
      {"/p:0", 0, 0, 999}, {"/p:1:1000", 0, 1, 1000},   {"/p:3:5:7", 1, 1, 999},       {"/pa", 1, 1, 999},
      {"/p:x", 1, 1, 999}, {"/p:32767", 0, 32767, 999}, {"/p:-32768", 0, -32768, 999},
  };
  for (const PageCase& c : cases) {
    parse({"talk", c.word});
    EXPECT_EQ(po.parse_error, c.parse_error) << c.word;
    EXPECT_EQ(po.first_page, c.first) << c.word;
    EXPECT_EQ(po.last_page, c.last) << c.word;
    EXPECT_EQ(po.page, c.parse_error ? 0 : 1) << c.word;
  }
}

// Numbers an option cannot hold in its 16 bits are never wrapped into
// them: a page number beyond them is an invalid range, copies or a serial
// number beyond them match no pattern.
TEST(ParseCommandLine, NumbersBeyondSixteenBits) {
  // Nothing that did not fit is stored: the pages and copies stay as they were.
  const struct {
    // In "/page:2:65536" the 2 would fit, but the first page stays 1, because both numbers must
    // fit before either is stored. Page numbers that are too large leave parse_error at 0 and
    // raise page_beyond_range instead, whereas copies and serial numbers give parse_error 1.
    const char* word;
    int parse_error, beyond;  // beyond: page_beyond_range
    int first, last, copies;
  } cases[] = {
      {"/p:70000", 0, 1, 1, 999, 1},
      {"/page:2:65536", 0, 1, 1, 999, 1},
      {"/p:-32769", 0, 1, 1, 999, 1},
      {"/p:99999999999999999999", 0, 1, 1, 999, 1},
      {"/p:32767:32767", 0, 0, 32767, 32767, 1},
      {"/c:70000", 1, 0, 1, 999, 1},
      {"/copies:32768", 1, 0, 1, 999, 1},
      {"/s:65536", 1, 0, 1, 999, 1},
      {"/serial:-40000", 1, 0, 1, 999, 1},
      {"/c:32767", 0, 0, 1, 999, 32767},
  };
  for (const auto& c : cases) {
    parse({"talk", c.word});
    EXPECT_EQ(po.parse_error, c.parse_error) << c.word;
    EXPECT_EQ(po.page_beyond_range, c.beyond) << c.word;
    EXPECT_EQ(po.first_page, c.first) << c.word;
    EXPECT_EQ(po.last_page, c.last) << c.word;
    EXPECT_EQ(po.copies, c.copies) << c.word;
    EXPECT_EQ(po.serial_number, 0) << c.word;
  }
  parse({"/p:70000", "/p:2"});  // the flag is set: a second page option is one too many
  EXPECT_EQ(po.parse_error, 2);
}

TEST(ParseCommandLine, EveryFlagAndItsShortForm) {
  struct Case {
    const char* word;
    // A pointer to member lets each row name the field its word must set, read back below as
    // po.*(c.flag).
    int16_t PrintOptions::*flag;
  };
  const Case cases[] = {
      {"/l", &PrintOptions::list},         {"/list", &PrintOptions::list},
      {"/o", &PrintOptions::output},       {"/output", &PrintOptions::output},
      {"/s:", &PrintOptions::serial},      {"/serial:", &PrintOptions::serial},
      {"/c:", &PrintOptions::copies_flag}, {"/copies:", &PrintOptions::copies_flag},
      {"/si", &PrintOptions::single},      {"/single", &PrintOptions::single},
      {"/d1", &PrintOptions::d1},          {"/d2", &PrintOptions::d2},
      {"/sc", &PrintOptions::screen},      {"/screen", &PrintOptions::screen},
      {"/pr", &PrintOptions::preview},     {"/preview", &PrintOptions::preview},
      {"/lo", &PrintOptions::lock},        {"/lock", &PrintOptions::lock},
  };
  for (const Case& c : cases) {
    parse({c.word});
    EXPECT_EQ(po.parse_error, 0) << c.word;
    EXPECT_EQ(po.*(c.flag), 1) << c.word;
  }
  // With a colon and no number the option counts as given, but its number keeps the default:
  // serial 0, one copy.
  parse({"/s:"});
  EXPECT_EQ(po.serial_number, 0);
  parse({"/c:"});
  EXPECT_EQ(po.copies, 1);
}

TEST(ParseCommandLine, NumbersAndNames) {
  parse({"/serial:41", "/c:3"});
  EXPECT_EQ(po.serial_number, 41);
  EXPECT_EQ(po.copies, 3);
  parse({"/o:Slides", "talk"});
  EXPECT_EQ(po.output, 1);
  EXPECT_STREQ(po.print_image_name, "Slides");
  EXPECT_STREQ(po.presentation_name, "talk");
  // Only the first colon separates the option from its name; later ones, as in a drive letter,
  // belong to the name.
  parse({"/output:b:out.pif"});
  EXPECT_STREQ(po.print_image_name, "b:out.pif");
  parse({"/o"});
  EXPECT_EQ(po.output, 1);
  EXPECT_STREQ(po.print_image_name, "");
}

// A slash ends a name, so "/o:/l" has an empty name after its colon and is refused with 1,
// although a bare "/o" is accepted. Long and short spellings share one flag, so "/list" followed
// by "/l" is a repeat and gives 2, as does "/lock/lo" inside a single word.
TEST(ParseCommandLine, RefusedOptions) {
  const struct {
    std::vector<std::string> words;
    int parse_error;
  } cases[] = {
      {{"/o:"}, 1}, {{"/o:/l"}, 1}, {{"/list", "/l"}, 2}, {{"/p:2", "/page:3"}, 2},  {{"/lock/lo"}, 2},
      {{"/x"}, 1},  {{"/"}, 1},     {{"/lis"}, 1},        {{"/c:2", "/copies:"}, 2},
  };
  for (const auto& c : cases) {
    parse(c.words);
    EXPECT_EQ(po.parse_error, c.parse_error) << c.words[0];
  }
}

TEST(ParseCommandLine, StopsAtTheFirstError) {
  // The words after the bad one are not read, so both the list flag and the name stay unset.
  parse({"/x", "/l", "talk"});
  EXPECT_EQ(po.parse_error, 1);
  EXPECT_EQ(po.list, 0);
  EXPECT_STREQ(po.presentation_name, "");
}

TEST(ParseCommandLine, NamesAndOptionsRunTogether) {
  // One word can hold a name and several options, each slash starting the next. The second name,
  // "other", does not replace "talk".
  parse({"talk/p:2:4/c:2", "other"});
  EXPECT_STREQ(po.presentation_name, "talk");
  EXPECT_EQ(po.first_page, 2);
  EXPECT_EQ(po.last_page, 4);
  EXPECT_EQ(po.copies, 2);
  // Names are cut to 39 characters, here from 45.
  parse({std::string(45, 'a')});
  EXPECT_EQ(std::string(po.presentation_name), std::string(39, 'a'));
  parse({"/o:" + std::string(45, 'b')});
  EXPECT_EQ(std::string(po.print_image_name), std::string(39, 'b'));
}

}  // namespace
}  // namespace lf

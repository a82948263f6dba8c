/*
 * Checks DOS file names against a table of accepted and rejected spellings, and then the adding of
 * a drive to a name without one. A result of 0 comes with the completed name in dest, 1 reports a
 * wrong shape or length, and 2 a forbidden character or extension. A component has up to eight
 * characters and an extension of up to three, and the whole path up to 63.
 */
#include "compose/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace lf {
namespace {

struct NameCase {
  const char* name;
  const char* extension;
  const char* forbidden;
  // With 2 the extension is added only if the name has none; with 1 it replaces the one there. So
  // talk.txt stays as it is under 2 and becomes talk.pre under 1.
  int mode;
  int result;
  const char* dest;  // when the result is 0
};

TEST(CheckFileName, Rules) {
  const NameCase cases[] = {
      {"talk", ".pre", "", 2, 0, "talk.pre"},
      {"talk.txt", ".pre", "", 2, 0, "talk.txt"},
      {"talk.txt", ".pre", "", 1, 0, "talk.pre"},
      {"talk", ".bak", "", 1, 0, "talk.bak"},
      {"b:talk", ".pre", "", 2, 0, "b:talk.pre"},
      {"c:\\decks\\q3\\talk.pre", ".pre", "", 2, 0, "c:\\decks\\q3\\talk.pre"},
      {"..\\talk", ".pre", "", 2, 0, "..\\talk.pre"},
      {"a@b!#$%&", ".pre", "", 2, 0, "a@b!#$%&.pre"},
      {"x'()-^_`", ".pre", "", 2, 0, "x'()-^_`.pre"},
      {"{~}", ".pre", "", 2, 0, "{~}.pre"},
      {"12345678.abc", ".pre", "", 2, 0, "12345678.abc"},
      {"123456789", ".pre", "", 2, 1, nullptr},
      {"toolongdir\\a", ".pre", "", 2, 1, nullptr},
      {"a.abcd", ".pre", "", 2, 1, nullptr},
      {"a:", ".pre", "", 2, 1, nullptr},
      {"a:.pre", ".pre", "", 2, 1, nullptr},
      {".pre", ".pre", "", 2, 1, nullptr},
      {"", ".pre", "", 2, 1, nullptr},
      {"ab:c", ".pre", "", 2, 1, nullptr},
      {":abc", ".pre", "", 2, 1, nullptr},
      {"a b", ".pre", "", 2, 2, nullptr},
      {"a*", ".pre", "", 2, 2, nullptr},
      {"a?", ".pre", "", 2, 2, nullptr},
      {"a/b", ".pre", "", 2, 2, nullptr},
      {"a+b", ".pre", "", 2, 2, nullptr},
      {"a\"b", ".pre", "", 2, 2, nullptr},
      {"a;b", ".pre", "", 2, 2, nullptr},
      {"a|b", ".pre", "", 2, 2, nullptr},
      {"a[b]", ".pre", "", 2, 2, nullptr},
      {"a\x82", ".pre", "", 2, 2, nullptr},
      {"a\tb", ".pre", "", 2, 2, nullptr},
      {"talk.bak", ".pre", ".bak", 2, 2, nullptr},
      {"talk.BAK", ".pre", ".bak", 2, 2, nullptr},
      {"talk.tem", ".pre", ".bak", 2, 0, "talk.tem"},
  };
  for (const NameCase& c : cases) {
    std::string dest = "untouched";
    EXPECT_EQ(check_file_name(c.name, dest, c.extension, c.forbidden, c.mode), c.result) << c.name;
    // Failing cases hold a null dest, and comparing a std::string with a null pointer is
    // undefined.
    if (c.result == 0) {
      EXPECT_EQ(dest, c.dest) << c.name;
    }
  }
  std::string dest;
  EXPECT_EQ(check_file_name(std::string(63, 'a'), dest, ".pre", "", 2), 1);  // too long a component
  EXPECT_EQ(check_file_name("a\\" + std::string(62, 'b'), dest, ".pre", "", 2), 1);
  // At 63 characters the whole name is within the limit, so it is the 61-letter component that
  // fails.
  EXPECT_EQ(check_file_name("a\\" + std::string(61, 'b'), dest, ".pre", "", 2), 1);
  std::string path;
  // Six directories of nine characters, backslash included, make 54. The last name below has just
  // six letters before its dot, so it fails on total length alone.
  for (int i = 0; i < 6; ++i) path += "abcdefgh\\";
  EXPECT_EQ(check_file_name(path + "abcd.pre", dest, ".pre", "", 2), 0);    // 62 characters
  EXPECT_EQ(check_file_name(path + "abcde.pre", dest, ".pre", "", 2), 0);   // 63
  EXPECT_EQ(check_file_name(path + "abcdef.pre", dest, ".pre", "", 2), 1);  // 64
}

TEST(AddDefaultDrive, OnlyWithoutAColon) {
  std::string name = "talk.pre";
  add_default_drive(name, "b:");
  EXPECT_EQ(name, "b:talk.pre");
  add_default_drive(name, "c:");
  EXPECT_EQ(name, "b:talk.pre");
  std::string bare = "x";
  add_default_drive(bare, "");
  EXPECT_EQ(bare, "x");
}

}  // namespace
}  // namespace lf

/*
 * Checks code page 437 conversion both ways: bytes appended as UTF-8 text, and Unicode characters
 * looked up as bytes.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(Cp437, BytesAsUtf8) {
  const struct {
    uint8_t byte;
    const char* utf8;
  } cases[] = {
      {'A', "A"},  {0x11, "◄"},      {0xC4, "─"}, {0xD9, "┘"}, {0x82, "é"}, {0x80, "Ç"},
      {0xE1, "ß"}, {0xFF, "\u00A0"}, {0x7F, "⌂"}, {0x01, "☺"}, {0x1B, "←"}, {7, "\a"},
      {8, "\b"},   {9, "\t"},        {10, "\n"},  {13, "\r"},  {0, " "},
  };
  for (const auto& c : cases) {
    std::string out;
    append_cp437_as_utf8(out, c.byte);
    EXPECT_EQ(out, c.utf8) << int(c.byte);
  }
}

TEST(Cp437, UnicodeBackToBytes) {
  for (int b = 1; b < 256; ++b) {
    // These five come out as control characters above, so they skip the round trip; 0 does too, as
    // it comes out as a space, like byte 32.
    if (b == 7 || b == 8 || b == 9 || b == 10 || b == 13) continue;
    EXPECT_EQ(unicode_to_cp437(Cp437ToUnicode[b]), b) << b;
  }
  EXPECT_EQ(unicode_to_cp437(U'é'), 130);
  EXPECT_EQ(unicode_to_cp437(U'€'), -1);
}

}  // namespace
}  // namespace lf

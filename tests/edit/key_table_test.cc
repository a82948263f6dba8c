/*
 * Checks two lookups of the editor's keyboard input: the command that KeyTable holds at a key
 * code, and the bytes that typable accepts as text. The first is sampled by pairs, the second is
 * swept over all 256 byte values.
 */
#include "edit/key_table.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(KeyTable, KeysGiveTheirCommands) {
  // Several keys may share a command: 206 and 127 both delete a character. The last rows pin codes
  // that must stay without one.
  struct Case {
    int key;
    int command;
  } cases[] = {
      {198, EdCursorLeft},  {200, EdCursorRight},   {195, EdCursorUp},  {203, EdCursorDown},   {206, EdDeleteChar},
      {127, EdDeleteChar},  {8, EdBackspace},       {9, EdTab},         {205, EdToggleInsert}, {13, EdEnter},
      {27, EdSaveExit},     {20, EdShowLanding},    {4, EdRedraw},      {204, EdNextPage},     {196, EdPreviousPage},
      {255, EdScrollBack},  {241, EdScrollForward}, {14, EdInsertLine}, {25, EdDeleteLine},    {242, EdDeleteToStart},
      {240, EdDeleteToEnd}, {194, EdLineStart},     {202, EdLineEnd},   {24, EdRepeatMenu},    {1, EdSpecialChar},
      {182, EdHelp},        {183, EdMenuKey},       {191, EdMenuKey},   {16, EdCopyLine},      {18, EdInsertCopy},
      {19, EdShowPosition}, {243, EdAlt1},          {246, EdAlt4},      {0, EdNone},           {3, EdNone},
      {247, EdNone},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyTable[c.key], c.command) << c.key;
}

TEST(KeyTable, TheTypableCharacters) {
  std::string typed;
  // Printable ASCII is left out here and checked by the loop below, so the string lists just the
  // accepted bytes outside 32 to 126.
  for (int c = 0; c < 256; ++c)
    if (typable(static_cast<uint8_t>(c)) && (c < 32 || c > 126)) typed += std::to_string(c) + " ";
  EXPECT_EQ(typed,
            "128 129 130 131 132 133 134 135 136 137 138 139 140 141 142 143 144 147 148 149 150 "
            "151 152 153 154 156 160 161 162 163 164 165 ");
  for (int c = 32; c <= 126; ++c) EXPECT_TRUE(typable(static_cast<uint8_t>(c))) << c;
}

}  // namespace
}  // namespace lf

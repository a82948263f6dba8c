/*
 * Turns key codes into editor commands through a 256-entry table built at compile time.
 * next_command reads or takes a key, records its code and looks the command up; typable uses the
 * same table to decide which characters text may hold.
 */
#include "edit/key_table.h"

#include <array>

#include "edit/editor_state.h"

namespace lf {
namespace {

// Codes not assigned here stay 0, which is EdNone. Giving a code EdTypeChar also makes typable
// accept it.
constexpr std::array<uint8_t, 256> build_key_table() {
  std::array<uint8_t, 256> t{};
  for (int c = 32; c <= 126; ++c) t[c] = EdTypeChar;
  // The code-page characters whose codes no extended key takes.
  for (int c = 128; c <= 144; ++c) t[c] = EdTypeChar;
  for (int c = 147; c <= 154; ++c) t[c] = EdTypeChar;
  t[156] = EdTypeChar;
  for (int c = 160; c <= 165; ++c) t[c] = EdTypeChar;
  t[198] = EdCursorLeft;
  t[200] = EdCursorRight;
  t[195] = EdCursorUp;
  t[203] = EdCursorDown;
  t[206] = t[127] = EdDeleteChar;
  t[8] = EdBackspace;
  t[9] = EdTab;
  t[205] = EdToggleInsert;
  t[13] = EdEnter;
  t[27] = EdSaveExit;
  t[20] = EdShowLanding;
  t[4] = EdRedraw;
  t[204] = EdNextPage;
  t[196] = EdPreviousPage;
  t[255] = EdScrollBack;
  t[241] = EdScrollForward;
  t[14] = EdInsertLine;
  t[25] = EdDeleteLine;
  t[242] = EdDeleteToStart;
  t[240] = EdDeleteToEnd;
  t[194] = EdLineStart;
  t[202] = EdLineEnd;
  t[24] = EdRepeatMenu;
  t[1] = EdSpecialChar;
  for (int c = 183; c <= 191; ++c) t[c] = EdMenuKey;  // F2..F10
  t[182] = EdHelp;
  t[16] = EdCopyLine;
  t[18] = EdInsertCopy;
  t[19] = EdShowPosition;
  // Relies on EdAlt1 to EdAlt4 being consecutive: code 243 gives EdAlt1 and 246 gives EdAlt4.
  for (int c = 0; c < 4; ++c) t[243 + c] = static_cast<uint8_t>(EdAlt1 + c);
  return t;
}

}  // namespace

// Declared extern in the header, so it has one definition for the program.
constexpr std::array<uint8_t, 256> KeyTable = build_key_table();

int next_command(int key) {
  if (key == 0) key = editor_read_key();
  // Keeps the index within the table; last_key receives this masked code, not the full key.
  key &= 0xFF;
  editor_state.last_key = static_cast<int16_t>(key);
  return KeyTable[key];
}

}  // namespace lf

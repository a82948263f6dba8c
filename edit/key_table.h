// Keys to editor commands: KeyTable maps every key code 0..255 to an
// EditCommand. Code-page characters 128..181 share codes with extended keys;
// the table is indexed by the code alone, so some of them cannot be typed.
#pragma once
#include <array>
#include <cstdint>

namespace lf {

// Do not renumber: the menus and the command loop dispatch on these values.
// No key produces 30 and 31.
enum EditCommand : uint8_t {
  EdNone = 0,
  EdCursorLeft,
  EdCursorRight,
  EdCursorUp,
  EdCursorDown,
  EdDeleteChar,
  EdBackspace,
  EdTab,
  EdToggleInsert,
  EdEnter,
  EdSaveExit,
  EdShowLanding,
  EdTypeChar,
  EdRedraw,
  EdNextPage,
  EdPreviousPage,
  EdScrollBack,
  EdScrollForward,
  EdInsertLine,
  EdDeleteLine,
  EdDeleteToStart,
  EdDeleteToEnd,
  EdLineStart,
  EdLineEnd,
  EdRepeatMenu,
  EdSpecialChar,
  EdMenuKey,
  EdHelp,
  EdCopyLine,
  EdInsertCopy,
  EdUnused30,
  EdUnused31,
  EdShowPosition,
  EdAlt1,
  EdAlt2,
  EdAlt3,
  EdAlt4,
};

extern const std::array<uint8_t, 256> KeyTable;

// True for the characters a presentation may hold: those KeyTable types.
inline bool typable(uint8_t ch) { return KeyTable[ch] == EdTypeChar; }

// Takes `key` when it is not 0, else reads one; stores it in last_key and
// returns its command.
int next_command(int key);

}  // namespace lf

// The editor's numbered messages: shown on the two top rows with an
// optional sub-number, file name and hint line, acknowledged with Enter or
// Esc. Fatal ones end the program; DOS critical errors become message 42.
#pragma once
#include <string>

namespace lf {

// Do not renumber: these numbers are shown to users.
enum EditorMessageNumber {
  MsgInternal = 0,
  MsgNameRequired = 1,
  MsgBadConfiguration = 2,
  MsgNoMemory = 3,
  MsgBadStartName = 4,
  MsgBadBackupName = 5,
  MsgBackupFailed = 6,
  MsgNoWorkAreas = 7,
  MsgNoPresentation = 8,
  MsgBadSaveName = 9,
  MsgBadTemplateName = 10,
  MsgFileNotFound = 11,
  MsgBadTemplateFile = 12,
  MsgFileTooLong = 13,
  MsgNoPageLine = 14,
  MsgNoFinalLineEnd = 15,
  MsgNoText = 16,
  MsgCannotCreate = 17,
  MsgCannotWrite = 18,
  MsgCannotClose = 19,
  MsgEmptySection = 20,
  MsgEmptyPage = 21,
  MsgPageFullOnOpen = 22,
  MsgPageTooLong = 23,
  MsgTextFull = 24,
  MsgTooManyFonts = 25,
  MsgFontNotFound = 26,
  MsgNoFontBlock = 27,
  MsgFontReadError = 28,
  MsgFontTooShort = 29,
  MsgNoTabMemory = 30,
  MsgNoFontMemory = 31,
  MsgDotAtLineStart = 39,
  MsgOnlySection = 40,
  MsgNoAdapter = 41,
  MsgDosError = 42,
  MsgSectionNotContiguous = 43,
  MsgBadLines = 45,
  MsgTooLongToFit = 46,
  MsgNotOnText = 48,
  MsgPreviewErrors = 49,
  MsgLineLimit = 50,
  MsgPageLimit = 51,
};

// The Enter symbol of the messages and menus (code page 437).
extern const char EnterSymbol[4];

// The text of message `number` (entry 0 for numbers without an entry).
const char* editor_message_text(int number);
// Its hint line, or empty.
std::string editor_message_hint(int number);

// Shows the message and waits for Enter or Esc. A `hint` that is not empty
// takes the place of the message's own hint line.
void show_message(int number, int sub_number = 0, const std::string& name = std::string(),
                  const std::string& hint = std::string());
// Shows the message, then ends the program (text mode, exit status 1: the
// editor could not do what it was started for).
[[noreturn]] void fatal_message(int number, int sub_number = 0, const std::string& name = std::string(),
                                const std::string& hint = std::string());
// An internal check that failed: message 0 with the check's text.
void internal_message(const char* text);

// False when no critical error was recorded; otherwise shows message 42
// with the DOS code and its text, clears the word and returns true.
bool report_dos_error();

// Records the host error in errno as the DOS critical error it stands for,
// when it is one (read-only medium or permission on write 0, missing device
// or medium 2, EIO 10 on write and 11 on read, other device trouble 12).
// Ordinary failures (no such file, disk full) record nothing.
void note_host_error(bool writing);

}  // namespace lf

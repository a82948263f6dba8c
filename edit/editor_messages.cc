/*
 * Turns message numbers into text, shows them on the two top rows over the status lines and holds
 * the editor until Enter or Esc. A host failure takes a longer way: note_host_error turns errno
 * into a DOS code in critical_error_word, where it waits until report_dos_error clears it and
 * shows it as message 42. That word holds one error, so a later one replaces an earlier one still
 * waiting. Fatal messages take the same display path, then leave through the EditorExit that
 * end_editor throws.
 */
#include "edit/editor_messages.h"

#include <cerrno>
#include <cstdio>

#include "compose/fatal_error.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "screen/text_screen.h"

namespace lf {

// The casts are needed because 196 and 217 do not fit a signed char, and braces refuse such
// narrowing; the closing 0 makes it a string.
const char EnterSymbol[4] = {17, static_cast<char>(196), static_cast<char>(217), 0};

namespace {

enum Hint { NoHint, H1, H2, H3, H4, H5, H6 };

struct EditorMessage {
  const char* text;
  Hint hint;
};

// Indexed by number; gaps (44, 47) show entry 0.
constexpr EditorMessage EditorMessages[52] = {
    {"Internal error.", NoHint},
    {"Presentation file name required.", NoHint},
    {"Invalid configuration file. File", NoHint},
    {"Not enough memory.", NoHint},
    {"Invalid presentation file name. File", NoHint},
    {"Invalid presentation file name. File", NoHint},
    {"Cannot create file. File", NoHint},
    {"Not enough memory.", NoHint},
    {"No presentation or template file available.", NoHint},
    {"Invalid presentation file name. File", NoHint},
    {"Invalid template file name. File", NoHint},
    {"File not found. File", NoHint},
    {"Invalid template file. File", NoHint},
    {"Presentation is too long. File", NoHint},
    {"Template must start with .pa command. File", NoHint},
    {"Template must end with CR/LF chars. File", NoHint},
    {"No text in presentation.", NoHint},
    {"Cannot create file. File", H1},
    {"Cannot create file. File", H1},
    {"Cannot create file. File", H1},
    {"Section must have a text line or .null", NoHint},
    {"Page must have a text line or .null", NoHint},
    {"Page is too long.", NoHint},
    {"Page is too long.", NoHint},
    {"Presentation is too long.", NoHint},
    {"Too many fonts in use.", NoHint},
    {"Font file not found. File", NoHint},
    {"Too many fonts in use.", NoHint},
    {"Invalid font file. File", NoHint},
    {"Invalid font file. File", NoHint},
    {"Not enough memory.", NoHint},
    {"Not enough memory.", NoHint},
    {"Help index incomplete.", NoHint},
    {"Help file not found. File", NoHint},
    {"Help topic not found.", NoHint},
    {"Program not found. File", NoHint},
    {"Cannot create configuration file. File", NoHint},
    {"Cannot create configuration file. File", NoHint},
    {"Cannot create configuration file. File", NoHint},
    {"'.' not allowed as first char of line, use \\. instead.", NoHint},
    {"Cannot delete only section on page.", NoHint},
    {"Color/Graphics Adapter not installed.", NoHint},
    {"DOS system.", H2},
    {"Text lines in section not contiguous.", H3},
    {nullptr, NoHint},
    {"Lines too long or invalid character. File", NoHint},
    {"Presentation is too long. File", NoHint},
    {nullptr, NoHint},
    {"Cursor must be positioned on a text character.", H4},
    {"Text formatting errors during Preview.", H5},
    {"Line limit exceeded.", H6},
    {"Page limit exceeded.", H6},
};

// Texts of the DOS critical-error codes 0..12, then the unknown one.
constexpr const char* DosErrorTexts[14] = {
    "Attempt to write on write-protected diskette.",
    "Unknown unit.",
    "Drive not ready.",
    "Unknown command.",
    "Data error (CRC).",
    "Bad request structure length.",
    "Seek error.",
    "Unknown media type.",
    "Sector not found.",
    "Printer out of paper.",
    "Write fault.",
    "Read fault.",
    "General failure.",
    "Unknown failure.",
};

// Numbers outside the table and gaps with a null text both fall back to entry 0, so callers get a
// text without checking: 44 and 52 each give "Internal error."
const EditorMessage& entry(int number) {
  if (number < 0 || number >= 52 || !EditorMessages[number].text) return EditorMessages[0];
  return EditorMessages[number];
}

// The name's last part: behind its last colon or backslash.
std::string last_part(const std::string& name) {
  // The name b:\talks\one.pre gives one.pre; a name with neither mark comes back whole.
  std::size_t cut = name.find_last_of(":\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

void wait_for_acknowledgement() {
  for (;;) {
    // May not return: when the key input has ended, editor_read_key ends the editor with
    // EditorExit, which passes through here.
    int key = editor_read_key();
    if (key == 13 || key == 27) return;
    play_tone(39, 3);
  }
}

}  // namespace

const char* editor_message_text(int number) { return entry(number).text; }

std::string editor_message_hint(int number) {
  std::string enter = EnterSymbol;
  switch (entry(number).hint) {
    case H1: return "Type " + enter + ", then try again with new diskette or volume. (Disk may be full)";
    case H2: return "Type " + enter + ", then correct this condition and try again.";
    case H3: return "Save file and use Custom Editor to correct the problem.";
    case H4: return "Type " + enter + ", move cursor to text character, and try again.";
    case H5: return "Type " + enter + ", use Verify Presentation in Main Menu to locate errors.";
    case H6: return "Type " + enter + " for margin release.  These messages may be turned off with F10.";
    case NoHint: break;
  }
  return std::string();
}

void show_message(int number, int sub_number, const std::string& name, const std::string& given_hint) {
  play_tone(700, 3);
  // Fits the longest case exactly: with 32-bit int, two 11-character negative numbers make 31
  // characters and the terminator.
  char head[32];
  if (sub_number != 0)
    std::snprintf(head, sizeof head, "Error %d.%d: ", number, sub_number);
  else
    std::snprintf(head, sizeof head, "Error %d: ", number);
  set_cursor(0, 0);
  clear_to_line_end();
  write_text(head, 0);
  // Numbers from 100 on are the composition library's stop messages.
  write_text(number >= FirstFatalMessage ? fatal_message_text(number) : editor_message_text(number), 3);
  if (!name.empty()) {
    write_text(" ", 3);
    write_text(last_part(name).c_str(), 3);
  }
  std::string hint = given_hint.empty() ? editor_message_hint(number) : given_hint;
  if (!hint.empty()) {
    set_cursor(0, 1);
    clear_to_line_end();
    write_text(hint.c_str(), 4);
  }
  // Written last, so it stays readable over a message that runs past column 69.
  set_cursor(69, 0);
  write_text(("Type " + std::string(EnterSymbol)).c_str(), 0);
  wait_for_acknowledgement();
  // Puts back the rows the message covered. Before the status rows have first been drawn there is
  // nothing to put back.
  if (editor_state.status_drawn) draw_status_lines();
  set_cursor(editor_state.cursor_col, editor_state.cursor_row);
}

void fatal_message(int number, int sub_number, const std::string& name, const std::string& hint) {
  // Keeps show_message from redrawing the status rows just before the program ends.
  editor_state.status_drawn = false;
  try {
    show_message(number, sub_number, name, hint);
  } catch (const EditorExit&) {
    // The keys ended before the message was acknowledged: still a failure.
  }
  end_editor(1);
}

void internal_message(const char* text) { show_message(MsgInternal, 0, text); }

bool report_dos_error() {
  int word = editor_state.critical_error_word;
  // Cleared before the message is shown, so the error is reported once even if the wait ends in an
  // exception.
  editor_state.critical_error_word = 0;
  if (word == 0) return false;
  // The low byte is the DOS code: 0xFF02 gives 2 and shows "Error 42.2: DOS system. Drive not
  // ready." Code 0 passes as sub-number 0, so its heading is plain "Error 42: ".
  int code = word & 0xFF;
  if (code > 12) code = 13;
  show_message(MsgDosError, code, DosErrorTexts[code]);
  return true;
}

// Call it straight after the failed operation, as later library calls can change errno. Errors not
// listed return without touching a word already set.
void note_host_error(bool writing) {
  int code;
  switch (errno) {
    case EROFS:
    case EACCES:
    case EPERM:
      if (!writing) return;
      code = 0;
      break;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM: code = 2; break;
    case EIO: code = writing ? 10 : 11; break;
    case EMEDIUMTYPE:
    case ESTALE:
    case EREMOTEIO:
    case ETIMEDOUT:
    case ENOTCONN: code = 12; break;
    default: return;
  }
  // The high byte keeps the word different from 0 even for code 0, which would otherwise read as
  // no error.
  editor_state.critical_error_word = static_cast<int16_t>(0xFF00 | code);
}

}  // namespace lf

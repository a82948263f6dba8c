// Messages on the two top rows, exactly as shown, and DOS critical errors
// from host errors.
#include "edit/editor_messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "edit/editor_state.h"
#include "edit/presentation_file.h"
#include "edit/text_buffer.h"
#include "platform/heap.h"
#include "screen/text_screen.h"
#include "tests/support/memory_screen.h"
#include "tests/support/scripted_keys.h"

namespace lf {
namespace {

using test::MemoryScreen;

// The key name starts at column 69 of row 0, so the text is filled with blanks to that width;
// resize would cut a longer text, so an expected text may hold at most 69 characters.
std::string padded(std::string text) {
  text.resize(69, ' ');
  return text + "Type \x11\xC4\xD9";
}

TEST(EditorMessages, RowsAsShown) {
  struct Case {
    // A sub of 0 leaves out the suffix: 17 with 0 reads "Error 17", 7 with 1 reads "Error 7.1".
    int number, sub;
    // For message 17 just the last part of the path is shown, talk.pre from b:decks\talk.pre; for
    // 42 the string is printed as it stands, as the error's text.
    const char* name;
    std::string row0, row1;
  } cases[] = {
      {17, 0, "b:decks\\talk.pre", "Error 17: Cannot create file. File talk.pre",
       "Type \x11\xC4\xD9, then try again with new diskette or volume. (Disk may be full)"},
      {7, 1, "", "Error 7.1: Not enough memory.", ""},
      {42, 2, "Drive not ready.", "Error 42.2: DOS system. Drive not ready.",
       "Type \x11\xC4\xD9, then correct this condition and try again."},
      {50, 0, "", "Error 50: Line limit exceeded.",
       "Type \x11\xC4\xD9 for margin release.  These messages may be turned off with F10."},
      {44, 0, "", "Error 44: Internal error.", ""},  // a gap in the table
      {-3, 0, "", "Error -3: Internal error.", ""},
      {39, 0, "", "Error 39: '.' not allowed as first char of line, use \\. instead.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row0);
    MemoryScreen screen;
    editor_state = EditorState{};
    test::ScriptedKeys keys{'a', 13};
    show_message(c.number, c.sub, c.name);
    ASSERT_EQ(screen.shown.size(), 2u);  // 'a' beeps and the message stays
    EXPECT_EQ(MemoryScreen::row(&screen.shown[1], 0), padded(c.row0));
    EXPECT_EQ(MemoryScreen::row(&screen.shown[1], 1), c.row1);
    // The 700 tone comes from the message itself, the 39 tone from the refused 'a'; Enter adds
    // none.
    EXPECT_EQ(screen.tones, (std::vector<std::pair<int, int>>{{700, 3}, {39, 3}}));
  }
}

TEST(EditorMessages, TextAndNameInRedHintInBrightWhite) {
  MemoryScreen screen;
  editor_state = EditorState{};
  test::ScriptedKeys keys{27};
  show_message(18, 0, "talk.pre");
  // The cells are read after Esc has ended the message, so its text must still be on the screen
  // then. "Error 18: " fills columns 0 to 9, which puts the text at column 10.
  EXPECT_EQ(cell_attribute(0, 0), 0x07);   // "Error 18: "
  EXPECT_EQ(cell_attribute(10, 0), 0x0C);  // the text
  EXPECT_EQ(cell_attribute(36, 0), 0x0C);  // the name
  EXPECT_EQ(cell_attribute(0, 1), 0x0F);   // the hint
}

TEST(EditorMessages, HostErrorsBecomeDosCriticalErrors) {
  struct Case {
    int error;
    // The direction decides two errors: EIO gives 10 when writing and 11 when reading, and EACCES
    // counts as write protection only when writing.
    bool writing;
    int code;  // -1: an ordinary failure
    const char* text;
  } cases[] = {
      {EROFS, true, 0, "Attempt to write on write-protected diskette."},
      {EACCES, true, 0, "Attempt to write on write-protected diskette."},
      {EACCES, false, -1, ""},
      {ENOMEDIUM, false, 2, "Drive not ready."},
      {ENXIO, true, 2, "Drive not ready."},
      {EIO, true, 10, "Write fault."},
      {EIO, false, 11, "Read fault."},
      {ESTALE, false, 12, "General failure."},
      {ENOSPC, true, -1, ""},
      {ENOENT, false, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    MemoryScreen screen;
    editor_state = EditorState{};
    test::ScriptedKeys keys{13};
    // The error reaches note_host_error through errno alone, so no call that could change errno
    // may come between these two lines.
    errno = c.error;
    note_host_error(c.writing);
    if (c.code < 0) {
      EXPECT_EQ(editor_state.critical_error_word, 0);
      EXPECT_FALSE(report_dos_error());
      continue;
    }
    // The high byte FF keeps code 0 apart from a word of 0, which means no error. The mask drops
    // the sign extension of the 16-bit word: 0xFF02 is stored as -254.
    EXPECT_EQ(editor_state.critical_error_word & 0xFFFF, 0xFF00 | c.code);
    EXPECT_TRUE(report_dos_error());
    // Reporting clears the word, so the same error is not reported twice.
    EXPECT_EQ(editor_state.critical_error_word, 0);
    std::string row0 = "Error 42";
    if (c.code) row0 += "." + std::to_string(c.code);
    EXPECT_EQ(MemoryScreen::row(&screen.shown[0], 0), padded(row0 + ": DOS system. " + c.text));
  }
}

TEST(EditorMessages, SavingAnEmptyTextGivesMessage16AndWritesNothing) {
  MemoryScreen screen;
  editor_state = EditorState{};
  test::ScriptedKeys keys{13};
  heap_set_budget(100000);
  ASSERT_EQ(allocate_work_areas(), 0);
  EXPECT_EQ(save_presentation("never.pre"), 1);
  EXPECT_EQ(MemoryScreen::row(&screen.shown[0], 0), padded("Error 16: No text in presentation."));
  // Opening for reading creates nothing, so null proves the file is absent, provided the working
  // directory held no never.pre before.
  EXPECT_EQ(std::fopen("never.pre", "r"), nullptr);
  release_work_areas();
}

}  // namespace
}  // namespace lf

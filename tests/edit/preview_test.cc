// The editor's compositions of the open page: F2 on the graphics screen,
// the exact (Ctrl-T) and estimated (Ctrl-S) position of the cursor's
// character, stops inside the composition coming back to the editor, and
// the memory limits display of Set Options. Driven by scripted keys and
// read back from the text cells and the graphics display memory.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compose/composition_mode.h"
#include "compose/page_objects.h"
#include "edit/editor_messages.h"
#include "platform/heap.h"
#include "platform/key_source.h"
#include "platform/video.h"
#include "tests/support/editor_run.h"
#include "tests/support/file_text.h"
#include "tests/support/memory_display.h"
#include "tests/support/test_font.h"

namespace lf::test {
namespace {

constexpr int F2 = 183, F10 = 191, CtrlS = 19, CtrlT = 20, Home = 194, End = 202;
const std::string Enter_ = EnterSymbol;

// Polls that find no key, so that the measurements and the composition's
// Esc checks between keys find none.
std::vector<int> idle() { return std::vector<int>(200, KeyNone); }
std::vector<int> rights(int n) { return std::vector<int>(static_cast<std::size_t>(n), Right); }
const std::vector<int> SaveAndExit = {Esc, Enter, Enter};

// An editor with a graphics display. c40 is the test font (every glyph 10
// dots wide, blank 6, cell 20 high) or the shipped one.
struct Editor : EditorRun {
  explicit Editor(long heap = 256000, bool shipped_font = false) : EditorRun(heap) {
    if (shipped_font) {
      dir.write("c40.key", read_file(std::string(LUMAFOIL_BUILD_DIR) + "/data/fonts/c40.key"));
    } else {
      std::vector<uint8_t> index = make_test_font_index();
      dir.write("c40.key", std::string(index.begin(), index.end()));
    }
  }
  // Edits `text` with `keys`, saves and exits; the saved file.
  std::string edit(bool custom, const std::string& text, const std::vector<int>& keys) {
    dir.write("talk.pre", text);
    std::vector<std::string> args = custom ? std::vector<std::string>{"/e", "talk"} : std::vector<std::string>{"talk"};
    EXPECT_EQ(run(args, keys + SaveAndExit), 0);
    EXPECT_EQ(keys_left, 0);
    return dir.read("talk.pre");
  }
  MemoryDisplay display;
};

// Index of the first presented screen whose row `r` is `text`, or -1.
int first_screen_with(const EditorRun& e, int r, const std::string& text) {
  for (std::size_t i = 0; i < e.screen.shown.size(); ++i)
    if (MemoryScreen::row(&e.screen.shown[i], r) == text) return static_cast<int>(i);
  return -1;
}

bool showed_rows(const EditorRun& e, const std::vector<std::string>& rows) {
  for (const MemoryScreen::Screen& s : e.screen.shown) {
    bool all = true;
    for (std::size_t r = 0; r < rows.size() && all; ++r) all = MemoryScreen::row(&s, static_cast<int>(r)) == rows[r];
    if (all) return true;
  }
  return false;
}

bool showed_on_row0(const EditorRun& e, const std::string& text) {
  for (const MemoryScreen::Screen& s : e.screen.shown)
    if (MemoryScreen::row(&s, 0).find(text) != std::string::npos) return true;
  return false;
}

int count_tones(const EditorRun& e, int frequency) {
  int n = 0;
  for (auto& t : e.screen.tones) n += t.first == frequency;
  return n;
}

// Row 0 of an editor message: the text, then "Type" and the Enter symbol
// at column 69.
std::string message_row(const std::string& text) {
  std::string row = text;
  row.resize(69, ' ');
  return row + "Type " + Enter_;
}

// The rows of the preview holding lit pixels inside its frame (the frame's
// left and right columns are the ends of its top line).
std::string rows_inside_frame(const MemoryDisplay::Memory& m) {
  int left = -1, right = -1;
  for (int x = 0; x < 640; ++x)
    if (MemoryDisplay::lit(x, 0, m.data())) {
      if (left < 0) left = x;
      right = x;
    }
  std::string out;
  int first = -1;
  for (int y = 1; y < 200; ++y) {
    bool any = false;
    for (int x = left + 1; x < right && !any; ++x) any = MemoryDisplay::lit(x, y, m.data());
    if (any && first < 0) first = y;
    if (!any && first >= 0) {
      out += (out.empty() ? "" : " ") + std::to_string(first) + ".." + std::to_string(y - 1);
      first = -1;
    }
  }
  return out;
}

const char* const Justified = ".full\r\naa bb cc\r\n";

TEST(PreviewPosition, CtrlTIsWhereJustificationPutsTheCharacterCtrlSFromTheLeftMargin) {
  // In dots: the margins are 60 and 900, the first line's top 72. Full
  // justification spreads "aa bb cc" (72 dots) over 839: letter gaps get
  // 10 and one more for the first, the two blanks 358 each, so the first c
  // stands at 869. Unjustified it follows "aa bb " at 60 + 52 = 112; the
  // estimate's vertical place is below the line, at 92.
  struct Case {
    int key;
    std::string row1;
  } cases[] = {
      {CtrlT, " Horiz. pos.:     869                   Vert. pos.:       72"},
      {CtrlS, " Horiz. pos.:     112                   Vert. pos.:       92"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Editor editor;
    auto keys = std::vector<int>{F10, Enter} + idle() + std::vector<int>{Down} + rights(6) + idle() +
                std::vector<int>{c.key} + idle() + std::vector<int>{Home} + idle() + std::vector<int>{Home} + idle();
    EXPECT_EQ(editor.edit(true, Justified, keys), Justified);  // the marker is gone again
    int shown = first_screen_with(editor, 1, c.row1);
    ASSERT_GE(shown, 0);
    // The status row comes back two passes later.
    bool back = false;
    for (std::size_t i = static_cast<std::size_t>(shown); i < editor.screen.shown.size(); ++i)
      back = back || MemoryScreen::row(&editor.screen.shown[i], 1).rfind(" Line length:", 0) == 0;
    EXPECT_TRUE(back);
    EXPECT_EQ(editor.display.opened, 0);  // nothing goes to the graphics screen
  }
}

TEST(PreviewPosition, CtrlTWantsTheCursorOnACharacterOfText) {
  const std::string text = ".full\r\naa \\F1bb\r\n";
  struct Case {
    const char* name;
    std::vector<int> keys;
  } cases[] = {
      {"on a dot-command line", {}},
      {"at the line end", {Down, End}},
      // \F1: the letter of a backslash command lands nowhere on the page.
      {"on a backslash command", std::vector<int>{Down} + rights(4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor editor;
    auto keys = c.keys + idle() + std::vector<int>{CtrlT} + idle() + std::vector<int>{Enter};
    EXPECT_EQ(editor.edit(true, text, keys), text);
    EXPECT_TRUE(showed_rows(editor, {message_row("Error 48: Cursor must be positioned on a text character."),
                                     "Type " + Enter_ + ", move cursor to text character, and try again."}));
  }
}

TEST(PreviewPosition, EscDuringCtrlTGivesTheStatusRowsBack) {
  Editor editor;
  // The Esc waits while the page is composed.
  auto keys = std::vector<int>{Down, Right} + idle() + std::vector<int>{CtrlT, Esc} + idle();
  EXPECT_EQ(editor.edit(true, Justified, keys), Justified);
  for (const MemoryScreen::Screen& s : editor.screen.shown) {
    EXPECT_EQ(MemoryScreen::row(&s, 1).find("Horiz. pos.:"), std::string::npos);
    EXPECT_EQ(MemoryScreen::row(&s, 0).find("Error"), std::string::npos);
  }
}

TEST(Preview, APageTooLongForThePreviewAreaStopsWith135AndTheEditorGoesOn) {
  // The preview area is 13% of the heap: 2600 bytes of 20000 hold five of
  // these lines' objects, 33280 of 256000 all twelve.
  std::string text;
  for (int i = 10; i < 22; ++i) text += "A line long enough to fill the preview area " + std::to_string(i) + "\r\n";
  const std::string failure = "Error 135: Page too long for preview; use Review on Screen.";
  struct Case {
    long heap;
    bool too_long;
  } cases[] = {{20000, true}, {256000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heap);
    Editor editor(c.heap);
    auto keys = idle() + std::vector<int>{F2} + idle() + std::vector<int>{Enter} + idle();
    EXPECT_EQ(editor.edit(true, text, keys), text);
    EXPECT_EQ(showed_rows(editor, {failure, "", "Type " + Enter_ + " to continue."}), c.too_long);
    EXPECT_EQ(editor.display.waits.size(), c.too_long ? 0u : 1u);  // the preview frame's wait
    EXPECT_EQ(editor.display.opened, 1);
    EXPECT_EQ(editor.display.closed, 1);
    EXPECT_EQ(video_mode(), 2);
    EXPECT_EQ(composition_mode, CompositionMeasure);
  }
  // Ctrl-T composes in the same area and shows the stop as a message.
  Editor editor(20000);
  auto keys = idle() + std::vector<int>{Right, CtrlT} + idle() + std::vector<int>{Enter};
  EXPECT_EQ(editor.edit(true, text, keys), text);
  EXPECT_GE(first_screen_with(editor, 0, message_row(failure)), 0);
  EXPECT_EQ(editor.display.opened, 0);
}

// The preview and Ctrl-T build their objects in the editor's preview area;
// once they are over the object list must no longer point there, or the
// next run in the process (a print, a test) would write into the area after
// the editor gave it back, and give it back a second time.
TEST(Preview, TheObjectListIsPutBackAfterEachComposition) {
  {
    Editor editor;
    const std::string text = "Hello world\r\n";
    auto keys = idle() + std::vector<int>{F2} + idle() + std::vector<int>{Enter} + idle() +
                std::vector<int>{Right, CtrlT} + idle();
    EXPECT_EQ(editor.edit(true, text, keys), text);
    EXPECT_EQ(editor.display.waits.size(), 1u);
    EXPECT_EQ(object_list.buffer, nullptr);
    EXPECT_EQ(object_list.taken, nullptr);
    EXPECT_EQ(object_list.end, ObjectBufferSize);
  }
  // The next run takes a block of its own from the budget.
  heap_set_budget(DefaultHeapBudget);
  const long free_before = heap_free();
  ASSERT_TRUE(take_object_buffer());
  EXPECT_EQ(heap_free(), free_before - ObjectBufferSize);
  give_object_buffer();
}

TEST(Preview, F2ShowsThePageAndCountsItsErrorsForMessage49WithWarningWithMessage) {
  // Two lines with an illegal backslash command: two counted diagnostics.
  const std::string body = "Hello \\q world\r\nMore \\q text\r\n";
  const std::string message = "Error 49.2: Text formatting errors during Preview.";
  struct Case {
    const char* name;
    bool custom;
    std::vector<int> option;  // keys in the F10 menu
    bool warned;
  } cases[] = {
      {"custom mode starts with beep only", true, {}, false},
      {"custom mode, Warning with message", true, std::vector<int>{F10} + rights(6) + std::vector<int>{Enter}, true},
      {"section mode starts with a message", false, {}, true},
      {"section mode, Warning beep only", false, std::vector<int>{F10} + rights(4) + std::vector<int>{Enter}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor editor(256000, true);
    std::string text = c.custom ? body : ".section A\r\n" + body;
    auto keys = c.option + idle() + std::vector<int>{F2} + idle() + std::vector<int>{Enter} + idle();
    if (c.warned) keys = keys + std::vector<int>{Enter};
    EXPECT_EQ(editor.edit(c.custom, text, keys), text);
    EXPECT_EQ(showed_rows(editor, {message_row(message),
                                   "Type " + Enter_ + ", use Verify Presentation in Main Menu to locate errors."}),
              c.warned);
    ASSERT_EQ(editor.display.waits.size(), 1u);
    // Both lines drawn as bars below the top margin (72 of 792 dots, 18 of
    // the frame's 198 rows).
    std::string rows = rows_inside_frame(editor.display.waits[0]);
    EXPECT_EQ(rows.rfind("18..", 0), 0u) << rows;
    EXPECT_EQ(count_tones(editor, 300), 1);  // the preview's warning tone
  }
}

TEST(Preview, F2AfterEachKindOfFormattingErrorShowsMessage49) {
  // Each page has one counted diagnostic after a text line: an unknown dot
  // command, margins that leave no room, a font number the page lacks.
  struct Case {
    const char* name;
    const char* line;
  } cases[] = {
      {"unknown dot command", ".zz junk"},
      {"margins past the page", ".margins 9i 1i"},
      {"font number out of range", "Text in \\f9nine"},
  };
  const std::string message = "Error 49.1: Text formatting errors during Preview.";
  for (const Case& c : cases) {
    for (bool custom : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (custom ? ", custom mode" : ", section mode"));
      Editor editor(256000, true);
      std::string text = std::string(custom ? "" : ".section A\r\n") + "Hello\r\n" + c.line + "\r\n";
      // Custom mode warns with a beep until "Warning with message" is set.
      std::vector<int> option =
          custom ? std::vector<int>{F10} + rights(6) + std::vector<int>{Enter} : std::vector<int>{};
      auto keys =
          option + idle() + std::vector<int>{F2} + idle() + std::vector<int>{Enter} + idle() + std::vector<int>{Enter};
      EXPECT_EQ(editor.edit(custom, text, keys), text);
      EXPECT_TRUE(showed_rows(editor, {message_row(message),
                                       "Type " + Enter_ + ", use Verify Presentation in Main Menu to locate errors."}));
    }
  }
}

TEST(Preview, F2WithoutAGraphicsScreenGivesMessage41) {
  EditorRun editor;
  ::setenv("LUMAFOIL_DISPLAY", "png:", 1);  // no presenter can be had
  set_graphics_presenter(nullptr);
  editor.dir.write("talk.pre", "Body\r\n");
  EXPECT_EQ(editor.run({"/e", "talk"}, std::vector<int>{F2, Enter} + SaveAndExit), 0);
  ::unsetenv("LUMAFOIL_DISPLAY");
  EXPECT_TRUE(showed_rows(editor, {message_row("Error 41: Color/Graphics Adapter not installed."),
                                   "Preview needs a window, or LUMAFOIL_DISPLAY=terminal|sixel|kitty|blocks|png:DIR"}));
  EXPECT_EQ(editor.dir.read("talk.pre"), "Body\r\n");
  // A setting of no known form is named, one too long for the row cut short
  // before the forms that can be used.
  const struct {
    const char* setting;
    const char* hint;
  } unknown_cases[] = {
      {"vga", "LUMAFOIL_DISPLAY=vga is unknown: use terminal|sixel|kitty|blocks|png:DIR"},
      {"pngs:/tmp/shots", "LUMAFOIL_DISPLAY=pngs:/tm... is unknown: use terminal|sixel|kitty|blocks|png:DIR"},
  };
  for (const auto& c : unknown_cases) {
    SCOPED_TRACE(c.setting);
    EditorRun unknown;
    unknown.dir.write("talk.pre", "Body\r\n");
    ::setenv("LUMAFOIL_DISPLAY", c.setting, 1);
    EXPECT_EQ(unknown.run({"/e", "talk"}, std::vector<int>{F2, Enter} + SaveAndExit), 0);
    ::unsetenv("LUMAFOIL_DISPLAY");
    EXPECT_TRUE(unknown.screen.showed_row(c.hint));
  }
}

TEST(Preview, StopsInsideTheCompositionComeBackToTheEditorInTextMode) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> keys;
    std::vector<std::string> failure;  // the top rows, none for Esc
    int display_error = 0;             // the pictures' output fails with this errno
  } cases[] = {
      {"Esc at the preview frame", "Body\r\n", idle() + std::vector<int>{F2} + idle() + std::vector<int>{Esc}, {}},
      // Opening the page already reports the font (and turns counting off).
      {"a font that cannot be read",
       ".font nofont\r\nBody\r\n",
       std::vector<int>{Enter} + idle() + std::vector<int>{F2} + idle() + std::vector<int>{Enter},
       // The name ends its line; the blank lines follow.
       {"Error 26: Font file not found. File b:nofont.key", "", "", "Type " + Enter_ + " to continue."}},
      {"Esc at the failure's wait",
       ".font nofont\r\nBody\r\n",
       std::vector<int>{Enter} + idle() + std::vector<int>{F2} + idle() + std::vector<int>{Esc},
       {"Error 26: Font file not found. File b:nofont.key", "", "", "Type " + Enter_ + " to continue."}},
      {"a display output that cannot be written",
       "Body\r\n",
       idle() + std::vector<int>{F2} + idle() + std::vector<int>{Enter},
       {"Error 144: Cannot write the display output.  File f: No space left on device", "", "",
        "Type " + Enter_ + " to continue."},
       ENOSPC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor editor;
    if (c.display_error != 0) editor.display.fails_with = {"f", c.display_error};
    EXPECT_EQ(editor.edit(true, c.text, c.keys + idle()), c.text);
    if (!c.failure.empty()) {
      EXPECT_TRUE(showed_rows(editor, c.failure));
    }
    EXPECT_FALSE(showed_on_row0(editor, "to continue."));
    EXPECT_EQ(editor.display.opened, 1);
    EXPECT_EQ(editor.display.closed, 1);
    EXPECT_EQ(video_mode(), 2);
    EXPECT_EQ(display_output_failed, nullptr);  // no stop is raised from the pictures outside a preview
    // The editor's screen is back (the last screen is the exit's blank one).
    const MemoryScreen::Screen& last = editor.screen.shown[editor.screen.shown.size() - 2];
    EXPECT_EQ(MemoryScreen::row(&last, 0).rfind(" File talk.pre", 0), 0u);
  }
}

TEST(SetOptions, MemoryLimitsShowHowMuchOfEachWorkAreaIsUsed) {
  // 256000 bytes: 56 font blocks of 2048, 56320 bytes of text, 3626 line
  // records of 12 and 33280 bytes of preview. "Body" and its LF and CR are
  // 6 characters; its preview used a text line of 16 bytes, five character
  // records and the end marker.
  Editor editor;
  auto keys = idle() + std::vector<int>{F2} + idle() + std::vector<int>{Enter} + idle() + std::vector<int>{F10} +
              rights(4) + std::vector<int>{Enter, 'x', Enter} + idle();
  EXPECT_EQ(editor.edit(true, "Body\r\n", keys), "Body\r\n");
  const std::vector<std::string> rows = {
      "Using     6 out of 56320 characters in presentation file.",
      "Using     1 out of  3626 commands and lines on this page.",
      "Using     1 out of    56 fonts in presentation file.",
      "Using    67 out of 33280 bytes memory for screen preview.",
      "",
      "Total memory available  = 256000 bytes",
  };
  int shown = -1;
  for (std::size_t i = 0; i < editor.screen.shown.size() && shown < 0; ++i) {
    bool all = true;
    for (std::size_t r = 0; r < rows.size() && all; ++r)
      all = MemoryScreen::row(&editor.screen.shown[i], static_cast<int>(r)) == rows[r];
    if (all) shown = static_cast<int>(i);
  }
  ASSERT_GE(shown, 0);
  const MemoryScreen::Screen& s = editor.screen.shown[static_cast<std::size_t>(shown)];
  // What is left is below what the work areas left over (8200 bytes): the
  // font and tab lists of the open page come from it.
  std::string remaining = MemoryScreen::row(&s, 6);
  const std::string head = "Remaining memory        = ";
  ASSERT_EQ(remaining.rfind(head, 0), 0u) << remaining;
  long left = std::stol(remaining.substr(head.size()));
  EXPECT_GT(left, 0);
  EXPECT_LT(left, 8200);
  EXPECT_EQ(remaining, head + std::to_string(left) + " bytes");
  EXPECT_EQ(MemoryScreen::row(&s, 20), "Type " + Enter_);
  EXPECT_EQ(count_tones(editor, 39), 1);  // the x
  // Enter gives the editor's screen back.
  bool back = false;
  for (std::size_t i = static_cast<std::size_t>(shown); i < editor.screen.shown.size(); ++i)
    back = back || MemoryScreen::row(&editor.screen.shown[i], 0).rfind(" File talk.pre", 0) == 0;
  EXPECT_TRUE(back);
}

}  // namespace
}  // namespace lf::test

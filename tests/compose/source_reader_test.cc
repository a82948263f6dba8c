/*
 * Exercises the reading of source lines from a presentation, from an include file and from page
 * text held in memory. The fixture writes a small presentation, makes it the current input in the
 * global run state, and the tests pull lines out of it while checking the line buffer, flags and
 * counters. A line stays pending until pending_line is cleared, so a test must clear it before
 * another read can bring a new line.
 */
#include "compose/source_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "compose/composition_state.h"
#include "compose/fatal_error.h"
#include "compose/format_state.h"
#include "compose/run_state.h"
#include "platform/heap.h"
#include "tests/support/fake_console.h"
#include "tests/support/format_fixture.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

class SourceReader : public ::testing::Test {
 protected:
  void SetUp() override {
    test::fresh_format_state();
    print_options = PrintOptions{};
    run_state = RunState{};
    composition_state = CompositionState{};
  }
  // Drops the open presentation before the fixture's members, the temporary directory among them,
  // are destroyed.
  void TearDown() override { run_state = RunState{}; }

  // current_input only borrows the pointer that presentation_file owns, so both change together.
  // Clearing pending_line lets a test open a second presentation while a line of the first is
  // still pending. A failing ASSERT_NE leaves this helper only, not the calling test.
  void open(const std::string& bytes) {
    dir.write("talk.pre", bytes);
    run_state.presentation_file = dos_open("talk.pre", FileMode::read_text);
    ASSERT_NE(run_state.presentation_file, nullptr);
    run_state.current_input = run_state.presentation_file.get();
    run_state.pending_line = run_state.end_of_input = 0;
  }
  // Takes the next pending line; "<end>" at the end of input.
  std::string next() {
    read_source_line();
    if (run_state.end_of_input) return "<end>";
    run_state.pending_line = 0;
    return line_buffer;
  }
  // Gives the message number of the FatalStop that f throws, or 0 when f returns normally. The
  // plain function pointer admits only lambdas without captures. stop_name keeps its old value
  // when nothing is thrown.
  int stop_of(void (*f)()) {
    try {
      f();
    } catch (const FatalStop& s) {
      stop_name = s.name;
      return s.message;
    }
    return 0;
  }

  test::TempDir dir;
  test::FakeConsole console;
  std::string stop_name;
};

// Up to 255 characters fit; 256 come back as 255 with LineTooLong. Byte 8A ends a line because 8A
// & 7F = 0A, and a leading 1A ends the input although text follows. Its literal is split since the
// hex escape would otherwise swallow the "a" of "after".
TEST_F(SourceReader, ReadLineLengthsAndEnds) {
  const struct {
    std::string bytes;
    int result;
    std::string line;
  } cases[] = {
      {std::string(255, 'a') + "\nz", LineRead, std::string(255, 'a')},
      {std::string(256, 'b') + "\nz", LineTooLong, std::string(255, 'b')},
      {std::string(300, 'c') + "\x8A"
                               "z",
       LineTooLong, std::string(255, 'c')},  // low 7 bits: LF
      {"last line", LineRead, "last line"},
      {"dos\r\nz", LineRead, "dos"},
      {"\nz", LineRead, ""},
      {"", LineEnd, ""},
      {"\x1a"
       "after ctrl-z\n",
       LineEnd, ""},
  };
  for (const auto& c : cases) {
    dir.write("f.txt", c.bytes);
    auto f = dos_open("f.txt", FileMode::read_text);
    char buf[LineBufferSize];
    EXPECT_EQ(read_line(buf, LineBufferSize, *f), c.result) << c.bytes.substr(0, 20);
    EXPECT_EQ(std::string(buf), c.line) << c.bytes.substr(0, 20);
    // Picks the cases with a second line. Reading "z" next proves that the surplus was discarded
    // up to the line end: of 300 characters, 45 are dropped and not returned as another line.
    if (c.result == LineTooLong || c.line == "dos" || c.line.size() == 255 || c.line.empty()) {
      if (c.result != LineEnd) {
        EXPECT_EQ(read_line(buf, LineBufferSize, *f), LineRead);
        EXPECT_STREQ(buf, "z");
      }
    }
  }
}

// The repeated read leaves input_line at 1, so a pending line is counted once. The last line
// counts too, though no newline ends it.
TEST_F(SourceReader, PendingLineAndLineNumbers) {
  open(".pa\nfirst\nsecond");
  read_source_line();
  read_source_line();  // still pending: nothing more is read
  EXPECT_STREQ(line_buffer, ".pa");
  EXPECT_EQ(is_page_line(), 1);
  EXPECT_EQ(run_state.input_line, 1);
  run_state.pending_line = 0;
  EXPECT_EQ(next(), "first");
  EXPECT_EQ(next(), "second");
  EXPECT_EQ(run_state.input_line, 3);
  EXPECT_EQ(next(), "<end>");
  EXPECT_EQ(is_page_line(), 0);
}

TEST_F(SourceReader, ATooLongLineIsCutWithDiagnostic207) {
  open("ok\n" + std::string(256, 'x') + "\nnext\n");
  EXPECT_EQ(next(), "ok");
  EXPECT_EQ(next(), std::string(255, 'x'));
  EXPECT_EQ(composition_state.error_count, 1);
  EXPECT_EQ(console.text, " Truncated line with too many characters.  Line 2:\r\n" + std::string(255, 'x') + "\r\n");
  EXPECT_EQ(std::string(message_copy), std::string(255, 'x'));
  EXPECT_EQ(next(), "next");
}

// The first three characters decide, so ".PAGE 1i" is a page line, while ".p" is too short and a
// leading space rules " .pa" out.
TEST_F(SourceReader, PageAndScreenLinesInEitherCase) {
  const struct {
    const char* line;
    int page, screen;
  } cases[] = {{".pa", 1, 0}, {".PAGE 1i", 1, 0}, {".Pa", 1, 0}, {".sc c", 0, 1}, {".SCROLL", 0, 1},
               {"pa", 0, 0},  {" .pa", 0, 0},     {".p", 0, 0},  {".s", 0, 0},    {"", 0, 0}};
  for (const auto& c : cases) {
    open(std::string(c.line) + "\n");
    read_source_line();
    EXPECT_EQ(is_page_line(), c.page) << c.line;
    EXPECT_EQ(is_screen_line(), c.screen) << c.line;
  }
}

// The step starts at 5 so that 9 can only come from the skipped .sc line. The page line that ends
// the skip stays pending for the caller; once it is released, the second skip meets no further
// page line and runs to the end of input.
TEST_F(SourceReader, SkipPageKeepsScrollSettingsAndStopsAtTheNextPage) {
  open(".pa\ntext\n.sc n a 9\n.ta 1i\n.pa 2\nnext page\n");
  read_source_line();
  run_state.pending_line = 0;
  format_state.scroll_step = 5;
  skip_page();
  EXPECT_EQ(format_state.scroll_clear, 'n');
  EXPECT_EQ(format_state.scroll_style, 'a');
  EXPECT_EQ(format_state.scroll_step, 9);
  EXPECT_EQ(run_state.pending_line, 1);
  EXPECT_STREQ(line_buffer, ".pa 2");
  run_state.pending_line = 0;
  skip_page();
  EXPECT_EQ(run_state.end_of_input, 1);
}

// input_line stays at 2 through both included lines. The read after "inside 2" finds the include
// exhausted, closes it and delivers "three" from the presentation in the same call.
TEST_F(SourceReader, IncludedLinesAreNotCountedAndReadingGoesOnBehindTheInclude) {
  dir.write("part.pre", "inside 1\ninside 2");
  open("one\n.in part\nthree\n");
  EXPECT_EQ(next(), "one");
  EXPECT_EQ(next(), ".in part");
  open_include_file("part");
  EXPECT_EQ(run_state.include_flag, 1);
  EXPECT_EQ(next(), "inside 1");
  EXPECT_EQ(next(), "inside 2");
  EXPECT_EQ(run_state.input_line, 2);
  EXPECT_EQ(next(), "three");
  EXPECT_EQ(run_state.input_line, 3);
  EXPECT_EQ(run_state.include_flag, 0);
  EXPECT_EQ(run_state.include_file, nullptr);
}

TEST_F(SourceReader, IncludeNamesGetExtensionAndFileDrive) {
  const char* drive_dir = "drive_c";
  dir.write(std::string(drive_dir) + "/notes.pre", "from drive c\n");
  ::setenv("LUMAFOIL_DRIVE_C", (dir.path() + "/" + drive_dir).c_str(), 1);
  // The bare name "notes" becomes c:notes.pre, and the environment variable maps drive c to the
  // subdirectory, the only place where that file exists.
  std::strcpy(format_state.file_drive, "c:");
  open(".in notes\nback\n");
  EXPECT_EQ(next(), ".in notes");
  open_include_file("notes");
  EXPECT_EQ(next(), "from drive c");
  EXPECT_EQ(next(), "back");
  ::unsetenv("LUMAFOIL_DRIVE_C");
}

TEST_F(SourceReader, IncludeStops) {
  open("x\n");
  dir.write("a.pre", "a\n");
  // A bad name, a missing file, a second level.
  EXPECT_EQ(stop_of([] { open_include_file("bad*name"); }), 120);
  EXPECT_EQ(stop_name, "bad*name");
  EXPECT_EQ(stop_of([] { open_include_file("missing"); }), 121);
  EXPECT_EQ(stop_name, "b:missing.pre");
  EXPECT_EQ(stop_of([] { open_include_file("a"); }), 0);
  // Needs the include of "a" above to be still open. No second.pre exists, yet the stop is 119 and
  // not 121, so nesting is refused before the file is looked for.
  EXPECT_EQ(stop_of([] { open_include_file("second"); }), 119);
  EXPECT_EQ(stop_name, "second");
}

// a.pre exists, so only the null include_file at the end shows that these calls returned without
// opening it.
TEST_F(SourceReader, IncludeDoesNothingInListModeDisabledOrWithoutAName) {
  open("x\n");
  dir.write("a.pre", "a\n");
  EXPECT_EQ(stop_of([] { open_include_file(nullptr); }), 0);
  EXPECT_EQ(stop_of([] { open_include_file(""); }), 0);
  print_options.list = 1;
  EXPECT_EQ(stop_of([] { open_include_file("a"); }), 0);
  print_options.list = 0;
  run_state.include_flag = -1;
  EXPECT_EQ(stop_of([] { open_include_file("a"); }), 0);
  EXPECT_EQ(run_state.include_file, nullptr);
}

// One byte below the probe size stops, the exact size is enough. The second attempt also shows
// that the failed one left no include open, which would give 119. The budget is global, so it is
// restored at the end.
TEST_F(SourceReader, IncludeWithoutHeapForItsBufferStopsWith132) {
  open("x\n");
  dir.write("a.pre", "a\n");
  long before = heap_free();
  heap_set_budget(IncludeProbeSize - 1);
  EXPECT_EQ(stop_of([] { open_include_file("a"); }), 132);
  EXPECT_EQ(stop_name, "b:a.pre");
  heap_set_budget(IncludeProbeSize);
  EXPECT_EQ(stop_of([] { open_include_file("a"); }), 0);
  EXPECT_EQ(heap_free(), IncludeProbeSize);  // the probe went back
  heap_set_budget(before);
}

}  // namespace
}  // namespace lf

namespace lf {
namespace {

// TextSource holds pointers into page, which must outlive it. Unlike read_line, a cut line still
// returns LineRead here; otherwise the loop would end after two lines.
TEST(EditorSourceLine, LinesOfTheOpenPage) {
  std::string page = ".left\nfirst line\n" + std::string(300, 'x') + "\nlast";
  TextSource source{page.data(), page.data() + page.size()};
  char buffer[256];
  std::vector<std::string> lines;
  while (editor_source_line(buffer, sizeof buffer, source) == LineRead) lines.push_back(buffer);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], ".left");
  EXPECT_EQ(lines[2], std::string(255, 'x'));  // the rest of a longer line is skipped
  EXPECT_EQ(lines[3], "last");
}

}  // namespace
}  // namespace lf

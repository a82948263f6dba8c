/*
 * Writes small files into a temporary directory, pulls them back through the source reader line by
 * line and compares text, result codes, console output and global state. Most tests go through
 * open(), which makes a file the current input, and then next(), which takes one line out of
 * line_buffer; include tests call open_include_file() between two such reads to switch the input.
 * Because the reader keeps its position and flags in global structs, they are reset before each
 * fixture test. The editor test at the end needs none of this and reads from memory.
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
  // Drops the open files held in run_state before the fixture's members, among them the temporary
  // directory, are destroyed.
  void TearDown() override { run_state = RunState{}; }

  // May be called repeatedly in one test: pending_line and end_of_input are cleared so the new
  // file starts fresh, but input_line keeps counting. current_input is a plain pointer into
  // presentation_file, which stays the owner, so the two must be set in this order.
  void open(const std::string& bytes) {
    dir.write("talk.pre", bytes);
    run_state.presentation_file = dos_open("talk.pre", FileMode::read_text);
    ASSERT_NE(run_state.presentation_file, nullptr);
    run_state.current_input = run_state.presentation_file.get();
    run_state.pending_line = run_state.end_of_input = 0;
  }
  // Takes the next pending line; "<end>" at the end of input.
  std::string next() {
    // A line stays pending until someone clears the flag, and a further read would then return the
    // same line. Clearing it here makes successive next() calls advance.
    read_source_line();
    if (run_state.end_of_input) return "<end>";
    run_state.pending_line = 0;
    return line_buffer;
  }
  // Returns the message number of the stop, or 0 if f came back normally; in that case stop_name
  // still holds the name from an earlier stop. The plain function pointer means that lambdas
  // passed in can't capture.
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
    // buf starts uninitialized, so the cases with LineEnd also prove that an empty string is
    // stored at the end of input.
    EXPECT_EQ(std::string(buf), c.line) << c.bytes.substr(0, 20);
    // Picks the cases that have a second line, to show that the first read consumed its line
    // completely: with 256 b's, the surplus b and the line feed are gone and "z" follows. "last
    // line" has no successor, and the inner test drops the empty inputs.
    if (c.result == LineTooLong || c.line == "dos" || c.line.size() == 255 || c.line.empty()) {
      if (c.result != LineEnd) {
        EXPECT_EQ(read_line(buf, LineBufferSize, *f), LineRead);
        EXPECT_STREQ(buf, "z");
      }
    }
  }
}

// How a file's bytes become lines: a file that is valid UTF-8 with a
// multi-byte character is read in code-page spelling, any other file byte
// for byte. Each case reads its file's lines to the end.
TEST_F(SourceReader, DecodingUTF8AndKeepingCodePageFiles) {
  const std::string a254(254, 'a'), a255(255, 'a');
  std::string e255;  // 255 two-byte characters
  // 510 bytes in the file, but 255 characters once spelled in the code page, which is exactly what
  // fits.
  for (int i = 0; i < 255; ++i) e255 += "\xC3\xA9";
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // "!" in front: read as LineTooLong
    // Each character is listed once, in order of first appearance: the "uncoded" case prints three
    // question marks but expects two entries.
    std::vector<char32_t> uncoded;   // of the first line
  } cases[] = {
      {"UTF-8 accents",
       "caf\xC3\xA9 cr\xC3\xA8me\n\xC3\x87"
       "a",
       {"caf\x82 cr\x8Ame",
        "\x80"
        "a"},
       {}},
      {"code page kept", "caf\x82 cr\x8Ame\n", {"caf\x82 cr\x8Ame"}, {}},
      {"plain forms",
       "\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\xA6 \xE2\x82\xAC\xC2\xA0\xE2\x84\xA2\n",
       {"\"q\" ... EUR TM"},
       {}},
      {"uncoded", "\xE6\xBC\xA2 \xF0\x9F\x98\x80 \xE6\xBC\xA2\n", {"? ? ?"}, {U'\u6F22', U'\U0001F600'}},
      {"BOM skipped", "\xEF\xBB\xBFhi \xC3\xA9\n", {"hi \x82"}, {}},
      {"BOM of an ASCII file", "\xEF\xBB\xBFhi\r\n", {"hi"}, {}},
      {"cut at a line's end", "caf\xC3\n\xC3\xA9\n", {"caf\xC3", "\xC3\xA9"}, {}},
      {"cut at the end", "\xC3\xA9\xC3", {"\xC3\xA9\xC3"}, {}},
      {"overlong form", "\xC0\xAF \xC3\xA9\n", {"\xC0\xAF \xC3\xA9"}, {}},
      {"overlong three bytes", "\xE0\x80\xAF \xC3\xA9\n", {"\xE0\x80\xAF \xC3\xA9"}, {}},
      {"surrogate", "\xED\xA0\x80 \xC3\xA9\n", {"\xED\xA0\x80 \xC3\xA9"}, {}},
      {"ends at byte 26", "\xC3\xA9\n\x1A\xFF", {"\x82"}, {}},
      // Lengths count the spelled characters.
      {"255 two-byte characters fit", e255 + "\nz", {std::string(255, '\x82'), "z"}, {}},
      {"at the limit",
       a254 + "\xC3\xA9"
              "b\nz",
       {"!" + a254 + "\x82", "z"},
       {}},
      {"a plain form cut at the limit", a254 + "\xE2\x80\xA6\nz", {"!" + a254 + ".", "z"}, {}},
      {"past the limit", a255 + "\xC3\xA9\nz", {"!" + a255, "z"}, {}},
      // As in the code page, the skipped rest ends at a code with a line
      // feed in its low seven bits (138).
      {"skipping ends at 138", a255 + "x\xC3\xA8rest\nz", {"!" + a255, "rest", "z"}, {}},
      {"skipping ends at 138 in the code page", a255 + "x\x8Arest\nz", {"!" + a255, "rest", "z"}, {}},
      {"cut at the limit in a code-page file", a254 + "\xC3\nz", {a254 + "\xC3", "z"}, {}},
  };
  for (const auto& c : cases) {
    dir.write("f.txt", c.bytes);
    auto f = dos_open("f.txt", FileMode::read_text);
    ASSERT_NE(f, nullptr);
    char buf[LineBufferSize];
    std::vector<std::string> lines;
    UncodedChars uncoded, first;
    for (int got; (got = read_line(buf, LineBufferSize, *f, &uncoded)) != LineEnd;) {
      lines.push_back((got == LineTooLong ? "!" : "") + std::string(buf));
      // Copied at once, because the same object is handed to the reads of the later lines.
      if (lines.size() == 1) first = uncoded;
    }
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(std::vector<char32_t>(first.characters, first.characters + first.count), c.uncoded) << c.name;
  }
}

TEST_F(SourceReader, AnUncodedCharacterGivesDiagnostic214ForItsLine) {
  open(".pa\nA \xE6\xBC\xA2 b\n");
  EXPECT_EQ(next(), ".pa");
  EXPECT_EQ(next(), "A ? b");
  EXPECT_EQ(composition_state.error_count, 1);
  // The message shows the code point and the original UTF-8 bytes, while the line quoted below it
  // already has the question mark.
  EXPECT_EQ(console.text, " Printed ? for a character without a code: U+6F22 \xE6\xBC\xA2  Line 2:\r\nA ? b\r\n");
}

TEST_F(SourceReader, PendingLineAndLineNumbers) {
  open(".pa\nfirst\nsecond");
  read_source_line();
  read_source_line();  // still pending: nothing more is read
  EXPECT_STREQ(line_buffer, ".pa");
  EXPECT_EQ(is_page_line(), 1);
  // Still 1 after two calls, so a repeated read of a pending line isn't counted either.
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
  // The 256th x was discarded with its line feed and doesn't turn up as a line of its own.
  EXPECT_EQ(next(), "next");
}

TEST_F(SourceReader, PageAndScreenLinesInEitherCase) {
  // The dot must be in the first column and two letters must follow, so " .pa" and ".p" fail;
  // further letters, as in ".PAGE", do no harm.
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

TEST_F(SourceReader, SkipPageKeepsScrollSettingsAndStopsAtTheNextPage) {
  open(".pa\ntext\n.sc n a 9\n.ta 1i\n.pa 2\nnext page\n");
  read_source_line();
  run_state.pending_line = 0;
  // A value different from the 9 in the skipped .sc line, so the check below can't pass by
  // accident.
  format_state.scroll_step = 5;
  skip_page();
  EXPECT_EQ(format_state.scroll_clear, 'n');
  EXPECT_EQ(format_state.scroll_style, 'a');
  EXPECT_EQ(format_state.scroll_step, 9);
  // The page line that ended the skip is left pending for the next reader.
  EXPECT_EQ(run_state.pending_line, 1);
  EXPECT_STREQ(line_buffer, ".pa 2");
  // Takes ".pa 2" so that the second skip starts behind it; no page line follows, and it runs to
  // the end of input.
  run_state.pending_line = 0;
  skip_page();
  EXPECT_EQ(run_state.end_of_input, 1);
}

TEST_F(SourceReader, IncludedLinesAreNotCountedAndReadingGoesOnBehindTheInclude) {
  dir.write("part.pre", "inside 1\ninside 2");
  open("one\n.in part\nthree\n");
  EXPECT_EQ(next(), "one");
  // Reading returns the .in line like any other; the switch happens in the explicit call that
  // follows.
  EXPECT_EQ(next(), ".in part");
  open_include_file("part");
  EXPECT_EQ(run_state.include_flag, 1);
  EXPECT_EQ(next(), "inside 1");
  EXPECT_EQ(next(), "inside 2");
  EXPECT_EQ(run_state.input_line, 2);
  // The end of the included file is not reported as an end of input: the same call goes on in the
  // presentation.
  EXPECT_EQ(next(), "three");
  EXPECT_EQ(run_state.input_line, 3);
  EXPECT_EQ(run_state.include_flag, 0);
  EXPECT_EQ(run_state.include_file, nullptr);
}

TEST_F(SourceReader, EachFileIsReadInItsOwnEncoding) {
  dir.write("part.pre", "caf\xC3\xA9\n");  // UTF-8 inside a code-page presentation
  // The lone \x82 makes the whole presentation a code-page file, so its \xC3\xA9 stays two
  // characters although the include turned the same bytes into one.
  open("caf\x82\n.in part\n\xC3\xA9\x82\n");
  EXPECT_EQ(next(), "caf\x82");
  EXPECT_EQ(next(), ".in part");
  open_include_file("part");
  EXPECT_EQ(next(), "caf\x82");
  EXPECT_EQ(next(), "\xC3\xA9\x82");
}

TEST_F(SourceReader, IncludeNamesGetExtensionAndFileDrive) {
  const char* drive_dir = "drive_c";
  dir.write(std::string(drive_dir) + "/notes.pre", "from drive c\n");
  ::setenv("LUMAFOIL_DRIVE_C", (dir.path() + "/" + drive_dir).c_str(), 1);
  // The drive is put in front and the extension behind, so "notes" is looked up as c:notes.pre.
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
  // A missing file is reported by its completed name, a bad name as it was given.
  EXPECT_EQ(stop_name, "b:missing.pre");
  // Succeeds and leaves the include open, which the next call needs to hit the nesting limit.
  // "second" doesn't exist, yet the stop is 119 and not 121: nesting is checked before the file is
  // looked for.
  EXPECT_EQ(stop_of([] { open_include_file("a"); }), 0);
  EXPECT_EQ(stop_of([] { open_include_file("second"); }), 119);
  EXPECT_EQ(stop_name, "second");
}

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
  // a.pre exists, so a null pointer here shows that the calls returned before opening it.
  EXPECT_EQ(run_state.include_file, nullptr);
}

TEST_F(SourceReader, IncludeWithoutHeapForItsBufferStopsWith132) {
  open("x\n");
  dir.write("a.pre", "a\n");
  long before = heap_free();
  // One byte less than the probe needs; the exact size is enough further down. That second attempt
  // also shows that the failed one left no include open, or it would stop with 119.
  heap_set_budget(IncludeProbeSize - 1);
  EXPECT_EQ(stop_of([] { open_include_file("a"); }), 132);
  EXPECT_EQ(stop_name, "b:a.pre");
  heap_set_budget(IncludeProbeSize);
  EXPECT_EQ(stop_of([] { open_include_file("a"); }), 0);
  EXPECT_EQ(heap_free(), IncludeProbeSize);  // the probe went back
  // The budget outlives the test and SetUp doesn't reset it, so it has to be put back here.
  heap_set_budget(before);
}

}  // namespace
}  // namespace lf

namespace lf {
namespace {

TEST(EditorSourceLine, LinesOfTheOpenPage) {
  std::string page = ".left\nfirst line\n" + std::string(300, 'x') + "\nlast";
  // Holds pointers into page, which must stay unchanged while lines are read.
  TextSource source{page.data(), page.data() + page.size()};
  char buffer[256];
  std::vector<std::string> lines;
  while (editor_source_line(buffer, sizeof buffer, source) == LineRead) lines.push_back(buffer);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], ".left");
  // Unlike read_line, a cut line still gives LineRead here; any other result would have ended the
  // loop before "last".
  EXPECT_EQ(lines[2], std::string(255, 'x'));  // the rest of a longer line is skipped
  EXPECT_EQ(lines[3], "last");
}

}  // namespace
}  // namespace lf

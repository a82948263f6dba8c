/*
 * Checks how a run ends: stop_run takes a FatalStop, prints the termination line and the error
 * text, closes what the run had open and returns an exit status, while fatal_message_text turns a
 * message number into its words. The state it reads is global, so the fixture resets print_options
 * and run_state before each case and collects the results in a fake console and a recorded
 * printer. A stop can itself need the printer, to go to the next sheet and finish it, so the later
 * cases cover a finish that fails and a second stop after the first.
 */
#include "print/fatal_messages.h"

#include <gtest/gtest.h>

#include "compose/format_state.h"
#include "compose/renderer.h"
#include "compose/run_state.h"
#include "print/printer_request.h"
#include "tests/support/fake_console.h"
#include "tests/support/recorded_printer.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

class StopRun : public ::testing::Test {
 protected:
  void SetUp() override {
    print_options = PrintOptions{};
    run_state = RunState{};
  }
  test::FakeConsole console;
  test::RecordedPrinter printer;
};

// Line and page are 0 here because SetUp resets run_state and the table test leaves it alone.
constexpr const char* Termination = "\n\n\n\rLumafoil print program terminated at input line 0, output page 0\r\n";

TEST_F(StopRun, TheErrorLineOfEachKindOfMessage) {
  // The name is added only when there is one: 102 with lfconf.dat gets a space, the name and a
  // second line end, while 107 without a name ends right after "File". Number 99 has no text of
  // its own, yet the line still shows 99 beside "Internal error."
  const struct {
    int message;
    const char* name;
    const char* tail;
  } cases[] = {
      {113, "", "Error 113: <3>Invalid page range.</3>\r\n"},
      {102, "lfconf.dat", "Error 102: <3>Cannot read configuration file.  File</3><3> </3><3>lfconf.dat</3>\r\n\r\n"},
      {107, "", "Error 107: <3>Invalid presentation file name.  File</3>\r\n"},
      {150, "", "Error 150: <3>Internal error.</3>\r\n"},
      {99, "", "Error 99: <3>Internal error.</3>\r\n"},
      {142, "", "Error 142: <3>Invalid request for page range or number of copies.</3>\r\n"},
      {StopWithTerminationLine, "", "\r\n"},
  };
  for (const auto& c : cases) {
    // The console gathers text across calls, so without this each comparison would also see the
    // earlier cases.
    console.marked.clear();
    EXPECT_EQ(stop_run(FatalStop{c.message, c.name}), 2) << c.message;
    EXPECT_EQ(console.marked, std::string(Termination) + c.tail) << c.message;
  }
}

TEST_F(StopRun, WhereTheRunStoppedIsShown) {
  run_state.input_line = 4;
  run_state.page_number = 3;
  stop_run(FatalStop{121, "b:part.pre"});
  EXPECT_EQ(console.text,
            "\n\n\n\rLumafoil print program terminated at input line 4, output page 3\r\n"
            "Error 121: Cannot read file.  File b:part.pre\r\n\r\n");
}

// StopQuietly is the one stop here that returns 0; the stops with a message, and the one with only
// a termination line, return 2.
TEST_F(StopRun, QuietStopPrintsNothingAndEndsWithStatusZero) {
  print_options.screen = 1;
  EXPECT_EQ(stop_run(FatalStop{StopQuietly, ""}), 0);
  EXPECT_EQ(console.text, "");
}

TEST_F(StopRun, ClosesTheFilesAndThePrinter) {
  run_state.presentation_file = std::make_unique<DosFile>(std::tmpfile(), FileMode::read_text, "p");
  test::TempDir dir;
  // An earlier file under the same name shows whether the stopped run replaces it: the four bytes
  // written below must not reach i.pif without a commit.
  dir.write("i.pif", "old");
  run_state.print_image_file = std::make_unique<OutputFile>();
  ASSERT_EQ(run_state.print_image_file->open("i.pif"), 0);
  run_state.print_image_file->write("half", 4);
  stop_run(FatalStop{113, ""});
  EXPECT_EQ(run_state.presentation_file, nullptr);
  EXPECT_EQ(run_state.print_image_file, nullptr);
  EXPECT_EQ(dir.read("i.pif"), "old");  // a stopped run's print image is not put in place
  EXPECT_EQ(printer.closes, 1);
}

TEST_F(StopRun, APrinterThatFailsWhileFinishingDoesNotStopTwice) {
  // The configured model has no family: finishing it raises 114 inside the
  // stop, which is swallowed; the original message is the one shown.
  run_state.printer = {printer_request, nullptr};
  run_state.printer_open = 1;
  EXPECT_EQ(stop_run(FatalStop{115, "prn"}), 2);
  EXPECT_NE(console.text.find("Error 115: Cannot create file.  File prn"), std::string::npos);
  // The flag must drop even though finishing threw, or a later stop would try to finish the same
  // printer again.
  EXPECT_EQ(run_state.printer_open, 0);
}

// Gathers each request as "op:first value ", so an advance by 692 is logged as "6:692 ". It
// outlives a test and is only appended to, so it is cleared before each stop that is checked.
std::string requests;
int record_request(int op, const PrinterArgs& args) {
  requests += std::to_string(op) + ":" + std::to_string(args.value[0]) + " ";
  return 0;
}

TEST_F(StopRun, AnOpenPrinterGoesToTheNextSheetAndIsFinished) {
  format_state = FormatState{};
  // With 100 rows already used of a 792-row page, the stop has to advance 792 - 100 = 692 rows to
  // reach the next sheet.
  format_state.page_length = 792;
  render_state = RenderState{};
  render_state.rows_since_page_boundary = 100;
  run_state.printer.request = record_request;
  run_state.printer_open = 1;
  requests.clear();
  stop_run(FatalStop{StopWithTerminationLine, ""});
  EXPECT_EQ(requests, "6:692 4:0 ");  // advance to the next sheet, then finish
  requests.clear();
  stop_run(FatalStop{113, ""});  // the printer is no longer open
  EXPECT_EQ(requests, "");
}

// The numbers 145 and -3 lie on either side of the table, so a lookup must check both ends before
// it indexes.
TEST(FatalMessage, SharedTextsAndNumbersOutsideTheTable) {
  EXPECT_STREQ(fatal_message_text(120), fatal_message_text(121));
  EXPECT_STREQ(fatal_message_text(135), "Page too long for preview; use Review on Screen.");
  EXPECT_STREQ(fatal_message_text(140), "Color/Graphics Adapter not installed.");
  EXPECT_STREQ(fatal_message_text(144), "Cannot write the display output.  File");
  EXPECT_STREQ(fatal_message_text(145), "Internal error.");
  EXPECT_STREQ(fatal_message_text(-3), "Internal error.");
}

}  // namespace
}  // namespace lf

// lfprint end to end: the built program in a temporary folder with its own
// lfconf.dat, printer bytes going to a file there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "print/printer_request.h"
#include "tests/support/file_text.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

// The expected outputs are laid out a console line a source line, so this
// file keeps its own layout.
// clang-format off

namespace lf {
namespace {

const std::string LfprintPath = std::string(LUMAFOIL_BUILD_DIR) + "/print/lfprint";
// Every page starts with the default font, so the shipped fonts must be found.
const std::string FontSearch = std::string("LUMAFOIL_APPEND=") + LUMAFOIL_BUILD_DIR + "/data/fonts";

// The start-up text for the .qq 1 configuration that SetUp writes. A run that stops earlier, on a
// bad lfconf.dat or on Esc caught at start-up, prints none of it, so those expectations begin with
// terminated(0, 0) instead.
const std::string Banner =
    "\r\n\nLumafoil  version 1.11 \r\n"
    "Press the Esc key to end.\r\n\n"
    "Configuration information:\r\n"
    "Epson MX-80 or FX-80 printer\r\n"
    "Horizontal page size = 960, Vertical page size = 792\r\n";

std::string terminated(int line, int page) {
  return "\n\n\n\rLumafoil print program terminated at input line " + std::to_string(line) + ", output page " +
         std::to_string(page) + "\r\n";
}

// The continue key's name as a terminal shows it.
const std::string ContinueKey = "\u25c4\u2500\u2518";

const std::string Talk =
    ".pa\nPage one\n.sc n w 3\n"
    ".pa\nPage two\n"
    ".pa\nPage three\n";

// Gives each test a temporary folder of its own with a valid configuration and the three-page
// presentation. Standard output and printer bytes are kept apart: run() returns the first, and the
// second go to printer.out in the folder.
class Lfprint : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("lfconf.dat", ".qq 1\r\n.qg c\r\n");
    dir.write("talk.pre", Talk);
  }
  // With no keys the input is at its end from the start. The single-sheet wait then goes on to the
  // next page, while the missing-font prompt takes the end as Esc and stops the run, so the
  // default suits tests with /si but not ones that expect a font prompt to be answered.
  test::ProgramRun run(const std::vector<std::string>& args, const std::string& keys = "") {
    return test::run_program(LfprintPath, args, keys, {"LUMAFOIL_PRINTER=" + dir.path() + "/printer.out", FontSearch});
  }
  // Shows the output of the last run that completed, because a run that stops leaves an earlier
  // printer.out as it was. After a second run in the same test, check its status before trusting
  // an unchanged result.
  std::string printed() const { return dir.read("printer.out"); }
  test::TempDir dir;
};

TEST_F(Lfprint, CommandLinesAndTheirOutcome) {
  // Page numbers out of range end in error 113, malformed options and bad copy or serial counts in
  // 142, and an option given twice, even once short and once long as in /l/list, in 143. The large
  // values guard against 16-bit wrapping: 65538 would wrap to 2 and make /p:2:65538 look like a
  // valid range. The last page may lie beyond the presentation, so 1:1000 is accepted. A count of
  // 0 copies ends right after the banner.
  const struct {
    std::vector<std::string> args;
    // For the serial cases, the last copy's number is what counts: 32766 with two copies ends at
    // 32766 + 2 - 1 = 32767 and passes, while 32767 with two would need 32768.
    int status;
    std::string ending;  // the last bytes of standard output
  } cases[] = {
      {{"talk", "/l"}, 0, "Printing file b:talk.pre from page 1 to last page.\r\n"},
      {{"talk", "/l", "/p:2"}, 0, "Printing file b:talk.pre from page 2 to last page.\r\n"},
      {{"TALK.PRE/l/page:2:3"}, 0, "Printing file b:TALK.PRE from page 2 to page 3.\r\n"},
      {{"talk", "/L", "/P:3:5"}, 0, "Printing file b:talk.pre from page 3 to page 5.\r\n"},
      {{"talk", "/l", "/p:0"}, 2, terminated(0, 0) + "Error 113: Invalid page range.\r\n"},
      {{"talk", "/l", "/p:5:3"}, 2, terminated(0, 0) + "Error 113: Invalid page range.\r\n"},
      {{"talk", "/l", "/p:1:1000"}, 0, "Printing file b:talk.pre from page 1 to page 1000.\r\n"},
      {{"talk", "/l", "/p:-2"}, 2, terminated(0, 0) + "Error 113: Invalid page range.\r\n"},
      {{"talk", "/l", "/p:70000"}, 2, terminated(0, 0) + "Error 113: Invalid page range.\r\n"},
      {{"talk", "/l", "/p:2:65538"}, 2, terminated(0, 0) + "Error 113: Invalid page range.\r\n"},
      {{"talk", "/l", "/c:70000"}, 2,
       terminated(0, 0) + "Error 142: Invalid request for page range or number of copies.\r\n"},
      {{"talk", "/p:3:5:7"}, 2,
       terminated(0, 0) + "Error 142: Invalid request for page range or number of copies.\r\n"},
      {{"talk", "/o:"}, 2, terminated(0, 0) + "Error 142: Invalid request for page range or number of copies.\r\n"},
      {{"talk", "/pa"}, 2, terminated(0, 0) + "Error 142: Invalid request for page range or number of copies.\r\n"},
      {{"talk", "/c:-1"}, 2, terminated(0, 0) + "Error 142: Invalid request for page range or number of copies.\r\n"},
      // Copies whose serial numbers would pass the largest one.
      {{"talk", "/s:32767", "/c:2", "/l"}, 2,
       terminated(0, 0) + "Error 142: Invalid request for page range or number of copies.\r\n"},
      {{"talk", "/s:32766", "/c:2", "/l"}, 0, "Printing file b:talk.pre from page 1 to last page.\r\n"},
      {{"talk", "/s:32767", "/l"}, 0, "Printing file b:talk.pre from page 1 to last page.\r\n"},
      {{"talk", "/o:TALK.PRE"}, 2, terminated(0, 0) + "Error 109: Cannot create file.  File b:TALK.PRE\r\n\r\n"},
      {{"talk", "/l/list"}, 2,
       terminated(0, 0) + "Error 143: Invalid request for page range or number of copies.\r\n"},
      {{"talk", "/p:2", "/page:3"}, 2,
       terminated(0, 0) + "Error 143: Invalid request for page range or number of copies.\r\n"},
      {{}, 2, terminated(0, 0) + "Error 107: Invalid presentation file name.  File\r\n"},
      {{"bad*name"}, 2, terminated(0, 0) + "Error 107: Invalid presentation file name.  File bad*name\r\n\r\n"},
      {{"missing"}, 2, terminated(0, 0) + "Error 108: Cannot read file.  File b:missing.pre\r\n\r\n"},
      {{"talk", "/o:bad*out"}, 2, terminated(0, 0) + "Error 139: Cannot create file.  File bad*out\r\n\r\n"},
      {{"talk", "/o:nodir\\out"}, 2, terminated(0, 0) + "Error 109: Cannot create file.  File b:nodir\\out.pif\r\n\r\n"},
      {{"talk", "/c:0", "/l"}, 0, Banner},
      {{"talk", "other", "/l", "/d1", "/d2", "/s:4", "/si"}, 0, "Printing file b:talk.pre from page 1 to last page.\r\n"
                                                               "Type " + ContinueKey + " to continue. \r\n"
                                                               "Type " + ContinueKey + " to continue. \r\n"
                                                               "Type " + ContinueKey + " to continue. \r\n"},
  };
  for (const auto& c : cases) {
    // The empty argument list is one of the cases, so args[0] may be read only after the check.
    std::string label = c.args.empty() ? "(no arguments)" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    test::ProgramRun r = run(c.args);
    EXPECT_EQ(r.status, c.status) << label;
    // Has to be an ASSERT: with shorter output the subtraction below would wrap round to a huge
    // position and substr would throw instead of reporting the case.
    ASSERT_GE(r.out.size(), c.ending.size()) << label << ": " << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - c.ending.size()), c.ending) << label;
  }
}

// The table above covers the error number, with the name in capitals. Here the bytes of the
// presentation and the reason on standard error are what matters.
TEST_F(Lfprint, ThePresentationIsNeverOverwrittenByThePrintImage) {
  test::ProgramRun r = run({"talk", "/o:talk.pre"});
  EXPECT_EQ(dir.read("talk.pre"), Talk);
  EXPECT_EQ(r.err, "lfprint: talk.pre: it is the presentation being read\n");
}

TEST_F(Lfprint, ListingIsTheWholeOutputAndThePrinterGetsTheLines) {
  // Byte 0x82 is 130 in decimal and is listed as \130. The illegal .xx line is listed like any
  // other, with no diagnostic, and each line feed becomes CR LF.
  dir.write("talk.pre", ".pa\nCaf\x82\n.xx\n");
  test::ProgramRun r = run({"talk", "/list"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Banner + "Printing file b:talk.pre from page 1 to last page.\r\n");
  EXPECT_EQ(printed(), ".pa\r\nCaf\\130\r\n.xx\r\n\f");
  // A print image is no place for a listing: the printer still gets it.
  r = run({"talk", "/list", "/o:talk.pif"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(printed(), ".pa\r\nCaf\\130\r\n.xx\r\n\f");
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/talk.pif"));
}

TEST_F(Lfprint, PagesBeforeTheFirstAreSkippedScrollLinesAndAll) {
  test::ProgramRun r = run({"talk", "/l", "/p:2:2"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(printed(), ".pa\r\nPage two\r\n\f");
  r = run({"talk", "/l", "/p:3"});
  EXPECT_EQ(printed(), ".pa\r\nPage three\r\n\f");
  r = run({"talk", "/l", "/p:9"});  // beyond the end: nothing but the form feed
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(printed(), "\f");
}

TEST_F(Lfprint, TextBeforeTheFirstPageLineIsPageOne) {
  // The text ahead of the first .pa already makes up page 1, so that .pa opens page 2. In Talk,
  // where .pa is the very first line, it opens page 1 instead.
  dir.write("talk.pre", "no page line\n.pa\nsecond\n");
  run({"talk", "/l", "/p:2"});
  EXPECT_EQ(printed(), ".pa\r\nsecond\r\n\f");
  run({"talk", "/l", "/p:1:1"});
  EXPECT_EQ(printed(), "no page line\r\n\f");
}

TEST_F(Lfprint, TwoCopiesListTheSelectedPagesTwice) {
  // Each copy repeats the announcement and closes with its own form feed, so the second copy
  // starts on a new sheet.
  test::ProgramRun r = run({"talk", "/l", "/c:2", "/p:2:2"});
  EXPECT_EQ(r.status, 0);
  const std::string line = "Printing file b:talk.pre from page 2 to page 2.\r\n";
  EXPECT_EQ(r.out, Banner + line + line);
  EXPECT_EQ(printed(), ".pa\r\nPage two\r\n\f.pa\r\nPage two\r\n\f");
}

TEST_F(Lfprint, AnEmptyPresentationEndsAfterTheAnnouncement) {
  dir.write("empty.pre", "");
  test::ProgramRun r = run({"empty", "/l"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Banner + "Printing file b:empty.pre from page 1 to last page.\r\n");
  // Not even a form feed is sent, unlike a page range beyond the end of a presentation that has
  // pages, which sends one.
  EXPECT_EQ(printed(), "");
}

TEST_F(Lfprint, ConfigurationFailuresNameTheFile) {
  std::remove((dir.path() + "/lfconf.dat").c_str());
  test::ProgramRun r = run({"talk"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, terminated(0, 0) + "Error 102: Cannot read configuration file.  File lfconf.dat\r\n\r\n");
  dir.write("lfconf.dat", ".qg c\n");
  r = run({"talk"});
  EXPECT_EQ(r.out, terminated(0, 0) + "Error 138: Invalid configuration file.  File lfconf.dat\r\n\r\n");
  dir.write("lfconf.dat", ".qq 99\n");
  r = run({"talk"});
  EXPECT_EQ(r.out, terminated(0, 0) + "Error 105: Invalid configuration file.  File lfconf.dat\r\n\r\n");
}

// Model 24 is a valid configuration, so its name and page size are printed before the run stops.
// The order is fixed: configuration, then the line about the destination (the screen size for /o,
// the file name for /o:slides), then error 114.
TEST_F(Lfprint, APrinterWithoutADriverStopsAtStartWith114) {
  dir.write("lfconf.dat", ".qq 24\n");
  // Banner cannot be used here because it names the Epson printer.
  const std::string banner24 =
      "\r\n\nLumafoil  version 1.11 \r\nPress the Esc key to end.\r\n\nConfiguration information:\r\n"
      "Toshiba 1350 printer\r\nHorizontal page size = 960, Vertical page size = 792\r\n";
  const std::string error = terminated(0, 0) + "Error 114: Invalid configuration file.  File\r\n";
  test::ProgramRun r = run({"talk"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, banner24 + error);
  r = run({"talk", "/o"});
  EXPECT_EQ(r.out, banner24 + "Screen horizontal size = 640, Vertical size = 200\r\n" + error);
  r = run({"talk", "/o:slides"});
  EXPECT_EQ(r.out, banner24 + "Writing print image file b:slides.pif.\r\n" + error);
  EXPECT_EQ(dir.read("slides.pif"), "");
  EXPECT_EQ(printed(), "");
}

// The buffers are taken in more than one step: 19999 bytes stop the run at error 111, while 28703
// get past that point and stop it at 112. A value that is no number is told apart from both with
// 110.
TEST_F(Lfprint, TooLittleMemoryForTheBuffers) {
  const struct {
    const char* heap;
    const char* error;
  } cases[] = {
      {"LUMAFOIL_HEAP=19999", "Error 111: Not enough memory.\r\n"},
      {"LUMAFOIL_HEAP=28703", "Error 112: Not enough memory.\r\n"},
      {"LUMAFOIL_HEAP=plenty", "Error 110: Internal error.\r\n"},
  };
  for (const auto& c : cases) {
    // Calls run_program directly because run() has no way to pass another environment setting. The
    // run stops before a printer matters, so none is named.
    test::ProgramRun r = test::run_program(LfprintPath, {"talk", "/l"}, "", {c.heap, FontSearch});
    EXPECT_EQ(r.status, 2) << c.heap;
    // The banner comes first: the configuration has been read and reported before the buffers are
    // asked for.
    EXPECT_EQ(r.out, Banner + terminated(0, 0) + c.error) << c.heap;
    // The budget that is no number is the user's to mend: standard error names it.
    const bool bad = std::string(c.heap) == "LUMAFOIL_HEAP=plenty";
    EXPECT_EQ(r.err, bad ? "lfprint: LUMAFOIL_HEAP=plenty is not a number of bytes: give a whole number such as "
                           "256000, or unset it for that default\n"
                         : "")
        << c.heap;
  }
}

TEST_F(Lfprint, EscEndsTheRunWithTheTerminationLineOnly) {
  // Without the lock, Esc is noticed before the banner is printed. No error text follows the
  // termination line, as the user asked for the stop.
  test::ProgramRun r = run({"talk", "/l"}, "\x1b");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, terminated(0, 0) + "\r\n");
  // The lock option leaves Esc to the single-sheet wait, which honours it;
  // the stop comes after the next page's .pa line was read (line 4).
  r = run({"talk", "/l", "/lock", "/si"}, "\x1b");
  EXPECT_EQ(r.status, 2);
  // The wait text is followed directly by the termination line. The CR LF that ends it elsewhere
  // appears when the wait is answered with a continue key.
  EXPECT_EQ(r.out, Banner + "Printing file b:talk.pre from page 1 to last page.\r\n"
                            "Type " + ContinueKey + " to continue. " + terminated(4, 1) + "\r\n");
}

TEST_F(Lfprint, SingleSheetWaitsForAContinueKeyAfterEachPage) {
  // x is ignored; Space and the extended PgDn (0 then scan code 81) go on.
  test::ProgramRun r = run({"talk", "/l", "/lo", "/si", "/p:1:2"}, std::string("x \0Q", 4));
  EXPECT_EQ(r.status, 0);
  const std::string wait = "Type " + ContinueKey + " to continue. \r\n";
  EXPECT_EQ(r.out, Banner + "Printing file b:talk.pre from page 1 to page 2.\r\n" + wait + wait);
}

TEST_F(Lfprint, ThePrinterIsAPathOrACommandAndItsFailuresStopTheRun) {
  dir.write("talk.pre", "one line\n");
  // Changes nothing but the printer setting, so each run lists the same one-line file and the
  // results can be compared byte for byte.
  auto with_printer = [&](const std::string& printer) {
    return test::run_program(LfprintPath, {"talk", "/l"}, "", {"LUMAFOIL_PRINTER=" + printer, FontSearch});
  };
  // A leading bar makes the rest a shell command that receives the printer bytes on its standard
  // input.
  test::ProgramRun r = with_printer("|cat > piped.out");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("piped.out"), "one line\r\n\f");
  r = with_printer(dir.path() + "/no/such/folder/lp0");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("Error 115: Cannot create file.  File " + dir.path() + "/no/such/folder/lp0\r\n"),
            std::string::npos);
  r = with_printer("|cat > /dev/null; exit 3");  // a command that fails is a failed write
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("Error 115: Cannot create file.  File |cat > /dev/null; exit 3\r\n"), std::string::npos);
  // A file at the printer's path is written by the rule of every output: a
  // link there is replaced and its target kept, the file's mode stays, and
  // a run that stops leaves the old file as it was.
  dir.write("kept", "theirs");
  // lp0 is a link to kept. Writing through the link would change kept, so its old text below shows
  // that the link itself was replaced by a regular file.
  std::filesystem::create_symlink(dir.path() + "/kept", dir.path() + "/lp0");
  dir.write("printer.out", "old");
  // Mode 0640 is unlikely to come from default file creation, so finding it again after the run
  // shows that it was carried over to the new contents.
  std::filesystem::permissions(dir.path() + "/printer.out", std::filesystem::perms(0640));
  for (const char* name : {"lp0", "printer.out"}) {
    r = with_printer(dir.path() + "/" + name);
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_EQ(dir.read(name), "one line\r\n\f") << name;
  }
  EXPECT_FALSE(std::filesystem::is_symlink(dir.path() + "/lp0"));
  EXPECT_EQ(dir.read("kept"), "theirs");
  EXPECT_EQ(std::filesystem::status(dir.path() + "/printer.out").permissions(), std::filesystem::perms(0640));
  dir.write("talk.pre", ".pa\nPage one\n.pa\nPage two\n");
  // Esc arrives at the wait after page one, when that page has already been listed. The file still
  // holds the text of the previous run, so the output takes its place at the printer's path at the
  // end of a completed run and not line by line.
  r = test::run_program(LfprintPath, {"talk", "/l", "/lock", "/si"}, "\x1b",
                        {"LUMAFOIL_PRINTER=" + dir.path() + "/printer.out", FontSearch});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(dir.read("printer.out"), "one line\r\n\f");
}

TEST_F(Lfprint, ScreenShows) {
  // No presenter at all: no display server and no PNG folder.
  const std::vector<std::string> no_display{"DISPLAY", "WAYLAND_DISPLAY", "LUMAFOIL_DISPLAY", FontSearch};
  test::ProgramRun r = test::run_program(LfprintPath, {"talk", "/screen"}, "", no_display);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, terminated(0, 0) + "Error 140: Color/Graphics Adapter not installed.\r\n");
  // A display is available through the PNG folder in this run, so the error can come from the
  // adapter code alone.
  dir.write("lfconf.dat", ".qq 1\n.qg none\n");  // adapter code 0 is never there
  r = test::run_program(LfprintPath, {"talk", "/screen"}, "",
                        {"LUMAFOIL_DISPLAY=png:" + dir.path(), FontSearch});
  EXPECT_EQ(r.out, terminated(0, 0) + "Error 140: Color/Graphics Adapter not installed.\r\n");

  // A show prints nothing, ignores the copies and ends at .ex with status 0.
  dir.write("lfconf.dat", ".qq 1\n.qg c\n");
  dir.write("show.pre", ".pa\n.wa 0\n.ex\n");
  const std::vector<std::string> png{"LUMAFOIL_DISPLAY=png:" + dir.path(), FontSearch};
  // An empty standard output covers three things at once: no banner, no repeat of the announcement
  // for /c:3 and no wait text for /si.
  r = test::run_program(LfprintPath, {"show", "/sc", "/c:3", "/si"}, "", png);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  // Esc ends a show quietly with status 0.
  dir.write("show.pre", ".pa\n.wa 0\n");
  // Esc gives status 0 here but 2 in a listing, because leaving a show is a normal way to end it.
  r = test::run_program(LfprintPath, {"show", "/sc"}, "\x1b", png);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

// On a terminal: keys are read without echo, escape sequences become PC keys,
// and the error texts are red unless NO_COLOR is set.
TEST_F(Lfprint, OnATerminal) {
  const std::vector<std::string> env{"LUMAFOIL_PRINTER=" + dir.path() + "/printer.out", FontSearch};
  // x is thrown away unseen; the PgDn sequence continues; Esc ends.
  test::ProgramRun r = test::run_on_terminal(LfprintPath, {"talk", "/l", "/si", "/lo"}, "x|\x1b[6~|\x1b", env);
  EXPECT_EQ(r.status, 2);
  // This works because no text the run should print contains a small x; the banner's MX-80 and
  // FX-80 have capitals. A new message with an x in it would break the check.
  EXPECT_EQ(r.out.find('x'), std::string::npos);
  EXPECT_NE(r.out.find("terminated at input line 3, output page 2"), std::string::npos) << r.out;
  r = test::run_on_terminal(LfprintPath, {"talk", "/p:0", "/l"}, "", env);
  // The colour wraps the sentence alone: the error number before it stays plain, and the reset
  // follows the full stop directly.
  EXPECT_NE(r.out.find("Error 113: \x1b[91mInvalid page range.\x1b[0m"), std::string::npos) << r.out;
  std::vector<std::string> plain = env;
  plain.push_back("NO_COLOR=1");
  r = test::run_on_terminal(LfprintPath, {"talk", "/p:0", "/l"}, "", plain);
  EXPECT_NE(r.out.find("Error 113: Invalid page range."), std::string::npos) << r.out;
}

// Verifying composes pages, which needs the printer's driver family to have
// started the printer; these run once the Epson family is built.
class LfprintVerify : public Lfprint {
 protected:
  // GTEST_SKIP returns from SetUp and keeps the test body from running. The base SetUp comes after
  // the check and must be called, since it writes lfconf.dat and talk.pre.
  void SetUp() override {
    if (!family_handler(DriverFamily::Epson)) GTEST_SKIP() << "the Epson driver family is not built yet";
    Lfprint::SetUp();
  }
  // What a run of talk with a bare /o prints before its first page: no print image is named, so
  // the screen size is given, and the announcement says Verifying instead of Printing.
  const std::string start = Banner + "Screen horizontal size = 640, Vertical size = 200\r\n" +
                            "Verifying file b:talk.pre from page 1 to last page.\r\n";
  // Verifying waits after each page even without /si. The tests send no keys, and the end of the
  // input lets the run go on.
  const std::string wait = "Type " + ContinueKey + " to continue. \r\n";
};

TEST_F(LfprintVerify, DiagnosticsAreListedWithTheirLineNumberAndLine) {
  dir.write("part.pre", ".yy from the included file\n");
  dir.write("talk.pre", ".pa\n.xx bad\n.in part\n.wa 2\n" + std::string(300, '.') + "\n.pa\n.le\n");
  test::ProgramRun r = run({"talk", "/o"});
  EXPECT_EQ(r.status, 0);
  // Five diagnostics but four errors: the three illegal commands count, and one of the other two
  // is listed without being counted. The count starts again at 0 for page 2, and errors found
  // while verifying leave the status at 0.
  EXPECT_EQ(r.out, start + "\r\nComposing page 1.\r\n"
                   " Ignored an illegal dot command.  Line 2:\r\n.xx bad\r\n"
                   " Ignored an illegal dot command.  Line 3:\r\n.yy from the included file\r\n"
                   " PRINT will ignore SCREEN specific dot commands.  Line 4:\r\n.wa 2\r\n"
                   " Truncated line with too many characters.  Line 5:\r\n" + std::string(255, '.') + "\r\n"
                   " Ignored an illegal dot command.  Line 5:\r\n" + std::string(255, '.') + "\r\n"
                   "4 errors detected.\r\n" + wait +
                   "\r\nComposing page 2.\r\n"
                   "0 errors detected.\r\n" + wait);
  EXPECT_EQ(printed(), "");
}

// A page of 40,000 bad lines: every count and line number exact.
TEST_F(LfprintVerify, CountsPastSixteenBits) {
  std::string talk = ".pa\n";
  for (int i = 0; i < 40000; ++i) talk += ".xx\n";
  dir.write("talk.pre", talk);
  test::ProgramRun r = run({"talk", "/o"});
  EXPECT_EQ(r.status, 0);
  const std::string ending = " Ignored an illegal dot command.  Line 40001:\r\n.xx\r\n"
                             "40000 errors detected.\r\n" + wait;
  ASSERT_GE(r.out.size(), ending.size());
  EXPECT_EQ(r.out.substr(r.out.size() - ending.size()), ending);
  // 32768 is the first line number that does not fit a signed 16-bit value.
  EXPECT_NE(r.out.find("Line 32768:\r\n"), std::string::npos);
}

TEST_F(LfprintVerify, IncludeRules) {
  // An include that cannot be carried out stops the run with its own number: 119 for one inside an
  // included file, 120 for an invalid name, 121 for a file that cannot be read. A .in without a
  // name is just an illegal dot command, counted as one error with status 0.
  const struct {
    std::string talk;
    int status;
    std::string ending;
  } cases[] = {
      {".pa\n.in part\n", 0, "0 errors detected.\r\n" + wait},
      {".pa\n.in nested\n", 2, terminated(2, 1) + "Error 119: Nested include files not allowed.  File part\r\n\r\n"},
      {".pa\n.in nosuch\n", 2, terminated(2, 1) + "Error 121: Cannot read file.  File b:nosuch.pre\r\n\r\n"},
      {".pa\n.in bad*name\n", 2, terminated(2, 1) + "Error 120: Cannot read file.  File bad*name\r\n\r\n"},
      {".pa\n.in\n", 0, " Ignored an illegal dot command.  Line 2:\r\n.in\r\n1 error detected.\r\n" + wait},
  };
  dir.write("part.pre", ".le\n");
  // Its first line is an ordinary command; the .in on its second line is what gets refused,
  // although part.pre itself exists and can be included directly.
  dir.write("nested.pre", ".le\n.in part\n");
  for (const auto& c : cases) {
    dir.write("talk.pre", c.talk);
    test::ProgramRun r = run({"talk", "/o"});
    EXPECT_EQ(r.status, c.status) << c.talk;
    ASSERT_GE(r.out.size(), c.ending.size()) << c.talk << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - c.ending.size()), c.ending) << c.talk;
  }
}

// Names a presentation gives stay inside their drive's folder: the files
// beside the drive's folder (a presentation and a font) are never read.
TEST_F(LfprintVerify, NamesStayOnTheirDrive) {
  // The font pair is copied beside the drive's folder so that ..\c40 names files that do exist.
  // Otherwise a font that is not found would prove nothing.
  const std::string fonts = std::string(LUMAFOIL_BUILD_DIR) + "/data/fonts/";
  dir.write("secret.pre", ".le\n");
  dir.write("c40.key", test::read_file(fonts + "c40.key"));
  dir.write("c40.bdy", test::read_file(fonts + "c40.bdy"));
  dir.write("drive/sub/part.pre", ".le\n");
  // A path may use .. as long as it stays within the drive: sub\..\sub\part goes up once from sub
  // and is accepted, while sub\..\..\secret goes one level higher and fails with 121. A leading
  // backslash means the drive's folder, so \sub\part finds drive/sub/part.pre. The font case gets
  // the missing-font prompt instead of an error number, and the end of the keys then stops it.
  const struct {
    std::string talk;
    int status;
    std::string ending;
  } cases[] = {
      {".pa\n.in \\sub\\part\n", 0, "0 errors detected.\r\n" + wait},
      {".pa\n.in sub\\..\\sub\\part\n", 0, "0 errors detected.\r\n" + wait},
      {".pa\n.in \\etc\\passwd\n", 2, terminated(2, 1) + "Error 121: Cannot read file.  File b:\\etc\\passwd.pre\r\n\r\n"},
      {".pa\n.in ..\\secret\n", 2, terminated(2, 1) + "Error 121: Cannot read file.  File b:..\\secret.pre\r\n\r\n"},
      {".pa\n.in b:..\\secret\n", 2, terminated(2, 1) + "Error 121: Cannot read file.  File b:..\\secret.pre\r\n\r\n"},
      {".pa\n.in sub\\..\\..\\secret\n", 2,
       terminated(2, 1) + "Error 121: Cannot read file.  File b:sub\\..\\..\\secret.pre\r\n\r\n"},
      {".pa\n.fo ..\\c40\nText\n", 2,
       "\r\nFont file b:..\\c40.key not found.\r\nEnter space or " + ContinueKey + " to try again, ESC to abort.\r\n" +
       terminated(2, 1) + "\r\n"},
  };
  for (const auto& c : cases) {
    dir.write("drive/talk.pre", c.talk);
    // LUMAFOIL_DRIVE_B makes the drive folder drive b:, so the temporary folder above it, with
    // secret.pre and the font copies, lies outside. That is why talk.pre is written under drive
    // here and not where SetUp puts it.
    test::ProgramRun r = test::run_program(LfprintPath, {"talk", "/o"}, "",
                                           {"LUMAFOIL_PRINTER=" + dir.path() + "/printer.out", FontSearch,
                                            "LUMAFOIL_DRIVE_B=" + dir.path() + "/drive"});
    EXPECT_EQ(r.status, c.status) << c.talk;
    ASSERT_GE(r.out.size(), c.ending.size()) << c.talk << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - c.ending.size()), c.ending) << c.talk;
  }
  // Nor is a print image written beside the drive's folder.
  dir.write("drive/talk.pre", ".pa\nText\n");
  test::ProgramRun r = test::run_program(LfprintPath, {"talk", "/o:..\\x"}, "",
                                         {"LUMAFOIL_PRINTER=" + dir.path() + "/printer.out", FontSearch,
                                          "LUMAFOIL_DRIVE_B=" + dir.path() + "/drive"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("Error 109: Cannot create file.  File b:..\\x.pif\r\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "lfprint: b:..\\x.pif: No such file or directory\n");
  // Looks at the host's file system directly, past the program's own drive names: ..\x would have
  // landed in the temporary folder itself.
  EXPECT_EQ(::access((dir.path() + "/x.pif").c_str(), F_OK), -1);
}

TEST_F(Lfprint, AMissingFontAsksAgainUntilEscOrTheEndOfTheKeys) {
  dir.write("lfconf.dat", ".qq 1\n.qf nosuch\n");
  const std::string prompt = "\r\nFont file b:nosuch.key not found.\r\nEnter space or " + ContinueKey +
                             " to try again, ESC to abort.\r\n";
  const std::string start = Banner + "Printing file b:talk.pre from page 1 to last page.\r\n";
  // Space tries again; x is no answer; then the keys end, which counts as Esc.
  // (The lock keeps the Esc polls from taking the piped keys first.)
  test::ProgramRun r = run({"talk", "/l", "/lock"}, " x");
  EXPECT_EQ(r.status, 2);
  // Two prompts for two keys: Space repeats the search and fails again, x brings no third prompt,
  // and the end of the input then stops the run.
  EXPECT_EQ(r.out, start + prompt + prompt + terminated(1, 1) + "\r\n");
  r = run({"talk", "/l", "/lock"}, "\x1b");
  EXPECT_EQ(r.out, start + prompt + terminated(1, 1) + "\r\n");
  // One prompt instead of two shows that the Space never reached it. The prompt finds the input at
  // its end and the run stops as with Esc.
  r = run({"talk", "/l"}, " ");  // without the lock the start-up poll takes the key
  EXPECT_EQ(r.out, start + prompt + terminated(1, 1) + "\r\n");
}

}  // namespace
}  // namespace lf
// clang-format on

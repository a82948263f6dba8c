// The line of advice on standard error after the stops where a new user gets
// stuck; the numbered message on standard output stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

const std::string BuildDir = LUMAFOIL_BUILD_DIR;
const std::string FontSearch = "LUMAFOIL_APPEND=" + BuildDir + "/data/fonts";

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(Hints, LfprintSaysWhereTheBytesCanGoAndHowToShowWithoutAWindow) {
  test::TempDir dir;
  dir.write("lfconf.dat", ".qq 1\r\n.qg c\r\n");
  dir.write("q3.pre", ".pa\nHello\n");
  // No printer setting: the built-in device, which a test machine lacks
  // (a folder that does not exist stands in for it when it is there).
  test::ProgramRun r = test::run_program(BuildDir + "/print/lfprint", {"q3"}, "", {"LUMAFOIL_PRINTER", FontSearch});
  ASSERT_EQ(r.status, 2);
  if (r.out.find("Error 115: Cannot create file.  File /dev/usb/lp0\r\n") == std::string::npos)
    GTEST_SKIP() << "this machine has a printer at /dev/usb/lp0";
  EXPECT_EQ(r.err,
            "lfprint: no printer at /dev/usb/lp0: /output:q3.pdf writes a PDF of the pages instead, /output:q3 "
            "the printer's bytes into q3.pif; LUMAFOIL_PRINTER names a device or a |command, such as '|lfpif - "
            "--pdf - | lp' for a printer CUPS reaches\n");
  // On the PDF page printer the output is a PDF whatever its name.
  dir.write("lfconf.dat", ".qq 28\r\n.qg c\r\n");
  r = test::run_program(BuildDir + "/print/lfprint", {"q3"}, "", {"LUMAFOIL_PRINTER", FontSearch});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "lfprint: no printer at /dev/usb/lp0: /output:q3 writes q3.pdf instead; LUMAFOIL_PRINTER names a "
            "device or a |command, such as '|lp' for a printer CUPS reaches\n");
  dir.write("lfconf.dat", ".qq 1\r\n.qg c\r\n");

  // A printer the user named is theirs: the message alone.
  r = test::run_program(BuildDir + "/print/lfprint", {"q3"}, "",
                        {"LUMAFOIL_PRINTER=" + dir.path() + "/no/such/printer", FontSearch});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(ends_with(r.out, "Error 115: Cannot create file.  File " + dir.path() + "/no/such/printer\r\n\r\n"))
      << r.out;
  EXPECT_EQ(r.err, "");
  // So is a print image that cannot be written: the host's reason only.
  r = test::run_program(BuildDir + "/print/lfprint", {"q3", "/o:nodir\\q3"}, "", {"LUMAFOIL_PRINTER", FontSearch});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "lfprint: nodir/q3.pif: No such file or directory\n");

  // No display server and no other presenter.
  r = test::run_program(BuildDir + "/print/lfprint", {"q3", "/screen"}, "",
                        {"DISPLAY", "WAYLAND_DISPLAY", "LUMAFOIL_DISPLAY", FontSearch});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(ends_with(r.out, "Error 140: Color/Graphics Adapter not installed.\r\n")) << r.out;
  EXPECT_EQ(r.err,
            "lfprint: a window needs a reachable DISPLAY or WAYLAND_DISPLAY; without one, LUMAFOIL_DISPLAY=png:DIR "
            "records the show as pictures in DIR and LUMAFOIL_DISPLAY=terminal shows it in this terminal (as sixel "
            "or kitty images, or block characters)\n");
  // A terminal that answers the device attributes without sixel, for a
  // show asked to draw sixel images there.
  r = test::run_on_terminal(BuildDir + "/print/lfprint", {"q3", "/screen"}, "\x1b[?1;2c",
                            {"DISPLAY=", "WAYLAND_DISPLAY=", "LUMAFOIL_DISPLAY=sixel", "NO_COLOR=1", FontSearch}, 100);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("Error 140: Color/Graphics Adapter not installed."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("lfprint: the terminal showed no sixel support; LUMAFOIL_DISPLAY=png:DIR records the show "
                       "as pictures in DIR, LUMAFOIL_DISPLAY=terminal draws it with what this terminal has (block "
                       "characters at least), and without LUMAFOIL_DISPLAY it opens a window on the DISPLAY or "
                       "WAYLAND_DISPLAY"),
            std::string::npos)
      << r.out;
  // An adapter code no display has: the display settings would not help.
  dir.write("lfconf.dat", ".qq 1\r\n.qg none\r\n");
  r = test::run_program(BuildDir + "/print/lfprint", {"q3", "/screen"}, "",
                        {"LUMAFOIL_DISPLAY=png:" + dir.path(), FontSearch});
  EXPECT_TRUE(ends_with(r.out, "Error 140: Color/Graphics Adapter not installed.\r\n")) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST(Hints, LfeditEndingOn45NamesTheLineItsLengthAndTheLimit) {
  test::TempDir dir;
  dir.write("lfconf.dat", ".qq 1\r\n.qg c\r\n");
  const std::string ok57(57, 'a'), dot76 = "." + std::string(75, 'd');
  dir.write("long.pre",
            ".pa\n" + ok57 + "\n" + dot76 + "\n" + std::string(63, 'b') + "\n" + std::string(90, 'c') + "\n");
  dir.write("wide.pre", ".pa\n" + std::string(76, 'a') + "\n" + std::string(77, 'b') + "\n");
  dir.write("esc.pre", ".pa\nOne\nTwo \x1b here\n");
  const struct {
    std::vector<std::string> args;
    std::string hint;
  } cases[] = {
      // Section mode: text lines hold 57, dot lines 76.
      {{"long"},
       "lfedit: b:long.pre line 4 has 63 characters, more than the 57 of a text line in section mode; lfedit /e "
       "takes lines of up to 76\n"},
      {{"/e", "long"},
       "lfedit: b:long.pre line 5 has 90 characters, more than the 76 a line may have; split it with another text "
       "editor\n"},
      {{"wide"},
       "lfedit: b:wide.pre line 2 has 76 characters, more than the 57 of a text line in section mode; lfedit /e "
       "takes lines of up to 76\n"},
      {{"/e", "wide"},
       "lfedit: b:wide.pre line 3 has 77 characters, more than the 76 a line may have; split it with another text "
       "editor\n"},
      {{"esc"},
       "lfedit: b:esc.pre line 3 holds byte 1B at column 5, which cannot be typed in the editor; remove it with "
       "another text editor\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hint);
    test::ProgramRun r = test::run_program(BuildDir + "/edit/lfedit", c.args, "", {FontSearch, "LUMAFOIL_SOUND=off"});
    EXPECT_EQ(r.err, c.hint);
  }
  // A file the editor takes ends without a hint.
  dir.write("fine.pre", ".pa\n" + ok57 + "\n");
  EXPECT_EQ(test::run_program(BuildDir + "/edit/lfedit", {"fine"}, "", {FontSearch, "LUMAFOIL_SOUND=off"}).err, "");
}

TEST(Hints, LfpifNamesTheModelAStreamWasReadAs) {
  test::TempDir dir;
  dir.write("lfconf.dat", ".qq 1\r\n.qg c\r\n");
  dir.write("talk.pre", ".pa\nHello\n");
  ASSERT_EQ(test::run_program(BuildDir + "/print/lfprint", {"talk", "/o:talk"}, "", {FontSearch}).status, 0);
  // Model 1's bytes read as the Sixel printer's, named or from lfconf.dat.
  const std::string Wrong = "lfpif: talk.pif: byte 0: unknown escape sequence 1B 40\n";
  test::ProgramRun r = test::run_program(BuildDir + "/tools/lfpif", {"talk.pif", "--model", "16"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, Wrong +
                       "lfpif: read as model 16 (DEC LA50 (144 dots per inch) printer); a stream printed for another "
                       "model needs --model with that model's number\n");
  dir.write("lfconf.dat", ".qq 16\r\n");
  r = test::run_program(BuildDir + "/tools/lfpif", {"talk.pif"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, Wrong +
                       "lfpif: read as model 16 (DEC LA50 (144 dots per inch) printer), the printer of lfconf.dat; a "
                       "stream printed for another model needs --model with that model's number\n");
  // The right model reads it without a word on standard error.
  r = test::run_program(BuildDir + "/tools/lfpif", {"talk.pif", "--model", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace lf

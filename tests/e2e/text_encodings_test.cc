// Presentations written in UTF-8 print as their code-page spelling does:
// lfprint itself, with the shipped fonts, writing print images to compare.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace lf {
namespace {

const std::string LfprintPath = std::string(LUMAFOIL_BUILD_DIR) + "/print/lfprint";
const std::string FontSearch = std::string("LUMAFOIL_APPEND=") + LUMAFOIL_BUILD_DIR + "/data/fonts";

// The parameter is the number that SetUp writes after .qq in lfconf.dat. Each test gets a new
// fixture object, so no file passes from one test to the next.
class TextEncodings : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { dir.write("lfconf.dat", ".qq " + std::to_string(GetParam()) + "\r\n.qg c\r\n"); }
  // The print image of `text`, and the console output in `out`.
  std::string image(const std::string& text, std::string* out = nullptr) {
    dir.write("talk.pre", text);
    test::ProgramRun r = test::run_program(LfprintPath, {"talk", "/o:talk"}, "", {FontSearch});
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
    // returning a string cannot do.
    EXPECT_EQ(r.status, 0) << r.out;
    if (out) *out = r.out;
    return dir.read("talk.pif");
  }
  test::TempDir dir;
};

TEST_P(TextEncodings, UTF8AndCodePageSpellingsPrintAlike) {
  // The literal is split after \x87 and \x9C because a hex escape takes every hex digit that
  // follows: "\x87ade" would be read as one oversized number.
  const std::string code_page = image(
      ".pa\r\nCaf\x82 cr\x8Ame \x85 l'\x82t\x82\r\nna\x8Bve fa\x87"
      "ade \x9C"
      "5\r\n");
  // Two empty images would compare equal, so the reference must hold something first.
  ASSERT_FALSE(code_page.empty());
  // LF line ends, a byte-order mark, and the same characters in UTF-8.
  EXPECT_EQ(image("\xEF\xBB\xBF.pa\nCaf\u00E9 cr\u00E8me \u00E0 l'\u00E9t\u00E9\nna\u00EFve fa\u00E7ade \u00A35\n"),
            code_page);
}

TEST_P(TextEncodings, ASecondCopyReadsTheFileAgainWithoutItsByteOrderMark) {
  dir.write("talk.pre", "\xEF\xBB\xBF.pa\nCaf\u00E9\n");
  test::ProgramRun r = test::run_program(LfprintPath, {"talk", "/o:talk", "/c:2"}, "", {FontSearch});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("U+FEFF"), std::string::npos) << r.out;
  // Keep this image now; the second run writes talk.pif again.
  const std::string two = dir.read("talk.pif");
  dir.write("talk.pre", ".pa\nCaf\x82\n");
  r = test::run_program(LfprintPath, {"talk", "/o:talk", "/c:2"}, "", {FontSearch});
  EXPECT_EQ(two, dir.read("talk.pif"));
}

TEST_P(TextEncodings, TypographicCharactersPrintAsTheirPlainForms) {
  const std::string plain = image(".pa\n\"Quotes\" 'single' - dash -- ... 10 EUR TM, a b\n");
  EXPECT_EQ(image(".pa\n\u201CQuotes\u201D \u2018single\u2019 \u2013 dash \u2014\u2014 \u2026 10 \u20AC TM, a\u00A0b\n"
                  "\u201E\n"
                  ".**\u2122\n"),
            image(".pa\n\"Quotes\" 'single' - dash -- ... 10 EUR TM, a b\n\"\n.**TM\n"));
  EXPECT_FALSE(plain.empty());
}

TEST_P(TextEncodings, ACharacterWithoutACodePrintsAsAQuestionMarkWithDiagnostic214) {
  std::string out;
  const std::string printed = image(".pa\nKanji \u6F22 and caf\u00E9\n", &out);
  // This call passes no `out`, so `out` still holds the console text of the first run for the
  // check below.
  EXPECT_EQ(printed, image(".pa\nKanji ? and caf\x82\n"));
  EXPECT_NE(out.find(" Printed ? for a character without a code: U+6F22 \u6F22  Line 2:\r\nKanji ? and caf\u00E9\r\n"),
            std::string::npos)
      << out;
}

TEST_P(TextEncodings, ATabInATextLineMovesToTheNextTabStop) {
  // In the dot command the TAB separates the arguments.
  EXPECT_EQ(image(".pa\n.ta\t1i\t3i\nName\tValue\nA\t\tB\n"), image(".pa\n.ta 1i 3i\nName\\tValue\nA\\t\\tB\n"));
}

// The suffix replaces gtest's default index, so a failure under 20 is reported as Model20 rather
// than 1. Suffixes must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Models, TextEncodings, ::testing::Values(1, 20, 27),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Model" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace lf

// The twelve shipped templates: each composes without a diagnostic, opens
// in the Section Editor without a message and is saved as it was read; the
// template menu finds them, a template on the file drive first.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/editor_run.h"
#include "tests/support/file_text.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace lf::test {
namespace {

// In the order of the template menus.
const std::vector<std::string> Templates = {"budget", "compare", "list",  "outline", "table",   "title",
                                            "bullet", "grid",    "notes", "prose",   "3column", "window"};
const std::string Build = LUMAFOIL_BUILD_DIR;
const std::string ShippedSearch = Build + "/data/templates:" + Build + "/data/fonts";
const std::vector<int> SaveAndExit = {Esc, Enter, Enter};

std::string shipped(const std::string& name) { return read_file(Build + "/data/templates/" + name + ".tem"); }

// Keys from the F3 menu (open): the Lumafoil templates, then the n-th one.
std::vector<int> choose(std::size_t n) {
  std::vector<int> keys = {Enter};
  keys.insert(keys.end(), n, Right);
  keys.push_back(Enter);
  return keys;
}

// True when some screen of the run showed a message on row 0.
bool showed_a_message(const EditorRun& e) {
  for (const MemoryScreen::Screen& s : e.screen.shown)
    if (MemoryScreen::row(&s, 0).rfind("Error ", 0) == 0) return true;
  return false;
}

TEST(ShippedTemplates, EachComposesWithoutDiagnostics) {
  for (const std::string& name : Templates) {
    SCOPED_TRACE(name);
    TempDir dir;
    dir.write("lfconf.dat", read_file(std::string(LUMAFOIL_TEST_DATA) + "/../../data/lfconf.dat"));
    dir.write("page.pre", shipped(name));
    ProgramRun run = run_program(Build + "/print/lfprint", {"page", "/output"}, "",
                                 {"LUMAFOIL_APPEND=" + Build + "/data/fonts", "LUMAFOIL_DRIVE_B=" + dir.path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Composing page 1.\r\n0 errors detected.\r\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Line "), std::string::npos) << run.out;  // no diagnostic listed
  }
}

TEST(ShippedTemplates, EachOpensInTheSectionEditorAndIsSavedAsItWasRead) {
  for (std::size_t i = 0; i < Templates.size(); ++i) {
    SCOPED_TRACE(Templates[i]);
    EditorRun editor;
    ::setenv("LUMAFOIL_APPEND", ShippedSearch.c_str(), 1);
    // A missing presentation opens the template menu; the template becomes
    // the presentation.
    EXPECT_EQ(editor.run({"talk"}, choose(i) + SaveAndExit), 0);
    EXPECT_EQ(editor.keys_left, 0);
    EXPECT_FALSE(showed_a_message(editor));
    // The Section Editor writes a .null line back as ".nu".
    std::string expected = with_crlf(shipped(Templates[i]));
    for (std::size_t at; (at = expected.find("\n.null\r")) != std::string::npos;) expected.replace(at, 7, "\n.nu\r");
    EXPECT_EQ(editor.dir.read("talk.pre"), expected);
  }
}

TEST(ShippedTemplates, BudgetInsertsBudgetTemFromTheFileDriveFirst) {
  struct Case {
    const char* name;
    std::string own;  // budget.tem on the file drive, or none
    std::string inserted;
  } cases[] = {
      {"shipped", "", with_crlf(shipped("budget"))},
      {"own", ".page\r\nOur own budget\r\n", ".page\r\nOur own budget\r\n"},
      // Taken in code-page codes, saved in the presentation's form.
      {"own in UTF-8 with LF", ".page\nOur caf\xC3\xA9 budget\n", ".page\r\nOur caf\x82 budget\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRun editor;
    ::setenv("LUMAFOIL_APPEND", ShippedSearch.c_str(), 1);
    editor.dir.write("talk.pre", "Body\r\n");
    if (!c.own.empty()) editor.dir.write("budget.tem", c.own);
    EXPECT_EQ(editor.run({"talk"}, std::vector<int>{F3} + choose(0) + SaveAndExit), 0);
    EXPECT_EQ(editor.keys_left, 0);
    EXPECT_FALSE(showed_a_message(editor));
    EXPECT_EQ(editor.dir.read("talk.pre"), "Body\r\n" + c.inserted);
  }
}

TEST(ShippedTemplates, AtStartUpATemplateBeginningWithFontIsRefusedAndTitleIsTaken) {
  EditorRun editor;
  ::setenv("LUMAFOIL_APPEND", ShippedSearch.c_str(), 1);
  editor.dir.write("fonts.tem", ".font c24\r\n.page\r\nText\r\n");
  auto keys =
      std::vector<int>{Right, Enter} + keys_of("fonts") + std::vector<int>{Enter, Enter} + choose(5) + SaveAndExit;
  EXPECT_EQ(editor.run({"talk"}, keys), 0);
  EXPECT_EQ(editor.keys_left, 0);
  EXPECT_TRUE(editor.screen.showed("Error 14: Template must start with .pa command. File fonts.tem"));
  EXPECT_EQ(editor.dir.read("talk.pre"), with_crlf(shipped("title")));
}

}  // namespace
}  // namespace lf::test

// lfedit on a 200-page presentation open at its longest page: the time from
// a key to the updated screen, that is one pass of the command loop with the
// status measurements run to their end (no key waits while they run). The
// keys type a character and take it back again, so the page stays the same.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "compose/configuration.h"
#include "compose/format_state.h"
#include "edit/edit_main.h"
#include "edit/editor_screen.h"
#include "edit/editor_state.h"
#include "edit/line_table.h"
#include "edit/menus.h"
#include "edit/page_table.h"
#include "edit/presentation_file.h"
#include "edit/status_line.h"
#include "edit/text_buffer.h"
#include "platform/heap.h"
#include "platform/key_source.h"
#include "screen/text_screen.h"

namespace {

constexpr int Pages = 200;
constexpr int LongestPage = 137;

// Polls find no key; each read gets the next key of the typing.
class TypingKeys : public lf::KeySource {
 public:
  int next_key(int wait_ms) override {
    if (wait_ms == 0) return lf::KeyNone;
    return (count_++ % 2) ? 8 : 'x';  // a character, then Backspace
  }
  bool ended() const override { return false; }

 private:
  long count_ = 0;
};

// A presentation of 200 pages with sections, fonts, margins, boxes and
// rules; page 137 is the longest.
std::string presentation() {
  std::string text;
  for (int page = 0; page < Pages; ++page) {
    text += ".page\r\n.font c40 c24\r\n.margins 1i 7i\r\n";
    int sections = page == LongestPage ? 6 : 1;
    for (int s = 0; s < sections; ++s) {
      text += ".section Part " + std::to_string(s + 1) + "\r\n";
      text += ".box\r\n";
      for (int line = 0; line < 4; ++line)
        text += "Line " + std::to_string(line) + " of \\F2section\\F1 with some words to measure\r\n";
      text += ".box end\r\n.rule\r\n";
    }
  }
  return text;
}

void BM_KeyToUpdatedScreen(benchmark::State& state) {
  char tmpl[] = "/tmp/lumafoil-edit-bench-XXXXXX";
  std::string dir = ::mkdtemp(tmpl);
  std::ofstream(dir + "/lfconf.dat") << ".qq 1\n.qf c40\n.qd b\n";
  for (const char* font : {"c40.key", "c24.key"})
    std::filesystem::copy_file(std::string(LUMAFOIL_FONT_DIR) + "/" + font, dir + "/" + font);
  std::ofstream(dir + "/deck.pre", std::ios::binary) << presentation();
  ::setenv("LUMAFOIL_DRIVE_B", dir.c_str(), 1);
  char cwd[4096];
  std::string old = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  if (::chdir(dir.c_str()) != 0) state.SkipWithError("no temporary folder");

  TypingKeys keys;
  lf::set_key_source(&keys);
  lf::set_text_presenter(nullptr);
  lf::editor_state = lf::EditorState{};
  lf::editor_state.top_menu = lf::qtop;
  lf::editor_state.save_menu = lf::qexit;
  lf::editor_state.file_name = "b:deck.pre";
  // A limit warning as a message would wait for Enter; a beep does not.
  lf::editor_state.warn_with_message = false;
  lf::set_screen_layout();
  if (lf::read_configuration() != 0) state.SkipWithError("no configuration");
  lf::editor_state.counting_unit = lf::format_state.display_unit;
  lf::heap_set_budget(400000);
  lf::forget_loaded_fonts();  // of an earlier run: their key blocks are gone
  if (lf::allocate_work_areas() != 0) state.SkipWithError("no work areas");
  lf::page_table = lf::PageTable{};
  lf::editor_state.startup = true;
  if (lf::insert_file("b:deck.pre", false) != 0) state.SkipWithError("presentation not read");
  lf::editor_state.startup = false;
  lf::close_page();
  lf::page_table.current_page = LongestPage;
  lf::open_page();
  lf::editor_state.cursor_col = static_cast<int16_t>(lf::screen_layout.window_left + 5);
  lf::redraw_screen();
  state.counters["pages"] = lf::page_table.page_count;
  state.counters["page_lines"] = lf::line_table.last_line + 1;

  for (auto _ : state) lf::command_pass();
  // The measurements ran to their end: the page length of the last pass.
  state.counters["page_length_dots"] = lf::status_counts.page_length;
  state.counters["line_length_dots"] = lf::status_counts.line_length;

  lf::close_page();
  lf::release_font_tab_entries();
  lf::release_work_areas();
  lf::set_key_source(nullptr);
  ::unsetenv("LUMAFOIL_DRIVE_B");
  if (::chdir(old.c_str()) != 0) state.SkipWithError("cannot return");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_KeyToUpdatedScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

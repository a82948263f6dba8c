/*
 * Puts the composer into a known state before each test, then open() feeds it a presentation from
 * a temporary folder.
 */
#include "tests/support/page_fixture.h"

#include "compose/composition_mode.h"
#include "compose/font_table.h"
#include "compose/library_reset.h"
#include "compose/page_objects.h"
#include "compose/run_state.h"
#include "compose/source_reader.h"
#include "platform/heap.h"
#include "tests/support/format_fixture.h"

namespace lf::test {

// Static because record_byte, a plain function with no fixture object to hand, appends to it;
// SetUp therefore empties it for each test.
std::string PageTest::listed;

namespace {
void record_byte(uint8_t b) { PageTest::listed += static_cast<char>(b); }
}  // namespace

void PageTest::SetUp() {
  reset_compose_state();
  heap_set_budget(DefaultHeapBudget);
  fresh_format_state();
  // The default font line stays out of these pages unless a test sets one.
  run_state.font_command_line = ".** no default font";
  run_state.printer.put_byte = record_byte;
  listed.clear();
  ASSERT_TRUE(take_object_buffer());
}

void PageTest::TearDown() { reset_compose_state(); }

void PageTest::open(const std::string& bytes) {
  dir.write("talk.pre", bytes);
  run_state.presentation_file = dos_open("talk.pre", FileMode::read_text);
  // Borrowed from presentation_file, which must stay open while lines are read.
  run_state.current_input = run_state.presentation_file.get();
  run_state.pending_line = run_state.end_of_input = 0;
  read_source_line();
  run_state.page_number = 1;
}

}  // namespace lf::test

// A screen show and a preview as PRSCAN draws them on the graphics screen:
// bands of the scroll step, smooth and abrupt scrolling, rows carried to the
// next page, .reverse, waits, and the preview's frame.
#include <gtest/gtest.h>

#include <string>

#include "compose/composition_state.h"
#include "compose/fatal_error.h"
#include "compose/font_table.h"
#include "compose/format_state.h"
#include "compose/layout.h"
#include "compose/line_objects.h"
#include "compose/page_objects.h"
#include "compose/renderer.h"
#include "compose/run_state.h"
#include "platform/heap.h"
#include "screen/graphics_display.h"
#include "screen/screen_show.h"
#include "tests/support/format_fixture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/memory_display.h"
#include "tests/support/scripted_keys.h"

namespace lf {
namespace {

FormatState& fs = format_state;
CompositionState& cs = composition_state;
using test::MemoryDisplay;

class ScreenShow : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_set_budget(DefaultHeapBudget);
    clear_font_table();
    ASSERT_TRUE(take_object_buffer());
    print_options = PrintOptions{};
    run_state = RunState{};
    print_options.screen = 1;
    run_state.show_mode = 1;
    test::fresh_format_state();
    render_state = RenderState{};
    install_screen_services(CgaAdapter);
    set_video_mode(6);
    new_page();
  }
  void TearDown() override {
    remove_screen_services();
    give_object_buffer();
    clear_font_table();
    print_options = PrintOptions{};
    run_state = RunState{};
  }
  // A show page is the screen (as the composer makes it).
  void new_page() {
    fs.page_width = fs.right_margin_x = fs.screen_width;
    fs.page_length = fs.bottom_limit_y = fs.screen_height;
    cs = CompositionState{};
    start_object_list();
  }
  // A rule over columns 0..99 on rows top .. top + rows - 1.
  static void rule(int top, int rows) {
    cs.current_y = static_cast<int16_t>(top);
    std::string line = ".rule 0 100 " + std::to_string(rows) + " 0";
    build_line_object(test::interpret(line), line.c_str());
  }
  static void screen_object(int type, int y) {
    cs.last_line_bottom = static_cast<int16_t>(y);
    build_screen_object(type);
  }
  static void render() {
    layout_objects();
    PRSCAN();
  }
  MemoryDisplay display;
  test::ScriptedKeys keys;
};

// Content 40 rows past the screen's bottom: smooth scrolling moves the
// screen 40 times by one row, abrupt scrolling jumps once per band; both end
// on the same picture.
TEST_F(ScreenShow, ContentPastTheBottomScrolls) {
  for (char style : {'s', 'a'}) {
    SCOPED_TRACE(style);
    set_video_mode(6);
    display.scroll_frames = 0;
    run_state.show_scroll_offset = 0;
    new_page();
    fs.scroll_style = style;
    rule(230, 10);  // rows 230..239
    render();
    EXPECT_EQ(display.scroll_frames, style == 's' ? 40 : 8);
    EXPECT_EQ(MemoryDisplay::lit_rows(), "190..199");
    EXPECT_EQ(run_state.show_scroll_offset, 195);
    EXPECT_EQ(render_state.carried_rows, 0);
  }
}

TEST_F(ScreenShow, EscDuringASmoothScrollEndsTheShowQuietly) {
  rule(230, 10);
  // One look at the keys after the rule in each of the bands 0..39, then one
  // before each scroll step: Esc comes before the second step.
  for (int i = 0; i < 41; ++i) keys.keys.push_back(KeyNone);
  keys.keys.push_back(KeyEsc);
  try {
    render();
    ADD_FAILURE() << "Esc did not stop";
  } catch (const FatalStop& stop) {
    EXPECT_EQ(stop.message, -2);
  }
  EXPECT_EQ(display.scroll_frames, 1);
}

// With .scroll n a 60 on the 200-row screen a page ending at row 150 leaves
// the next one to start on row 151 with a band of 49 rows; when that page
// goes on the screen jumps by 60 and the bands are 60 rows again.
TEST_F(ScreenShow, NextPageContinuesBelowTheCarriedRows) {
  fs.scroll_clear = 'n';
  fs.scroll_style = 'a';
  fs.scroll_step = 60;
  rule(141, 10);  // rows 141..150
  render();
  EXPECT_EQ(display.scroll_frames, 0);
  EXPECT_EQ(render_state.carried_rows, 31);
  EXPECT_EQ(run_state.show_scroll_offset, 151);
  EXPECT_EQ(render_state.band_height, 49);
  EXPECT_EQ(MemoryDisplay::lit_rows(), "141..150");

  new_page();
  rule(0, 1);
  rule(48, 1);   // the last row of the 49-row band: screen row 199
  rule(100, 1);  // in the second band, 60 rows high
  render();
  EXPECT_EQ(display.scroll_frames, 1);
  // After the jump by 60: the first page at 81..90, page 2's row 0 at 91,
  // its row 48 at 139, its row 100 at 140 + 51.
  EXPECT_EQ(MemoryDisplay::lit_rows(), "81..91 139 191");
  EXPECT_EQ(render_state.carried_rows, 52);
  EXPECT_EQ(run_state.show_scroll_offset, 192);
  EXPECT_EQ(render_state.band_height, 8);
}

TEST_F(ScreenShow, ClearModeWipesTheScreenBeforeTheNextPage) {
  rule(2, 2);
  render();
  EXPECT_EQ(MemoryDisplay::lit_rows(), "2..3");
  EXPECT_EQ(render_state.carried_rows, 0);
  // The run loop's part after a page shown with "c".
  run_state.show_repeat = 1;
  run_state.show_scroll_offset = 0;
  new_page();
  rule(10, 1);
  render();
  EXPECT_EQ(MemoryDisplay::lit_rows(), "10");
  EXPECT_EQ(run_state.show_repeat, 0);
}

TEST_F(ScreenShow, ReverseInvertsWhatIsThereAndLaterObjectsDrawOnIt) {
  rule(0, 1);
  screen_object(CmdReverse, 5);
  rule(10, 1);
  fs.page_width = 640;
  render();
  EXPECT_FALSE(MemoryDisplay::lit(50, 0));  // the rule drawn before, inverted
  EXPECT_TRUE(MemoryDisplay::lit(300, 0));  // the background, inverted
  EXPECT_TRUE(MemoryDisplay::lit(50, 10));  // the rule drawn after it sets its dots
  EXPECT_EQ(MemoryDisplay::lit_rows(), "0..199");
}

// Every wait shows the page drawn so far once, whatever keys it passes over.
TEST_F(ScreenShow, WaitShowsThePageOnceAndEndsOnAKeyOrItsTime) {
  // Each script starts with the poll after the rule that goes before the wait.
  const struct {
    const char* name;
    int16_t seconds;  // -1: a wait for a key
    int16_t lock;
    std::initializer_list<int> keys;
    bool run_out;  // the keys end after the script, as piped keys do
    long paused;   // hundredths that passed
    bool stops;
  } cases[] = {
      {"Space ends it early", 3, 0, {KeyNone, KeyNone, KeyNone, KeySpace}, false, 4, false},
      {"no key: three seconds", 3, 0, {KeyNone}, false, 300, false},
      {"a stray key is passed over", 3, 0, {KeyNone, KeyNone, 'x', KeyEnter}, false, 2, false},
      {"the keys have run out", 3, 0, {KeyNone}, true, 0, false},
      {"a stray key, then the keys run out", 3, 0, {KeyNone, 'x'}, true, 0, false},
      {"Esc ends the show", 3, 0, {KeyNone, KeyEsc}, false, 0, true},
      {"/lock: no poll, Esc ends only the wait", 3, 1, {KeyEsc}, false, 0, false},
      {"a key wait passes over a stray key", -1, 0, {KeyNone, 'x', KeySpace}, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ManualClock clock;
    test::ScriptedKeys script(c.keys);
    script.stays_open = !c.run_out;
    display.waits.clear();
    set_video_mode(6);
    run_state.show_scroll_offset = 0;
    print_options.lock = c.lock;
    new_page();
    rule(0, 2);
    fs.wait_seconds = c.seconds;
    screen_object(CmdWait, 1);
    bool stopped = false;
    try {
      render();
    } catch (const FatalStop& stop) {
      stopped = true;
      EXPECT_EQ(stop.message, -2);
    }
    EXPECT_EQ(stopped, c.stops);
    EXPECT_GE(clock.paused, c.paused);
    EXPECT_LE(clock.paused, c.paused + 2);
    ASSERT_EQ(display.waits.size(), 1u);
    EXPECT_EQ(MemoryDisplay::lit_rows(display.waits[0].data()), "0..1");  // the page drawn so far
  }
}

TEST_F(ScreenShow, PreviewDrawsThePageScaledFramesItAndClears) {
  print_options.preview = 1;
  run_state.show_mode = 0;
  fs.page_width = 1020;
  fs.page_length = 792;
  fs.bottom_limit_y = 700;
  rule(320, 32);                         // page rows 320..351: screen rows 80..87
  keys.keys = {KeyNone, 'q', KeySpace};  // the poll after the rule, then the frame's keys
  screen_port.play_tone(300, 3);         // what composing a page with errors sounds
  render();
  ASSERT_EQ(display.waits.size(), 1u);  // the frame's wait, 'q' passed over
  const uint8_t* shown = display.waits[0].data();
  EXPECT_EQ(MemoryDisplay::lit_rows(shown), "0..197");
  EXPECT_TRUE(MemoryDisplay::lit(81, 84, shown));   // the rule from column 0 ...
  EXPECT_TRUE(MemoryDisplay::lit(126, 84, shown));  // ... to 99: (8 x 99) / 17 + 80
  EXPECT_FALSE(MemoryDisplay::lit(127, 84, shown));
  EXPECT_FALSE(MemoryDisplay::lit(81, 79, shown));
  EXPECT_FALSE(MemoryDisplay::lit(81, 88, shown));
  EXPECT_EQ(MemoryDisplay::lit_rows(), "");  // cleared by graphics mode 6 after the key
  EXPECT_EQ(display.tones, (std::vector<std::pair<int, int>>{{300, 3}}));
  EXPECT_EQ(preview_scale.sx, 17);
}

}  // namespace
}  // namespace lf

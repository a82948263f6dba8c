// While the graphics window is open its keys and standard input's feed one
// key stream, and the stream has not ended while the window can still give
// keys.
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/video.h"
#include "tests/support/memory_display.h"
#include "tests/support/scripted_keys.h"

namespace lf {
namespace {

TEST(WindowKeys, WindowAndStandardInputAreOneStream) {
  test::MemoryDisplay display;
  display.window = true;
  display.window_keys = {'a'};
  test::ScriptedKeys keys{'b'};
  set_video_mode(6);
  EXPECT_EQ(read_key(), 'a');
  EXPECT_EQ(read_key(), 'b');
  // Standard input has ended; the window's keys still come.
  EXPECT_FALSE(key_stream_ended());
  EXPECT_EQ(key_waiting(), 0);
  display.window_keys = {204};
  EXPECT_EQ(key_waiting(), 1);
  EXPECT_EQ(pending_key, 204);
  EXPECT_EQ(read_key(), 204);
  display.window_keys = {27};
  EXPECT_EQ(timed_key_wait(0), 0);  // a wait without limit ends on the window's key
  EXPECT_EQ(pending_key, 27);
  pending_key = 0;
  // Each read that waits showed the screen first.
  EXPECT_EQ(display.waits.size(), 3u);
  // Text mode closes the window: now the stream has ended.
  set_video_mode(2);
  EXPECT_EQ(display.closed, 1);
  EXPECT_TRUE(key_stream_ended());
  EXPECT_EQ(read_key(), KeyEnd);
}

}  // namespace
}  // namespace lf

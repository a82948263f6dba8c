// The Set Options settings of the F10 menu: the counting unit, counting on
// and off, how limit warnings are given, and the memory display.
#pragma once

namespace lf {

// The free heap at start-up before the work areas were taken.
extern long heap_before_work_areas;

// 'd', 'i' or 'm'; turns counting on.
void set_counting_unit(char unit);
void counting_off();
void set_warn_with_message(bool on);

// "Memory limits": how much of each work area is used, on the whole screen
// until Enter or Esc; then the editor's screen is drawn again.
void show_memory_limits();

}  // namespace lf

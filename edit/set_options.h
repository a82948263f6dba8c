// The Set Options settings of the F10 menu: the counting unit, counting on
// and off, and how limit warnings are given.
#pragma once

namespace lf {

// 'd', 'i' or 'm'; turns counting on.
void set_counting_unit(char unit);
void counting_off();
void set_warn_with_message(bool on);

}  // namespace lf

// A fresh formatting state as lfconf.dat would leave it for a printer of the
// given resolution: built-in defaults, the printer's widest line, page reset.
#pragma once
#include <cstdint>
#include <string>

#include "compose/format_state.h"

namespace lf::test {

void fresh_format_state(int16_t dpi_x = 120, int16_t dpi_y = 72, int16_t max_width = 960);

// Interprets one line and returns its command type.
int interpret(const std::string& line);

}  // namespace lf::test

// lfconf.dat: the printer, paper, adapter, default font, drives, display unit,
// margins, box and rule spacing and hues, written as q-command lines of the
// presentation language and read once at start-up.
#pragma once

namespace lf {

constexpr int ConfigurationLimit = 255;  // bytes of lfconf.dat that are read

// Reads lfconf.dat in two passes. Returns 0, or the message number to stop
// with (file name "lfconf.dat"): 102 cannot open, 103 cannot read, 138 no .qq
// line, 105 unknown printer or a paper width below 1 or length below 0.
int read_configuration();

// Reads configuration text already in memory (at most 255 bytes are used;
// of longer text, only the lines that end within them).
// read_configuration after the file is read; tests call it directly.
int read_configuration_text(const char* text, int length);

// The built-in defaults of the q-commands, except the printer number, the
// resolutions and .qc.
void set_builtin_defaults();

}  // namespace lf

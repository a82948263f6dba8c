// What every fuzz target shares: a run of lfprint in process, in a private
// folder, with the console dropped, no keys (the key stream has ended, as
// with piped input) until the Esc that ends a long run, a clock that only
// moves when the program waits, a screen that keeps nothing, and a printer
// that records a bounded number of bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lf::fuzz {

// The folder the runs work in; made and entered on first use.
const std::string& work_folder();

// Writes `bytes` to `name` in the work folder.
void write_file(const std::string& name, const uint8_t* bytes, std::size_t size);
void write_file(const std::string& name, const std::string& bytes);

// The printer models lfprint knows, in table order.
const std::vector<int>& printer_models();

// Runs lfprint with these arguments in the work folder; the fonts are found
// through LUMAFOIL_APPEND in the build's font folder. Returns the exit
// status; the printer's bytes are left in printed().
int run_lfprint(const std::vector<std::string>& args);

// Runs `body` with the work folder as the current directory.
void in_work_folder(void (*body)(void* context), void* context);
const std::string& printed();

}  // namespace lf::fuzz

// lfprint's command line: a presentation file name and options that begin
// with a slash, matched exactly (not by prefix, letters in either case)
// against a table of patterns in which "#" is a signed number and "*" the
// print image file name.
#pragma once
#include <cstdint>

#include "compose/run_state.h"

namespace lf {

struct OptionEntry {
  const char* pattern;                   // null closes the table
  int16_t PrintOptions::*flag;           // set to 1 by a match
  int16_t PrintOptions::*first_number;   // where the first "#" goes, or null
  int16_t PrintOptions::*second_number;  // where the second "#" goes, or null
};

// Tried in order; the first pattern that matches the whole option word wins.
extern const OptionEntry OptionTable[32];

// Fills print_options from the arguments after the program name: the first
// word that is not an option is the presentation file name (first 39
// characters kept), later ones are ignored. Stops at the first option that
// matches no pattern (parse_error 1) or sets a flag already set (2).
void parse_command_line(int argc, const char* const* argv);

// Matches the option word at `text` (a slash). Returns the position behind
// the word: the next slash or the end of the argument. Sets parse_error on
// failure.
const char* match_option(const char* text);

}  // namespace lf

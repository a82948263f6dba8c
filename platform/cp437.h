// Code page 437, the character set of the programs' texts, and its Unicode
// counterparts: consoles and terminals get UTF-8, files and printers the bytes.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace lf {

// The character the PC draws for each byte. BEL, backspace, tab, line feed
// and carriage return map to themselves so that they stay controls.
extern const std::array<char32_t, 256> Cp437ToUnicode;

// Appends the UTF-8 form of one code page 437 byte.
void append_cp437_as_utf8(std::string& out, uint8_t byte);

// The code page 437 byte for a Unicode character, or -1 when it has none.
int unicode_to_cp437(char32_t c);

}  // namespace lf

// UTF-8 text beside code page 437 text: telling one from the other, taking a
// UTF-8 character apart (through libunistring), and the code-page spelling
// of a character, with the plain forms of the typographic characters the
// code page lacks.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace lf {

// Looks at a text a byte at a time and tells whether it is UTF-8 text:
// valid UTF-8 (no overlong form, surrogate or cut sequence) holding at least
// one multi-byte character. Any other text is code-page text; pure ASCII
// reads the same either way and counts as code page.
class Utf8Check {
 public:
  void add(uint8_t byte);
  bool is_utf8() const { return valid_ && pending_ == 0 && multibyte_; }

 private:
  uint8_t sequence_[4] = {};
  int pending_ = 0;  // bytes of an unfinished sequence in sequence_
  bool valid_ = true;
  bool multibyte_ = false;
};

bool is_utf8_text(std::string_view bytes);

// The character at the start of `bytes` (not empty): its length in bytes
// and its code, or a length of Utf8Invalid (a byte that cannot begin or
// continue the sequence, an overlong form, a surrogate, beyond U+10FFFF) or
// Utf8Cut (the bytes end inside the sequence).
struct Utf8Char {
  int length;
  char32_t code;
};
constexpr int Utf8Invalid = -1, Utf8Cut = -2;
Utf8Char decode_utf8(std::string_view bytes);

// The length of the sequence a lead byte begins (1 for ASCII and for bytes
// that begin none).
int utf8_sequence_length(uint8_t lead);

// The longest code-page spelling of a character.
constexpr int MaxSpelling = 3;

// The code-page spelling of a character read from UTF-8 text, written to
// `out`: its code page 437 code, or a plain form of a typographic character
// (quotes, dashes, ellipsis, no-break space, euro, trade mark). The number
// of bytes written, 0 when the character has neither.
int code_page_spelling(char32_t c, char out[MaxSpelling]);

// A UTF-8 text in code-page spelling, '?' for each character without one
// and for each byte that is not part of a valid sequence.
std::string code_page_text(std::string_view utf8);

// The UTF-8 form of a character.
std::string utf8_of(char32_t c);

// "U+00E9" for a character: four hex digits at least.
std::string unicode_name(char32_t c);

}  // namespace lf

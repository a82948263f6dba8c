// UTF-8 sequences are taken apart by libunistring's u8_mbtoucr, which
// refuses overlong forms, surrogates and codes beyond U+10FFFF, and tells a
// sequence that is cut short from one that is wrong.
#include "platform/text_encoding.h"

#include <unistr.h>

#include <cstdio>
#include <cstring>

#include "platform/cp437.h"

namespace lf {
namespace {

// Typographic characters the code page lacks, and the plain forms that
// stand for them. Looked at before the code page, so that the no-break
// space (255 in the code page, blank in most fonts) is an ordinary blank.
struct PlainForm {
  char32_t code;
  const char* spelling;
};
constexpr PlainForm PlainForms[] = {
    {U'\u201C', "\""}, {U'\u201D', "\""},  {U'\u201E', "\""}, {U'\u2018', "'"},   {U'\u2019', "'"},  {U'\u2013', "-"},
    {U'\u2014', "-"},  {U'\u2026', "..."}, {U'\u00A0', " "},  {U'\u20AC', "EUR"}, {U'\u2122', "TM"},
};

}  // namespace

void Utf8Check::add(uint8_t byte) {
  if (!valid_ || (pending_ == 0 && byte < 0x80)) return;
  sequence_[pending_++] = byte;
  ucs4_t code;
  int r = u8_mbtoucr(&code, sequence_, static_cast<std::size_t>(pending_));
  if (r == Utf8Cut && pending_ < 4) return;
  if (r > 0) {
    multibyte_ = true;
  } else {
    valid_ = false;
  }
  pending_ = 0;
}

bool is_utf8_text(std::string_view bytes) {
  Utf8Check check;
  for (char c : bytes) check.add(static_cast<uint8_t>(c));
  return check.is_utf8();
}

Utf8Char decode_utf8(std::string_view bytes) {
  ucs4_t code;
  int r = u8_mbtoucr(&code, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (r < 0) return {r == -2 ? Utf8Cut : Utf8Invalid, 0};
  return {r, static_cast<char32_t>(code)};
}

int utf8_sequence_length(uint8_t lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  return 1;
}

int code_page_spelling(char32_t c, char out[MaxSpelling]) {
  for (const PlainForm& p : PlainForms) {
    if (p.code != c) continue;
    int n = static_cast<int>(std::strlen(p.spelling));
    std::memcpy(out, p.spelling, static_cast<std::size_t>(n));
    return n;
  }
  int code = unicode_to_cp437(c);
  if (code < 0) return 0;
  out[0] = static_cast<char>(code);
  return 1;
}

std::string code_page_text(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    Utf8Char ch = decode_utf8(utf8);
    char spelled[MaxSpelling];
    int n = ch.length > 0 ? code_page_spelling(ch.code, spelled) : 0;
    if (n > 0)
      out.append(spelled, static_cast<std::size_t>(n));
    else
      out += '?';
    utf8.remove_prefix(ch.length > 0 ? static_cast<std::size_t>(ch.length) : 1);
  }
  return out;
}

std::string utf8_of(char32_t c) {
  uint8_t bytes[6];
  int n = u8_uctomb(bytes, static_cast<ucs4_t>(c), sizeof bytes);
  if (n <= 0) return "?";
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

std::string unicode_name(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

}  // namespace lf

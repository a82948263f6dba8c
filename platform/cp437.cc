/*
 * Converts both ways through one table built from the glyph strings: a byte indexes it directly, a
 * Unicode character is searched for.
 */
#include "platform/cp437.h"

namespace lf {
namespace {

// Bytes 0..31 as the PC draws them (0 is a blank cell), then 128..255.
constexpr char32_t LowGlyphs[] = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr char32_t HighGlyphs[] =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// The sizes count the terminating null, so 32 and 128 glyphs are required; a dropped character
// fails the build instead of shifting those after it.
static_assert(sizeof LowGlyphs / sizeof LowGlyphs[0] == 33);
static_assert(sizeof HighGlyphs / sizeof HighGlyphs[0] == 129);

constexpr bool stays_control(int b) { return b == 7 || b == 8 || b == 9 || b == 10 || b == 13; }

constexpr std::array<char32_t, 256> build_table() {
  std::array<char32_t, 256> map{};
  for (int b = 0; b < 256; ++b) {
    if (b < 32)
      map[b] = stays_control(b) ? char32_t(b) : LowGlyphs[b];
    else if (b == 127)
      map[b] = U'⌂';
    else if (b < 128)
      map[b] = char32_t(b);
    else
      map[b] = HighGlyphs[b - 128];
  }
  return map;
}

}  // namespace

const std::array<char32_t, 256> Cp437ToUnicode = build_table();

void append_cp437_as_utf8(std::string& out, uint8_t byte) {
  char32_t c = Cp437ToUnicode[byte];
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Three bytes are enough because no table entry lies above U+FFFF; U+2592 becomes E2 96 92.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

int unicode_to_cp437(char32_t c) {
  // ASCII, controls included, maps to itself, while 0 matches no entry below and ends as -1.
  if (c < 0x80 && c != 0) return static_cast<int>(c);
  for (int b = 128; b < 256; ++b)
    if (Cp437ToUnicode[b] == c) return b;
  for (int b = 1; b < 32; ++b)
    if (Cp437ToUnicode[b] == c) return b;
  if (c == U'⌂') return 127;
  return -1;
}

}  // namespace lf

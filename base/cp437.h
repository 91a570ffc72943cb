// Code page 437, the one-byte character set every text of the trainer is
// held in, and its mapping to Unicode. The terminal and the simulation
// driver turn screen bytes into UTF-8 with it; the message catalogue turns
// its UTF-8 source texts into bytes with it, at compile time.

#ifndef PAXMERE_BASE_CP437_H_
#define PAXMERE_BASE_CP437_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/short_string.h"

namespace paxmere {

// The glyph each code shows on screen. Code 0 shows as a blank; 1 to 31
// and 127 show their classic glyphs rather than acting as controls.
inline constexpr char32_t kCp437Glyphs[256] = {
    U' ', U'☺', U'☻', U'♥', U'♦',  U'♣', U'♠', U'•',       // 00
    U'◘', U'○', U'◙', U'♂', U'♀',  U'♪', U'♫', U'☼',       // 08
    U'►', U'◄', U'↕', U'‼', U'¶',  U'§', U'▬', U'↨',       // 10
    U'↑', U'↓', U'→', U'←', U'∟',  U'↔', U'▲', U'▼',       // 18
    U' ', U'!', U'"', U'#', U'$',  U'%', U'&', U'\'',      // 20
    U'(', U')', U'*', U'+', U',',  U'-', U'.', U'/',       // 28
    U'0', U'1', U'2', U'3', U'4',  U'5', U'6', U'7',       // 30
    U'8', U'9', U':', U';', U'<',  U'=', U'>', U'?',       // 38
    U'@', U'A', U'B', U'C', U'D',  U'E', U'F', U'G',       // 40
    U'H', U'I', U'J', U'K', U'L',  U'M', U'N', U'O',       // 48
    U'P', U'Q', U'R', U'S', U'T',  U'U', U'V', U'W',       // 50
    U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',       // 58
    U'`', U'a', U'b', U'c', U'd',  U'e', U'f', U'g',       // 60
    U'h', U'i', U'j', U'k', U'l',  U'm', U'n', U'o',       // 68
    U'p', U'q', U'r', U's', U't',  U'u', U'v', U'w',       // 70
    U'x', U'y', U'z', U'{', U'|',  U'}', U'~', U'⌂',       // 78
    U'Ç', U'ü', U'é', U'â', U'ä',  U'à', U'å', U'ç',       // 80
    U'ê', U'ë', U'è', U'ï', U'î',  U'ì', U'Ä', U'Å',       // 88
    U'É', U'æ', U'Æ', U'ô', U'ö',  U'ò', U'û', U'ù',       // 90
    U'ÿ', U'Ö', U'Ü', U'¢', U'£',  U'¥', U'₧', U'ƒ',       // 98
    U'á', U'í', U'ó', U'ú', U'ñ',  U'Ñ', U'ª', U'º',       // A0
    U'¿', U'⌐', U'¬', U'½', U'¼',  U'¡', U'«', U'»',       // A8
    U'░', U'▒', U'▓', U'│', U'┤',  U'╡', U'╢', U'╖',       // B0
    U'╕', U'╣', U'║', U'╗', U'╝',  U'╜', U'╛', U'┐',       // B8
    U'└', U'┴', U'┬', U'├', U'─',  U'┼', U'╞', U'╟',       // C0
    U'╚', U'╔', U'╩', U'╦', U'╠',  U'═', U'╬', U'╧',       // C8
    U'╨', U'╤', U'╥', U'╙', U'╘',  U'╒', U'╓', U'╫',       // D0
    U'╪', U'┘', U'┌', U'█', U'▄',  U'▌', U'▐', U'▀',       // D8
    U'α', U'ß', U'Γ', U'π', U'Σ',  U'σ', U'µ', U'τ',       // E0
    U'Φ', U'Θ', U'Ω', U'δ', U'∞',  U'φ', U'ε', U'∩',       // E8
    U'≡', U'±', U'≥', U'≤', U'⌠',  U'⌡', U'÷', U'≈',       // F0
    U'°', U'∙', U'·', U'√', U'ⁿ',  U'²', U'■', U'\u00A0',  // F8
};

constexpr char32_t Cp437ToUnicode(uint8_t code) { return kCp437Glyphs[code]; }

// The code showing c; '?' when code page 437 has none. ASCII, controls
// included, maps to itself, so line ends and tabs pass through.
constexpr char Cp437FromUnicode(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  for (int code = 1; code < 256; ++code) {
    if (code < 0x20 || code >= 0x7F) {
      if (kCp437Glyphs[code] == c) return static_cast<char>(code);
    }
  }
  return '?';
}

// Decodes the UTF-8 sequence at *pos and moves *pos past it. A broken or
// cut sequence yields U+FFFD for its first byte and resumes at the next.
constexpr char32_t NextUtf8(std::string_view text, size_t* pos) {
  uint8_t lead = static_cast<uint8_t>(text[*pos]);
  int extra = lead < 0x80   ? 0
              : lead < 0xC0 ? -1
              : lead < 0xE0 ? 1
              : lead < 0xF0 ? 2
              : lead < 0xF8 ? 3
                            : -1;
  if (extra < 0 || *pos + extra >= text.size()) {
    ++*pos;
    return U'\uFFFD';
  }
  char32_t c = lead & (0x7F >> (extra == 0 ? 0 : extra + 1));
  for (int i = 1; i <= extra; ++i) {
    uint8_t next = static_cast<uint8_t>(text[*pos + i]);
    if ((next & 0xC0) != 0x80) {
      ++*pos;
      return U'\uFFFD';
    }
    c = (c << 6) | (next & 0x3F);
  }
  *pos += extra + 1;
  return c;
}

// A UTF-8 text as code page 437 in a BoundedString (cut to N); usable in
// constant expressions, so fixed texts are converted when compiled.
template <int N>
constexpr BoundedString<N> Cp437Text(std::string_view utf8) {
  BoundedString<N> text;
  for (size_t pos = 0; pos < utf8.size();) {
    text += Cp437FromUnicode(NextUtf8(utf8, &pos));
  }
  return text;
}

// The same letter in the other case (ASCII and the accented letters that
// code page 437 has in both cases); c itself when it has none.
char Cp437OtherCase(char c);

std::string Cp437ToUtf8(std::string_view text);
// Characters without a code become '?'.
std::string Utf8ToCp437(std::string_view text);

}  // namespace paxmere

#endif  // PAXMERE_BASE_CP437_H_

/*
 * Converts whole strings between code page 437 and UTF-8, one character at a time.
 */
#include "ui/cp437.h"

namespace paxmere {

namespace {

// Every glyph of the code page lies in the Basic Multilingual Plane.
void AppendUtf8(char32_t c, std::string* out) {
  // Three bytes are the longest form needed: U+2554 becomes E2 95 94.
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  // Three bytes per character is the upper bound, so appending never reallocates.
  out.reserve(text.size() * 3);
  for (char c : text) AppendUtf8(Cp437ToUnicode(static_cast<uint8_t>(c)), &out);
  return out;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // NextUtf8() moves pos past each character it reads.
  for (size_t pos = 0; pos < text.size();) {
    out += Cp437FromUnicode(NextUtf8(text, &pos));
  }
  return out;
}

}  // namespace paxmere

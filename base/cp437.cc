/*
 * Converts whole texts between code page 437 and UTF-8 one character at a time, using the header's
 * glyph table and decoder, and swaps the case of single letters.
 */
#include "base/cp437.h"

namespace paxmere {

namespace {

// Every glyph of the code page lies in the Basic Multilingual Plane.
void AppendUtf8(char32_t c, std::string* out) {
  // For example ü, U+00FC, takes two bytes, C3 BC, and ░, U+2591, takes three, E2 96 91.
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

// The letters of code page 437 that come in both cases, lower then upper.
constexpr uint8_t kCasePairs[][2] = {
    {0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0x86, 0x8F},
    {0x87, 0x80}, {0x82, 0x90}, {0xA4, 0xA5}, {0x91, 0x92},
};

}  // namespace

char Cp437OtherCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  for (const auto& pair : kCasePairs) {
    // Where char is signed, codes from 0x80 up are negative and would never equal the table's
    // bytes without the cast.
    if (static_cast<uint8_t>(c) == pair[0]) return static_cast<char>(pair[1]);
    if (static_cast<uint8_t>(c) == pair[1]) return static_cast<char>(pair[0]);
  }
  return c;
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) AppendUtf8(Cp437ToUnicode(static_cast<uint8_t>(c)), &out);
  return out;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    // NextUtf8 moves pos on by at least one byte even on broken input, so the loop ends.
    out += Cp437FromUnicode(NextUtf8(text, &pos));
  }
  return out;
}

}  // namespace paxmere

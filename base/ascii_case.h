// Case folding of the ASCII letters alone, as names typed by the user
// (file names, line names, signs in angle brackets) are compared: every
// other byte, the code page's national letters among them, stands for
// itself. For every layer that matches such a name.

#ifndef PAXMERE_BASE_ASCII_CASE_H_
#define PAXMERE_BASE_ASCII_CASE_H_

#include <algorithm>
#include <string_view>

namespace paxmere {

constexpr char AsciiUpperCase(char c) {
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

// Whether a and b are the same but for the case of their ASCII letters.
constexpr bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpperCase(x) == AsciiUpperCase(y);
         });
}

}  // namespace paxmere

#endif  // PAXMERE_BASE_ASCII_CASE_H_

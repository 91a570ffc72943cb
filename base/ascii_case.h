// Case folding of the ASCII letters alone, as the trainer folds menu keys,
// text it sends in Morse and the names typed by the user (file names, line
// names, signs in angle brackets): every other byte, the code page's
// national letters among them, stands for itself. For every layer.

#ifndef PAXMERE_BASE_ASCII_CASE_H_
#define PAXMERE_BASE_ASCII_CASE_H_

#include <algorithm>
#include <string_view>

namespace paxmere {

// Maps a-z onto A-Z; every other character unchanged.
constexpr char UpperCase(char c) {
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

// Whether a and b are the same but for the case of their ASCII letters.
constexpr bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperCase(x) == UpperCase(y);
         });
}

}  // namespace paxmere

#endif  // PAXMERE_BASE_ASCII_CASE_H_

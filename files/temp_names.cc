#include "files/temp_names.h"

#include <algorithm>

namespace paxmere {

namespace {

constexpr std::string_view kSuffix = ".paxtmp";
constexpr size_t kRandomChars = 8;
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool InAlphabet(char c) { return kAlphabet.find(c) != std::string_view::npos; }

}  // namespace

std::string TempNameFor(std::string_view base, uint64_t random) {
  // The leading dot, the dot before the random part, the part, the suffix.
  constexpr size_t kFixed = 1 + 1 + kRandomChars + kSuffix.size();
  std::string name = ".";
  name += base.substr(0, std::min(base.size(), kMaxFileNameBytes - kFixed));
  name += '.';
  for (size_t i = 0; i < kRandomChars; ++i) {
    name += kAlphabet[random % kAlphabet.size()];
    random /= kAlphabet.size();
  }
  name += kSuffix;
  return name;
}

bool IsTempName(std::string_view name) {
  constexpr size_t kTail = 1 + kRandomChars + kSuffix.size();
  // A dot, at least one character of the target's name, then the tail.
  if (name.size() < 2 + kTail || name.size() > kMaxFileNameBytes ||
      name[0] != '.' || !name.ends_with(kSuffix)) {
    return false;
  }
  std::string_view tail = name.substr(name.size() - kTail);
  return tail[0] == '.' &&
         std::all_of(tail.begin() + 1, tail.begin() + 1 + kRandomChars,
                     InAlphabet);
}

}  // namespace paxmere

// Texts of bounded length in code page 437, as every text of the trainer is
// held: a length and up to Capacity characters, copied by value and cut to
// the capacity of the destination. ShortString is the widest (255).

#ifndef PAXMERE_BASE_SHORT_STRING_H_
#define PAXMERE_BASE_SHORT_STRING_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace paxmere {

template <int Capacity>
class BoundedString {
  static_assert(Capacity >= 1 && Capacity <= 255);

 public:
  static constexpr int kCapacity = Capacity;

  constexpr BoundedString() = default;
  constexpr BoundedString(std::string_view text) { Assign(text); }
  constexpr BoundedString(const char* text) { Assign(text); }
  template <int Other>
  constexpr BoundedString(const BoundedString<Other>& other) {
    Assign(other.view());
  }
  template <int Other>
  constexpr BoundedString& operator=(const BoundedString<Other>& other) {
    Assign(other.view());
    return *this;
  }

  // One character as a text.
  static constexpr BoundedString Char(char c) {
    BoundedString s;
    s.chars_[0] = c;
    s.length_ = 1;
    return s;
  }

  constexpr int size() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }
  constexpr std::string_view view() const {
    return std::string_view(chars_.data(), length_);
  }
  std::string str() const { return std::string(view()); }
  // Characters counted from 0.
  constexpr char operator[](int i) const { return chars_[i]; }
  constexpr char& operator[](int i) { return chars_[i]; }
  constexpr char back() const { return chars_[length_ - 1]; }

  // Appends what fits; the rest is cut.
  constexpr BoundedString& operator+=(std::string_view tail) {
    int n = std::min<int>(tail.size(), Capacity - length_);
    std::copy_n(tail.data(), n, chars_.data() + length_);
    length_ += n;
    return *this;
  }
  template <int Other>
  constexpr BoundedString& operator+=(const BoundedString<Other>& tail) {
    return *this += tail.view();
  }
  constexpr BoundedString& operator+=(char c) {
    return *this += std::string_view(&c, 1);
  }
  // Puts head in front; what no longer fits at the end is cut.
  constexpr void Prepend(std::string_view head) {
    BoundedString joined(head);
    joined += view();
    *this = joined;
  }
  // Shortens to at most n characters.
  constexpr void Truncate(int n) {
    if (n < length_) length_ = std::max(n, 0);
  }
  // Removes count characters from position pos (0-based), as far as there are.
  constexpr void Erase(int pos, int count) {
    if (pos < 0 || pos >= length_ || count <= 0) return;
    count = std::min(count, length_ - pos);
    std::copy(chars_.begin() + pos + count, chars_.begin() + length_,
              chars_.begin() + pos);
    length_ -= count;
  }
  // The characters from pos (0-based) on, at most count of them.
  constexpr BoundedString<255> Sub(int pos, int count = 255) const {
    if (pos < 0) pos = 0;
    if (pos >= length_) return {};
    return BoundedString<255>(view().substr(pos, count));
  }

  friend constexpr bool operator==(const BoundedString& a,
                                   const BoundedString& b) {
    return a.view() == b.view();
  }
  friend constexpr bool operator==(const BoundedString& a, std::string_view b) {
    return a.view() == b;
  }
  friend constexpr bool operator==(const BoundedString& a, const char* b) {
    return a.view() == std::string_view(b);
  }

 private:
  constexpr void Assign(std::string_view text) {
    length_ = static_cast<uint8_t>(std::min<int>(text.size(), Capacity));
    std::copy_n(text.data(), length_, chars_.data());
  }

  uint8_t length_ = 0;
  std::array<char, Capacity> chars_{};
};

using ShortString = BoundedString<255>;

// Joins two texts; the result is a ShortString, cut at 255.
template <int A, int B>
constexpr ShortString operator+(const BoundedString<A>& a,
                                const BoundedString<B>& b) {
  ShortString s(a);
  s += b;
  return s;
}
template <int A>
constexpr ShortString operator+(const BoundedString<A>& a, std::string_view b) {
  ShortString s(a);
  s += b;
  return s;
}
template <int A>
constexpr ShortString operator+(const BoundedString<A>& a, const char* b) {
  return a + std::string_view(b);
}
template <int B>
constexpr ShortString operator+(std::string_view a, const BoundedString<B>& b) {
  ShortString s(a);
  s += b;
  return s;
}
template <int B>
constexpr ShortString operator+(const char* a, const BoundedString<B>& b) {
  return std::string_view(a) + b;
}

}  // namespace paxmere

#endif  // PAXMERE_BASE_SHORT_STRING_H_

// The keyed value editor through which every numeric setting is entered:
// digits and the cut numbers T and O (0) and N (9) are keyed into a small
// field, six dots erase the last character, K confirms and I cancels. The
// settings menus call EditNumber with a point from AnchorPoint.

#ifndef PAXMERE_DIALOGS_VALUE_EDITOR_H_
#define PAXMERE_DIALOGS_VALUE_EDITOR_H_

#include <bitset>
#include <cstdint>
#include <string_view>

#include "base/short_string.h"
#include "dialogs/menu.h"

namespace paxmere {

// A set of characters, given as the text of its members.
class CharSet {
 public:
  constexpr CharSet() = default;
  CharSet(std::string_view members) {
    for (char c : members) bits_.set(static_cast<uint8_t>(c));
  }
  bool Contains(char c) const { return bits_.test(static_cast<uint8_t>(c)); }
  CharSet operator|(const CharSet& other) const {
    CharSet joined;
    joined.bits_ = bits_ | other.bits_;
    return joined;
  }

 private:
  std::bitset<256> bits_;
};

// What the number editor accepts: digits and the cut-number letters.
inline constexpr std::string_view kNumberChars = "0123456789NOT";
// Width of the number field.
inline constexpr int kNumberFieldLength = 5;

// Edits value within min..max in a window titled title at point (its
// top-left corner). *exitChar becomes 'K' with an accepted value, or 'I'
// when the user cancelled, in which case *value keeps what it held. A value
// out of bounds or one that does not convert reopens the editor.
void EditNumber(const ShortString& title, int16_t min, int16_t max,
                ScreenPoint point, int16_t* value, char* exitChar);

// Opens the edit window (title, footer, a field of fieldLength) at point,
// runs EditLine in it with finisher (K unless given: a text that may hold
// a K, a call sign, is finished otherwise) as the one finisher, and closes
// it.
void EditInWindow(const ShortString& title, const ShortString& footer,
                  int fieldLength, ScreenPoint point, const CharSet& allowed,
                  ShortString* text, char* exitChar, char finisher = 'K');

// Keyed input of at most maxLength characters at the cursor. position is
// the starting column in the field; 1 means the first accepted character
// replaces the whole field. *exitChar receives the finisher or 'I' that
// ended the input. An all-blank result comes back empty.
void EditLine(ShortString* text, int maxLength, int position,
              const CharSet& allowed, const CharSet& finishers, char* exitChar);

}  // namespace paxmere

#endif  // PAXMERE_DIALOGS_VALUE_EDITOR_H_

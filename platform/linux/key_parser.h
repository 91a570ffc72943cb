// Turns the bytes a terminal sends into key events: UTF-8 text, control
// characters, kitty keyboard protocol reports (with press, repeat and
// release), focus changes and the answers to the terminal queries the
// Terminal makes at start. Used by the Terminal's input thread; keeps no
// state of the keyboard itself.

#ifndef PAXMERE_PLATFORM_LINUX_KEY_PARSER_H_
#define PAXMERE_PLATFORM_LINUX_KEY_PARSER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace paxmere {

// Kitty's codes for the modifier keys reported on their own.
inline constexpr char32_t kKeyLeftControl = 57442;
inline constexpr char32_t kKeyRightControl = 57448;

// Modifier bits of a key event (kitty's encoding less one).
inline constexpr int kModShift = 1;
inline constexpr int kModAlt = 2;
inline constexpr int kModControl = 4;

struct KeyEvent {
  enum class Kind {
    kText,         // a character typed; code is its Unicode value
    kKey,          // a kitty key report; code is the key's code
    kCursor,       // a cursor key; code is 'A' up, 'B' down, 'C', 'D'
    kFocusIn,      // the terminal window gained focus
    kFocusOut,     // ... or lost it
    kKittyFlags,   // answer to CSI ? u: the protocol is spoken
    kDeviceReply,  // answer to the primary device attributes query
    kOther,        // any other key or sequence (cursor keys, Alt+key...)
  };
  enum class Action { kPress, kRepeat, kRelease };

  Kind kind = Kind::kOther;
  char32_t code = 0;
  // For kKey: the character shift gives, when the terminal reports it.
  char32_t shifted = 0;
  int modifiers = 0;
  // For kKey, kCursor and kOther.
  Action action = Action::kPress;

  bool operator==(const KeyEvent&) const = default;
};

class KeyParser {
 public:
  // Parses bytes, appending the events completed so far to events; an
  // incomplete sequence at the end waits for the next call.
  void Feed(const char* bytes, size_t count, std::vector<KeyEvent>* events);
  // Called when no byte has come for a while: a lone Escape that began no
  // sequence is given out as the Escape key.
  void Flush(std::vector<KeyEvent>* events);

 private:
  enum class State { kGround, kEscape, kCsi, kSs3, kUtf8 };

  void Ground(uint8_t byte, std::vector<KeyEvent>* events);
  void Csi(uint8_t byte, std::vector<KeyEvent>* events);
  KeyEvent FinishCsi(uint8_t final_byte) const;

  State state_ = State::kGround;
  std::string csi_;  // parameter and intermediate bytes of a CSI sequence
  char32_t utf8_ = 0;
  int utf8_left_ = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_KEY_PARSER_H_

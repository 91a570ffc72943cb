#include "morse/morse_code.h"

#include <array>

#include "base/cp437.h"
#include "keyer/event_queue.h"
#include "platform/platform.h"

namespace paxmere {

namespace {

constexpr MorseCode kDecodingTable[kDecodingEntries] = {
    {"A", ".-"},        {"B", "-..."},       {"C", "-.-."},
    {"D", "-.."},       {"E", "."},          {"F", "..-."},
    {"G", "--."},       {"H", "...."},       {"I", ".."},
    {"J", ".---"},      {"K", "-.-"},        {"L", ".-.."},
    {"M", "--"},        {"N", "-."},         {"O", "---"},
    {"P", ".--."},      {"Q", "--.-"},       {"R", ".-."},
    {"S", "..."},       {"T", "-"},          {"U", "..-"},
    {"V", "...-"},      {"W", ".--"},        {"X", "-..-"},
    {"Y", "-.--"},      {"Z", "--.."},       {"0", "-----"},
    {"1", ".----"},     {"2", "..---"},      {"3", "...--"},
    {"4", "....-"},     {"5", "....."},      {"6", "-...."},
    {"7", "--..."},     {"8", "---.."},      {"9", "----."},
    {"/", "-..-."},     {",", "--..--"},     {"?", "..--.."},
    {"=", "-...-"},     {".", ".-.-.-"},     {"UR", "..-.-."},
    {"QS", "--.-..."},  {"QR", "--.-.-."},   {"-", "-....-"},
    {"\x02", "...-.-"},  // EndOfWorkChar
    {"\x82", "..-.."},   // e acute
    {"+", ".-.-."},     {"'", ".----."},     {"CQ", "-.-.--.-"},
    {":", "---..."},    {")", "-.--.-"},     {"(", "-.--."},
    {"<ok>", "...-."},  {"<wait>", ".-..."}, {"\x84", ".-.-"},  // a umlaut
    {"\x85", ".--.-"},                                          // a grave
    {"CH", "----"},     {"\x94", "---."},                       // o umlaut
    {"\x81", "..--"},                                           // u umlaut
};

// The send table covers '(' to 'Z'. "*" carries the apostrophe, which lies
// below it; the characters without a code of their own send the pattern of
// "?".
constexpr unsigned char kSendFirst = '(';
constexpr unsigned char kSendLast = 'Z';
constexpr int kSendEntries = kSendLast - kSendFirst + 1;

using SendTableType = std::array<const char*, kSendEntries>;

// The pattern the decoding table gives the one-character text c, or null.
const char* DecodedPattern(char c) {
  for (const MorseCode& code : kDecodingTable) {
    if (code.text[0] == c && code.text[1] == '\0') return code.pattern;
  }
  return nullptr;
}

SendTableType BuildSendTable() {
  SendTableType table{};
  const char* unknown = DecodedPattern('?');
  for (int i = 0; i < kSendEntries; ++i) {
    char c = static_cast<char>(kSendFirst + i);
    const char* pattern = DecodedPattern(c == '*' ? '\'' : c);
    table[i] = pattern != nullptr ? pattern : unknown;
  }
  return table;
}

const SendTableType& SendTable() {
  static const SendTableType table = BuildSendTable();
  return table;
}

MorseNode* root = nullptr;
MorseNode* errorNode = nullptr;

MorseNode* NewNode() {
  MorseNode* node = new MorseNode;
  node->dotLabel = "*";
  node->dashLabel = "*";
  return node;
}

// The child reached by one more element, created when missing.
MorseNode* Grow(MorseNode*& child) {
  if (child == nullptr) child = NewNode();
  return child;
}

// The child reached by one more element, or the error node.
MorseNode* Step(MorseNode* child) {
  return child != nullptr ? child : errorNode;
}

}  // namespace

const MorseCode* DecodingTable() { return kDecodingTable; }

const char* PatternOfText(std::string_view text) {
  for (const MorseCode& code : kDecodingTable) {
    if (text == code.text) return code.pattern;
  }
  return nullptr;
}

const char* PatternOfCharacter(char32_t c) {
  char code = Cp437FromUnicode(c);
  if (code == '?' && c != U'?') return nullptr;
  // Control codes are never keyed as characters (SK is one), not even
  // through the glyphs that show them.
  if (static_cast<uint8_t>(code) < 0x20) return nullptr;
  if (const char* pattern = PatternOfText(std::string_view(&code, 1))) {
    return pattern;
  }
  char other = Cp437OtherCase(code);
  return PatternOfText(std::string_view(&other, 1));
}

void BuildMorseTree() {
  if (root != nullptr) return;
  root = new MorseNode;
  errorNode = NewNode();
  errorNode->dotChild = errorNode;
  errorNode->dashChild = errorNode;
  for (const MorseCode& code : kDecodingTable) {
    AddCode(code.text, code.pattern);
  }
}

void AddCode(const ShortString& text, const ShortString& pattern) {
  MorseNode* node = root;
  for (int i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '.') node = Grow(node->dotChild);
    if (pattern[i] == '-') node = Grow(node->dashChild);
  }
  if (pattern.empty()) return;
  if (pattern.back() == '.') node->dotLabel = text;
  if (pattern.back() == '-') node->dashLabel = text;
}

MorseNode* MorseRoot() { return root; }

MorseNode* ErrorNode() { return errorNode; }

namespace {

// The break key must end a keyed wait at once, also when the reader is
// between letters (a WordGap taken, the next letter not yet keyed).
uint8_t NextEventPollingBreak() {
  WaitForEventPollingBreak();
  return NextEvent();
}

}  // namespace

void ReadKeyedText(ShortString& text, bool wantSpace) {
  MorseNode* node = root;
  int dotRun = 0;
  bool spaceSeen = false;
  for (uint8_t event = NextEventPollingBreak(); event != LetterEnd;
       event = NextEventPollingBreak()) {
    PollBreak();
    if (event == Dot) {
      ++dotRun;
      node = Step(node->dotChild);
      text = node->dotLabel;
      // Six dots or more inside one letter is the error signal.
      if (dotRun > 5) text = ShortString::Char(EraseChar);
    } else if (event == Dash) {
      dotRun = 0;
      node = Step(node->dashChild);
      text = node->dashLabel;
    } else if (event == WordGap) {
      spaceSeen = wantSpace;
    }
  }
  if (spaceSeen) text.Prepend(" ");
}

ShortString ReadKeyedChar() {
  ShortString text;
  ReadKeyedText(text, false);
  return text;
}

void PollBreak() {
  if (!Host().BreakFlag()) return;
  Host().ClearBreakFlag();
  Host().EndProgram(0);
}

void WaitForEventPollingBreak() {
  while (PendingEvents() == 0) {
    PollBreak();
    Host().WaitUntil([] { return PendingEvents() > 0 || Host().BreakFlag(); });
  }
}

ShortString PatternFor(char c) {
  unsigned char code = c == '\'' ? '*' : static_cast<unsigned char>(c);
  if (code < kSendFirst || code > kSendLast) code = '?';
  return SendTable()[code - kSendFirst];
}

}  // namespace paxmere

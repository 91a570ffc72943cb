// The trainer's knowledge of Morse code: the decoding tree built from the
// code table, the reader that turns keyer events into letters (used by the
// menus, the editors and the exercises), the break-key poll, and the send
// table that the sender plays from.

#ifndef PAXMERE_MORSE_MORSE_CODE_H_
#define PAXMERE_MORSE_MORSE_CODE_H_

#include <string_view>

#include "base/short_string.h"

namespace paxmere {

// Returned for a letter of six or more dots (the error signal).
inline constexpr char EraseChar = '\x01';
// Returned for ...-.- (end of work).
inline constexpr char EndOfWorkChar = '\x02';

struct MorseNode {
  MorseNode* dotChild = nullptr;
  MorseNode* dashChild = nullptr;
  BoundedString<10> dotLabel;
  BoundedString<10> dashLabel;
};

// One entry of the decoding table: text (code page 437) and pattern.
struct MorseCode {
  const char* text;
  const char* pattern;
};

// The 60 entries of the decoding table, in table order.
const MorseCode* DecodingTable();
inline constexpr int kDecodingEntries = 60;

// The pattern the decoding table gives text (code page 437, as the table
// holds it), such as "E" or "CQ"; nullptr when the table has none.
const char* PatternOfText(std::string_view text);
// The pattern a hand keys for the character c (Unicode): its own entry,
// else that of the same letter in the other case, since the table holds
// some letters in one case only. nullptr for a control code (or a glyph
// showing one) and for any character without a pattern.
const char* PatternOfCharacter(char32_t c);

// Builds the tree once at start-up; later calls change nothing.
void BuildMorseTree();
void AddCode(const ShortString& text, const ShortString& pattern);
MorseNode* MorseRoot();
MorseNode* ErrorNode();

// Consumes events up to and including the next LetterEnd and leaves the
// decoded letter in text, with a leading blank if a WordGap came first and
// wantSpace is set. Unchanged if the first event is a LetterEnd. The
// break key ends the program at once while it waits for an event.
void ReadKeyedText(ShortString& text, bool wantSpace);
// Waits for keyed input while polling the break key, then reads a letter.
ShortString ReadKeyedChar();
// Ends the program (exit code 0) when the break key has been pressed.
void PollBreak();
// Returns once the keyer has queued an event; the break key ends the
// program at once meanwhile.
void WaitForEventPollingBreak();

// The pattern to send for c (upper case); "?"'s pattern for any other.
ShortString PatternFor(char c);

}  // namespace paxmere

#endif  // PAXMERE_MORSE_MORSE_CODE_H_

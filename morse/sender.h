// The sender: plays text as Morse code on the speaker in one of four
// operator's hands (fists), timed against the keyer's tick counter while
// the keyer keeps sampling the paddle, so that keying can stop playback
// between characters. The Skill Drill plays its calling stations with it,
// the reading practice whole files (with echo and two live counters), the
// message box and the main program short signals. It never touches the
// keying line.

#ifndef PAXMERE_MORSE_SENDER_H_
#define PAXMERE_MORSE_SENDER_H_

#include <cstdint>

#include "base/short_string.h"

namespace paxmere {

enum class FistStyle : uint8_t {
  Electronic = 0,
  Bug = 1,
  StraightGood = 2,
  StraightPoor = 3,
};

// How words are spaced: the trainer's own blank of 7 units after the last
// letter's gap (10 units in all), or the PARIS standard's 7 in all, as
// Morse tools and the stated speeds count a word. An effective speed
// spaces by the standard either way.
enum class WordSpacing : uint8_t { Trainer, Paris };

// Speeds below this are sent at it: the slowest whose longest wait, the
// word gap of 7 units, still fits a signed 16-bit millisecond count.
inline constexpr int16_t kSlowestSenderSpeed = 2;

// The current timing, in milliseconds; set only by SetSenderStyle.
struct SenderTiming {
  uint16_t pitch = 800;
  uint16_t dotLength = 60;
  uint16_t dashLength = 180;
  uint16_t dotDashGap = 60;   // after a dot followed by a dash
  uint16_t dotDotGap = 60;    // after a dot followed by a dot
  uint16_t dashDotGap = 60;   // after a dash followed by a dot
  uint16_t dashDashGap = 60;  // after a dash followed by a dash
  uint16_t letterGap = 180;   // after the last element of a character
  uint16_t wordGap = 420;     // for a blank
  // Every wait is varied at random by up to this many tenths of itself.
  uint8_t jitterTenths = 0;
};

// Playback flags, counters and screen positions, filled in by the callers
// (the reading practice saves and restores it as a whole).
struct SenderProgress {
  // Stop after the current character once a keyer event waits or
  // secondsLeft is 0.
  bool stopOnKeying = false;
  bool stopped = false;      // the last SendText stopped early
  bool echo = false;         // write every sent character at the console cursor
  bool liveDisplay = false;  // keep the two counters below on screen
  ShortString remainder;     // what was not sent when playback stopped
  bool timeDirty = false;
  // With liveDisplay, the countdown's seconds taken at each character.
  int16_t secondsLeft = 0;
  uint8_t timeColumn = 1;
  uint8_t timeRow = 1;
  bool countDirty = false;
  // Characters sent, blanks not counted; wide enough for an hour of the
  // shortest letter at the highest speed.
  int32_t charCount = 0;
  uint8_t countColumn = 1;
  uint8_t countRow = 1;
};

extern SenderProgress senderProgress;
const SenderTiming& CurrentSenderTiming();

// Speed in characters per minute: a dot lasts 6000 / speed ms, a unit
// held in 16 bits so that speeds below 24 send slowly rather than wrap;
// below kSlowestSenderSpeed the speed is taken as that. Pitch in Hz. A style
// outside the four is taken as Electronic. An effective speed above 0 and
// below speed stretches the letter and word gaps (Farnsworth spacing) by
// the delays of the ARRL's formula, from the ARRL's word space of 7 units
// (the last letter's gap and the blank together, where without it the
// blank alone is 7), so that each word of five letters takes
// 60000 / (effective / 5) ms; the letters keep their speed. No gap grows
// beyond a signed 16-bit millisecond count.
// spacing Paris spaces words by the PARIS standard whatever the effective
// speed: 7 units after a word in all, the last letter's gap and the
// blank, so that a word of five letters takes 60000 / (speed / 5) ms.
void SetSenderStyle(int16_t speed, uint16_t pitch, FistStyle style,
                    int16_t effectiveSpeed = 0,
                    WordSpacing spacing = WordSpacing::Trainer);
// Plays text; with final a letter gap also follows the last character.
void SendText(const ShortString& text, bool final);
// Plays one sign from its pattern of "." and "-", as SendText plays a
// character (a prosign's letters run together): then a letter gap, or
// with last only the tone's end. Called between SendText's other uses.
void SendPattern(const ShortString& pattern, bool last);
// Waits ms, varied by the style, keeping the live counters up to date.
void WaitMs(int16_t ms);
// Tone off, then WaitMs(ms).
void SilenceMs(int16_t ms);
// Tone on, then a wait of the mark; the following silence ends the tone.
void SendDot();
void SendDash();
// stopOnKeying, echo and liveDisplay off.
void ResetSenderProgress();

}  // namespace paxmere

#endif  // PAXMERE_MORSE_SENDER_H_

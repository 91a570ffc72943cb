#include "morse/sender.h"

#include <algorithm>
#include <cstdint>

#include "base/ascii_case.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/text_format.h"
#include "keyer/event_queue.h"
#include "morse/morse_code.h"
#include "platform/platform.h"
#include "runtime/dos_services.h"

namespace paxmere {

SenderProgress senderProgress;

namespace {

// A duration as units * num / den, truncated.
struct Ratio {
  uint8_t num;
  uint8_t den;
};

struct Fist {
  Ratio dot, dash, dotDash, dotDot, dashDot, dashDash, letter, word;
  uint8_t jitterTenths;
};

// One row per FistStyle, in order. The bug makes short quick dots and long
// heavy dashes; the straight keys time like the electronic keyer but vary
// every wait.
constexpr Fist kFists[] = {
    // dot   dash    dot-    dot.    dash.   dash-   letter  word    jitter
    {{1, 1}, {3, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {3, 1}, {7, 1}, 0},
    {{2, 3}, {9, 2}, {1, 1}, {1, 2}, {1, 1}, {3, 2}, {4, 1}, {7, 1}, 0},
    {{1, 1}, {3, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {3, 1}, {7, 1}, 2},
    {{1, 1}, {3, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {3, 1}, {7, 1}, 4},
};

SenderTiming timing;

// The count stands right-aligned in four cells; a longer one runs on into
// the cells after them.
constexpr int kCountCells = 4;
// The clock takes up to five cells ("60:00"); a shorter text blanks the
// rest, so that no digit of a longer one is left behind it.
constexpr int kTimeCells = 5;

// Counters are redrawn only when they changed, at most once per character,
// and only while waiting, so they never lengthen an element.
void ShowLiveCounters() {
  SenderProgress& p = senderProgress;
  if (!p.liveDisplay) return;
  if (p.countDirty) {
    ShortString count;
    PadRight(&count, kCountCells, IntToText(p.charCount));
    WriteAt(p.countColumn, p.countRow, count, Colour(ColourRole::WindowText));
    p.countDirty = false;
  }
  if (p.timeDirty) {
    ShortString time = SecondsToText(p.secondsLeft);
    PadRight(&time, kTimeCells, "");
    WriteAt(p.timeColumn, p.timeRow, time, Colour(ColourRole::WindowText));
    p.timeDirty = false;
  }
}

void SendElements(const ShortString& pattern) {
  for (int k = 0; k < pattern.size(); ++k) {
    char next = k + 1 < pattern.size() ? pattern[k + 1] : ' ';
    if (pattern[k] == '.') {
      SendDot();
      if (next == '-') SilenceMs(timing.dotDashGap);
      if (next == '.') SilenceMs(timing.dotDotGap);
    } else if (pattern[k] == '-') {
      SendDash();
      if (next == '.') SilenceMs(timing.dashDotGap);
      if (next == '-') SilenceMs(timing.dashDashGap);
    }
  }
}

void CountCharacter() {
  SenderProgress& p = senderProgress;
  if (!p.liveDisplay) return;
  ++p.charCount;
  p.countDirty = true;
  p.secondsLeft = CountdownSeconds();
  p.timeDirty = true;
}

// The ARRL's added delay of a word of five letters (PARIS, 19 units of
// gaps) at an effective speed below the character speed, both in
// characters per minute, in ms: 60000 * 5 * (1 / effective - 1 / speed)
// beyond the 19 units the word's gaps take at full speed.
int32_t FarnsworthDelay(int speed, int effective) {
  if (effective <= 0 || effective >= speed) return 0;
  return 300000 / effective - 300000 / speed;
}

uint16_t GapMs(int32_t ms) {
  return static_cast<uint16_t>(std::clamp<int32_t>(ms, 0, INT16_MAX));
}

}  // namespace

const SenderTiming& CurrentSenderTiming() { return timing; }

void SetSenderStyle(int16_t speed, uint16_t pitch, FistStyle style,
                    int16_t effectiveSpeed, WordSpacing spacing) {
  int index = static_cast<int>(style);
  if (index >= static_cast<int>(std::size(kFists))) index = 0;
  speed = std::max(speed, kSlowestSenderSpeed);
  int unit = 6000 / speed;
  auto scale = [unit](Ratio r) {
    return static_cast<uint16_t>(unit * r.num / r.den);
  };
  const Fist& fist = kFists[index];
  timing.pitch = pitch;
  timing.dotLength = scale(fist.dot);
  timing.dashLength = scale(fist.dash);
  timing.dotDashGap = scale(fist.dotDash);
  timing.dotDotGap = scale(fist.dotDot);
  timing.dashDotGap = scale(fist.dashDot);
  timing.dashDashGap = scale(fist.dashDash);
  // Of the added delay, 3 parts in 19 go to each of the four gaps between
  // the letters of a word and 7 to the space after it. That space is the
  // last letter's gap and the blank's, so the blank takes 4; and it is the
  // ARRL's word space, the fist's blank in all, not a blank after a
  // letter's gap, so that a word of five letters takes exactly the
  // effective speed's time.
  int32_t delay = FarnsworthDelay(speed, effectiveSpeed);
  int32_t blank = scale(fist.word);
  if (delay > 0 || spacing == WordSpacing::Paris) {
    blank = std::max(blank - scale(fist.letter), 0);
  }
  timing.letterGap = GapMs(scale(fist.letter) + delay * 3 / 19);
  timing.wordGap = GapMs(blank + delay * 4 / 19);
  timing.jitterTenths = fist.jitterTenths;
}

void WaitMs(int16_t ms) {
  ResetTickCount();
  int32_t wait = ms;
  if (timing.jitterTenths != 0) {
    int jitter = timing.jitterTenths;
    wait += (ms / 10) * (RandomBelow(2 * jitter + 1) - jitter);
  }
  // A long wait stretched by the jitter could pass the 16-bit range.
  wait = std::clamp<int32_t>(wait, INT16_MIN, INT16_MAX);
  int32_t target = MsToTicks(static_cast<int16_t>(wait));
  while (TickCount() < target) {
    // A long playback is no reason to ignore the break key: the user who
    // presses it wants out now, not after the next keyed letter.
    PollBreak();
    ShowLiveCounters();
    Host().WaitUntil(
        [target] { return TickCount() >= target || Host().BreakFlag(); });
  }
}

void SilenceMs(int16_t ms) {
  Host().StationToneOff();
  WaitMs(ms);
}

void SendDot() {
  Host().StationToneOn(timing.pitch);
  WaitMs(timing.dotLength);
}

void SendDash() {
  Host().StationToneOn(timing.pitch);
  WaitMs(timing.dashLength);
}

void SendText(const ShortString& text, bool final) {
  // Start on a tick boundary, with nothing keyed before counting.
  ResetTickCount();
  Host().WaitUntil([] { return TickCount() != 0; });
  FlushEvents();
  SenderProgress& p = senderProgress;
  bool afterChar = true;
  for (int i = 0; i < text.size(); ++i) {
    char c = UpperCase(text[i]);
    bool last = i + 1 == text.size();
    if (c == ' ') {
      // Blanks in a row make one word gap.
      if (afterChar) SilenceMs(timing.wordGap);
      afterChar = false;
    } else {
      afterChar = true;
      CountCharacter();
      SendElements(PatternFor(c));
      // A silence of 1 ms only ends the tone.
      SilenceMs(final || !last ? timing.letterGap : 1);
    }
    if (p.echo) WriteChar(text[i]);
    if (p.stopOnKeying && (PendingEvents() > 0 || p.secondsLeft == 0)) {
      p.stopped = true;
      p.remainder = text.Sub(i + 1);
      FlushEvents();
      return;
    }
    p.stopped = false;
  }
}

void SendPattern(const ShortString& pattern, bool last) {
  CountCharacter();
  SendElements(pattern);
  SilenceMs(last ? 1 : timing.letterGap);
}

void ResetSenderProgress() {
  senderProgress.stopOnKeying = false;
  senderProgress.echo = false;
  senderProgress.liveDisplay = false;
}

}  // namespace paxmere

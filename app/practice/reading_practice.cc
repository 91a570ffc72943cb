#include "app/practice/reading_practice.h"

#include <cstdint>

#include "app/practice/reading_menu.h"
#include "app/records/exercise_history.h"
#include "app/settings/file_bounds.h"
#include "app/settings/setting_file.h"
#include "app/settings/settings.h"
#include "app/shared/exercise_window.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/text_format.h"
#include "dialogs/message_box.h"
#include "keyer/event_queue.h"
#include "morse/sender.h"
#include "platform/platform.h"
#include "runtime/messages.h"
#include "runtime/text_file.h"

namespace paxmere {

namespace {

// What one run holds between the lines it plays and across its pauses.
struct ReadingRun {
  explicit ReadingRun(Settings& settings) : settings(settings) {}

  Settings& settings;
  TextFile file;
  ShortString line;
  bool resuming = false;  // line is the remainder left by a pause
  bool timedOut = false;
  bool aborted = false;
  // The echo position kept while the pause menu is shown.
  TextAreaCursor cursor;
  Window statistics;
};

void SetPlaybackSwitches(bool on) {
  senderProgress.stopOnKeying = on;
  senderProgress.echo = on;
  senderProgress.liveDisplay = on;
}

// The two labels of the statistics window; the sender draws the values
// beside them once the first character has been sent. The extended
// trainer calls the count what it is, the characters sent.
void OpenReadingStatistics(int16_t minutes, bool extended, Window* statistics) {
  *statistics = StatisticsWindow();
  OpenWindow(statistics);
  SenderProgress& p = senderProgress;
  int left = statistics->left;
  int top = statistics->top;
  GotoColRow(left + 1, top + 1);
  Write(Message(msgRemainingTime));
  p.timeColumn = left + 21;
  p.timeRow = top + 1;
  p.secondsLeft = PlayingSeconds(minutes);
  GotoColRow(left + 1, top + 4);
  Write(Message(extended ? msgCharactersSent : msgCharactersKeyed));
  p.countColumn = left + 21;
  p.countRow = top + 4;
  p.charCount = 0;
}

// The pause menu, with the countdown and the sender's record as they were
// when the pause began, so that the pause costs no playing time and the
// echo and counters go on where they stopped.
void Pause(ReadingRun* run) {
  int32_t ticksLeft = CountdownTicks();
  SenderProgress kept = senderProgress;
  SetPlaybackSwitches(false);
  run->cursor.Leave();
  run->aborted = ReadingMenu(run->settings, true) == 'I';
  run->resuming = true;
  run->line = kept.remainder;
  run->cursor.Return();
  SetCountdownTicks(ticksLeft);
  senderProgress = kept;
}

// Plays the current line, or the next one of the file; false when the run
// is over.
bool PlayNextLine(ReadingRun* run) {
  if (run->file.AtEnd() && !run->resuming) return false;
  if (run->resuming) {
    run->resuming = false;
  } else {
    // A longer line is cut; the blank keeps its last word apart from the
    // next line's first, unless the line is full.
    run->line = run->file.ReadLine(ShortString::kCapacity);
    run->line += ' ';
  }
  SetCursor(true);
  SendText(run->line, true);
  SetCursor(false);
  if (!senderProgress.stopped) {
    WriteLine();
    return true;
  }
  senderProgress.stopped = false;
  if (CountdownSeconds() == 0) {
    run->timedOut = true;
    return false;
  }
  Pause(run);
  return !run->aborted;
}

// One run from the start of the file; the file is open.
void PlayRun(ReadingRun* run) {
  const Settings& settings = run->settings;
  OpenReadingStatistics(settings.readingMinutes, settings.extended,
                        &run->statistics);
  WaitMs(1000);
  UseExerciseTextArea();
  ClearWindow();
  SetPlaybackSwitches(true);
  SetCountdownSeconds(PlayingSeconds(settings.readingMinutes));
  while (PlayNextLine(run)) {
  }
  // Before the message box, which waits on the run clock.
  int played = PlayingSeconds(settings.readingMinutes) - CountdownSeconds();
  SetPlaybackSwitches(false);
  UseWholeScreen();
  if (run->timedOut) {
    MessageBox(Message(msgTimeOut));
  } else if (run->file.AtEnd()) {
    MessageBox(Message(msgEndOfFile));
  }
  CloseWindow(&run->statistics);
  run->file.Close();
  if (InEffect(settings).history) {
    AddToHistory(ReadingHistoryEntry(settings, played, senderProgress.charCount,
                                     Host().LocalTimeNow()));
  }
}

// The setup menu until Begin finds a file that opens (true) or the user
// leaves (false).
bool SetUpRun(ReadingRun* run) {
  Settings& settings = run->settings;
  if (ReadingMenu(settings, false) == 'I') return false;
  while (!OpenSettingFile(settings.readingFile, ".TXT", kMaxTextBytes,
                          &run->file)) {
    MessageBox(Message(msgCannotLoadTextFile));
    if (ReadingMenu(settings, false) == 'I') return false;
  }
  return true;
}

}  // namespace

void ReadingPractice(Settings& settings) {
  Window window = ExerciseWindow(Message(msgReadingPractice),
                                 Message(msgKeyAnythingToPause));
  OpenWindow(&window);
  for (;;) {
    // Each run starts afresh, at the beginning of the file.
    ReadingRun run(settings);
    if (!SetUpRun(&run)) break;
    PlayRun(&run);
  }
  CloseWindow(&window);
}

}  // namespace paxmere

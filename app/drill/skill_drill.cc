#include "app/drill/skill_drill.h"

#include <cstdint>

#include "app/drill/drill_answer.h"
#include "app/drill/drill_menus.h"
#include "app/drill/drill_screen.h"
#include "app/drill/drill_station.h"
#include "app/records/exercise_history.h"
#include "app/records/qso_table.h"
#include "app/settings/settings.h"
#include "app/shared/band_signals.h"
#include "app/shared/exercise_window.h"
#include "app/shared/prompt_voice.h"
#include "base/ascii_case.h"
#include "console/console.h"
#include "console/text_format.h"
#include "dialogs/message_box.h"
#include "keyer/event_queue.h"
#include "morse/sender.h"
#include "platform/platform.h"
#include "runtime/dos_services.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

constexpr int kTries = 3;

// Set by QRT, by Abort in the pause menu and by the run clock's end.
bool runEnded = false;

// The seeds a detailed log draws for itself: short enough to type.
constexpr int kDrawnSeeds = 1000000;

// Keeps the run clock as it stands and puts it back when the pause ends,
// so that time spent in a pause menu or a message box does not count.
class ClockHold {
 public:
  ClockHold() : ticks_(CountdownTicks()) {}
  ~ClockHold() { SetCountdownTicks(ticks_); }
  ClockHold(const ClockHold&) = delete;
  ClockHold& operator=(const ClockHold&) = delete;

 private:
  int32_t ticks_;
};

double TicksToSeconds(uint32_t ticks) {
  return ticks * double{kTickMicroseconds} / 1000000.0;
}

// The stations are heard on the band of the settings while they call and
// answer; the pause menu and the boxes between calls are heard clean.
void BandOn() { Host().SetBandConditions(DrillBand()); }
void BandOff() { Host().SetBandConditions({}); }

// Now and then another station calls over the one the user works.
void MaybeInterfere(const Station& station) {
  QrmSignal signal;
  const CallSign& other = QsoTable[RandomBelow(QsoCount)];
  if (DrawQrm(InEffect().qrm, static_cast<uint16_t>(station.pitch),
              ShortString(other.view()), station.speed, &signal)) {
    Host().StartQrm(signal);
  }
}

void Pause() {
  BandOff();
  ShowDrillStatistics();
  ClockHold hold;
  LeaveDrillWindow();
  if (QrxMenu() == PauseChoice::Abort) runEnded = true;
  ReturnToDrillWindow();
  WaitMs(1000);
}

void Slower(Station* station) {
  SendSlower(station);
  UseStationVoice(*station);
}
void Faster(Station* station) {
  SendFaster(station);
  UseStationVoice(*station);
}
void Better(Station* station) {
  SendBetter(station);
  UseStationVoice(*station);
}
void PauseFor(Station*) { Pause(); }

// The Q codes: a copy that is one asks something of the station or the
// drill and is no go at the call.
struct Command {
  const char* code;
  // Null for QRT, whose end of the run Try sees to as soon as it is keyed.
  void (*obey)(Station* station);
};

constexpr Command kCommands[] = {
    {"QRS", Slower},   {"QRQ", Faster},      {"QSD", Better},
    {"QRX", PauseFor}, {"<wait>", PauseFor}, {"QRT", nullptr},
};

const Command* FindCommand(const ShortString& copy) {
  for (const Command& command : kCommands) {
    if (copy == command.code) return &command;
  }
  return nullptr;
}

bool IsCommand(const ShortString& copy) { return FindCommand(copy) != nullptr; }

// What a copy that is not the call asks of the station.
void ObeyCommand(const ShortString& copy, Station* station) {
  const Command* command = FindCommand(copy);
  if (command != nullptr && command->obey != nullptr) command->obey(station);
}

// One try: the station calls, the user answers. "~~~" stands for no answer.
ShortString Try(const Station& station, uint32_t* answerTicks) {
  ShowDrillStatistics();
  BandOn();
  if (InEffect().qrm > 0) MaybeInterfere(station);
  SendText(station.call, false);
  FlushEvents();
  ResetTickCount();
  ShortString copy = TakeCopy(MsToTicks(settings.callDelay),
                              MsToTicks(settings.patience), answerTicks);
  if (copy == "QRT") runEnded = true;
  if (copy.empty()) copy = "~~~";
  return copy;
}

// The "Ok ?" box after NIL; the run clock stands still meanwhile.
void AcknowledgeLostCall() {
  SendText("NIL", false);
  BandOff();
  ShowDrillStatistics();
  ClockHold hold;
  LeaveDrillWindow();
  WaitMs(500);
  MessageBox("Ok ?");
  ReturnToDrillWindow();
  WaitMs(500);
}

void CountSuccess(double seconds, const Station& station) {
  drillTotals.answerTimeSum += seconds;
  drillTotals.answeredSpeedSum += station.speed;
  ++drillTotals.successes;
  SendText("OK", false);
  BandOff();
  WaitMs(1000);
}

// One station from its first call to "OK", "NIL", or the end of the run.
void WorkCall() {
  Station station;
  station.call = QsoTable[RandomBelow(QsoCount)];
  MakeStation(&station);
  UseStationVoice(station);
  for (int i = 0; i < station.call.size(); ++i) {
    station.call[i] = UpperCase(station.call[i]);
  }

  ShortString copies;  // each try's copy and a blank
  // The user's last go at the call itself, Q codes apart; empty when the
  // user never keyed one.
  ShortString answer;
  int tries = 0;
  uint32_t answerTicks = 0;
  bool answered = false;
  while (!answered && tries < kTries && !runEnded) {
    ShortString copy = Try(station, &answerTicks);
    ++tries;
    copies += copy + " ";
    if (copy != "~~~" && !IsCommand(copy)) answer = copy;
    answered = copy.view() == station.call.view();
    if (!answered) ObeyCommand(copy, &station);
  }
  if (runEnded) {  // dropped: neither counted nor logged
    BandOff();
    return;
  }

  ++drillTotals.totalCalls;
  CountCall(station.call.view(), answer.view(), &drillDetails.characters);
  // The speed is the one the station ended with.
  ShortString line =
      station.call + " (" + IntToText(station.speed) + ") : " + copies;
  double seconds = TicksToSeconds(answerTicks);
  if (answered) {
    line += " " + SecondsText(seconds) + " (" + IntToText(tries) + ")";
  }
  Write(line);
  WriteLine();
  if (answered) {
    CountSuccess(seconds, station);
  } else {
    AcknowledgeLostCall();
  }
  AppendLog(line);
  WaitMs(400);
}

// The seed the run starts from: the one given, or with the detailed log or
// the history one drawn now, which they then tell; none otherwise, and the
// numbers go on as they came.
std::optional<uint32_t> RunSeed() {
  if (givenDrillSeed) return givenDrillSeed;
  Settings s = InEffect();
  if (s.detailedLog || s.history)
    return static_cast<uint32_t>(RandomBelow(kDrawnSeeds));
  return std::nullopt;
}

void StartRun() {
  FlushEvents();
  int16_t seconds = PlayingSeconds(settings.drillMinutes);
  SetCountdownSeconds(seconds);
  WaitMs(1000);
  ClearDrillText();
  runEnded = false;
  ClearLog();
  drillTotals = DrillTotals();
  drillDetails = DrillDetails();
  drillDetails.detailed = InEffect().detailedLog;
  drillDetails.seed = RunSeed();
  if (drillDetails.seed) SeedRandom(*drillDetails.seed);
  drillTotals.runSeconds = seconds;
  drillTotals.remainingAtLastCall = drillTotals.runSeconds;
  StartDrillStatistics();
  ShowDrillStatistics();
}

void EndRun() {
  ShowDrillStatistics();
  UseWholeScreen();
  FlushEvents();
  UsePromptVoice();
  if (CountdownSeconds() == 0) MessageBox(Message(msgTimeOut));
  if (InEffect().history) {
    AddToHistory(
        DrillHistoryEntry(drillTotals, drillDetails, Host().LocalTimeNow()));
  }
}

void Run() {
  StartRun();
  while (!runEnded) {
    WorkCall();
    drillTotals.remainingAtLastCall = CountdownSeconds();
    if (drillTotals.remainingAtLastCall <= 0) runEnded = true;
  }
  EndRun();
}

// The setup menu until a run can begin with a loaded QSO file; false when
// the user leaves instead.
bool ReadyToRun() {
  if (SkillDrillMenu() == SetupChoice::Leave) return false;
  LoadQsoFile();
  while (QsoCount == 0) {
    MessageBox(Message(msgCannotLoadQsoFile));
    if (SkillDrillMenu() == SetupChoice::Leave) return false;
    LoadQsoFile();
  }
  return true;
}

}  // namespace

std::optional<uint32_t> givenDrillSeed;

void SkillDrill() {
  OpenDrillWindows();
  ClearLog();
  drillTotals = DrillTotals();
  drillDetails = DrillDetails();
  while (ReadyToRun()) Run();
  CloseDrillWindows();
  ClearLog();
}

}  // namespace paxmere

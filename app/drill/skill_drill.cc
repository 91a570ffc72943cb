#include "app/drill/skill_drill.h"

#include <cstdint>

#include "app/drill/drill_answer.h"
#include "app/drill/drill_menus.h"
#include "app/drill/drill_screen.h"
#include "app/drill/drill_station.h"
#include "app/drill/drill_streams.h"
#include "app/records/exercise_history.h"
#include "app/records/qso_table.h"
#include "app/settings/settings.h"
#include "app/shared/drill_band.h"
#include "app/shared/exercise_window.h"
#include "app/shared/prompt_voice.h"
#include "base/ascii_case.h"
#include "console/console.h"
#include "console/text_format.h"
#include "dialogs/message_box.h"
#include "keyer/event_queue.h"
#include "morse/band_signals.h"
#include "morse/sender.h"
#include "platform/platform.h"
#include "runtime/dos_services.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

constexpr int kTries = 3;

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

// The pause menu and the boxes between calls are heard clean.
void BandOff() { Host().SetBandConditions({}); }

// One visit of the drill, from its setup menu until the user leaves it,
// with the pieces of the trainer that its runs read and fill.
class Drill {
 public:
  Drill(Settings& settings, QsoCalls& calls, DrillRecord& record,
        const PromptVoice& promptVoice, std::optional<uint32_t> givenDrillSeed)
      : settings_(settings),
        calls_(calls),
        record_(record),
        promptVoice_(promptVoice),
        givenDrillSeed_(givenDrillSeed) {}

  void Visit();

 private:
  // The Q codes: a copy that is one asks something of the station or the
  // drill and is no go at the call.
  struct Command {
    const char* code;
    // Null for QRT, whose end of the run Try sees to as soon as it is keyed.
    void (Drill::*obey)(Station* station);
  };
  static const Command kCommands[];
  static const Command* FindCommand(const ShortString& copy);
  static bool IsCommand(const ShortString& copy) {
    return FindCommand(copy) != nullptr;
  }

  // The stations are heard on the band of the settings while they call
  // and answer.
  void BandOn() { Host().SetBandConditions(DrillBand(settings_)); }
  void MaybeInterfere(const Station& station);
  void Pause();
  void Slower(Station* station);
  void Faster(Station* station);
  void Better(Station* station);
  void PauseFor(Station*) { Pause(); }
  void ObeyCommand(const ShortString& copy, Station* station);
  ShortString Try(const Station& station, uint32_t* answerTicks);
  void AcknowledgeLostCall();
  void CountSuccess(double seconds, const Station& station);
  void WorkCall();
  std::optional<uint32_t> RunSeed();
  void StartRun();
  void EndRun();
  void Run();
  bool ReadyToRun();

  // Draws one of the calls loaded.
  const CallSign& AnyCall() const {
    return calls_.QsoTable[RandomBelow(calls_.QsoCount)];
  }
  void ShowStatistics() { screen_.ShowDrillStatistics(record_.drillTotals); }

  Settings& settings_;
  QsoCalls& calls_;
  DrillRecord& record_;
  const PromptVoice& promptVoice_;
  const std::optional<uint32_t> givenDrillSeed_;
  DrillScreen screen_;
  // Set by QRT, by Abort in the pause menu and by the run clock's end.
  bool runEnded_ = false;
  // A seeded run's stations and band, and the calls drawn in it.
  DrillStreams streams_;
  uint32_t callsDrawn_ = 0;
  RandomNumbers* callBand_ = nullptr;  // the band's stream for this call
};

const Drill::Command Drill::kCommands[] = {
    {"QRS", &Drill::Slower},      {"QRQ", &Drill::Faster},
    {"QSD", &Drill::Better},      {"QRX", &Drill::PauseFor},
    {"<wait>", &Drill::PauseFor}, {"QRT", nullptr},
};

const Drill::Command* Drill::FindCommand(const ShortString& copy) {
  for (const Command& command : kCommands) {
    if (copy == command.code) return &command;
  }
  return nullptr;
}

// A new visit, and each run, begin without the last run's record.
void ForgetLastRun(DrillRecord& record) {
  record.drillLog.clear();
  record.drillTotals = DrillTotals();
  record.drillDetails = DrillDetails();
}

// Now and then another station calls over the one the user works.
void Drill::MaybeInterfere(const Station& station) {
  QrmSignal signal;
  const CallSign& other = AnyCall();
  if (DrawQrm(InEffect(settings_).qrm, static_cast<uint16_t>(station.pitch),
              ShortString(other.view()), station.speed, &signal)) {
    Host().StartQrm(signal);
  }
}

void Drill::Pause() {
  BandOff();
  ShowStatistics();
  ClockHold hold;
  screen_.LeaveDrillWindow();
  if (QrxMenu(settings_) == PauseChoice::Abort) runEnded_ = true;
  screen_.ReturnToDrillWindow();
  WaitMs(1000);
}

void Drill::Slower(Station* station) {
  SendSlower(station);
  UseStationVoice(settings_, *station);
}
void Drill::Faster(Station* station) {
  SendFaster(station);
  UseStationVoice(settings_, *station);
}
void Drill::Better(Station* station) {
  SendBetter(station);
  UseStationVoice(settings_, *station);
}

// What a copy that is not the call asks of the station.
void Drill::ObeyCommand(const ShortString& copy, Station* station) {
  const Command* command = FindCommand(copy);
  if (command != nullptr && command->obey != nullptr) {
    (this->*command->obey)(station);
  }
}

// One try: the station calls, the user answers. "~~~" stands for no answer.
ShortString Drill::Try(const Station& station, uint32_t* answerTicks) {
  ShowStatistics();
  BandOn();
  if (InEffect(settings_).qrm > 0) {
    RandomStreamScope draws(callBand_);
    MaybeInterfere(station);
  }
  SendText(station.call, false);
  FlushEvents();
  ResetTickCount();
  ShortString copy = TakeCopy(MsToTicks(settings_.callDelay),
                              MsToTicks(settings_.patience), answerTicks);
  if (copy == "QRT") runEnded_ = true;
  if (copy.empty()) copy = "~~~";
  return copy;
}

// The "Ok ?" box after NIL; the run clock stands still meanwhile.
void Drill::AcknowledgeLostCall() {
  SendText("NIL", false);
  BandOff();
  ShowStatistics();
  ClockHold hold;
  screen_.LeaveDrillWindow();
  WaitMs(500);
  MessageBox("Ok ?");
  screen_.ReturnToDrillWindow();
  WaitMs(500);
}

void Drill::CountSuccess(double seconds, const Station& station) {
  DrillTotals& totals = record_.drillTotals;
  totals.answerTimeSum += seconds;
  totals.answeredSpeedSum += station.speed;
  ++totals.successes;
  SendText("OK", false);
  BandOff();
  WaitMs(1000);
}

// One station from its first call to "OK", "NIL", or the end of the run.
void Drill::WorkCall() {
  Station station;
  {
    RandomStreamScope draws(streams_.Stations());
    station.call = AnyCall();
    MakeStation(settings_, &station);
  }
  callBand_ = streams_.BandOfCall(callsDrawn_++);
  UseStationVoice(settings_, station);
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
  while (!answered && tries < kTries && !runEnded_) {
    ShortString copy = Try(station, &answerTicks);
    ++tries;
    copies += copy + " ";
    if (copy != "~~~" && !IsCommand(copy)) answer = copy;
    answered = copy.view() == station.call.view();
    if (!answered) ObeyCommand(copy, &station);
  }
  if (runEnded_) {  // dropped: neither counted nor logged
    BandOff();
    return;
  }

  ++record_.drillTotals.totalCalls;
  CountCall(station.call.view(), answer.view(),
            &record_.drillDetails.characters);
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
  AppendLog(record_.drillLog, line);
  WaitMs(400);
  record_.drillDetails.remainingAtLastCompletedCall = CountdownSeconds();
}

// The seed the run starts from: the one given, or with the detailed log or
// the history one drawn now, which they then tell; none otherwise, and the
// numbers go on as they came.
std::optional<uint32_t> Drill::RunSeed() {
  if (givenDrillSeed_) return givenDrillSeed_;
  Settings s = InEffect(settings_);
  if (s.detailedLog || s.history)
    return static_cast<uint32_t>(RandomBelow(kDrawnSeeds));
  return std::nullopt;
}

void Drill::StartRun() {
  FlushEvents();
  int16_t seconds = PlayingSeconds(settings_.drillMinutes);
  SetCountdownSeconds(seconds);
  WaitMs(1000);
  screen_.ClearDrillText();
  runEnded_ = false;
  ForgetLastRun(record_);
  DrillDetails& details = record_.drillDetails;
  details.detailed = InEffect(settings_).detailedLog;
  details.seed = RunSeed();
  if (details.seed) SeedRandom(*details.seed);
  streams_.Start(details.seed);
  callsDrawn_ = 0;
  DrillTotals& totals = record_.drillTotals;
  totals.runSeconds = seconds;
  totals.remainingAtLastCall = totals.runSeconds;
  details.remainingAtLastCompletedCall = totals.runSeconds;
  screen_.StartDrillStatistics();
  ShowStatistics();
}

void Drill::EndRun() {
  ShowStatistics();
  UseWholeScreen();
  FlushEvents();
  UsePromptVoice(promptVoice_);
  if (CountdownSeconds() == 0) MessageBox(Message(msgTimeOut));
  if (InEffect(settings_).history) {
    AddToHistory(DrillHistoryEntry(settings_, record_.drillTotals,
                                   record_.drillDetails,
                                   Host().LocalTimeNow()));
  }
}

void Drill::Run() {
  StartRun();
  while (!runEnded_) {
    WorkCall();
    DrillTotals& totals = record_.drillTotals;
    totals.remainingAtLastCall = CountdownSeconds();
    if (totals.remainingAtLastCall <= 0) runEnded_ = true;
  }
  EndRun();
}

// The setup menu until a run can begin with a loaded QSO file; false when
// the user leaves instead.
bool Drill::ReadyToRun() {
  if (SkillDrillMenu(settings_, record_) == SetupChoice::Leave) return false;
  LoadQsoFile(calls_, settings_.qsoFile);
  while (calls_.QsoCount == 0) {
    MessageBox(Message(msgCannotLoadQsoFile));
    if (SkillDrillMenu(settings_, record_) == SetupChoice::Leave) return false;
    LoadQsoFile(calls_, settings_.qsoFile);
  }
  return true;
}

void Drill::Visit() {
  screen_.OpenDrillWindows();
  ForgetLastRun(record_);
  while (ReadyToRun()) Run();
  screen_.CloseDrillWindows();
  record_.drillLog.clear();
}

}  // namespace

void SkillDrill(Settings& settings, QsoCalls& calls, DrillRecord& record,
                const PromptVoice& promptVoice,
                std::optional<uint32_t> givenDrillSeed) {
  Drill(settings, calls, record, promptVoice, givenDrillSeed).Visit();
}

}  // namespace paxmere

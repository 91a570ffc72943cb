#include "app/course/course.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/course/course_groups.h"
#include "app/course/course_menu.h"
#include "app/course/course_order.h"
#include "app/course/course_round.h"
#include "app/course/course_signs.h"
#include "app/course/course_words.h"
#include "app/records/exercise_history.h"
#include "app/settings/settings.h"
#include "app/shared/exercise_window.h"
#include "app/shared/letter_wait.h"
#include "app/shared/prompt_voice.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/text_format.h"
#include "dialogs/message_box.h"
#include "keyer/event_queue.h"
#include "morse/morse_code.h"
#include "morse/sender.h"
#include "platform/platform.h"
#include "runtime/dos_services.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

// How often a lesson's new sign is played when it comes in.
constexpr int kNewSignPlays = 3;
constexpr int16_t kJudgedPause = 700;  // ms
// The median reactions at the end of an instant round.
constexpr int kReactionCell = 9;
constexpr int kReactionsInRow = 4;
constexpr uint8_t kLightGreen = 0x0A;

// What the user keyed after a group.
struct Echo {
  ShortString codes;  // the signs keyed (CourseSign codes)
  bool repeat = false;
  bool stop = false;
};

// The user's answer to group: the round waits for its first element as
// long as the user likes, then reads letters until patienceTicks pass
// without one. The erase signal takes back the last sign; "AGN" or "?"
// alone asks for the group again and "QRT" ends the round, unless the
// group is itself that.
Echo TakeEcho(const ShortString& group, int32_t patienceTicks) {
  Echo echo;
  WaitForEventPollingBreak();
  while (WaitForLetter(patienceTicks)) {
    ShortString piece;
    ReadKeyedText(piece, false);
    if (piece.empty()) continue;
    if (piece.size() == 1 && piece[0] == EraseChar) {
      if (!echo.codes.empty()) echo.codes.Erase(echo.codes.size() - 1, 1);
      continue;
    }
    echo.codes += CodeOfKeyed(piece);
  }
  if (echo.codes != group) {
    echo.repeat = echo.codes == "AGN" || echo.codes == "?";
    echo.stop = echo.codes == "QRT";
  }
  return echo;
}

// The ticks from the last ResetTickCount() to the first keyer event, as
// long as the user takes: the 16-bit tick count is started again before
// it could wrap.
int TicksToFirstEvent() {
  constexpr int32_t kStretch = 30000;
  int waited = 0;
  while (!WaitForEvent(kStretch)) {
    waited += TickCount();
    ResetTickCount();
  }
  return waited + TickCount();
}

void PlayGroup(const ShortString& group) {
  // Start on a tick boundary, as the sender's texts do.
  ResetTickCount();
  Host().WaitUntil([] { return TickCount() != 0; });
  for (int i = 0; i < group.size(); ++i) {
    const CourseSign* sign = SignOfCode(group[i]);
    if (sign != nullptr) SendPattern(sign->pattern, i + 1 == group.size());
  }
}

// One visit of the course, from its setup menu until the user leaves it.
class CourseVisit {
 public:
  CourseVisit(Settings& settings, CourseRecord& record,
              const PromptVoice& promptVoice)
      : settings_(settings), record_(record), promptVoice_(promptVoice) {}

  void Visit();

 private:
  bool ReadyToRun();
  bool LoadLessonWords();
  // The echo rounds of group length 0 play words of the word list.
  bool PlaysWords() const {
    return !settings_.instantRecognition && settings_.courseGroupLength == 0;
  }
  std::vector<char> LessonSigns() const {
    return std::vector<char>(order_.codes.begin(),
                             order_.codes.begin() + settings_.courseLesson + 1);
  }
  void Run();
  bool WorkGroup(const std::vector<char>& signs);
  bool WorkSign(const std::vector<char>& signs);
  void Count(const ShortString& played, const ShortString& answer);
  void WriteJudged(const ShortString& group, const ShortString& answer,
                   const std::vector<int>& aligned,
                   const ShortString& after = {});
  void WriteReactions(const std::vector<char>& signs);
  void ShowInfo(int group, int groups);
  int TargetTicks() const { return MsToTicks(settings_.courseTarget); }
  void EndRound(const std::vector<char>& signs, bool stopped);
  void IntroduceNewSign();
  void UseCourseVoice() {
    SetSenderStyle(settings_.courseSpeed,
                   static_cast<uint16_t>(settings_.readingPitch),
                   FistStyle::Electronic, settings_.courseEffectiveSpeed);
  }
  ShortString Names(const ShortString& codes) const {
    ShortString names;
    for (int i = 0; i < codes.size(); ++i) names += order_.NameOf(codes[i]);
    return names;
  }

  Settings& settings_;
  CourseRecord& record_;
  const PromptVoice& promptVoice_;
  Window courseWindow_;
  Window infoWindow_;
  TextAreaCursor cursor_;
  CourseOrder order_;
  std::vector<ShortString> words_;
  CourseRound round_;
};

bool CourseVisit::ReadyToRun() {
  for (;;) {
    if (CourseMenu(settings_, record_) == CourseChoice::Leave) return false;
    std::optional<OrderFault> fault = LoadOrder(settings_.courseOrder, &order_);
    if (fault) {
      MessageBox(fault->Text());
      continue;
    }
    settings_.courseLesson = static_cast<int16_t>(
        std::clamp<int>(settings_.courseLesson, 1, order_.LastLesson()));
    if (!PlaysWords() || LoadLessonWords()) return true;
  }
}

// The words of the word list made of the lesson's signs; false, with a
// box saying why, when there are none to play.
bool CourseVisit::LoadLessonWords() {
  std::vector<char> lesson = LessonSigns();
  std::string signs(lesson.begin(), lesson.end());
  std::optional<std::vector<ShortString>> words =
      LoadWords(settings_.courseWords, signs);
  ShortString file = settings_.courseWords + ".TXT";
  if (!words) {
    MessageBox(Message(msgCannotLoadTextFile));
    return false;
  }
  if (words->empty()) {
    MessageBox(Message(msgNoWords) + file);
    return false;
  }
  words_ = std::move(*words);
  return true;
}

void CourseVisit::ShowInfo(int group, int groups) {
  cursor_.Leave();
  SetTextWindow(infoWindow_.left + 1, infoWindow_.top + 1,
                infoWindow_.right - 1, infoWindow_.bottom - 1);
  Write(StatisticRow(" " + Message(msgLesson) + ":", IntToText(round_.lesson)));
  WriteLine();
  Write(StatisticRow(Message(msgGroup),
                     IntToText(group) + "/" + IntToText(groups)));
  WriteLine();
  bool scored = round_.signs > 0;
  Write(
      StatisticRow(scored ? " " + Message(msgScore) : ShortString(),
                   scored ? IntToText(round_.Score()) + " %" : ShortString()));
  WriteLine();
  cursor_.Return();
}

// The group and the answer on one row, then after, and under the group a
// "^" below each sign that aligned does not give (-1).
void CourseVisit::WriteJudged(const ShortString& group,
                              const ShortString& answer,
                              const std::vector<int>& aligned,
                              const ShortString& after) {
  Write(Names(group) + "  " + Names(answer) + after);
  WriteLine();
  ShortString marks;
  bool missed = false;
  for (int i = 0; i < group.size(); ++i) {
    ShortString mark = aligned[i] < 0 ? "^" : " ";
    PadRight(&mark, order_.NameOf(group[i]).size(), "");
    missed = missed || aligned[i] < 0;
    marks += mark;
  }
  if (missed) {
    Write(marks);
    WriteLine();
  }
}

// What the trainer's run keeps of a judged answer.
void CourseVisit::Count(const ShortString& played, const ShortString& answer) {
  CountCall(played.view(), answer.view(), &record_.characters);
  CountConfusions(played.view(), answer.view(), &record_.confusions);
}

// Plays a group until the user answers it; false when the user ends the
// round instead.
bool CourseVisit::WorkGroup(const std::vector<char>& signs) {
  ShortString group =
      PlaysWords() ? words_[RandomBelow(static_cast<int>(words_.size()))]
                   : DrawGroup(signs, SignWeights(signs, record_.characters),
                               settings_.courseGroupLength);
  for (;;) {
    PlayGroup(group);
    FlushEvents();
    Echo echo = TakeEcho(group, MsToTicks(settings_.patience));
    if (echo.stop) return false;
    if (echo.repeat) continue;
    round_.Judge(group, echo.codes);
    Count(group, echo.codes);
    WriteJudged(group, echo.codes,
                AlignAnswer(group.view(), echo.codes.view()));
    // A moment to see the judgement before the next group comes.
    WaitMs(kJudgedPause);
    return true;
  }
}

// Instant recognition: plays one sign until the user answers it and times
// the answer from the end of the sign to its first element; false when
// the user ends the round instead.
bool CourseVisit::WorkSign(const std::vector<char>& signs) {
  ShortString sign = DrawGroup(
      signs,
      SignWeights(signs, record_.characters, record_.SlowSigns(TargetTicks())),
      1);
  for (;;) {
    PlayGroup(sign);
    FlushEvents();
    ResetTickCount();
    int ticks = TicksToFirstEvent();
    Echo echo = TakeEcho(sign, MsToTicks(settings_.patience));
    if (echo.stop) return false;
    if (echo.repeat) continue;
    round_.JudgeInstant(sign[0], echo.codes, ticks, TargetTicks());
    Count(sign, echo.codes);
    bool right = echo.codes == sign;
    if (right) record_.reactions[sign[0]].push_back(ticks);
    bool given = right && ticks <= TargetTicks();
    WriteJudged(sign, echo.codes, {given ? 0 : -1}, "  " + IntToText(ticks));
    WaitMs(kJudgedPause);
    return true;
  }
}

// Each sign's median reaction, in ticks, four to a row, those within the
// target in green (marked on a screen without colours).
void CourseVisit::WriteReactions(const std::vector<char>& signs) {
  Write(Message(msgMedianReactions));
  WriteLine();
  uint8_t normal = Colour(ColourRole::WindowText);
  uint8_t quick = settings_.useColours ? (normal & 0xF0) | kLightGreen
                                       : Colour(ColourRole::MarkedLine);
  int inRow = 0;
  for (char code : signs) {
    std::optional<int> median = MedianTicks(round_.reactions[code]);
    if (!median) continue;
    ShortString cell = order_.NameOf(code);
    PadRight(&cell, kReactionCell - 1, IntToText(*median));
    WriteInAttribute(cell, *median <= TargetTicks() ? quick : normal);
    if (++inRow == kReactionsInRow) {
      WriteLine();
      inRow = 0;
    } else {
      Write(" ");
    }
  }
  if (inRow > 0) WriteLine();
}

void CourseVisit::IntroduceNewSign() {
  const CourseSign* sign = SignOfCode(order_.codes[settings_.courseLesson]);
  UseCourseVoice();
  for (int n = 0; n < kNewSignPlays && sign != nullptr; ++n) {
    SendPattern(sign->pattern, true);
    SilenceMs(CurrentSenderTiming().wordGap);
  }
}

void CourseVisit::EndRound(const std::vector<char>& signs, bool stopped) {
  if (!stopped) {
    Write(Message(msgScore) + IntToText(round_.Score()) + " %");
    WriteLine();
    std::vector<MissedCharacter> missed = MissedCharacters(round_.characters);
    if (!missed.empty()) {
      ShortString names = Message(msgMissedCharacters);
      for (const MissedCharacter& m : missed) {
        names += " " + order_.NameOf(m.character);
      }
      Write(names);
      WriteLine();
    }
    if (settings_.instantRecognition) WriteReactions(signs);
  }
  cursor_.Leave();
  FlushEvents();
  if (stopped) {
    UsePromptVoice(promptVoice_);
    return;
  }
  if (InEffect(settings_).history) {
    AddToHistory(CourseHistoryEntry(settings_, round_, Host().LocalTimeNow()));
  }
  ShortString verdict = Message(msgLessonNotPassed);
  if (round_.Passed(settings_.coursePassMark)) {
    if (settings_.courseLesson < order_.LastLesson()) {
      ++settings_.courseLesson;
      verdict = Message(msgLessonPassed) + order_.names[settings_.courseLesson];
      IntroduceNewSign();
    } else {
      verdict = Message(msgCourseComplete);
    }
  }
  UsePromptVoice(promptVoice_);
  MessageBox(verdict);
}

void CourseVisit::Run() {
  bool instant = settings_.instantRecognition;
  // Instant recognition plays as many signs as the groups would hold
  // (words counting as one).
  int groups = settings_.courseGroups *
               (instant ? std::max<int>(settings_.courseGroupLength, 1) : 1);
  CourseRound fresh;
  fresh.order = settings_.courseOrder;
  fresh.lesson = settings_.courseLesson;
  fresh.instant = instant;
  fresh.planned = groups;
  std::optional<CourseRound>& stopped = record_.stoppedRound;
  round_ = stopped && stopped->Continues(fresh) ? *stopped : fresh;
  stopped.reset();
  std::vector<char> signs = LessonSigns();
  UseExerciseTextArea();
  ClearWindow();
  ShortString heading =
      Message(msgLesson) + " " + IntToText(round_.lesson) + ":";
  for (char code : signs) heading += " " + order_.NameOf(code);
  Write(heading);
  WriteLine();
  UseCourseVoice();
  FlushEvents();
  WaitMs(1000);
  bool ended = false;
  for (int group = round_.groups + 1; group <= groups && !ended; ++group) {
    ShowInfo(group, groups);
    ended = instant ? !WorkSign(signs) : !WorkGroup(signs);
  }
  if (ended) stopped = round_;
  ShowInfo(std::min(round_.groups, groups), groups);
  EndRound(signs, ended);
}

void CourseVisit::Visit() {
  courseWindow_ = ExerciseWindow(Message(msgCourse), Message(msgRepeatHelp));
  OpenWindow(&courseWindow_);
  infoWindow_ = StatisticsWindow();
  OpenWindow(&infoWindow_);
  UseWholeScreen();
  while (ReadyToRun()) Run();
  CloseWindow(&infoWindow_);
  CloseWindow(&courseWindow_);
  UseWholeScreen();
}

}  // namespace

std::string CourseRecord::SlowSigns(int targetTicks) const {
  std::string slow;
  for (const auto& [sign, ticks] : reactions) {
    std::optional<int> median = MedianTicks(ticks);
    if (median && *median > targetTicks) slow += sign;
  }
  return slow;
}

void Course(Settings& settings, CourseRecord& record,
            const PromptVoice& promptVoice) {
  CourseVisit(settings, record, promptVoice).Visit();
}

}  // namespace paxmere

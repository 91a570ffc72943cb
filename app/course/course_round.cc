/*
 * Judges what the user keyed and turns a round into its history entry. Both judging methods add to
 * the same counts, tally and confusions, so the score is worked out alike in either mode. Reaction
 * times are gathered one by one and only reduced to medians when the entry is built.
 */
#include "app/course/course_round.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/settings/settings.h"

namespace paxmere {

void CourseRound::Judge(const ShortString& group, const ShortString& answer) {
  std::vector<int> aligned = AlignAnswer(group.view(), answer.view());
  ++groups;
  signs += group.size();
  // Each played sign with a place in the answer counts as given; a negative place is a miss.
  for (int place : aligned) given += place >= 0 ? 1 : 0;
  CountCall(group.view(), answer.view(), &characters);
  CountConfusions(group.view(), answer.view(), &confusions);
}

void CourseRound::JudgeInstant(char sign, const ShortString& answer, int ticks,
                               int targetTicks) {
  ShortString played;
  played += sign;
  // The whole answer must match, so the right sign with another one after it is wrong.
  bool right = answer == played;
  ++groups;
  ++signs;
  // With a target of 10 ticks, a right answer after 12 is not given and lowers the score, yet its
  // 12 ticks are kept below, so that slow signs can be told.
  if (right && ticks <= targetTicks) ++given;
  if (right) reactions[sign].push_back(ticks);
  CountCall(played.view(), answer.view(), &characters);
  CountConfusions(played.view(), answer.view(), &confusions);
}

// Takes a copy because nth_element reorders it. For 9, 3, 7, 5 the middle index is 1, which gives
// 5.
std::optional<int> MedianTicks(std::vector<int> ticks) {
  if (ticks.empty()) return std::nullopt;
  size_t middle = (ticks.size() - 1) / 2;
  std::nth_element(ticks.begin(), ticks.begin() + middle, ticks.end());
  return ticks[middle];
}

std::string ReactionsField(const std::map<char, std::vector<int>>& reactions) {
  // Unsigned codes put signs above 127 after the ASCII ones, even where char is signed.
  std::vector<std::pair<unsigned char, int>> medians;
  for (const auto& [sign, ticks] : reactions) {
    std::optional<int> median = MedianTicks(ticks);
    // These three would break up the history's line or its fields.
    if (median && sign != '\t' && sign != '\r' && sign != '\n') {
      medians.push_back({static_cast<unsigned char>(sign), *median});
    }
  }
  std::sort(medians.begin(), medians.end());
  std::string field;
  for (const auto& [code, median] : medians) {
    if (!field.empty()) field += ',';
    field += static_cast<char>(code);
    field += ':';
    field += std::to_string(median);
  }
  return field;
}

HistoryEntry CourseHistoryEntry(const Settings& settings,
                                const CourseRound& round,
                                const LocalTime& when) {
  HistoryEntry entry{.when = when, .kind = HistoryKind::Course, .fields = {}};
  // No field holds a tab.
  std::string order = settings.courseOrder.str();
  std::replace(order.begin(), order.end(), '\t', ' ');
  entry.Add("order", order);
  // Taken from the round, since a pass moves the lesson in settings on. The other settings must
  // still be those the round ran with.
  entry.Add("lesson", round.lesson);
  entry.Add("speed", settings.courseSpeed);
  entry.Add("effective", settings.courseEffectiveSpeed);
  entry.Add("length", settings.courseGroupLength);
  entry.Add("passmark", settings.coursePassMark);
  entry.Add("mode", settings.instantRecognition ? "instant" : "echo");
  if (settings.instantRecognition) entry.Add("target", settings.courseTarget);
  entry.Add("groups", round.groups);
  entry.Add("signs", round.signs);
  entry.Add("score", round.Score());
  entry.Add("passed", round.Passed(settings.coursePassMark) ? 1 : 0);
  std::string chars = TallyField(round.characters);
  if (!chars.empty()) entry.Add(kTallyFieldName, chars);
  std::string confusions = ConfusionsField(round.confusions);
  if (!confusions.empty()) entry.Add(kConfusionsFieldName, confusions);
  std::string reactions = ReactionsField(round.reactions);
  if (!reactions.empty()) entry.Add("reactions", reactions);
  return entry;
}

}  // namespace paxmere

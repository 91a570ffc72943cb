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
  for (int place : aligned) given += place >= 0 ? 1 : 0;
  CountCall(group.view(), answer.view(), &characters);
  CountConfusions(group.view(), answer.view(), &confusions);
}

HistoryEntry CourseHistoryEntry(const Settings& settings,
                                const CourseRound& round,
                                const LocalTime& when) {
  HistoryEntry entry{.when = when, .kind = HistoryKind::Course, .fields = {}};
  // No field holds a tab.
  std::string order = settings.courseOrder.str();
  std::replace(order.begin(), order.end(), '\t', ' ');
  entry.Add("order", order);
  entry.Add("lesson", round.lesson);
  entry.Add("speed", settings.courseSpeed);
  entry.Add("effective", settings.courseEffectiveSpeed);
  entry.Add("length", settings.courseGroupLength);
  entry.Add("passmark", settings.coursePassMark);
  entry.Add("groups", round.groups);
  entry.Add("signs", round.signs);
  entry.Add("score", round.Score());
  entry.Add("passed", round.Passed(settings.coursePassMark) ? 1 : 0);
  std::string chars = TallyField(round.characters);
  if (!chars.empty()) entry.Add(kTallyFieldName, chars);
  std::string confusions = ConfusionsField(round.confusions);
  if (!confusions.empty()) entry.Add(kConfusionsFieldName, confusions);
  return entry;
}

}  // namespace paxmere

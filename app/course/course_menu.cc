/*
 * Runs the course's setup menu from one table of items, looping until the user begins a round or
 * leaves. Most rows change their setting through a range or a function in the table. The lesson
 * and the confusions are instead handled by key in CourseMenu's callback. Changes go straight into
 * settings, so leaving the menu does not undo them.
 */
#include "app/course/course_menu.h"

#include <cstdint>
#include <iterator>

#include "app/course/confusions_window.h"
#include "app/course/course.h"
#include "app/course/course_order.h"
#include "app/settings/history_setting.h"
#include "app/settings/paddle_settings.h"
#include "app/settings/settings.h"
#include "app/settings/settings_menu.h"
#include "console/text_format.h"
#include "dialogs/message_box.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

constexpr int kItemWidth = 30;
// These two keys stand both in the table and in CourseMenu's callback, so the two places must
// agree.
constexpr char kLessonKey = '4';
constexpr char kConfusionsKey = 'A';

using S = Settings;

// Stores the file's name without parsing the order; a fault in it comes to light when EditLesson
// loads it.
void SelectOrderFile(Settings& settings, ScreenPoint point) {
  SelectFileName(Message(msgSelectFile), "ORD", point, &settings.courseOrder);
}

const SettingsItem kItems[] = {
    {'1', msgBegin},
    {'2', msgPaddle, {}, nullptr, PaddleMenu},
    {'3',
     msgCharacterOrder,
     {},
     FileNameShown<&S::courseOrder>,
     SelectOrderFile},
    {kLessonKey,
     msgLesson,
     {},
     [](const Settings& s) -> ShortString { return IntToText(s.courseLesson); },
     nullptr,
     true},
    {'5',
     msgSpeed,
     {&S::courseSpeed, kKeyerSpeedRange.min, kKeyerSpeedRange.max}},
    {'6',
     msgEffectiveSpeed,
     {&S::courseEffectiveSpeed, kReadingEffectiveSpeedRange.min,
      kReadingEffectiveSpeedRange.max}},
    {'7',
     msgGroupLength,
     {},
     [](const Settings& s) -> ShortString {
       // A length of 0 stands for words and is shown as text, so this item has its own display and
       // editor instead of a plain range.
       return s.courseGroupLength == 0 ? ShortString(Message(msgWords))
                                       : IntToText(s.courseGroupLength);
     },
     [](Settings& s, ScreenPoint point) {
       EditSetting(msgGroupLength, kCourseGroupLengthRange.min,
                   kCourseGroupLengthRange.max, point, &s.courseGroupLength);
     }},
    {'8',
     msgGroupsPerRound,
     {&S::courseGroups, kCourseGroupsRange.min, kCourseGroupsRange.max}},
    {'9',
     msgPassMark,
     {&S::coursePassMark, kPercentRange.min, kPercentRange.max}},
    {kConfusionsKey, msgConfusions, {}, nullptr, nullptr, true},
    {'B',
     msgInstantRecognition,
     {},
     [](const Settings& s) -> ShortString {
       return Message(s.instantRecognition ? msgEnabled : msgDisabled);
     },
     [](Settings& s, ScreenPoint) {
       s.instantRecognition = !s.instantRecognition;
     }},
    {'D',
     msgTargetTime,
     {&S::courseTarget, kCourseTargetRange.min, kCourseTargetRange.max}},
    {'F',
     msgWordList,
     {},
     FileNameShown<&S::courseWords>,
     [](Settings& s, ScreenPoint point) {
       SelectFileName(Message(msgSelectFile) + " (.TXT)", "TXT", point,
                      &s.courseWords);
     }},
    kHistoryItem,
    // After the items, so that none of them moves when more come.
    {'M', msgMainMenuItem},
};

// The lesson within the order set: from 1 to the lesson that drills all
// its signs.
void EditLesson(Settings& settings, ScreenPoint point) {
  // The order is read anew at each edit because the upper bound depends on it: 41 signs allow
  // lessons 1 to 40. When it does not read, the box says why and courseLesson stays as it was.
  CourseOrder order;
  if (std::optional<OrderFault> fault =
          LoadOrder(settings.courseOrder, &order)) {
    MessageBox(fault->Text());
    return;
  }
  // ParseOrder refuses fewer than two signs, so the upper bound is at least 1. A line holds at
  // most 200 characters, so it is at most 199 and fits int16_t.
  EditSetting(msgLesson, 1, static_cast<int16_t>(order.LastLesson()), point,
              &settings.courseLesson);
}

}  // namespace

CourseChoice CourseMenu(Settings& settings, const CourseRecord& record) {
  MenuPlace place;
  // From the course window's first row, so that it ends above its footer.
  place.col = 7;
  place.row = 4;
  place.anchorKind = AnchorKind::TopRight;
  // Declared outside the loop so that the highlight stays on the item last used when the menu is
  // shown again.
  int16_t item = 1;
  for (;;) {
    char key = VisitItemMenu(settings, kItems, kItemWidth, place, &item,
                             [&settings, &record](char key, ScreenPoint point) {
                               // The confusions need record, which the table's functions cannot
                               // reach, as they get only settings and a point. The lesson's editor
                               // is called the same way.
                               if (key == kLessonKey)
                                 EditLesson(settings, point);
                               if (key == kConfusionsKey)
                                 ShowConfusions(record.confusions);
                             });
    // A key of 0 goes round the loop again, which shows the menu with the changed values. Any key
    // but '1' and 0 leaves, 'M' among them.
    if (key == '1') return CourseChoice::Begin;
    if (key != 0) return CourseChoice::Leave;
  }
}

}  // namespace paxmere

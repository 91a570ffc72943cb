// The course's setup menu, shown before every round: begin, the paddle
// menu, the order of characters (a file selector of *.ORD), the lesson,
// the speeds, the group length, the groups of a round, the pass mark, the
// confusions window, instant recognition and its target time, and the
// history switch. It keeps its highlight on the
// item last used and is rebuilt after every action, showing the values of
// the settings it changes.

#ifndef PAXMERE_APP_COURSE_COURSE_MENU_H_
#define PAXMERE_APP_COURSE_COURSE_MENU_H_

namespace paxmere {

struct CourseRecord;
struct Settings;

enum class CourseChoice { Begin, Leave };

// Until the user begins a round or leaves for the main menu. The lesson's
// editor goes up to the last lesson of the order set, which it reads (a
// box says why one that does not read cannot be used); the confusions
// window shows those of record.
CourseChoice CourseMenu(Settings& settings, const CourseRecord& record);

}  // namespace paxmere

#endif  // PAXMERE_APP_COURSE_COURSE_MENU_H_

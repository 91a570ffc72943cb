// The menus of the reading practice: the setup menu shown before every run
// (speed, pitch, text file, playing time) and the pause menu opened when
// the user keys during playback (speed and pitch, continue or abort). The
// reading practice is their one caller.

#ifndef PAXMERE_APP_PRACTICE_READING_MENU_H_
#define PAXMERE_APP_PRACTICE_READING_MENU_H_

namespace paxmere {

struct Settings;

// Runs the setup menu (paused false) or the pause menu (paused true) until
// the user begins or continues ('K') or leaves or aborts ('I'); settings
// edited on the way are kept in settings. After every choice the sender is
// set to the reading speed and pitch, so a change made in the pause menu
// applies to the rest of the line.
char ReadingMenu(Settings& settings, bool paused);

}  // namespace paxmere

#endif  // PAXMERE_APP_PRACTICE_READING_MENU_H_

// Keying practice, the second exercise of the main menu: the user keys
// freely and sees the decoded text in a window. It opens on the paddle
// settings menu, where the keyer can be adjusted before keying begins and
// to which SK returns; the text and its cursor stay put between passes.
// With the menu's "Fist report" on, SK first shows the report on what the
// pass keyed (fist_report.h) and adds it to the history file.

#ifndef PAXMERE_APP_PRACTICE_KEYING_PRACTICE_H_
#define PAXMERE_APP_PRACTICE_KEYING_PRACTICE_H_

#include <cstdint>

namespace paxmere {

struct Settings;

// Runs the exercise until the user leaves the paddle settings menu, whose
// changes go to settings. The main menu calls it after closing itself.
void KeyingPractice(Settings& settings);

// One visit of the paddle settings menu: repeats choices (a changed value
// is heard at once) until "Begin" ('K' is returned) or "Main menu" or I
// ('I'). *paddleMenuItem is the highlight, kept between visits.
char PaddleSettingsMenu(Settings& settings, int16_t* paddleMenuItem);

}  // namespace paxmere

#endif  // PAXMERE_APP_PRACTICE_KEYING_PRACTICE_H_

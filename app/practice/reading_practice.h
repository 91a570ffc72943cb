// Reading practice, the third exercise of the main menu: a text file is
// played in Morse line by line and echoed character by character in a
// window, with the time left and the characters sent beside it. Keying
// pauses the playback after the current character; it goes on from the
// first unsent character once the pause menu is left with Continue.

#ifndef PAXMERE_APP_PRACTICE_READING_PRACTICE_H_
#define PAXMERE_APP_PRACTICE_READING_PRACTICE_H_

namespace paxmere {

struct Settings;

// Runs the practice with its setup menu, whose changes go to settings,
// until the user leaves it. The main menu calls it after closing itself.
void ReadingPractice(Settings& settings);

}  // namespace paxmere

#endif  // PAXMERE_APP_PRACTICE_READING_PRACTICE_H_

// Reading practice, the third exercise of the main menu: a text file is
// played in Morse and echoed, and keying pauses it.

#ifndef PAXMERE_APP_READING_PRACTICE_H_
#define PAXMERE_APP_READING_PRACTICE_H_

namespace paxmere {

// Runs the practice with its setup menu until the user leaves it. The main
// menu calls it after closing itself.
void ReadingPractice();

}  // namespace paxmere

#endif  // PAXMERE_APP_READING_PRACTICE_H_

// The windows the three exercises share: one place for the exercise
// window and one statistics window beside it, both framed windows the
// exercise opens and closes. The exercises and the main program switch the
// console window between the exercise's text area and the whole screen
// through here.

#ifndef PAXMERE_APP_SHARED_EXERCISE_WINDOW_H_
#define PAXMERE_APP_SHARED_EXERCISE_WINDOW_H_

#include "base/short_string.h"
#include "console/screen.h"

namespace paxmere {

// The window an exercise writes in, on the left of the screen.
Window ExerciseWindow(const ShortString& title, const ShortString& footer);
// The "Statistics" window to the right of the exercise window.
Window StatisticsWindow();

// One row of the statistics window's text area: label, blanks, and value
// ending in the row's second-last column. A label and value too long for
// the row lose the end of the label first, then the end of the value.
ShortString StatisticRow(const ShortString& label, const ShortString& value);

// Makes the exercise window's text area the console window: inside the
// frame with one column of margin on the left, the footer row left out.
void UseExerciseTextArea();
// The cursor of the exercise's text area, kept while the exercise steps
// out of it to the whole screen (a menu, a message box, the statistics).
struct TextAreaCursor {
  int col = 1;
  int row = 1;

  // Keeps the cursor and makes the whole screen the console window.
  void Leave();
  // Makes the text area the console window, the cursor where it was kept.
  void Return() const;
};

// Makes the whole screen the console window.
void UseWholeScreen();
// The same, and clears the screen.
void ClearScreen();

}  // namespace paxmere

#endif  // PAXMERE_APP_SHARED_EXERCISE_WINDOW_H_

// The ordinary framed window of the trainer's screens (the title box and
// the exercise windows): double frame in the WindowFrame role, interior in
// WindowText. The caller opens and closes it. The three exercises share one
// window place and one statistics window beside it, and switch the console
// window between their text area and the whole screen through here.

#ifndef PAXMERE_APP_FRAMED_WINDOW_H_
#define PAXMERE_APP_FRAMED_WINDOW_H_

#include "ui/screen.h"
#include "ui/short_string.h"

namespace paxmere {

// A closed window at left, top of width x height, ready for OpenWindow.
Window FramedWindow(int left, int top, int width, int height,
                    const ShortString& title, const ShortString& footer);

// The window an exercise writes in, on the left of the screen.
Window ExerciseWindow(const ShortString& title, const ShortString& footer);
// The "Statistics" window to the right of the exercise window.
Window StatisticsWindow();

// Makes the exercise window's text area the console window: inside the
// frame with one column of margin on the left, the footer row left out.
void UseExerciseTextArea();
// Makes the whole screen the console window.
void UseWholeScreen();
// The same, and clears the screen.
void ClearScreen();

}  // namespace paxmere

#endif  // PAXMERE_APP_FRAMED_WINDOW_H_

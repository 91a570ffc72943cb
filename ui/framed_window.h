// The ordinary framed window of the trainer's screens (the title box, the
// exercise windows, the editors, the file selector and the message box):
// double frame in the WindowFrame role, interior in WindowText. The caller
// opens and closes it.

#ifndef PAXMERE_UI_FRAMED_WINDOW_H_
#define PAXMERE_UI_FRAMED_WINDOW_H_

#include "ui/screen.h"
#include "ui/short_string.h"

namespace paxmere {

// A closed window at left, top of width x height, ready for OpenWindow.
Window FramedWindow(int left, int top, int width, int height,
                    const ShortString& title, const ShortString& footer);

}  // namespace paxmere

#endif  // PAXMERE_UI_FRAMED_WINDOW_H_

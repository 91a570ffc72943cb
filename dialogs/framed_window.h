// The ordinary framed window of the trainer's screens (the title box, the
// exercise windows, the editors, the file selector and the message box):
// double frame in the WindowFrame role, interior in WindowText. The caller
// opens and closes it.

#ifndef PAXMERE_DIALOGS_FRAMED_WINDOW_H_
#define PAXMERE_DIALOGS_FRAMED_WINDOW_H_

#include "base/short_string.h"
#include "console/screen.h"

namespace paxmere {

// A closed window at left, top of width x height, ready for OpenWindow.
Window FramedWindow(int left, int top, int width, int height,
                    const ShortString& title, const ShortString& footer);

}  // namespace paxmere

#endif  // PAXMERE_DIALOGS_FRAMED_WINDOW_H_

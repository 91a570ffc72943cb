/*
 * Fills in a window's place, size, colours and texts without drawing it; the attributes are fixed
 * at this call and stay as they are in the returned Window.
 */
#include "dialogs/framed_window.h"

namespace paxmere {

Window FramedWindow(int left, int top, int width, int height,
                    const ShortString& title, const ShortString& footer) {
  Window window;
  window.left = left;
  window.top = top;
  window.width = width;
  window.height = height;
  window.frameKind = frameDouble;
  window.frameAttribute = Colour(ColourRole::WindowFrame);
  window.interiorAttribute = Colour(ColourRole::WindowText);
  window.title = title;
  window.footer = footer;
  return window;
}

}  // namespace paxmere

#include "platform/linux/cell_style.h"

namespace paxmere {

namespace {

constexpr int kBright = 8;
constexpr int kBlue = 1;
constexpr int kLightGrey = 7;

// A monochrome adapter knows normal, bright, underlined, reverse and
// invisible text; every colour attribute falls into one of them.
CellStyle MonochromeStyle(int foreground, int background) {
  CellStyle style;
  int fore = foreground & 7;
  int back = background & 7;
  if (fore == 0 && back == 0) {
    style.hidden = true;
    return style;
  }
  style.bold = (foreground & kBright) != 0;
  if (back == kLightGrey) {
    style.reverse = true;
  } else {
    style.underline = fore == kBlue;
  }
  return style;
}

// Only the brightness of the colours counts: text is bold when bright and
// reversed on a light background, so that a bar stands out as it does in
// colour.
CellStyle NoColourStyle(int foreground, int background) {
  CellStyle style;
  if (foreground == background) {
    style.hidden = true;
    return style;
  }
  style.bold = (foreground & kBright) != 0;
  style.reverse = (background & 7) == kLightGrey;
  return style;
}

}  // namespace

int CursesColour(int dos_colour) {
  return (dos_colour & 0x0A) | ((dos_colour & 1) << 2) |
         ((dos_colour & 4) >> 2);
}

CellStyle StyleForAttribute(uint8_t attribute, ColourDepth depth) {
  int foreground = attribute & 0x0F;
  int background = attribute >> 4;
  switch (depth) {
    case ColourDepth::kMonochrome:
      return MonochromeStyle(foreground, background);
    case ColourDepth::kNoColour:
      return NoColourStyle(foreground, background);
    case ColourDepth::kEight: {
      CellStyle style;
      style.foreground = CursesColour(foreground & 7);
      style.background = CursesColour(background & 7);
      style.bold = (foreground & kBright) != 0;
      return style;
    }
    case ColourDepth::kSixteen:
      break;
  }
  CellStyle style;
  style.foreground = CursesColour(foreground);
  style.background = CursesColour(background);
  return style;
}

}  // namespace paxmere

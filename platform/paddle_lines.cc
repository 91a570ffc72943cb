/*
 * Turns the user's two line names into status bits, and moves those bits to where the keyer looks
 * for its contacts.
 */
#include "platform/paddle_lines.h"

#include "base/ascii_case.h"

namespace paxmere {

namespace {

// The line named, or 0.
uint8_t LineNamed(std::string_view name) {
  for (uint8_t line : kInputLineOrder) {
    if (SameIgnoringCase(name, LineName(line))) return line;
  }
  return 0;
}

}  // namespace

bool ParsePaddleLines(std::string_view text, PaddleLines* lines,
                      std::string* error) {
  // Without a comma both lines stay 0, which no input line uses, so the check below rejects the
  // text; a second comma falls into the dash's name and matches nothing.
  size_t comma = text.find(',');
  uint8_t dot =
      comma == std::string_view::npos ? 0 : LineNamed(text.substr(0, comma));
  uint8_t dash =
      comma == std::string_view::npos ? 0 : LineNamed(text.substr(comma + 1));
  if (dot == 0 || dash == 0) {
    *error =
        "--lines takes two of RI, DCD, DSR and CTS, the dot's first "
        "(--lines=RI,DCD), not '" +
        std::string(text) + "'";
    return false;
  }
  if (dot == dash) {
    *error = "--lines needs two different lines, not " + std::string(text);
    return false;
  }
  *lines = {dot, dash};
  return true;
}

std::string PaddleLinesText(PaddleLines lines) {
  return std::string(LineName(lines.dot)) + "," + LineName(lines.dash);
}

uint8_t StatusForKeyer(uint8_t status, PaddleLines lines) {
  // The real RI and DCD are dropped first, so an unchosen one never shows: with DSR,CTS chosen,
  // 0xA0 becomes 0x60.
  uint8_t shown = status & (kLineDsr | kLineCts);
  if ((status & lines.dot) != 0) shown |= kLineRi;
  if ((status & lines.dash) != 0) shown |= kLineDcd;
  return shown;
}

}  // namespace paxmere

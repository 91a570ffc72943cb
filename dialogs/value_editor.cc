#include "dialogs/value_editor.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/screen.h"
#include "console/text_format.h"
#include "dialogs/framed_window.h"
#include "morse/morse_code.h"

namespace paxmere {

namespace {

// The cut numbers stand for digits; the field then converts as a signed
// 16-bit number. False for anything that does not, 40000 for instance. A
// shown negative value keeps its sign when confirmed as it stands.
bool ConvertNumber(const ShortString& text, int16_t* number) {
  std::string_view digits = text.view();
  bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.remove_prefix(1);
  if (digits.empty()) return false;
  long n = 0;
  for (char c : digits) {
    if (c == 'T' || c == 'O') c = '0';
    if (c == 'N') c = '9';
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
    if (n > INT16_MAX + 1L) return false;
  }
  if (negative) n = -n;
  if (n > INT16_MAX) return false;
  *number = static_cast<int16_t>(n);
  return true;
}

// The field being edited: where it starts on the screen and how wide it is.
struct Field {
  int x0;
  int y0;
  int maxLength;

  // The first maxLength characters of text, blanks past its end.
  void Show(const ShortString& text) const {
    std::string cells(text.view().substr(0, maxLength));
    cells.resize(maxLength, ' ');
    GotoColRow(x0, y0);
    Write(cells);
  }

  // Shows text from the start of the field; with trailingBlank, one blank
  // after it wipes the character just erased.
  void Redraw(const ShortString& text, bool trailingBlank) const {
    GotoColRow(x0, y0);
    if (text.size() < maxLength) {
      Write(text);
      if (trailingBlank) WriteChar(' ');
    } else {
      Write(text.Sub(0, maxLength));
    }
  }
};

bool AllBlank(const ShortString& text, int maxLength) {
  std::string_view head = text.view().substr(0, maxLength);
  return head.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

void EditNumber(const ShortString& title, int16_t min, int16_t max,
                ScreenPoint point, int16_t* value, char* exitChar) {
  int16_t old = *value;
  ShortString footer = "Max: " + IntToText(max) + "  Min: " + IntToText(min);
  for (;;) {
    ShortString text;
    if (*value >= min && *value <= max) text = IntToText(*value);
    EditInWindow(title, footer, kNumberFieldLength, point,
                 CharSet(kNumberChars), &text, exitChar);
    if (*exitChar == 'I') {
      *value = old;
      return;
    }
    int16_t number;
    if (!ConvertNumber(text, &number)) continue;
    *value = number;
    if (number >= min && number <= max) return;
  }
}

void EditInWindow(const ShortString& title, const ShortString& footer,
                  int fieldLength, ScreenPoint point, const CharSet& allowed,
                  ShortString* text, char* exitChar, char finisher) {
  int width = std::max(footer.size(), title.size()) + 10;
  if (fieldLength > width - 4) width = fieldLength + 2;
  Window win = FramedWindow(point.col, point.row, width, 5, title, footer);
  OpenWindow(&win);
  GotoColRow(win.left + 1, win.top + 1);
  CharSet finishers(std::string_view(&finisher, 1));
  EditLine(text, fieldLength, 1, allowed, finishers, exitChar);
  CloseWindow(&win);
}

void EditLine(ShortString* text, int maxLength, int position,
              const CharSet& allowed, const CharSet& finishers,
              char* exitChar) {
  CharSet accepted = allowed | finishers;
  bool replaceOnFirst = position == 1;
  uint8_t saved = TextAttribute;
  TextAttribute = Colour(ColourRole::EditField);
  Field field{CursorCol(), CursorRow(), maxLength};
  field.Show(*text);
  GotoColRow(field.x0 + position - 1, field.y0);

  ShortString pending;
  SetCursor(true);
  for (;;) {
    // A keyed text of several characters is taken one character a pass.
    if (pending.empty()) pending = ReadKeyedChar();
    if (pending.empty()) continue;
    char c = pending[0];
    *exitChar = c;
    pending.Erase(0, 1);
    if (finishers.Contains(c) || c == 'I') break;
    if (c == EraseChar && position > 1) {
      --position;
      text->Erase(position - 1, 1);
      field.Redraw(*text, true);
      GotoColRow(field.x0 + position - 1, field.y0);
    }
    if (allowed.Contains(c)) {
      if (replaceOnFirst) {
        *text = ShortString();
        field.Show(*text);
        position = 1;
        GotoColRow(field.x0, field.y0);
      }
      if (text->size() < maxLength && position == text->size() + 1) {
        WriteChar(c);
        *text += c;
        ++position;
      }
    }
    if (accepted.Contains(c)) replaceOnFirst = false;
  }
  TextAttribute = saved;
  field.Show(ShortString());
  if (AllBlank(*text, maxLength)) *text = ShortString();
  SetCursor(false);
}

}  // namespace paxmere

/*
 * Shows and edits the settings of a reading run in one loop that serves both setup and pause. Each
 * round builds the item text afresh from the settings, lets VisitSettingsMenu edit the chosen one
 * through a callback, and then gives the sender the resulting speed and pitch. The same digit can
 * mean different things in the two menus, so the item list, the switch in ChangeReadingSetting and
 * Leaves must agree on the keys.
 */
#include "app/reading_menu.h"

#include <cstdint>

#include "app/history_setting.h"
#include "app/settings.h"
#include "app/settings_menu.h"
#include "dialogs/file_selector.h"
#include "dialogs/value_editor.h"
#include "morse/sender.h"
#include "screen/messages.h"
#include "screen/text_format.h"

namespace paxmere {

namespace {

constexpr int kItemWidth = 23;

ShortString Item(char key, MessageId label) {
  return MenuItem(key, Message(label));
}

ShortString ValueItem(char key, MessageId label, const ShortString& value) {
  return ValueItem(key, Message(label), value, kItemWidth);
}

ShortString ReadingMenuItems(const Settings& settings, bool paused) {
  ShortString items = Item('1', paused ? msgContinue : msgBegin);
  items += ValueItem('2', msgSpeed, IntToText(settings.readingSpeed));
  items += ValueItem('3', msgPitch, IntToText(settings.readingPitch));
  if (paused) {
    items += Item('4', msgAbort);
    return items;
  }
  const ShortString& file = settings.readingFile;
  items += ValueItem('4', msgFromFile, file.empty() ? ShortString("?") : file);
  items += ValueItem('5', msgDuration, IntToText(settings.readingMinutes));
  items += Item('6', msgMainMenuItem);
  if (!settings.extended) return items;
  // After the way out, so that every older item keeps its key.
  items += ValueItem('7', msgEffectiveSpeed,
                     IntToText(settings.readingEffectiveSpeed));
  items += HistoryItem(settings, kItemWidth);
  return items;
}

void SelectTextFile(Settings& settings, ScreenPoint point) {
  char exitChar;
  SelectFile(Message(msgSelectFile) + " (.TXT)", Message(msgFileKeysHelp),
             "TXT", point, &settings.readingFile, &exitChar);
}

// The choices that change a setting; the others leave the menu.
void ChangeReadingSetting(Settings& settings, char key, bool paused,
                          ScreenPoint point) {
  // The editors write straight into settings; how the user left them is not looked at, so the menu
  // goes on either way.
  char exitChar;
  switch (key) {
    case '2':
      EditNumber(Message(msgSpeed), kReadingSpeedRange.min,
                 kReadingSpeedRange.max, point, &settings.readingSpeed,
                 &exitChar);
      break;
    case '3':
      EditNumber(Message(msgPitch), kPitchRange.min, kPitchRange.max, point,
                 &settings.readingPitch, &exitChar);
      break;
    case '4':
      // While paused this key is Abort, which Leaves handles, so it must not open the file
      // selector.
      if (!paused) SelectTextFile(settings, point);
      break;
    case '5':
      // The same title in every language.
      EditNumber("Playing time", kMinutesRange.min, kMinutesRange.max, point,
                 &settings.readingMinutes, &exitChar);
      break;
    case kHistoryKey:
      if (!paused) ToggleHistory(settings);
      break;
    case '7':
      if (!paused) {
        EditNumber(Message(msgEffectiveSpeed), kReadingEffectiveSpeedRange.min,
                   kReadingEffectiveSpeedRange.max, point,
                   &settings.readingEffectiveSpeed, &exitChar);
      }
      break;
  }
}

// 'I' ends either menu. The digit is the menu's own way out, so 4 aborts a paused run but picks
// the file during setup.
bool Leaves(char key, bool paused) {
  return key == 'I' || key == (paused ? '4' : '6');
}

}  // namespace

char ReadingMenu(Settings& settings, bool paused) {
  MenuPlace place;
  place.col = 7;
  place.row = 7;
  place.anchorKind = AnchorKind::BottomRight;
  // Declared outside the loop so that the selection carries over from one round to the next.
  int16_t item = 1;
  for (;;) {
    char key = VisitSettingsMenu(
        ReadingMenuItems(settings, paused).view(), place, &item,
        [&settings, paused](char key, ScreenPoint point) {
          ChangeReadingSetting(settings, key, paused, point);
        });
    // Comes before the tests for leaving, so the sender is up to date on every way out, even if
    // nothing was edited. Only the effective speed goes through InEffect; speed and pitch are
    // passed as stored.
    SetSenderStyle(settings.readingSpeed, settings.readingPitch,
                   FistStyle::Electronic,
                   InEffect(settings).readingEffectiveSpeed);
    if (key == '1') return 'K';
    if (Leaves(key, paused)) return 'I';
  }
}

}  // namespace paxmere

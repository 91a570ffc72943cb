/*
 * Runs the menu shown before a reading exercise and during its pause, from tables that tie a key
 * to a label and, where there is one, a setting. ReadingItems picks the table, and ReadingMenu
 * shows it again and again, handing the settings to the sender after each visit, until a key ends
 * the menu.
 */
#include "app/practice/reading_menu.h"

#include <cstdint>
#include <iterator>
#include <vector>

#include "app/settings/history_setting.h"
#include "app/settings/settings.h"
#include "app/settings/settings_menu.h"
#include "console/text_format.h"
#include "dialogs/value_editor.h"
#include "morse/sender.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

constexpr int kItemWidth = 23;

using S = Settings;

void SelectTextFile(Settings& settings, ScreenPoint point) {
  SelectFileName(Message(msgSelectFile) + " (.TXT)", "TXT", point,
                 &settings.readingFile);
}

ShortString MinutesShown(const Settings& settings) {
  return IntToText(settings.readingMinutes);
}

void EditMinutes(Settings& settings, ScreenPoint point) {
  char exitChar;
  // The same title in every language.
  EditNumber("Playing time", kMinutesRange.min, kMinutesRange.max, point,
             &settings.readingMinutes, &exitChar);
}

// Speed and pitch stand in both tables below, so they keep the keys 2 and 3 whether the exercise
// is paused or not yet begun.
constexpr SettingsItem kSpeedItem = {
    '2',
    msgSpeed,
    {&S::readingSpeed, kReadingSpeedRange.min, kReadingSpeedRange.max}};
constexpr SettingsItem kPitchItem = {
    '3', msgPitch, {&S::readingPitch, kPitchRange.min, kPitchRange.max}};

constexpr SettingsItem kPauseItems[] = {
    {'1', msgContinue},
    kSpeedItem,
    kPitchItem,
    {'4', msgAbort},
};
constexpr SettingsItem kSetupItems[] = {
    {'1', msgBegin},
    kSpeedItem,
    kPitchItem,
    {'4', msgFromFile, {}, FileNameShown<&S::readingFile>, SelectTextFile},
    {'5', msgDuration, {}, MinutesShown, EditMinutes},
    {'6', msgMainMenuItem},
};
constexpr SettingsItem kEffectiveSpeedItem = {
    '7',
    msgEffectiveSpeed,
    {&S::readingEffectiveSpeed, kReadingEffectiveSpeedRange.min,
     kReadingEffectiveSpeedRange.max}};

std::vector<SettingsItem> ReadingItems(const Settings& settings, bool paused) {
  // Comes before the extended items, so a paused exercise offers just these four in either
  // trainer.
  if (paused) return {std::begin(kPauseItems), std::end(kPauseItems)};
  std::vector<SettingsItem> items(std::begin(kSetupItems),
                                  std::end(kSetupItems));
  // The extended trainer's after the way out, so that the classic
  // trainer's items keep their keys.
  if (settings.extended) {
    items.push_back(kEffectiveSpeedItem);
    items.push_back(kHistoryItem);
  }
  return items;
}

}  // namespace

char ReadingMenu(Settings& settings, bool paused) {
  MenuPlace place;
  place.col = 7;
  place.row = 7;
  place.anchorKind = AnchorKind::BottomRight;
  int16_t item = 1;
  for (;;) {
    // The items are built anew on each round from the current settings, while item lives outside
    // the loop and so carries the highlight over.
    char key = VisitItemMenu(settings, ReadingItems(settings, paused),
                             kItemWidth, place, &item);
    // Done before the key is looked at, so that the sender already has the latest values when 'K'
    // is returned.
    SetSenderStyle(settings.readingSpeed, settings.readingPitch,
                   FistStyle::Electronic,
                   InEffect(settings).readingEffectiveSpeed);
    if (key == '1') return 'K';
    // A key of 0 keeps the menu open. Abort (4) in the pause and the main menu item (6) in the
    // setup both end here as 'I'.
    if (key != 0) return 'I';
  }
}

}  // namespace paxmere

/*
 * Supplies the menu item for the history switch: one callback words its state, the other flips the
 * flag in the settings passed in.
 */
#include "app/settings/history_setting.h"

#include "app/settings/settings.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

ShortString HistoryShown(const Settings& settings) {
  return Message(settings.history ? msgEnabled : msgDisabled);
}

void ToggleHistory(Settings& settings, ScreenPoint) {
  settings.history = !settings.history;
}

}  // namespace

const SettingsItem kHistoryItem = {
    kHistoryKey, msgHistory, {}, HistoryShown, ToggleHistory};

}  // namespace paxmere

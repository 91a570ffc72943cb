/*
 * Gives the history switch its menu item and flips it; the item's text is made from the settings
 * at each call, so it has to be fetched again after a toggle.
 */
#include "app/history_setting.h"

#include "app/settings.h"
#include "dialogs/menu.h"
#include "screen/messages.h"

namespace paxmere {

ShortString HistoryShown(const Settings& settings) {
  return Message(settings.history ? msgEnabled : msgDisabled);
}

ShortString HistoryItem(const Settings& settings, int width) {
  return ValueItem(kHistoryKey, Message(msgHistory), HistoryShown(settings),
                   width);
}

void ToggleHistory(Settings& settings) { settings.history = !settings.history; }

}  // namespace paxmere

#include "app/settings/history_setting.h"

#include "app/settings/settings.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

ShortString HistoryShown() {
  return Message(settings.history ? msgEnabled : msgDisabled);
}

void ToggleHistory(ScreenPoint) { settings.history = !settings.history; }

}  // namespace

const SettingsItem kHistoryItem = {
    kHistoryKey, msgHistory, {}, HistoryShown, ToggleHistory};

}  // namespace paxmere

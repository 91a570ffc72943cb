#include "app/settings/history_setting.h"

#include "app/settings/settings.h"
#include "dialogs/menu.h"
#include "runtime/messages.h"

namespace paxmere {

ShortString HistoryShown() {
  return Message(settings.history ? msgEnabled : msgDisabled);
}

ShortString HistoryItem(int width) {
  return ValueItem(kHistoryKey, Message(msgHistory), HistoryShown(), width);
}

void ToggleHistory() { settings.history = !settings.history; }

}  // namespace paxmere

// Everything the configuration file keeps, as the program holds it: the
// settings, the keyer's connection, memory and mode, and the language. The fuzz
// target of the configuration reader and the operator soak compare what
// was written with what reads back.

#ifndef PAXMERE_APP_SETTINGS_KEPT_SETTINGS_TESTUTIL_H_
#define PAXMERE_APP_SETTINGS_KEPT_SETTINGS_TESTUTIL_H_

#include <cstdint>

#include "app/settings/settings.h"
#include "keyer/keyer.h"
#include "runtime/messages.h"

namespace paxmere {

struct KeptSettings {
  Settings values;
  bool inverted, memory;
  uint8_t language;
  KeyerMode mode;
  bool operator==(const KeptSettings&) const = default;
};

inline KeptSettings CurrentKeptSettings(const Settings& settings) {
  return {settings, KeyerInverted(), KeyerMemory(), language,
          KeyerModeSetting()};
}

}  // namespace paxmere

#endif  // PAXMERE_APP_SETTINGS_KEPT_SETTINGS_TESTUTIL_H_

// The keyer's user settings as items of a settings menu: speed, pitch,
// dash and space ratios, connection and memory, and the keyer mode after
// them, each shown with its value right-aligned at column 35. Keying
// practice's paddle settings menu and the Skill Drill's paddle menu list
// them under their own keys and act on them here; every change is heard
// at once once applied.

#ifndef PAXMERE_APP_SETTINGS_PADDLE_SETTINGS_H_
#define PAXMERE_APP_SETTINGS_PADDLE_SETTINGS_H_

#include "base/short_string.h"
#include "dialogs/menu.h"

namespace paxmere {

struct Settings;

inline constexpr int kPaddleSettings = 6;
// The index of the keyer mode, after the six.
inline constexpr int kKeyerModeSetting = kPaddleSettings;
// Width of a paddle item: its label, blanks, then its value.
inline constexpr int kPaddleItemWidth = 35;

// The six items keyed firstKey, firstKey + 1, ..., each followed by "/".
ShortString PaddleSettingItems(const Settings& settings, char firstKey);
// The keyer mode's item keyed key, followed by "/".
ShortString KeyerModeItem(char key);

// Changes setting index (0 speed, 1 pitch, 2 dash ratio, 3 space ratio, 4
// connection, 5 memory, 6 keyer mode): a value through the number editor
// opened at point, within the menu bounds; the two switches are toggled,
// the mode goes on to the next one (after the straight key the trainer's
// own keyer again). Any other index changes nothing.
void ChangePaddleSetting(Settings& settings, int index, ScreenPoint point);

// The paddle menu of an exercise's setup, titled "Paddle", opened at
// point with its editors at its bottom left: the six items keyed 1 to 6
// and, on the extended trainer, the keyer mode as 7, each change applied
// at once, until the user leaves it with I.
void PaddleMenu(Settings& settings, ScreenPoint point);

// Hands keyerSpeed, keyerPitch, dashDotRatio and gapDotRatio to the keyer.
void ApplyPaddleSettings(const Settings& settings);

}  // namespace paxmere

#endif  // PAXMERE_APP_SETTINGS_PADDLE_SETTINGS_H_

// The screens of the main program between start-up and exit: the title
// box that greets the user, the backdrop with its two status rows, and the
// main menu that starts the exercises and switches defaults, colours and
// language. PaxmereMain runs them in that order.

#ifndef PAXMERE_APP_MAIN_MENU_H_
#define PAXMERE_APP_MAIN_MENU_H_

#include <cstdint>

#include "dialogs/menu.h"

namespace paxmere {

struct Settings;
struct Trainer;

// The product line: the title box's first line and the backdrop's title.
inline constexpr const char* kProductLine = "Paxmere 1.4b";

// What the main menu keeps from one choice to the next.
struct MainMenuState {
  Menu mainMenu;
  // The item highlighted when the main menu opens.
  int16_t mainMenuItem = 1;
  // Set by "Back to DOS"; ends RunMainMenu.
  bool quitRequested = false;
};

// Clears the screen, shows the greeting box and waits for one keyed
// character (any).
void ShowTitleBox();
// The backdrop, the product line on row 1 and the menu keys on row 25.
void ShowStatusLine();
// Fills mainMenu for the current language and colours and the history
// switch of settings, and opens it.
void BuildMainMenu(const Settings& settings, Menu& mainMenu);
// Runs the main menu of trainer until its quitRequested; the menu stays on
// the screen.
void RunMainMenu(Trainer& trainer);

}  // namespace paxmere

#endif  // PAXMERE_APP_MAIN_MENU_H_

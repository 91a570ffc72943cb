/*
 * Runs a loop around one piece of shared state, the menu in the trainer's MainMenuState.
 * RunMainMenu opens the menu if its window is closed, hands the chosen key to ActOn and remembers
 * the highlighted item. An action that starts an exercise or changes what the items show closes
 * the window, and that is what makes the next pass rebuild the items from the current settings and
 * language.
 */
#include "app/main_menu.h"

#include "app/course/course.h"
#include "app/drill/skill_drill.h"
#include "app/history/history_screen.h"
#include "app/network/on_the_air.h"
#include "app/practice/keying_practice.h"
#include "app/practice/reading_practice.h"
#include "app/settings/paddle_settings.h"
#include "app/settings/settings.h"
#include "app/shared/exercise_window.h"
#include "app/shared/prompt_voice.h"
#include "app/trainer.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/text_format.h"
#include "dialogs/framed_window.h"
#include "morse/morse_code.h"
#include "morse/sender.h"
#include "platform/platform.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

// The maker's notice under the product line.
constexpr const char* kNoticeLines[] = {
    "Morse keying trainer",
    "for radio amateurs",
    "Keyed letters drive every menu",
};

// Names the two other languages, the next one first; none past German.
const char* LanguageItem(uint8_t code) {
  switch (code) {
    case 0:
      // Split in two because a hex escape takes every hex digit after it: in one piece, the a of
      // "ais" would be read as part of \x87.
      return "6 Fran\x87"
             "ais, Deutsch/";
    case 1:
      return "6 Deutsch, English/";
    case 2:
      return "6 English, Fran\x87"
             "ais/";
    default:
      return "";
  }
}

// The settings are loaded first, as the paddle settings are applied from them. Closing the menu
// lets RunMainMenu rebuild it, so the colour, history and course items follow the loaded values.
void SetDefaultValues(Trainer& trainer) {
  LoadSettings(trainer.settings, trainer.configFileName, true);
  ApplyPaddleSettings(trainer.settings);
  UsePromptVoice(trainer.promptVoice);
  SendText("R", true);
  CloseMenu(&trainer.mainMenuState.mainMenu);
  ShowStatusLine();
}

void SwitchColours(Trainer& trainer) {
  // Returns before the menu is closed, so the setting and the open menu stay untouched.
  if (monoDisplay) return;
  Settings& settings = trainer.settings;
  settings.useColours = !settings.useColours;
  SetColourScheme(settings.useColours);
  CloseMenu(&trainer.mainMenuState.mainMenu);
  ShowStatusLine();
}

void SwitchLanguage(Menu& mainMenu) {
  // Goes round 0, 1, 2: from 2, (2 + 1) % 3 gives 0. A code of 3 or more is kept, though the menu
  // is still rebuilt.
  if (language < 3) SelectLanguage((language + 1) % 3);
  CloseMenu(&mainMenu);
  ShowStatusLine();
}

// Keys 8, 9 and 0 test their setting again here, so without it the key does nothing and the menu
// stays open.
void ActOn(Trainer& trainer, char key) {
  Menu& mainMenu = trainer.mainMenuState.mainMenu;
  switch (key) {
    case '1':
      CloseMenu(&mainMenu);
      SkillDrill(trainer.settings, trainer.qsoCalls, trainer.drillRecord,
                 trainer.promptVoice, trainer.givenDrillSeed);
      break;
    case '2':
      CloseMenu(&mainMenu);
      KeyingPractice(trainer.settings);
      break;
    case '3':
      CloseMenu(&mainMenu);
      ReadingPractice(trainer.settings);
      break;
    case '4':
      SetDefaultValues(trainer);
      break;
    case '5':
      SwitchColours(trainer);
      break;
    case '6':
      SwitchLanguage(mainMenu);
      break;
    case '7':
      trainer.mainMenuState.quitRequested = true;
      break;
    case '8':
      // Only offered while the history switch is on.
      if (InEffect(trainer.settings).history) {
        CloseMenu(&mainMenu);
        HistoryChartScreen();
      }
      break;
    case '9':
      // Only offered on the extended trainer.
      if (trainer.settings.extended) {
        CloseMenu(&mainMenu);
        Course(trainer.settings, trainer.courseRecord, trainer.promptVoice);
      }
      break;
    case '0':
      // Only offered in the extended trainer.
      if (trainer.settings.extended) {
        CloseMenu(&mainMenu);
        OnTheAir(trainer.settings, trainer.netServer, trainer.netTokenFile,
                 trainer.netCaFile);
      }
      break;
    default:
      break;  // I: the menu stays as it is
  }
}

}  // namespace

void ShowTitleBox() {
  ClearScreen();
  TextAttribute = Colour(ColourRole::WindowText);
  Window box = FramedWindow(20, 8, 40, 10, "", Message(msgKeyAnything));
  OpenWindow(&box);
  // One row above the middle, rounded down: a top of 9 and a bottom of 16 give 25 / 2 - 1 = 11.
  int line = (box.top + box.bottom) / 2 - 1;
  WriteCentredLine(box, &line, kProductLine);
  for (const char* notice : kNoticeLines) WriteCentredLine(box, &line, notice);
  ReadKeyedChar();
  CloseWindow(&box);
}

void ShowStatusLine() {
  // The backdrop goes first, so that it cannot cover the product line written after it.
  DrawBackdrop(Centre(Message(msgMenuKeysHelp), kScreenColumns));
  GotoColRow(1, 1);
  WriteAt(1, 1, Centre(kProductLine, kScreenColumns),
          Colour(ColourRole::StatusBar));
}

void BuildMainMenu(const Settings& settings, Menu& mainMenu) {
  // The item names what choosing it brings: black and white while colours are on, colours while
  // they are off.
  bool offerMono = monoDisplay || settings.useColours;
  ShortString items = MenuItem('1', Message(msgSkillDrill));
  items += MenuItem('2', Message(msgKeyingPractice));
  items += MenuItem('3', Message(msgReadingPractice));
  items += MenuItem('4', Message(msgSetDefaults));
  items += MenuItem('5', Message(offerMono ? msgBlackAndWhite : msgColors));
  items += LanguageItem(language);
  items += MenuItem('7', Message(msgBackToDos));
  // After the way out, and only while the history is kept, so that the
  // menu without it is the classic one.
  if (InEffect(settings).history) {
    items += MenuItem('8', Message(msgHistoryChart));
  }
  if (settings.extended) items += MenuItem('9', Message(msgCourse));
  if (settings.extended) items += MenuItem('0', Message(msgOnTheAir));
  mainMenu.itemList = items.str();
  mainMenu.window.frameKind = frameDouble;
  mainMenu.window.title = Message(msgMainMenuTitle);
  BuildMenu(&mainMenu, 5, 5);
}

void RunMainMenu(Trainer& trainer) {
  MainMenuState& state = trainer.mainMenuState;
  Menu& mainMenu = state.mainMenu;
  while (!state.quitRequested) {
    if (!mainMenu.window.isOpen) BuildMainMenu(trainer.settings, mainMenu);
    // Set from the saved item on each pass, so the highlight returns to the last choice even when
    // the menu was rebuilt.
    mainMenu.current = mainMenu.previous = state.mainMenuItem;
    ActOn(trainer, RunMenu(&mainMenu));
    state.mainMenuItem = mainMenu.current;
  }
}

}  // namespace paxmere

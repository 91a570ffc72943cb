// Every menu of the trainer, and every editor and file selector opened
// from one, as the screen shows it with the extended switch off: where it
// stands, its size, title, footer and texts, each worked out by hand from
// the menu rules (width = longest item or footer + 4, height = items + 4),
// the items' value widths, and the anchor points the editors and
// submenus open at. With the switch on, only the windows that the extended
// trainer grows or moves may differ.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/drill/drill_menus.h"
#include "app/main_menu.h"
#include "app/practice/keying_practice.h"
#include "app/practice/reading_menu.h"
#include "app/records/drill_log.h"
#include "app/settings/settings.h"
#include "app/trainer.h"
#include "dialogs/keyed_screen_testutil.h"
#include "platform/platform.h"

namespace paxmere {
namespace {

// The double frame in code page 437.
constexpr uint8_t kTopLeft = 0xC9;
constexpr uint8_t kTopRight = 0xBB;
constexpr uint8_t kBottomLeft = 0xC8;
constexpr uint8_t kVertical = 0xBA;
constexpr char kHorizontal = '\xCD';

// A framed window as the screen shows it.
struct Framed {
  int col = 0;
  int row = 0;
  int width = 0;
  int height = 0;
  std::string title;
  std::string footer;
  // The interior rows above the footer, from the column after the left
  // frame line, with trailing blanks and blank rows at the end dropped: a
  // menu's items after their leading blank, an editor's field, a file
  // selector's names.
  std::vector<std::string> lines;

  bool operator==(const Framed&) const = default;
};

void PrintTo(const Framed& f, std::ostream* os) {
  *os << "(" << f.col << "," << f.row << ") " << f.width << "x" << f.height
      << " title \"" << f.title << "\" footer \"" << f.footer << "\"";
  for (const std::string& line : f.lines) *os << "\n  \"" << line << "\"";
}

std::string Strip(const std::string& text, char c) {
  size_t first = text.find_first_not_of(c);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(c) - first + 1);
}

// The window whose top-left corner is at col, row, if one is whole there.
std::optional<Framed> WindowAt(KeyedScreen& screen, int col, int row) {
  if (screen.Char(col, row) != kTopLeft) return std::nullopt;
  int right = col + 1;
  while (right <= kScreenColumns && screen.Char(right, row) != kTopRight) {
    ++right;
  }
  int bottom = row + 1;
  while (bottom <= kScreenRows && screen.Char(col, bottom) == kVertical) {
    ++bottom;
  }
  if (right > kScreenColumns || bottom > kScreenRows ||
      screen.Char(col, bottom) != kBottomLeft) {
    return std::nullopt;
  }
  Framed f;
  f.col = col;
  f.row = row;
  f.width = right - col + 1;
  f.height = bottom - row + 1;
  int inner = f.width - 2;
  // The title stands in the top line between a blank on either side.
  f.title = Strip(Strip(screen.Text(col + 1, row, inner), kHorizontal), ' ');
  f.footer = Strip(screen.Text(col + 1, bottom - 1, inner), ' ');
  for (int r = row + 1; r < bottom - 1; ++r) {
    std::string line = screen.Text(col + 1, r, inner);
    line.erase(line.find_last_not_of(' ') + 1);
    f.lines.push_back(line);
  }
  while (!f.lines.empty() && f.lines.back().empty()) f.lines.pop_back();
  return f;
}

// Every top-left frame corner on the screen, to say where a window that
// was looked for in vain went.
std::string Corners(KeyedScreen& screen) {
  std::string corners;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenColumns; ++col) {
      if (screen.Char(col, row) == kTopLeft) {
        corners += " (" + std::to_string(col) + "," + std::to_string(row) + ")";
      }
    }
  }
  return corners.empty() ? " none" : corners;
}

// The menu the walk to a window starts from, as its caller opens it.
enum class Entry {
  MainMenu,
  KeyingPractice,  // its paddle settings menu
  DrillSetup,
  DrillSetupWithLog,  // after a run that left one line
  DrillPause,         // "QRX"
  ReadingSetup,
  ReadingPause,
};

struct Expected {
  const char* name;
  Entry entry;
  // Chosen in turn from the entry's menu, each key opening the next
  // window; the last one opened is looked at.
  const char* keys;
  Framed shown;
};

const char* const kSelectItem = "Select item";
const char* const kFileKeys = "Forward = E, Backward = T, Select = K, Quit = I";

// All with the default settings. Value editors are 5 high and as wide as
// their title or footer ("Max: " max "  Min: " min), whichever is longer,
// plus 10; no title in here is long enough to widen its window.
std::vector<Expected> ClassicWindows() {
  const std::vector<std::string> paddleValues = {
      " 2 Speed                         120",
      " 3 Pitch                         800",
      " 4 Dash-dot ratio (x1000)       3000",
      " 5 Interval-Dot ratio (x1000)   1000",
      " 6 Connection                 Normal",
      " 7 Memory                    Enabled",
  };
  std::vector<std::string> keyingMenu = {" 1 Begin"};
  keyingMenu.insert(keyingMenu.end(), paddleValues.begin(), paddleValues.end());
  keyingMenu.push_back(" 8 Main menu");
  const std::vector<std::string> drillPaddle = {
      " 1 Speed                         120",
      " 2 Pitch                         800",
      " 3 Dash-dot ratio (x1000)       3000",
      " 4 Interval-Dot ratio (x1000)   1000",
      " 5 Connection                 Normal",
      " 6 Memory                    Enabled",
  };
  const std::vector<std::string> setupHead = {
      " 1 Begin",
      " 2 Paddle",
      " 3 \"World\" parameters",
      " 4 Duration (min)             3",
      " 5 QSO file             PAXMERE",
  };
  std::vector<std::string> setupNoLog = setupHead;
  setupNoLog.push_back(" 6 Main menu");
  std::vector<std::string> setupLog = setupHead;
  setupLog.insert(setupLog.end(),
                  {" 6 Explore log", " 7 Save log file", " 8 Main menu"});
  const std::vector<std::string> world = {
      " 1 Highest speed             250",
      " 2 Lowest speed               50",
      " 3 Highest pitch            1000",
      " 4 Lowest pitch              200",
      " 5 Delay between calls      3000",
      " 6 Patience                 1000",
      " 7 Category 1",
      " 8 Category 2",
      " 9 Category 1 highest speed  100",
  };
  const std::vector<std::string> category1 = {
      " 1 Electronic               30%",
      " 2 Bug                      10%",
      " 3 Straight (good)          30%",
      " 4 Straight (poor)          30%",
  };
  const std::vector<std::string> readingValues = {
      " 2 Speed             150",
      " 3 Pitch             800",
  };
  std::vector<std::string> readingSetup = {" 1 Begin"};
  readingSetup.insert(readingSetup.end(), readingValues.begin(),
                      readingValues.end());
  readingSetup.insert(
      readingSetup.end(),
      {" 4 From file           ?", " 5 Duration (min)      1", " 6 Main menu"});
  std::vector<std::string> readingPause = {" 1 Continue"};
  readingPause.insert(readingPause.end(), readingValues.begin(),
                      readingValues.end());
  readingPause.push_back(" 4 Abort");

  // clang-format off
  return {
      // Longest item "4 Set default values", 20.
      {"main menu", Entry::MainMenu, "",
       {5, 5, 24, 11, "Main menu", kSelectItem,
        {" 1 Skill Drill", " 2 Keying practice", " 3 Reading practice",
         " 4 Set default values", " 5 Colors", " 6 Fran\x87" "ais, Deutsch",
         " 7 Back to DOS"}}},

      // Items of 35; editors at its AnchorPoint 2: 7 + (39 div 4) * 3 = 34,
      // 7 + 12 div 4 = 10.
      {"keying practice menu", Entry::KeyingPractice, "",
       {7, 7, 39, 12, "", kSelectItem, keyingMenu}},
      {"keying practice speed", Entry::KeyingPractice, "2",
       {34, 10, 27, 5, "Speed", "Max: 350  Min: 40", {"120"}}},
      {"keying practice pitch", Entry::KeyingPractice, "3",
       {34, 10, 29, 5, "Pitch", "Max: 1500  Min: 200", {"800"}}},
      // Titles longer than their footers: 22 + 10, 26 + 10.
      {"keying practice dash ratio", Entry::KeyingPractice, "4",
       {34, 10, 32, 5, "Dash-dot ratio (x1000)", "Max: 6000  Min: 2000",
        {"3000"}}},
      {"keying practice space ratio", Entry::KeyingPractice, "5",
       {34, 10, 36, 5, "Interval-Dot ratio (x1000)", "Max: 3000  Min: 300",
        {"1000"}}},

      // Items of 30. AnchorPoint 2: 7 + (34 div 4) * 3 = 31, 5 + 10 div 4
      // = 7; with the log's two items 5 + 12 div 4 = 8.
      {"drill setup", Entry::DrillSetup, "",
       {7, 5, 34, 10, "", kSelectItem, setupNoLog}},
      {"drill setup with log", Entry::DrillSetupWithLog, "",
       {7, 5, 34, 12, "", kSelectItem, setupLog}},
      {"drill duration", Entry::DrillSetup, "4",
       {31, 7, 25, 5, "Duration (min)", "Max: 60  Min: 1", {"3"}}},
      {"drill duration with log", Entry::DrillSetupWithLog, "4",
       {31, 8, 25, 5, "Duration (min)", "Max: 60  Min: 1", {"3"}}},
      // 50 x 6; names in cells of 8 and a blank.
      {"drill QSO file", Entry::DrillSetup, "5",
       {31, 7, 50, 6, "Select file", kFileKeys, {"PAXMERE  ZULU"}}},
      {"drill QSO file with log", Entry::DrillSetupWithLog, "5",
       {31, 8, 50, 6, "Select file", kFileKeys, {"PAXMERE  ZULU"}}},
      // At its own place, whatever the menu.
      {"drill log file number", Entry::DrillSetupWithLog, "7",
       {50, 16, 27, 5, "File number", "Max: 9999  Min: 1", {"1"}}},

      // Items of 35, at the point of the menu it was chosen from; editors
      // at its AnchorPoint 4: + 39 div 4 = 9, + (10 div 4) * 3 = 6.
      {"drill paddle", Entry::DrillSetup, "2",
       {31, 7, 39, 10, "Paddle", kSelectItem, drillPaddle}},
      {"drill paddle with log", Entry::DrillSetupWithLog, "2",
       {31, 8, 39, 10, "Paddle", kSelectItem, drillPaddle}},
      // QRX's AnchorPoint 5: 10 + 15 div 2 = 17, 5 + 7 div 2 = 8.
      {"drill paddle from pause", Entry::DrillPause, "2",
       {17, 8, 39, 10, "Paddle", kSelectItem, drillPaddle}},
      {"drill paddle speed", Entry::DrillSetup, "21",
       {40, 13, 27, 5, "Speed", "Max: 350  Min: 40", {"120"}}},
      {"drill paddle pitch", Entry::DrillSetup, "22",
       {40, 13, 29, 5, "Pitch", "Max: 1500  Min: 200", {"800"}}},
      {"drill paddle dash ratio", Entry::DrillSetup, "23",
       {40, 13, 32, 5, "Dash-dot ratio (x1000)", "Max: 6000  Min: 2000",
        {"3000"}}},
      {"drill paddle space ratio", Entry::DrillSetup, "24",
       {40, 13, 36, 5, "Interval-Dot ratio (x1000)", "Max: 3000  Min: 300",
        {"1000"}}},
      {"drill paddle speed with log", Entry::DrillSetupWithLog, "21",
       {40, 14, 27, 5, "Speed", "Max: 350  Min: 40", {"120"}}},
      {"drill paddle speed from pause", Entry::DrillPause, "21",
       {26, 14, 27, 5, "Speed", "Max: 350  Min: 40", {"120"}}},

      // Items of 31; editors and category menus at its AnchorPoint 4:
      // 31 + 35 div 4 = 39, 7 + (13 div 4) * 3 = 16.
      {"drill world", Entry::DrillSetup, "3",
       {31, 7, 35, 13, "\"World\" parameters", kSelectItem, world}},
      {"drill world with log", Entry::DrillSetupWithLog, "3",
       {31, 8, 35, 13, "\"World\" parameters", kSelectItem, world}},
      // Bounds that name another setting take its value: the lowest speed
      // 50, the highest 250, the lowest pitch 200, the highest 1000.
      {"drill highest speed", Entry::DrillSetup, "31",
       {39, 16, 27, 5, "Highest speed", "Max: 250  Min: 50", {"250"}}},
      {"drill lowest speed", Entry::DrillSetup, "32",
       {39, 16, 27, 5, "Lowest speed", "Max: 250  Min: 50", {"50"}}},
      {"drill highest pitch", Entry::DrillSetup, "33",
       {39, 16, 29, 5, "Highest pitch", "Max: 1500  Min: 200", {"1000"}}},
      {"drill lowest pitch", Entry::DrillSetup, "34",
       {39, 16, 29, 5, "Lowest pitch", "Max: 1000  Min: 200", {"200"}}},
      {"drill call delay", Entry::DrillSetup, "35",
       {39, 16, 30, 5, "Delay between calls", "Max: 5000  Min: 1000",
        {"3000"}}},
      {"drill patience", Entry::DrillSetup, "36",
       {39, 16, 29, 5, "Patience", "Max: 3000  Min: 500", {"1000"}}},
      {"drill category 1 highest speed", Entry::DrillSetup, "39",
       {39, 16, 34, 5, "Category 1 highest speed", "Max: 250  Min: 50",
        {"100"}}},

      // Items of 30; editors at its AnchorPoint 1: 39 + 34 div 4 = 47,
      // 16 + 8 div 4 = 18.
      {"drill category 1", Entry::DrillSetup, "37",
       {39, 16, 34, 8, "Category 1", kSelectItem, category1}},
      {"drill category 2", Entry::DrillSetup, "38",
       {39, 16, 34, 8, "Category 2", kSelectItem,
        {" 1 Electronic               60%", " 2 Bug                      30%",
         " 3 Straight (good)          10%",
         " 4 Straight (poor)           0%"}}},
      // From the World menu at row 8: 8 + 9 = 17, its last row the
      // backdrop's last, 24.
      {"drill category 1 with log", Entry::DrillSetupWithLog, "37",
       {39, 17, 34, 8, "Category 1", kSelectItem, category1}},
      {"drill electronic", Entry::DrillSetup, "371",
       {47, 18, 26, 5, "Electronic", "Max: 100  Min: 0", {"30"}}},
      {"drill bug", Entry::DrillSetup, "372",
       {47, 18, 26, 5, "Bug", "Max: 100  Min: 0", {"10"}}},
      {"drill straight good", Entry::DrillSetup, "373",
       {47, 18, 26, 5, "Straight (good)", "Max: 100  Min: 0", {"30"}}},
      {"drill straight poor", Entry::DrillSetup, "374",
       {47, 18, 26, 5, "Straight (poor)", "Max: 100  Min: 0", {"30"}}},
      {"drill category 2 electronic", Entry::DrillSetup, "381",
       {47, 18, 26, 5, "Electronic", "Max: 100  Min: 0", {"60"}}},

      // Longest item "1 Continue", 10, shorter than the footer.
      {"drill pause", Entry::DrillPause, "",
       {10, 5, 15, 7, "QRX", kSelectItem,
        {" 1 Continue", " 2 Paddle", " 3 Abort"}}},

      // Items of 23; editors and the selector at its AnchorPoint 3:
      // 7 + (27 div 4) * 3 = 25, 7 + (10 div 4) * 3 = 13, and the same
      // row for the pause menu's 8.
      {"reading setup", Entry::ReadingSetup, "",
       {7, 7, 27, 10, "", kSelectItem, readingSetup}},
      {"reading speed", Entry::ReadingSetup, "2",
       {25, 13, 27, 5, "Speed", "Max: 350  Min: 30", {"150"}}},
      {"reading pitch", Entry::ReadingSetup, "3",
       {25, 13, 29, 5, "Pitch", "Max: 1500  Min: 200", {"800"}}},
      {"reading text file", Entry::ReadingSetup, "4",
       {25, 13, 50, 6, "Select file (.TXT)", kFileKeys, {"PARIS"}}},
      {"reading playing time", Entry::ReadingSetup, "5",
       {25, 13, 25, 5, "Playing time", "Max: 60  Min: 1", {"1"}}},
      {"reading pause", Entry::ReadingPause, "",
       {7, 7, 27, 8, "", kSelectItem, readingPause}},
      {"reading pause speed", Entry::ReadingPause, "2",
       {25, 13, 27, 5, "Speed", "Max: 350  Min: 30", {"150"}}},
      {"reading pause pitch", Entry::ReadingPause, "3",
       {25, 13, 29, 5, "Pitch", "Max: 1500  Min: 200", {"800"}}},
  };
  // clang-format on
}

// How the extended trainer shows a window of the table above: where its
// top-left corner is now, and for a menu its height with the items it
// gains, which always come after the classic ones.
struct Change {
  const char* name;
  int col;
  int row;
  int height;  // 0 for the classic height
  std::vector<std::string> added;
};

Change Moved(const char* name, int col, int row) {
  return {name, col, row, 0, {}};
}

// With the extended switch on (and the settings Check gives).
std::vector<Change> ExtendedChanges() {
  const std::vector<std::string> setupSwitches = {
      " H History              Enabled",
      " L Detailed log         Enabled",
  };
  const std::vector<std::string> keyerMode = {
      " 7 Keyer mode               Standard"};
  const std::vector<std::string> worldBand = {
      " A Effective speed             0", " B Noise (QRN)                 0",
      " C Fading depth (QSB %)        0", " D Fading rate (a minute)      0",
      " F Interference (QRM %)        0", " G Pitch spread (Hz)           0",
  };
  // clang-format off
  return {
      {"main menu", 5, 5, 14, {" 8 History chart", " 9 Course", " 0 On the air"}},

      // 14 high, it rises to end above the practice window's footer on row
      // 19: row 5; editors at 5 + 14 div 4 = 8.
      {"keying practice menu", 7, 5, 14,
       {" 9 Keyer mode               Standard",
        " A Fist report               Enabled"}},
      Moved("keying practice speed", 34, 8),
      Moved("keying practice pitch", 34, 8),
      Moved("keying practice dash ratio", 34, 8),
      Moved("keying practice space ratio", 34, 8),

      // 12 high without a log: its point moves to 5 + 12 div 4 = 8. With
      // one, 14 high, the point stays at 5 + 14 div 4 = 8.
      {"drill setup", 7, 5, 12, setupSwitches},
      {"drill setup with log", 7, 5, 14, setupSwitches},
      Moved("drill duration", 31, 8),
      Moved("drill QSO file", 31, 8),

      // At the setup menu's point, and 11 high: editors at 31 + 39 div 4 =
      // 40, 8 + (11 div 4) * 3 = 14.
      {"drill paddle", 31, 8, 11, keyerMode},
      {"drill paddle with log", 31, 8, 11, keyerMode},
      {"drill paddle from pause", 17, 8, 11, keyerMode},
      Moved("drill paddle speed", 40, 14),
      Moved("drill paddle pitch", 40, 14),
      Moved("drill paddle dash ratio", 40, 14),
      Moved("drill paddle space ratio", 40, 14),

      // 19 high, it rises to end on row 24: row 6; editors at 31 + 35 div 4
      // = 39, 6 + (19 div 4) * 3 = 18, where a category menu would pass row
      // 24 and rises to 17, its editors at 17 + 8 div 4 = 19.
      {"drill world", 31, 6, 19, worldBand},
      {"drill world with log", 31, 6, 19, worldBand},
      Moved("drill highest speed", 39, 18),
      Moved("drill lowest speed", 39, 18),
      Moved("drill highest pitch", 39, 18),
      Moved("drill lowest pitch", 39, 18),
      Moved("drill call delay", 39, 18),
      Moved("drill patience", 39, 18),
      Moved("drill category 1 highest speed", 39, 18),
      Moved("drill category 1", 39, 17),
      Moved("drill category 2", 39, 17),
      Moved("drill electronic", 47, 19),
      Moved("drill bug", 47, 19),
      Moved("drill straight good", 47, 19),
      Moved("drill straight poor", 47, 19),
      Moved("drill category 2 electronic", 47, 19),

      // 12 high: editors and the selector at 7 + (12 div 4) * 3 = 16.
      {"reading setup", 7, 7, 12,
       {" 7 Effective speed    90", " H History       Enabled"}},
      Moved("reading speed", 25, 16),
      Moved("reading pitch", 25, 16),
      Moved("reading text file", 25, 16),
      Moved("reading playing time", 25, 16),
  };
  // clang-format on
}

class ClassicMenusTest : public testing::Test {
 protected:
  // Opens the window of e's walk on a fresh machine, looks at it, and
  // leaves every window again.
  void Check(const Expected& e, bool extended) {
    SCOPED_TRACE(e.name);
    KeyedScreen screen;
    Trainer trainer;
    Settings& settings = trainer.settings;
    // Kept in the file either way, shown only while the switch is on.
    settings.fistReport = true;
    settings.history = true;
    settings.detailedLog = true;
    settings.readingEffectiveSpeed = 90;
    SetExtended(settings, extended);
    screen.sim.memoryFiles().Put("ZULU.QSO", "W1AW\r\n");
    screen.sim.memoryFiles().Put("PAXMERE.QSO", "W1AW\r\n");
    screen.sim.memoryFiles().Put("PARIS.TXT", "PARIS\r\n");
    if (e.entry == Entry::DrillSetupWithLog) {
      AppendLog(trainer.drillRecord.drillLog, "QZ1AB (120) : QZ1AB  3.41 (1)");
    }

    const Framed& want = e.shown;
    std::optional<Framed> seen;
    std::string corners;
    screen.Type(e.keys);
    screen.Look([&] {
      seen = WindowAt(screen, want.col, want.row);
      if (!seen) corners = Corners(screen);
    });
    // The main menu is left only through "Back to DOS"; every other window
    // by I.
    bool fromMainMenu = e.entry == Entry::MainMenu;
    screen.Type(fromMainMenu ? "7" : std::string(std::strlen(e.keys) + 1, 'I'));
    screen.sim.Run([&e, &trainer] { Walk(trainer, e.entry); });
    EXPECT_TRUE(screen.AllKeyed());
    ASSERT_TRUE(seen) << "no window at (" << want.col << "," << want.row
                      << "); top-left corners at" << corners;
    EXPECT_EQ(*seen, want);
  }

  static void Walk(Trainer& trainer, Entry entry) {
    Settings& settings = trainer.settings;
    switch (entry) {
      case Entry::MainMenu:
        RunMainMenu(trainer);
        CloseMenu(&trainer.mainMenuState.mainMenu);
        break;
      case Entry::KeyingPractice:
        KeyingPractice(settings);
        break;
      case Entry::DrillSetup:
      case Entry::DrillSetupWithLog:
        SkillDrillMenu(settings, trainer.drillRecord);
        break;
      case Entry::DrillPause:
        QrxMenu(settings);
        break;
      case Entry::ReadingSetup:
        ReadingMenu(settings, false);
        break;
      case Entry::ReadingPause:
        ReadingMenu(settings, true);
        break;
    }
  }
};

TEST_F(ClassicMenusTest, SwitchOffShowsTheClassicWindows) {
  for (const Expected& e : ClassicWindows()) Check(e, false);
}

TEST_F(ClassicMenusTest, SwitchOnChangesOnlyWhatItAdds) {
  std::vector<Expected> windows = ClassicWindows();
  for (const Change& change : ExtendedChanges()) {
    auto it = std::find_if(
        windows.begin(), windows.end(),
        [&](const Expected& e) { return std::string(e.name) == change.name; });
    ASSERT_NE(it, windows.end()) << change.name;
    Framed& shown = it->shown;
    Framed classic = shown;
    shown.col = change.col;
    shown.row = change.row;
    if (change.height != 0) shown.height = change.height;
    shown.lines.insert(shown.lines.end(), change.added.begin(),
                       change.added.end());
    EXPECT_NE(shown, classic) << change.name << " is no change";
  }
  for (const Expected& e : windows) Check(e, true);
}

}  // namespace
}  // namespace paxmere

/*
 * Runs the viewer on a simulated screen against a log of 20 lines. Keys and looks at the screen
 * are queued first and take place in that order while ExploreLog runs, so the captured values are
 * compared after it returns. The queue must end with "I", the key that ends the viewer's loop.
 */
#include "app/drill/drill_log_viewer.h"

#include <gtest/gtest.h>

#include <string>

#include "app/records/drill_log.h"
#include "console/screen.h"
#include "console/screen_testutil.h"
#include "dialogs/keyed_screen_testutil.h"

namespace paxmere {
namespace {

// The viewer's text area: columns 9 to 60, rows 6 to 20.
constexpr int kLeft = 9;
constexpr int kTop = 6;

// Line i is a lost call when i is divisible by 3. Page() reads what the screen shows and PageOf()
// builds what it should show, both as rows of 7 characters closed by "|".
class LogViewerTest : public ::testing::Test {
 protected:
  // A plain log: the lines alone.
  void SetUp() override {
    for (int i = 1; i <= 20; ++i) {
      // Every third call lost: its line ends in a blank.
      std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      AppendLog(record_.drillLog,
                ShortString(i % 3 == 0 ? "LOST " + n + " : ~~~ "
                                       : "CALL " + n + " : X  1.00 (1)"));
    }
  }

  // The first 7 characters of each of the 15 rows of the text area.
  std::string Page() {
    std::string page;
    // One row more than the 14 of a page, so that a line written into the blank row above the
    // footer would be noticed.
    for (int row = kTop; row < kTop + 15; ++row) {
      page += screen.Text(kLeft, row, 7) + "|";
    }
    return page;
  }
  static std::string PageOf(int first, int last) {
    std::string page;
    int rows = 0;
    for (int i = first; i <= last; ++i, ++rows) {
      page += (i % 3 == 0 ? "LOST " : "CALL ") +
              std::string(i < 10 ? "0" : "") + std::to_string(i) + "|";
    }
    // Blank rows fill up to 15: PageOf(20, 20) is one line and 14 blank rows.
    for (; rows < 15; ++rows) page += "       |";
    return page;
  }

  KeyedScreen screen;
  DrillRecord record_;
};

TEST_F(LogViewerTest, FourteenLinesScrolledOneAtATime) {
  std::string first, last, past, back, before;
  screen.Look([&] { first = Page(); });
  screen.Type(std::string(19, 'E'));
  screen.Look([&] { last = Page(); });
  // A twentieth E has no line to move to, so the page stays as it was.
  screen.Type("E");
  screen.Look([&] { past = Page(); });
  // T goes up one line and B then jumps to the first, from the middle of the log.
  screen.Type("TB");
  screen.Look([&] { back = Page(); });
  // At the first line T must do nothing; top is unsigned and would wrap below 0.
  screen.Type("T");
  screen.Look([&] { before = Page(); });
  screen.Type("I");
  ExploreLog(record_);
  EXPECT_EQ(first, PageOf(1, 14));
  EXPECT_EQ(last, PageOf(20, 20));
  EXPECT_EQ(past, PageOf(20, 20));
  EXPECT_EQ(back, PageOf(1, 14));
  EXPECT_EQ(before, PageOf(1, 14));
}

TEST_F(LogViewerTest, LostCallsAreMarkedAndTheScreenComesBack) {
  // Taken before the viewer opens, to compare with the screen after it closes.
  std::string under = screen.Screen();
  uint8_t answered = 0, lost = 0;
  std::string keys;
  screen.Look([&] {
    answered = screen.Attr(kLeft, kTop);
    lost = screen.Attr(kLeft, kTop + 2);
    keys = screen.Text(kLeft, 21, 52);
  });
  screen.Type("I");
  ExploreLog(record_);
  EXPECT_EQ(answered, Colour(ColourRole::WindowText));
  EXPECT_EQ(lost, Colour(ColourRole::MarkedLine));
  EXPECT_NE(keys.find("Down = E, Up = T, Top = B, Quit = I"),
            std::string::npos);
  EXPECT_EQ(screen.Screen(), under);
}

}  // namespace
}  // namespace paxmere

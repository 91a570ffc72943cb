#include "dialogs/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/screen.h"
#include "dialogs/keyed_screen_testutil.h"
#include "keyer/event_queue.h"
#include "morse/sender.h"

namespace paxmere {
namespace {

class MessageBoxTest : public testing::Test {
 protected:
  KeyedScreen screen;
};

TEST_F(MessageBoxTest, ShowsTextCentredAndWaitsForAnythingKeyed) {
  std::string before = screen.Screen();
  bool looked = false;
  screen.Pause(2000);
  screen.Look([&] {
    looked = true;
    EXPECT_EQ(screen.Char(40, 15), 0xC9);  // 30 wide, right frame in 69
    EXPECT_EQ(screen.Char(69, 18), 0xBC);
    // The 12 characters leave 16 of the 28 interior columns, 8 blanks on each side.
    EXPECT_EQ(screen.Text(41, 16, 28), "        File missing        ");
    EXPECT_EQ(screen.Attr(41, 16), Colour(ColourRole::MessageText));
    EXPECT_EQ(screen.Attr(68, 16), Colour(ColourRole::MessageText));
    EXPECT_EQ(screen.Text(41, 17, 28), "        Key anything        ");
  });
  screen.Type("5");  // a letter of many events, all of them emptied
  MessageBox("File missing");
  // Without this, a callback that never ran would pass unnoticed.
  EXPECT_TRUE(looked);
  EXPECT_TRUE(screen.AllKeyed());
  EXPECT_EQ(PendingEvents(), 0);
  EXPECT_EQ(screen.Screen(), before);
  // The prompt, a dash, sounded first.
  const auto& tones = screen.sim.tones();
  ASSERT_GE(tones.size(), 2u);
  // An entry with a pitch starts a sound and one with 0 ends it, so their ticks differ by the
  // sounded length.
  EXPECT_NE(tones[0].hz, 0);
  EXPECT_EQ(tones[1].hz, 0);
  EXPECT_EQ(tones[1].tick - tones[0].tick,
            MsToTicks(CurrentSenderTiming().dashLength));
}

TEST_F(MessageBoxTest, LongTextKeepsTheBoxOnTheScreen) {
  // At 60 characters the box is 70 wide and, held at column 1, ends in 70; 120 would need 130
  // columns, so the width stops at 80 and 78 characters show.
  struct Case {
    int length, left, right;
  } cases[] = {{59, 1, 69}, {60, 1, 70}, {70, 1, 80}, {120, 1, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'x');
    text.back() = 'y';
    screen.Look([&] {
      EXPECT_EQ(screen.Char(c.left, 15), 0xC9);
      EXPECT_EQ(screen.Char(c.right, 15), 0xBB);
      int shown = std::min(c.length, c.right - c.left - 1);
      std::string row = screen.Text(c.left + 1, 16, c.right - c.left - 1);
      EXPECT_EQ(row.find_last_not_of(' ') - row.find_first_not_of(' ') + 1,
                shown);
    });
    screen.Type("E");
    MessageBox(ShortString(text));
  }
}

}  // namespace
}  // namespace paxmere

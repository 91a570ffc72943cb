#include "dialogs/value_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen.h"
#include "dialogs/keyed_screen_testutil.h"

namespace paxmere {
namespace {

constexpr ScreenPoint kPoint{20, 8};

class ValueEditorTest : public testing::Test {
 protected:
  // The number field of an editor opened at kPoint.
  std::string Field() { return screen.Text(kPoint.col + 1, kPoint.row + 1, 5); }
  // Records the field each time the editor waits for the next letter
  // after those keyed so far.
  void LookAtField() {
    screen.Look([this] { fields.push_back(Field()); });
  }

  KeyedScreen screen;
  std::vector<std::string> fields;
};

struct NumberCase {
  const char* keyed;
  int16_t min, max, value;
  int16_t result;
  char exitChar;
};

TEST_F(ValueEditorTest, EditsNumbersWithinBounds) {
  const NumberCase cases[] = {
      {"K", 40, 350, 120, 120, 'K'},  // the shown value stands
      {"TNK", 0, 100, 50, 9, 'K'},    // T stands for 0, N for 9
      {"OTK", 0, 100, 50, 0, 'K'},    // and O for 0
      {"12<K", 0, 100, 50, 1, 'K'},   // six dots erase the last one
      {"1<<2K", 0, 100, 50, 2, 'K'},  // nothing to erase in an empty field
      {"<3K", 0, 100, 50, 3, 'K'},    // nor before the first replacement
      {"123456K", 0, 32767, 5, 12345, 'K'},  // five characters at most
      {"2E5AK", 0, 100, 50, 25, 'K'},    // letters outside the set are ignored
      {"25KI", 40, 350, 120, 120, 'I'},  // out of bounds, then cancelled
      {"99999K7K", 0, 100, 50, 7, 'K'},  // does not convert: again
      {"KI", 40, 350, 20, 20, 'I'},      // empty field confirmed: again
      {"7I", 0, 100, 50, 50, 'I'},
      {"K", -10, 10, -5, -5, 'K'},  // a negative value shown stands too
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.keyed);
    int16_t value = c.value;
    char exitChar = 0;
    screen.Type(c.keyed);
    EditNumber("Speed", c.min, c.max, kPoint, &value, &exitChar);
    EXPECT_EQ(value, c.result);
    EXPECT_EQ(exitChar, c.exitChar);
    EXPECT_TRUE(screen.AllKeyed());
  }
}

TEST_F(ValueEditorTest, ShowsTheFieldAsItIsKeyed) {
  LookAtField();
  screen.Type("2");
  LookAtField();
  screen.Type("5");
  LookAtField();
  screen.Type("<");
  LookAtField();
  screen.Type("5K");
  LookAtField();  // reopened: 25 is below the bounds
  screen.Type("I");
  int16_t value = 120;
  char exitChar;
  EditNumber("Speed", 40, 350, kPoint, &value, &exitChar);
  EXPECT_EQ(fields, (std::vector<std::string>{"120  ", "2    ", "25   ",
                                              "2    ", "     "}));
}

TEST_F(ValueEditorTest, OpensOutOfBoundsValueEmpty) {
  LookAtField();
  screen.Type("I");
  int16_t value = 500;
  char exitChar;
  EditNumber("Speed", 40, 350, kPoint, &value, &exitChar);
  EXPECT_EQ(fields, std::vector<std::string>{"     "});
  EXPECT_EQ(value, 500);
}

TEST_F(ValueEditorTest, WindowShowsTitleFieldAndBounds) {
  std::string before = screen.Screen();
  uint8_t attribute = TextAttribute;
  const int left = kPoint.col, top = kPoint.row;
  screen.Look([&] {
    // "Max: 350  Min: 40" is longer than the title: 17 + 10 wide.
    EXPECT_EQ(screen.Char(left + 26, top), 0xBB);
    EXPECT_EQ(screen.Text(left + 10, top, 7), " Speed ");
    EXPECT_EQ(screen.Text(left + 1, top + 3, 25), "    Max: 350  Min: 40    ");
    EXPECT_EQ(screen.Attr(left + 1, top + 1), Colour(ColourRole::EditField));
    EXPECT_EQ(screen.Attr(left + 5, top + 1), Colour(ColourRole::EditField));
    EXPECT_EQ(screen.Attr(left + 6, top + 1), Colour(ColourRole::WindowText));
    EXPECT_EQ(screen.sim.cursorShape(), 0x0607);
  });
  screen.Type("K");
  int16_t value = 120;
  char exitChar;
  EditNumber("Speed", 40, 350, kPoint, &value, &exitChar);
  EXPECT_EQ(screen.Screen(), before);
  EXPECT_EQ(screen.sim.cursorShape(), 0x0E0E);
  EXPECT_EQ(TextAttribute, attribute);
}

TEST_F(ValueEditorTest, EditLineFromALaterPositionAppends) {
  GotoColRow(10, 5);
  ShortString text = "AB";
  char exitChar = 0;
  screen.Type("CDX");
  EditLine(&text, 4, 3, CharSet("ABCD"), CharSet("X"), &exitChar);
  EXPECT_EQ(text, "ABCD");
  EXPECT_EQ(exitChar, 'X');
  EXPECT_EQ(screen.Text(10, 5, 4), "    ");  // the field is wiped at the end
}

TEST_F(ValueEditorTest, EditLineEmptiesAnAllBlankText) {
  GotoColRow(10, 5);
  ShortString text = "   ";
  char exitChar = 0;
  screen.Type("K");
  EditLine(&text, 3, 1, CharSet("0123456789"), CharSet("K"), &exitChar);
  EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace paxmere

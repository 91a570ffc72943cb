/*
 * Checks that course orders are read or refused as they should be, and that sign names and keyed
 * text map to the right codes. ParseOrder is driven by tables of lines. LoadOrder reads files put
 * into a simulated machine, which each of its tests sets up first. The shipped orders are copied
 * there from the data directory, so they take the same path as a user's own.
 */
#include "app/course/course_order.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/course/course_signs.h"
#include "app/settings/sim_machine_testutil.h"
#include "morse/morse_code.h"
#include "runtime/messages.h"

namespace paxmere {
namespace {

// Joins the codes into one string, so that a whole order compares with a literal.
std::string Codes(const CourseOrder& order) {
  return std::string(order.codes.begin(), order.codes.end());
}

TEST(ParseOrderTest, ReadsSignsRunTogetherOrApartAndProsignsInBrackets) {
  struct Case {
    const char* line;
    const char* codes;
    // Names keep the order's own spelling, in upper case, while codes do not: "<AR>" and "+" both
    // have the code '+' but stay different names.
    std::vector<std::string> names;
  } const cases[] = {
      {"K M", "KM", {"K", "M"}},
      {"km", "KM", {"K", "M"}},
      {"  K\tM  ", "KM", {"K", "M"}},
      {"K <AR> <sk> <BT>,", "K+%=,", {"K", "<AR>", "<SK>", "<BT>", ","}},
      {"+E<KN>?/", "+E(?/", {"+", "E", "<KN>", "?", "/"}},
      {"<AS>'", "&'", {"<AS>", "'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CourseOrder order;
    EXPECT_FALSE(ParseOrder(c.line, &order).has_value());
    EXPECT_EQ(Codes(order), c.codes);
    std::vector<std::string> names;
    for (const ShortString& name : order.names) names.push_back(name.str());
    EXPECT_EQ(names, c.names);
  }
}

TEST(ParseOrderTest, RefusesWhatIsNoOrderSayingWhy) {
  // The fault names the sign as the line wrote it, so the second K of "K M k" is reported as "k".
  // An unclosed "<AR" takes the rest of the line as its name. "+" and "<AR>" clash because
  // duplicates are found by code, not by name. The length is checked before anything else, so 201
  // blanks and "KM" are too long.
  struct Case {
    std::string line;
    MessageId message;
    const char* sign;
  } const cases[] = {
      {"", msgOrderEmpty, ""},
      {"   ", msgOrderEmpty, ""},
      {"K", msgOrderTooShort, ""},
      {"K M !", msgOrderUnknown, "!"},
      {"K M \x82", msgOrderUnknown, "\x82"},
      {"K <XY> M", msgOrderUnknown, "<XY>"},
      {"K <AR", msgOrderUnknown, "<AR"},
      {"K M k", msgOrderTwice, "k"},
      {"K + <AR>", msgOrderTwice, "<AR>"},
      {std::string(kMaxOrderLine + 1, ' ') + "KM", msgOrderTooLong, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CourseOrder order;
    // Filled beforehand, so that a partly read order written over it would show.
    order.codes = {'A', 'B'};
    std::optional<OrderFault> fault = ParseOrder(c.line, &order);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->message, c.message);
    EXPECT_EQ(fault->sign.str(), c.sign);
    EXPECT_EQ(Codes(order), "AB") << "a refused order changes nothing";
  }
  // Just within the bound.
  CourseOrder order;
  // 198 blanks and two signs make exactly 200 characters, the longest line accepted.
  EXPECT_FALSE(ParseOrder(std::string(kMaxOrderLine - 2, ' ') + "KM", &order));
}

TEST(LoadOrderTest, ReadsTheFirstLineOfTheFile) {
  SimMachine machine;
  // The base is given in lower case below and still finds this file. The second line would be
  // refused if it were parsed.
  machine.files().Put("MINE.ORD", "k m r\r\nthe rest is not read\r\n");
  CourseOrder order;
  EXPECT_FALSE(LoadOrder("mine", &order).has_value());
  EXPECT_EQ(Codes(order), "KMR");
  EXPECT_EQ(order.LastLesson(), 2);

  EXPECT_EQ(LoadOrder("NONE", &order)->message, msgCannotLoadOrder);
  EXPECT_EQ(LoadOrder("../MINE", &order)->message, msgCannotLoadOrder);
  machine.files().Put("EMPTY.ORD", "");
  EXPECT_EQ(LoadOrder("EMPTY", &order)->message, msgOrderEmpty);
  // The line is cut to 255 characters when read, which is still over 200. As the length is checked
  // first, the fault is not the repeated K.
  machine.files().Put("LONG.ORD", std::string(300, 'K') + "\r\n");
  EXPECT_EQ(LoadOrder("LONG", &order)->message, msgOrderTooLong);
  // Still the order of the first load, after four refused ones.
  EXPECT_EQ(Codes(order), "KMR");

  // The language outlasts this test, so it is set back to 0 at the end.
  SelectLanguage(1);
  machine.files().Put("BAD.ORD", "K M #\r\n");
  EXPECT_EQ(LoadOrder("BAD", &order)->Text().str(),
            "Pas un caract\x8Are Morse : #");
  SelectLanguage(0);
}

// Koch's order as the well-known online course teaches it, the LICW
// carousel and the CW Academy order: every letter and digit once, and
// some punctuation and prosigns.
TEST(LoadOrderTest, TheShippedOrdersRead) {
  struct Case {
    const char* name;
    int size;
    // Holds the whole sequence of codes despite its name, so one sign moved or missing fails the
    // test.
    const char* first;
  } const cases[] = {
      {"KOCH", 41, "KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X"},
      {"LICW", 42, "REATINPGSLCDHOFUWBKMY59,QXV73?+16.ZJ/28=40"},
      {"CWACAD", 42, "TEANOIS14RHDL25UCMW36?FYPG79/BV+KJ80=XQZ%."},
  };
  SimMachine machine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Binary mode hands the line ends to the simulated file just as they are on disk.
    std::ifstream file(std::string(PAXMERE_DATA_DIR) + "/" + c.name + ".ORD",
                       std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    machine.files().Put(std::string(c.name) + ".ORD", text.str());
    CourseOrder order;
    EXPECT_FALSE(LoadOrder(c.name, &order).has_value());
    EXPECT_EQ(Codes(order), c.first);
    EXPECT_EQ(order.size(), c.size);
  }
}

// Every sign's pattern decodes, keyed, to the sign again.
TEST(CourseSignsTest, EachSignKeyedBackIsItself) {
  for (const char* name :
       {"A", "Z", "0", "9", "/", "+",    ",",    "'",    "?",    "=",
        ":", ".", ")", "(", "-", "<SK>", "<AS>", "<AR>", "<BT>", "<KN>"}) {
    SCOPED_TRACE(name);
    const CourseSign* sign = SignNamed(name);
    ASSERT_NE(sign, nullptr);
    const char* pattern = PatternOfText(name);
    // A name for which PatternOfText has no pattern is only checked to be known to the course.
    if (pattern != nullptr) {
      EXPECT_STREQ(sign->pattern, pattern);
    }
  }
  // Keyed text may be a control character or a name such as "<wait>", and both come down to a
  // single code. More than one sign, or one the course does not know, gives kUnknownSign.
  EXPECT_EQ(CodeOfKeyed(ShortString("\x02")), '%');
  EXPECT_EQ(CodeOfKeyed("<wait>"), '&');
  EXPECT_EQ(CodeOfKeyed("+"), '+');
  EXPECT_EQ(CodeOfKeyed("CQ"), kUnknownSign);
  EXPECT_EQ(CodeOfKeyed("*"), kUnknownSign);
  EXPECT_EQ(SignName('%').str(), "<SK>");
  // SignName shows '+' as itself, so an order that writes "<AR>" needs CourseOrder::NameOf to get
  // its own spelling back.
  EXPECT_EQ(SignName('+').str(), "+");
}

}  // namespace
}  // namespace paxmere

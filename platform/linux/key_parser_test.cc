/*
 * Checks KeyParser by feeding it raw terminal bytes and comparing the events that come out, field
 * by field through KeyEvent's defaulted equality. A table covers input that arrives in one call.
 * The later tests cover what depends on state kept inside the parser: a sequence cut between two
 * reads, an Escape with nothing after it, and a sequence far longer than a real one.
 */
#include "platform/linux/key_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace paxmere {
namespace {

using Kind = KeyEvent::Kind;
using Action = KeyEvent::Action;

// Starts from a fresh parser each time and never flushes, so an unfinished sequence at the end of
// bytes yields no event here.
std::vector<KeyEvent> Parse(const std::string& bytes) {
  KeyParser parser;
  std::vector<KeyEvent> events;
  parser.Feed(bytes.data(), bytes.size(), &events);
  return events;
}

KeyEvent Text(char32_t c) { return {.kind = Kind::kText, .code = c}; }
KeyEvent Key(char32_t code, int modifiers, Action action,
             char32_t shifted = 0) {
  return {.kind = Kind::kKey,
          .code = code,
          .shifted = shifted,
          .modifiers = modifiers,
          .action = action};
}

TEST(KeyParserTest, SequencesAndText) {
  struct Case {
    // Built from a literal, so a NUL byte in a case would end its input early.
    std::string bytes;
    std::vector<KeyEvent> events;
  } cases[] = {
      {"eK", {Text('e'), Text('K')}},
      {"\x03\x7f", {Text(3), Text(0x7F)}},
      {"\xc3\xa4\xe2\x98\xba", {Text(U'ä'), Text(U'☺')}},
      {"\x1b[57442;5u", {Key(kKeyLeftControl, kModControl, Action::kPress)}},
      {"\x1b[57448;1:3u", {Key(kKeyRightControl, 0, Action::kRelease)}},
      {"\x1b[93;1:2u", {Key(']', 0, Action::kRepeat)}},
      {"\x1b[91u", {Key('[', 0, Action::kPress)}},
      {"\x1b[47:63;2u", {Key('/', kModShift, Action::kPress, '?')}},
      {"\x1b[99;5u", {Key('c', kModControl, Action::kPress)}},
      {"\x1b[?0u", {{.kind = Kind::kKittyFlags}}},
      {"\x1b[?62;22c", {{.kind = Kind::kDeviceReply}}},
      {"\x1b[I\x1b[O", {{.kind = Kind::kFocusIn}, {.kind = Kind::kFocusOut}}},
      {"\x1b[A", {{.kind = Kind::kCursor, .code = 'A'}}},
      {"\x1bOB", {{.kind = Kind::kCursor, .code = 'B'}}},
      {"\x1b[1;1:3B",
       {{.kind = Kind::kCursor, .code = 'B', .action = Action::kRelease}}},
      {"\x1b[1;5A", {{.kind = Kind::kCursor, .code = 'A', .modifiers = 4}}},
      {"\x1b[2A", {{.kind = Kind::kOther}}},  // not a key: cursor up 2
      {"\x1b[2~", {{.kind = Kind::kOther}}},  // Insert
      {"\x1bOP", {{.kind = Kind::kOther}}},
      {"\x1bx", {{.kind = Kind::kOther}}},  // Alt-x
      {"\xc3"
       "e",
       {{.kind = Kind::kOther}, Text('e')}},               // broken UTF-8
      {"\x1b[12\x03", {{.kind = Kind::kOther}, Text(3)}},  // cut sequence
  };
  for (const Case& c : cases) {
    // The message leaves out the first byte, often an Escape that would upset the terminal showing
    // it; substr would throw on an empty case.
    EXPECT_EQ(Parse(c.bytes), c.events) << c.bytes.substr(1);
  }
}

TEST(KeyParserTest, SequenceSplitAcrossReads) {
  KeyParser parser;
  std::vector<KeyEvent> events;
  parser.Feed("\x1b[574", 5, &events);
  EXPECT_TRUE(events.empty());
  // Joined, the reads give 57442;5:3u: modifiers 5 less one is 4, Ctrl, and action 3 is a release.
  parser.Feed("42;5:3ue", 8, &events);
  EXPECT_EQ(events, (std::vector<KeyEvent>{
                        Key(kKeyLeftControl, kModControl, Action::kRelease),
                        Text('e')}));
}

TEST(KeyParserTest, LoneEscapeComesOutOnFlush) {
  KeyParser parser;
  std::vector<KeyEvent> events;
  parser.Feed("\x1b", 1, &events);
  EXPECT_TRUE(events.empty());
  parser.Flush(&events);
  // The second call must add nothing, as the first has already given the Escape out.
  parser.Flush(&events);
  EXPECT_EQ(events, std::vector<KeyEvent>{Text(0x1B)});
}

TEST(KeyParserTest, OverlongSequenceIsDroppedAndTextGoesOn) {
  std::string noise = "\x1b[" + std::string(500, '1') + "u" + "k";
  std::vector<KeyEvent> events = Parse(noise);
  // Stops the test here if nothing came, since back() needs an element.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), Text('k'));
  // How many events the noise makes is left open; only digits leaking out as typed text would
  // fail.
  for (size_t i = 0; i + 1 < events.size(); ++i) {
    EXPECT_NE(events[i].kind, Kind::kText);
  }
}

}  // namespace
}  // namespace paxmere

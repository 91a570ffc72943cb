#include "platform/linux/program_options.h"

#include <gtest/gtest.h>

namespace paxmere {
namespace {

ProgramOptions Parse(const std::vector<std::string>& args,
                     const OptionSet& set = OptionSet()) {
  ProgramOptions options;
  std::string error;
  EXPECT_TRUE(ParseOptions(args, set, &options, &error)) << error;
  return options;
}

TEST(ProgramOptionsTest, DefaultsAreKeyboardPaddleOnTheStandardPorts) {
  ProgramOptions o = Parse({"TRAIN"});
  EXPECT_EQ(o.com1, "/dev/ttyS0");
  EXPECT_EQ(o.com2, "/dev/ttyS1");
  EXPECT_TRUE(o.keyboardPaddle);
  EXPECT_TRUE(o.audio);
  EXPECT_EQ(o.positional, std::vector<std::string>{"TRAIN"});
}

TEST(ProgramOptionsTest, PaddleFollowsComOptionsUnlessNamed) {
  struct Case {
    std::vector<std::string> args;
    bool keyboard;
  };
  const Case cases[] = {
      {{"--com1=/dev/ttyUSB0"}, false},
      {{"--com2=/dev/ttyUSB1"}, false},
      {{"--paddle=serial"}, false},
      {{"--com1=/dev/ttyUSB0", "--paddle=keyboard"}, true},
      {{"--paddle=keyboard", "--com1=/dev/ttyUSB0"}, true},
      {{"--audio=none"}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.args).keyboardPaddle, c.keyboard) << c.args[0];
  }
}

TEST(ProgramOptionsTest, AudioNamesTheSoundSystem) {
  struct Case {
    const char* arg;
    bool audio;
    SoundApi api;
  } const cases[] = {{"--audio=default", true, SoundApi::kAny},
                     {"--audio=jack", true, SoundApi::kJack},
                     {"--audio=alsa", true, SoundApi::kAlsa},
                     {"--audio=none", false, SoundApi::kAny}};
  EXPECT_EQ(Parse({"TRAIN"}).soundApi, SoundApi::kAny);
  EXPECT_EQ(Parse({"TRAIN"}).jackName, "paxmere");
  EXPECT_EQ(Parse({"--jack-name=desk", "TRAIN"}).jackName, "desk");
  EXPECT_FALSE(Parse({"TRAIN"}).lamp);
  EXPECT_TRUE(Parse({"--lamp", "TRAIN"}).lamp);
  for (const Case& c : cases) {
    ProgramOptions o = Parse({c.arg, "TRAIN"});
    EXPECT_EQ(o.audio, c.audio) << c.arg;
    EXPECT_EQ(o.soundApi, c.api) << c.arg;
  }
}

TEST(ProgramOptionsTest, PositionalArgumentsPassUntouched) {
  ProgramOptions o =
      Parse({"--com1=/dev/ttyUSB0", "--audio=none", "train", "--com2=x", " 2"});
  EXPECT_EQ(o.com1, "/dev/ttyUSB0");
  EXPECT_EQ(o.com2, "/dev/ttyS1");  // after the first positional: not ours
  EXPECT_FALSE(o.audio);
  EXPECT_EQ(o.positional,
            (std::vector<std::string>{"train", "--com2=x", " 2"}));
  // "--" ends the options; "-x" and "" are positional.
  EXPECT_EQ(Parse({"--", "--help"}).positional,
            std::vector<std::string>{"--help"});
  EXPECT_FALSE(Parse({"--", "--help"}).help);
  EXPECT_EQ(Parse({"-x", "2"}).positional,
            (std::vector<std::string>{"-x", "2"}));
  EXPECT_EQ(Parse({"", "2"}).positional, (std::vector<std::string>{"", "2"}));
}

TEST(ProgramOptionsTest, BadOptionsAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--com1"}, "--com1 needs a value"},
      {{"--com1="}, "--com1 needs a device path"},
      {{"--paddle=foot"}, "--paddle takes serial or keyboard"},
      {{"--audio=loud"}, "--audio takes jack, alsa, default or none"},
      {{"--help=me"}, "--help takes no value"},
      {{"--jack-name="}, "--jack-name needs a name"},
      {{"--lamp=on"}, "--lamp takes no value"},
  };
  for (const Case& c : cases) {
    ProgramOptions o;
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, OptionSet(), &o, &error)) << c.args[0];
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(ProgramOptionsTest, AProgramRefusesOptionsItDoesNotTake) {
  OptionSet tester{
      .com2 = false, .paddle = false, .audio = false, .verbose = false};
  for (const char* arg :
       {"--com2=/dev/ttyS1", "--paddle=serial", "--audio=none", "--verbose"}) {
    ProgramOptions o;
    std::string error;
    EXPECT_FALSE(ParseOptions({arg}, tester, &o, &error)) << arg;
  }
  ProgramOptions o = Parse({"--com1=/dev/ttyUSB0", "--version"}, tester);
  EXPECT_EQ(o.com1, "/dev/ttyUSB0");
  EXPECT_TRUE(o.version);
}

}  // namespace
}  // namespace paxmere

#include "platform/linux/program_options.h"

#include <gtest/gtest.h>

namespace paxmere {
namespace {

// A refusal is recorded as a failure together with the parser's message, but the test goes on with
// whatever was parsed up to that point.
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

// Pairs of options appear in both orders because the paddle default is settled after the whole
// line is read. The row with a second colon shows that the port is all the text after "midi:", and
// the last row that a replaced --paddle leaves no port behind.
TEST(ProgramOptionsTest, PaddleFollowsComOptionsUnlessNamed) {
  struct Case {
    std::vector<std::string> args;
    bool keyboard, midi;
    const char* midiPort;
  };
  const Case cases[] = {
      {{"--com1=/dev/ttyUSB0"}, false, false, ""},
      {{"--com2=/dev/ttyUSB1"}, false, false, ""},
      {{"--paddle=serial"}, false, false, ""},
      {{"--com1=/dev/ttyUSB0", "--paddle=keyboard"}, true, false, ""},
      {{"--paddle=keyboard", "--com1=/dev/ttyUSB0"}, true, false, ""},
      {{"--audio=none"}, true, false, ""},
      {{"--paddle=midi"}, false, true, ""},
      {{"--paddle=midi:2"}, false, true, "2"},
      {{"--paddle=midi:USB MIDI:port 1"}, false, true, "USB MIDI:port 1"},
      {{"--com1=/dev/ttyUSB0", "--paddle=midi:x"}, false, true, "x"},
      {{"--paddle=midi:x", "--paddle=serial"}, false, false, ""},
  };
  for (const Case& c : cases) {
    ProgramOptions o = Parse(c.args);
    // The last argument labels a failure, which tells apart the rows that begin with the same
    // --com1 option.
    EXPECT_EQ(o.keyboardPaddle, c.keyboard) << c.args.back();
    EXPECT_EQ(o.midiPaddle, c.midi) << c.args.back();
    EXPECT_EQ(o.midiPort, c.midiPort) << c.args.back();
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
  // The longest JACK takes.
  EXPECT_EQ(Parse({"--jack-name=" + std::string(63, 'j')}).jackName,
            std::string(63, 'j'));
  EXPECT_FALSE(Parse({"TRAIN"}).lamp);
  EXPECT_TRUE(Parse({"--lamp", "TRAIN"}).lamp);
  // Without sound the lamp lights unless --no-lamp; the last one counts.
  EXPECT_FALSE(Parse({"TRAIN"}).noLamp);
  EXPECT_TRUE(Parse({"--no-lamp", "TRAIN"}).noLamp);
  EXPECT_FALSE(Parse({"--no-lamp", "TRAIN"}).lamp);
  EXPECT_FALSE(Parse({"--no-lamp", "--lamp", "TRAIN"}).noLamp);
  EXPECT_TRUE(Parse({"--no-lamp", "--lamp", "TRAIN"}).lamp);
  EXPECT_TRUE(Parse({"--lamp", "--no-lamp", "TRAIN"}).noLamp);
  EXPECT_FALSE(Parse({"--lamp", "--no-lamp", "TRAIN"}).lamp);
  for (const Case& c : cases) {
    ProgramOptions o = Parse({c.arg, "TRAIN"});
    EXPECT_EQ(o.audio, c.audio) << c.arg;
    EXPECT_EQ(o.soundApi, c.api) << c.arg;
  }
}

TEST(ProgramOptionsTest, PositionalArgumentsPassUntouched) {
  // Parsing ends at "train", so the --com2=x after it must come back as text and leave com2 at its
  // default. The leading space in " 2" shows that nothing is trimmed.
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
  // The same command line as above, seen from the other side: the text kept as positional must not
  // switch on help too.
  EXPECT_FALSE(Parse({"--", "--help"}).help);
  EXPECT_EQ(Parse({"-x", "2"}).positional,
            (std::vector<std::string>{"-x", "2"}));
  // An empty argument is too short to be an option, so it ends the options and keeps its place in
  // the list.
  EXPECT_EQ(Parse({"", "2"}).positional, (std::vector<std::string>{"", "2"}));
  EXPECT_EQ(Parse({"--lines=dsr,cts"}).lines,
            (PaddleLines{kLineDsr, kLineCts}));
  EXPECT_EQ(Parse({}).lines, PaddleLines());
  // -h is --help, among the options only.
  EXPECT_TRUE(Parse({"-h"}).help);
  EXPECT_TRUE(Parse({"--audio=none", "-h", "TRAIN"}).help);
  EXPECT_FALSE(Parse({"TRAIN", "-h"}).help);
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
      {{"--paddle=foot"}, "--paddle takes serial, keyboard or midi[:PORT]"},
      {{"--paddle=midifoot"}, "--paddle takes serial, keyboard or midi"},
      {{"--paddle=midi:"}, "names no MIDI input"},
      {{"--audio=loud"}, "--audio takes jack, alsa, default or none"},
      {{"--help=me"}, "--help takes no value"},
      {{"--lines=RI"}, "--lines takes two of RI, DCD, DSR and CTS"},
      {{"--lines=DSR,DSR"}, "--lines needs two different lines"},
      {{"--jack-name="}, "--jack-name needs a name"},
      {{"--jack-name=" + std::string(64, 'j')},
       "--jack-name takes at most 63 bytes, JACK's limit for a client name, "
       "not 64"},
      {{"--jack-name=" + std::string(300, 'j')}, "at most 63 bytes"},
      {{"--lamp=on"}, "--lamp takes no value"},
      {{"--no-lamp=on"}, "--no-lamp takes no value"},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed="}, "--seed takes a whole number from 0 to 4294967295"},
      {{"--seed=-1"}, "not '-1'"},
      {{"--seed=+1"}, "not '+1'"},
      {{"--seed=4294967296"}, "not '4294967296'"},
      {{"--seed=12x"}, "not '12x'"},
      {{"--seed= 5"}, "not ' 5'"},
      {{"--net"}, "--net needs a value"},
      {{"--net=127.0.0.1:4222"}, "--net takes a server's URL"},
      {{"--net=http://host"}, "not 'http://host'"},
      {{"--net=nats://"}, "not 'nats://'"},
      {{"--net=nats://" + std::string(250, 'h')}, "255 characters at most"},
      {{"--net-token="}, "--net-token needs a file"},
      {{"--net-ca="}, "--net-ca needs a file"},
  };
  for (const Case& c : cases) {
    ProgramOptions o;
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, OptionSet(), &o, &error)) << c.args[0];
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(ProgramOptionsTest, SeedIsAnyUnsigned32BitNumber) {
  // An absent seed must stay distinct from --seed=0, which is why the field is optional and not a
  // plain number.
  EXPECT_FALSE(Parse({"TRAIN"}).seed.has_value());
  EXPECT_EQ(Parse({"--seed=0", "TRAIN"}).seed, 0u);
  EXPECT_EQ(Parse({"--seed=4294967295", "TRAIN"}).seed, 4294967295u);
  // Leading zeros are allowed and do not mean octal; the number is read in base ten.
  EXPECT_EQ(Parse({"--seed=007"}).seed, 7u);
}

TEST(ProgramOptionsTest, NetTakesAServersUrl) {
  EXPECT_EQ(Parse({"TRAIN"}).net, "");
  for (const char* url : {"nats://127.0.0.1:4222", "tls://u:p@club.example:4443",
                          "ws://127.0.0.1:4223", "wss://club.example"}) {
    EXPECT_EQ(Parse({std::string("--net=") + url, "TRAIN"}).net, url);
  }
}

TEST(ProgramOptionsTest, TheLastOfExtendedAndClassicHolds) {
  EXPECT_FALSE(Parse({"TRAIN"}).extended.has_value());
  EXPECT_EQ(Parse({"--extended", "TRAIN"}).extended, true);
  EXPECT_EQ(Parse({"--classic", "TRAIN"}).extended, false);
  EXPECT_EQ(Parse({"--classic", "--extended", "TRAIN"}).extended, true);
  EXPECT_EQ(Parse({"--extended", "--classic", "TRAIN"}).extended, false);
  // After the name they are the program's arguments, not options.
  EXPECT_FALSE(Parse({"TRAIN", "--extended"}).extended.has_value());
  ProgramOptions o;
  std::string error;
  EXPECT_FALSE(ParseOptions({"--extended=1"}, OptionSet(), &o, &error));
  EXPECT_EQ(error, "option --extended takes no value");
}

TEST(ProgramOptionsTest, AProgramRefusesOptionsItDoesNotTake) {
  OptionSet tester{
      .com2 = false, .paddle = false, .audio = false, .verbose = false};
  tester.lines = false;
  tester.seed = false;
  tester.extended = false;
  for (const char* arg :
       {"--com2=/dev/ttyS1", "--paddle=serial", "--audio=none", "--verbose",
        "--lines=RI,DCD", "--seed=1", "--extended", "--classic"}) {
    ProgramOptions o;
    std::string error;
    EXPECT_FALSE(ParseOptions({arg}, tester, &o, &error)) << arg;
  }
  ProgramOptions o = Parse({"--com1=/dev/ttyUSB0", "--version"}, tester);
  EXPECT_EQ(o.com1, "/dev/ttyUSB0");
  EXPECT_TRUE(o.version);
  // keycheck checks a serial or a MIDI paddle, never the keyboard.
  OptionSet keycheck{
      .com2 = false, .keyboard = false, .audio = false, .verbose = false};
  EXPECT_TRUE(Parse({"--paddle=midi:1"}, keycheck).midiPaddle);
  ProgramOptions refused;
  std::string error;
  EXPECT_FALSE(ParseOptions({"--paddle=keyboard"}, keycheck, &refused, &error));
  EXPECT_EQ(error, "--paddle takes serial or midi[:PORT], not 'keyboard'");
}

}  // namespace
}  // namespace paxmere

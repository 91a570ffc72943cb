/*
 * Plays scripts through RunScript against small programs and compares the return value and the
 * whole text of both output streams with what a table row expects. A row's script goes through
 * ParseScript first, so the rows exercise parser, runner and keyer together. EchoProgram turns
 * what the operator keys into characters in video memory, where `expect` and `at` look for them,
 * while `tones` prints the ticks at which the speaker changed. The platform and the file store are
 * made anew for each row, and EchoProgram sets its keyer up from the defaults each time.
 */
#include "tools/script_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "files/memory_files.h"
#include "keyer/event_queue.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "morse/morse_code.h"
#include "platform/platform.h"

namespace paxmere {
namespace {

// The first element of a row's args is argument 1. The search stops at the first empty argument,
// so an empty string in a row's args would hide those after it.
bool HasArg(const std::string& wanted) {
  for (int i = 1; !Host().Program().CommandArg(i).empty(); ++i) {
    if (Host().Program().CommandArg(i) == wanted) return true;
  }
  return false;
}

// A stand-in for the trainer: installs the keyer at speed 100 and shows
// every letter keyed to it on the top row in attribute 1F (a word gap as a
// blank) until SK ends it. Arguments: "check" tests the paddle first,
// "inverted" and "nomemory" set the wiring, "mode=N" the keyer mode,
// "beep" sounds 600 Hz for the first second, "file" writes OUT.TXT,
// "random" shows a random number.
void EchoProgram() {
  // The defaults come before the arguments are read: "inverted" and "nomemory" toggle, so their
  // result depends on the setting they start from.
  SetKeyerDefaults();
  BuildMorseTree();
  // Asked before the keyer is installed, when the `paddle` line has already been applied: with
  // `paddle dot` the contact is closed by now and the row expects "not connected".
  if (HasArg("check")) {
    Host().WriteConsoleLine(KeyerConnected() ? "connected" : "not connected");
  }
  if (HasArg("random")) {
    Host().Random().Seed();
    Host().WriteConsoleLine(std::to_string(Host().Random().Below(1000000)));
  }
  if (HasArg("file")) {
    // Byte 84 must come out as "ä", and the second line lacks its CR LF so that the note about the
    // missing line end is printed too.
    Host().Files().WriteFile("OUT.TXT", "A\r\nB\x84", false, nullptr);
  }
  if (HasArg("inverted")) ToggleInverted();
  if (HasArg("nomemory")) ToggleMemory();
  // A number outside 0 to kKeyerModes - 1 matches nothing and leaves the default mode.
  for (int mode = 0; mode < kKeyerModes; ++mode) {
    if (HasArg("mode=" + std::to_string(mode))) {
      SetKeyerMode(KeyerModeFromNumber(mode));
    }
  }
  InstallKeyer();
  ApplyKeyerSettings(100, 800, 3000, 1000);
  // The printed line tells the two ways of stopping apart: it appears when the program ends
  // through EndProgram or a break, and is absent when the script runs out first and the program is
  // cut off.
  Host().Program().AddExitProcedure([] {
    RemoveKeyer();
    Host().WriteConsoleLine("exit procedure");
  });
  // No events are read during the tone. It runs from tick 0 to 293, so `silence 500` is satisfied
  // at 440, 147 ticks after it stops, and a limit of 900 ms runs out while it still sounds.
  if (HasArg("beep")) {
    Host().ToneOn(600);
    Host().DelayMs(1000);
    Host().ToneOff();
  }
  uint8_t* video = Host().VideoMemory();
  int col = 0;
  for (;;) {
    // PollBreak is called before each wait so that a `break` line can end the program while
    // nothing is being keyed.
    while (PendingEvents() == 0) {
      PollBreak();
      Host().WaitForTick();
    }
    ShortString text;
    ReadKeyedText(text, true);
    if (text == ShortString::Char(EndOfWorkChar)) Host().EndProgram(0);
    // A cell is two bytes, character then attribute. Once col reaches the screen's width, further
    // letters are still read from the queue but no longer shown, so nothing is written past the
    // top row.
    for (int i = 0; i < text.size() && col < kScreenColumns; ++i, ++col) {
      video[col * 2] = static_cast<uint8_t>(text[i]);
      video[col * 2 + 1] = 0x1F;
    }
  }
}

// Waits for ever without a keyer.
void IdleProgram() {
  // Waiting tick by tick lets virtual time pass, which the operator needs in order to give up on a
  // `key` line after 10 s.
  for (;;) Host().WaitForTick();
}

// Leaves at once with the exit code of its first argument.
void QuitProgram() {
  Host().WriteConsoleLine("bye");
  // A missing or non-numeric argument gives exit code 0, as atoi does.
  Host().EndProgram(std::atoi(Host().Program().CommandArg(1).c_str()));
}

// Ends with code 1 after a line on standard error.
void ComplainingProgram() {
  Host().WriteErrorLine("not saved");
  Host().EndProgram(1);
}

// One script run. The status is what RunScript returns, not the program's exit code:
// ComplainingProgram exits with 1, yet its row expects status 0 because `ended 1000 1` asks for
// that code.
struct Case {
  const char* name;
  void (*program)();
  std::vector<std::string> args;
  const char* script;
  int status;
  std::string out;
  std::string err;
};

// GoogleTest finds this overload by its name and uses it in messages; without it a failing row
// would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ScriptRunnerTest : public testing::TestWithParam<Case> {};

TEST_P(ScriptRunnerTest, Runs) {
  const Case& c = GetParam();
  Script script;
  std::string error;
  // A script that does not parse stops the row here, since running part of it would only give
  // misleading differences below.
  ASSERT_TRUE(ParseScript(c.script, &script, &error)) << error;
  // A store of its own keeps the OUT.TXT one row writes from being found by another row's
  // `nofile`.
  MemoryFiles files;
  std::ostringstream out, err;
  EXPECT_EQ(RunScript(script, c.args, c.program, files, out, err), c.status);
  EXPECT_EQ(out.str(), c.out);
  EXPECT_EQ(err.str(), c.err);
}

// Screen rows in UTF-8 as `screen` prints them: text, then blanks.
std::string Row(const std::string& text = "", int width = 0) {
  // The width is given apart from the text because std::string counts bytes: "ü" is two bytes but
  // one column, so Row("ü", 1) adds 79 blanks. It must not exceed kScreenColumns, or the count
  // would turn negative.
  return text + std::string(kScreenColumns - width, ' ') + "\n";
}

// Row("ü", 1) with BlankRows(24) makes up the 25 rows that `screen` prints.
std::string BlankRows(int n) {
  std::string rows;
  for (int i = 0; i < n; ++i) rows += Row();
  return rows;
}

// Speed 100: a dot sounds 17 ticks, a dash 51, the space after each 17;
// LetterEnd comes 34 ticks after the last mark, WordGap 51 after that.
const Case kCases[] = {
    {"KeysEveryCharacterWithItsPattern",
     EchoProgram,
     {},
     "key Paris 0123456789 /,?=.-+':)( éäàöü ÄÖÜÉ\n"
     "expect PARIS 0123456789 /,?=.-+':)( éäàöü äöüé\n",
     0,
     "",
     ""},
    {"ElementsAreTimedByTheKeyer",
     EchoProgram,
     {},
     "key E\ntones\nkeying\nkey A\ntones\n",
     0,
     "1 800\n18 off\n1 on\n18 off\n53 800\n70 off\n87 800\n138 off\n",
     ""},
    {"ABlankWaitsForTheWordGap",
     EchoProgram,
     {},
     "key \"E \"\ntones\nkey T\ntones\nat 1 1 \"E T\"\n",
     0,
     "1 800\n18 off\n104 800\n155 off\n",
     ""},
    {"KeyedWithoutMemory",
     EchoProgram,
     {"nomemory"},
     "key HAM 73\nexpect HAM 73\n",
     0,
     "",
     ""},
    {"KeyedTheRightWayOnASwappedPaddle",
     EchoProgram,
     {"inverted"},
     "key AN\nhold dot 10\nkey E\nexpect ANTE\n",
     0,
     "",
     ""},
    {"MorsePatternsAndWordGaps",
     EchoProgram,
     {},
     "morse ...... / .-... --.-.-.\nexpect \"☺ <wait>QR\"\n"
     "morse ...-.-\nended\n",
     0,
     "exit procedure\n",
     ""},
    {"BothContactsHeldSqueeze",
     EchoProgram,
     {},
     "hold both 100\nwait 500\ntones\nexpect A\n",
     0,
     "1 800\n18 off\n35 800\n86 off\n",
     ""},
    // The dash from tick 1, the dot pressed as well at 31, both released at
    // 46 within the dash: iambic B adds the dot, iambic A does not.
    {"PressAndReleaseOverlapTheLevers",
     EchoProgram,
     {"mode=2"},
     "press dash\nwait 100\npress dot\nwait 50\nrelease dash\n"
     "release dot\nwait 1000\ntones\nexpect N\n",
     0,
     "1 800\n52 off\n69 800\n86 off\n",
     ""},
    {"PressAndReleaseInIambicA",
     EchoProgram,
     {"mode=1"},
     "press dash\nwait 100\npress dot\nwait 50\nrelease dash\n"
     "release dot\nwait 1000\ntones\nexpect T\nabsent N\n",
     0,
     "1 800\n52 off\n",
     ""},
    {"ReleaseOpensThePaddleLinesContact",
     EchoProgram,
     {},
     "paddle dash\nwait 100\nrelease dash\nwait 1000\ntones\nexpect T\n",
     0,
     "1 800\n52 off\n",
     ""},
    // A straight key is held for each element's time: dot 17 ticks, space
    // 17, dash 51.
    {"KeyedOnAStraightKey",
     EchoProgram,
     {"mode=5"},
     "key A\ntones\nkey \"PARIS 73\"\nexpect APARIS 73\n",
     0,
     "1 800\n18 off\n35 800\n86 off\n",
     ""},
    {"KeyedOnABug",
     EchoProgram,
     {"mode=4", "inverted"},
     "key \"PARIS 73\"\nexpect \"PARIS 73\"\n",
     0,
     "",
     ""},
    {"SilenceIsCountedFromTheLineStart",
     EchoProgram,
     {"beep"},
     "silence 500\nkey E\ntones\n",
     0,
     "0 600\n293 off\n440 800\n457 off\n",
     ""},
    {"SilenceGivesUpAtItsLimit",
     EchoProgram,
     {"beep"},
     "silence 500 900\n",
     1,
     "",
     "line 1: the speaker was not silent for "
     "500 ms within 900 ms\n"},
    {"UntilWaitsForTheText",
     EchoProgram,
     {},
     "hold dot 10\nuntil \"E\" 1000\nkey T\ntones\n",
     0,
     "1 800\n18 off\n53 800\n104 off\n",
     ""},
    {"UntilGivesUp",
     EchoProgram,
     {},
     "# nothing is keyed\nuntil \"K\" 1000\n",
     1,
     "",
     "line 2: \"K\" did not appear within 1000 ms\n"},
    {"ChecksOfTheScreen",
     EchoProgram,
     {},
     "key OK\nat 1 1 OK\nabsent KO\nattr 2 1 1F\nattr 3 1 07\n"
     "attr 2 1 07\n",
     1,
     "",
     "line 6: the attribute of column 2, row 1 is 1F, not 07\n"},
    {"FailingChecksSayWhatTheyFound",
     EchoProgram,
     {},
     "key OK\nat 2 1 KO\n",
     1,
     "",
     "line 2: column 2 of row 1 shows \"K \", not \"KO\"\n"},
    {"AbsentNamesTheRow",
     EchoProgram,
     {},
     "key E\nabsent E\n",
     1,
     "",
     "line 2: \"E\" is on the screen, row 1\n"},
    {"ScreenShowsEveryRowInUtf8",
     EchoProgram,
     {},
     "key ü\nscreen\n",
     0,
     Row("ü", 1) + BlankRows(24),
     ""},
    {"TheScriptEndingCutsThePower", EchoProgram, {}, "key E\n", 0, "", ""},
    {"AFailureCutsThePowerToo",
     EchoProgram,
     {},
     "expect X\nkey E\n",
     1,
     "",
     "line 1: \"X\" is not on the screen\n"},
    {"BreakEndsTheProgramThroughItsExit",
     EchoProgram,
     {},
     "break\nended 100\nnofile OUT.TXT\n",
     0,
     "exit procedure\n",
     ""},
    {"EndedWaitsOnlySoLong",
     EchoProgram,
     {},
     "ended 1000\n",
     1,
     "",
     "line 1: the program did not end within 1000 ms\n"},
    {"AStuckKeyerIsReported",
     IdleProgram,
     {},
     "key E\n",
     1,
     "",
     "line 1: the keyer did not start the dot (element 1) of \"E\" within "
     "10 s\n"},
    {"PaddleSetUpBeforeTheStart",
     EchoProgram,
     {"check"},
     "paddle dot\nwait 600\n",
     0,
     "not connected\n",
     ""},
    {"PaddleAtRestByDefault",
     EchoProgram,
     {"check"},
     "wait 600\n",
     0,
     "connected\n",
     ""},
    {"NoPaddle",
     EchoProgram,
     {"check"},
     "paddle absent\nwait 600\n",
     0,
     "not connected\n",
     ""},
    {"FilesArePrinted",
     EchoProgram,
     {"file"},
     "file out.txt\nnofile OUT.CFG\nnofile Out.Txt\n",
     1,
     "A\nBä\n\\ No line end at end of file\n",
     "line 3: the file \"Out.Txt\" exists\n"},
    {"LinesAfterTheEndSeeTheFinalState",
     QuitProgram,
     {"0"},
     "expect \" \"\nended\nended\nscreen\nwait 10\n",
     1,
     "bye\n" + BlankRows(25),
     "line 5: the program has already ended (exit code 0), so no time can "
     "pass\n"},
    {"EndedWantsExitCodeZero",
     QuitProgram,
     {"3"},
     "ended\n",
     1,
     "bye\n",
     "line 1: the program ended with exit code 3, not 0\n"},
    {"EndedWithTheCodeGivenAndErrorLinesOnStandardError",
     ComplainingProgram,
     {},
     "ended 1000 1\n",
     0,
     "",
     "not saved\n"},
    {"TheProgramEndingInTheMiddleOfALine",
     EchoProgram,
     {},
     "key E\nbreak\nwait 1000\n",
     1,
     "exit procedure\n",
     "line 3: the program ended (exit code 0) before the line was over\n"},
    {"TheLastLetterNeedsNoListener",
     EchoProgram,
     {},
     "morse ...-.-\n",
     0,
     "exit procedure\n",
     ""},
};

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptRunnerTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace paxmere

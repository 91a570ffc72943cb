/*
 * Checks the script grammar by parsing short scripts from memory and comparing the resulting
 * fields or the error message; no script is played. Three helpers carry most of the work: one
 * expects a script of a single line and returns it, one expects a fault and returns its message,
 * and one flattens keyed letters into a string that can be compared. The table-driven tests name
 * the failing script in their output. Every test starts from a fresh Script, so the tests share no
 * state and may run in any order.
 */
#include "tools/sim_script.h"

#include <gtest/gtest.h>

namespace paxmere {
namespace {

// Uses EXPECT rather than ASSERT because a fatal assertion can't be used in a function that
// returns a value. After a failed parse the code therefore goes on, and the default ScriptLine
// stands in when there is no element 0 to read.
ScriptLine ParseOne(const std::string& text) {
  Script script;
  std::string error;
  EXPECT_TRUE(ParseScript(text, &script, &error)) << text << ": " << error;
  EXPECT_EQ(script.lines.size(), 1u) << text;
  return script.lines.empty() ? ScriptLine{} : script.lines[0];
}

// The script is dropped because a failed parse leaves it incomplete; the message is the whole
// result.
std::string ParseError(const std::string& text) {
  Script script;
  std::string error;
  EXPECT_FALSE(ParseScript(text, &script, &error)) << text;
  return error;
}

// Writes a word gap, which has an empty pattern, as "/" and puts a blank after each entry, the
// last included. Expected strings must therefore end in a blank: "Ab 9" gives ".- -... / ----. ".
std::string Patterns(const ScriptLine& line) {
  std::string all;
  for (const KeyedLetter& letter : line.letters) {
    all += letter.pattern.empty() ? "/" : letter.pattern;
    all += ' ';
  }
  return all;
}

TEST(SimScriptTest, TextIsTheRestOfTheLineOrAQuotedString) {
  struct Case {
    const char* line;
    std::string text;
  };
  // A "#" starts a comment after a blank but is kept inside a word or quotes, so "Item #3" is cut
  // to "Item" while "No#3" stays whole. A backslash is an escape only within quotes. The "Grüße"
  // literal is split before its "e" because a hex escape takes in every hex digit that follows,
  // and "\xE1e" would be read as one number.
  const Case cases[] = {
      {"expect Main menu", "Main menu"},
      {"expect   Main menu   ", "Main menu"},
      {"expect \"  two blanks  \"", "  two blanks  "},
      {"expect \"say \\\"K\\\" \\\\ go\"", "say \"K\" \\ go"},
      {"expect \"# kept\" # but this goes", "# kept"},
      {"expect Item #3 is a comment", "Item"},
      {"expect No#3", "No#3"},
      {"expect C:\\DATA", "C:\\DATA"},
      {"expect Grüße",
       "Gr\x81\xE1"
       "e"},
      {"expect ╔══╗", "\xC9\xCD\xCD\xBB"},
      {"absent Time out", "Time out"},
      {"file TRAIN.CFG", "TRAIN.CFG"},
      {"file TRAIN.CFG/README", "TRAIN.CFG/README"},  // below the directory
      {"nofile .TRAIN.CFG.new", ".TRAIN.CFG.new"},
      {"expect tab\there\r", "tab\there"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseOne(c.line).text, c.text) << c.line;
  }
}

TEST(SimScriptTest, NumbersAndChoices) {
  ScriptLine until = ParseOne("until Score");
  EXPECT_EQ(until.command, Command::Until);
  // Without a limit, the wait is 300000 ms, which is five minutes.
  EXPECT_EQ(until.ms, 300000);
  // Only a quoted text can be followed by a limit.
  EXPECT_EQ(ParseOne("until Score 100").text, "Score 100");
  // The closing quote marks where the text ends, so the number after it can be read as the limit.
  until = ParseOne("until \"Score\" 100");
  EXPECT_EQ(until.text, "Score");
  EXPECT_EQ(until.ms, 100);

  // The first number is the length of the silence and goes to ms; the optional second one goes to
  // limit, unlike `until`, whose limit is kept in ms.
  ScriptLine silence = ParseOne("silence 500");
  EXPECT_EQ(silence.ms, 500);
  EXPECT_EQ(silence.limit, 300000);
  EXPECT_EQ(ParseOne("silence 500 2000").limit, 2000);

  EXPECT_EQ(ParseOne("ended").ms, 10000);
  // An explicit 0 must stay 0 and not be taken for a missing number, which would give 10000.
  EXPECT_EQ(ParseOne("ended 0").ms, 0);
  EXPECT_EQ(ParseOne("ended 0").exitCode, 0);
  EXPECT_EQ(ParseOne("ended 500 1").exitCode, 1);
  // The largest value a uint32_t holds; one more is rejected in the fault table below.
  EXPECT_EQ(ParseOne("seed 4294967295").seed, 4294967295u);

  ScriptLine hold = ParseOne("hold both 120");
  EXPECT_EQ(hold.contact, Contact::Both);
  EXPECT_EQ(hold.ms, 120);
  EXPECT_EQ(ParseOne("paddle absent").contact, Contact::None);
  EXPECT_EQ(ParseOne("paddle dash").contact, Contact::Dash);
  ScriptLine press = ParseOne("press dot");
  EXPECT_EQ(press.command, Command::Press);
  EXPECT_EQ(press.contact, Contact::Dot);
  ScriptLine release = ParseOne("release dash");
  EXPECT_EQ(release.command, Command::Release);
  EXPECT_EQ(release.contact, Contact::Dash);
  EXPECT_FALSE(TakesTime(Command::Press));
  EXPECT_FALSE(TakesTime(Command::Release));

  // Ten characters from column 71 fill columns 71 to 80, so this is the longest text that fits
  // there. The blank before the closing quote counts as one of them.
  ScriptLine at = ParseOne("at 71 25 \"ten chars \"");
  EXPECT_EQ(at.col, 71);
  EXPECT_EQ(at.row, 25);
  EXPECT_EQ(at.text, "ten chars ");
  ScriptLine attr = ParseOne("attr 80 1 1f");
  EXPECT_EQ(attr.col, 80);
  EXPECT_EQ(attr.attribute, 0x1F);
}

TEST(SimScriptTest, KeyedTextBecomesTheTablePatterns) {
  EXPECT_EQ(Patterns(ParseOne("key Ab 9")), ".- -... / ----. ");
  // Blanks inside the quotes are keyed as word gaps, even at the start and the end.
  EXPECT_EQ(Patterns(ParseOne("key \" e \"")), "/ . / ");
  EXPECT_EQ(Patterns(ParseOne("key é ä à ö ü")),
            "..-.. / .-.- / .--.- / ---. / ..-- ");
  EXPECT_EQ(Patterns(ParseOne("key ÄÖÜ")), ".-.- ---. ..-- ");
  // In keyed text "/" is a character with its own pattern; in `morse` it is the word gap.
  EXPECT_EQ(Patterns(ParseOne("key /,?=.-+':)(")),
            "-..-. --..-- ..--.. -...- .-.-.- -....- .-.-. .----. ---... "
            "-.--.- -.--. ");
  // Patterns are taken as written, so they need not belong to any character.
  EXPECT_EQ(Patterns(ParseOne("morse ...-.- / ...... .-...")),
            "...-.- / ...... .-... ");
  // The label stays UTF-8, unlike the text of a ScriptLine, which is converted to code page 437.
  EXPECT_EQ(ParseOne("key ä").letters[0].label, "ä");
}

TEST(SimScriptTest, CommentsBlankLinesAndLineNumbers) {
  Script script;
  std::string error;
  ASSERT_TRUE(
      ParseScript("# a drill\n\n  \t\nscreen  # show it\r\n"
                  "   # indented comment\nended",
                  &script, &error))
      << error;
  // Fatal, because the lines below index both elements.
  ASSERT_EQ(script.lines.size(), 2u);
  EXPECT_EQ(script.lines[0].command, Command::Screen);
  // Blank and comment lines yield no ScriptLine but still count: `screen` is the fourth line of
  // the source although it is element 0.
  EXPECT_EQ(script.lines[0].number, 4);
  EXPECT_EQ(script.lines[1].command, Command::Ended);
  EXPECT_EQ(script.lines[1].number, 6);
}

TEST(SimScriptTest, FaultsNameTheLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  // Several rows separate faults that look alike. "☻" is in code page 437 but can't be keyed,
  // while "🙂" fails the conversion itself. 99999999999 would fit the int64_t field, so the
  // parser's own upper bound rejects it. `hold` takes "both" but `press` doesn't. The last two
  // rows show that `seed` and `paddle` are refused after `wait` or `key`, and that the message
  // names the late line, not the one that let time pass.
  const Case cases[] = {
      {"screen\nfly away", "line 2: unknown command \"fly\""},
      {"Screen", "line 1: unknown command \"Screen\""},
      {"expect", "line 1: text missing"},
      {"expect \"\"", "line 1: empty text"},
      {"expect \"open", "line 1: unterminated quoted text"},
      {"expect \"a\"b", "line 1: a blank must follow the closing quote"},
      {"expect \"a\" b", "line 1: unexpected text at the end"},
      {"expect \"a\\n\"", "line 1: only \\\" and \\\\ may follow a backslash"},
      {"expect 🙂", "line 1: \"🙂\" has no code page 437 character"},
      {"key Hi!", "line 1: \"!\" has no Morse code"},
      {"key ☻", "line 1: \"☻\" has no Morse code"},
      {"morse .-x", "line 1: \".-x\" is not a pattern of \".\" and \"-\""},
      {"morse", "line 1: patterns missing"},
      {"wait", "line 1: milliseconds expected"},
      {"wait -5", "line 1: milliseconds expected"},
      {"wait 10ms", "line 1: milliseconds expected"},
      {"wait 99999999999", "line 1: milliseconds expected"},
      {"wait 10 20", "line 1: unexpected text at the end"},
      {"silence 10 x", "line 1: milliseconds expected"},
      {"hold left 10", "line 1: \"dot\", \"dash\" or \"both\" expected"},
      {"paddle both", "line 1: \"absent\", \"dot\" or \"dash\" expected"},
      {"press both", "line 1: \"dot\" or \"dash\" expected"},
      {"release", "line 1: \"dot\" or \"dash\" expected"},
      {"press dot 10", "line 1: unexpected text at the end"},
      {"seed x", "line 1: seed expected (0 to 4294967295)"},
      {"seed 4294967296", "line 1: seed expected (0 to 4294967295)"},
      {"at 0 1 x", "line 1: column 1 to 80 and row 1 to 25 expected"},
      {"at 1 26 x", "line 1: column 1 to 80 and row 1 to 25 expected"},
      {"at 80 1 xy", "line 1: text runs past column 80"},
      {"attr 1 1 7", "line 1: two hex digits expected"},
      {"attr 1 1 0g", "line 1: two hex digits expected"},
      {"screen now", "line 1: unexpected text at the end"},
      {"ended 10 x", "line 1: exit code expected (0 to 255)"},
      {"ended 10 256", "line 1: exit code expected (0 to 255)"},
      {"ended 10 1 2", "line 1: unexpected text at the end"},
      {"file /etc/passwd",
       "line 1: \"/etc/passwd\" is no file of the current directory: the "
       "name begins with \"/\""},
      {"screen\nnofile ../TRAIN.CFG",
       "line 2: \"../TRAIN.CFG\" is no file of the current directory: a "
       "part of the name is \".\" or \"..\""},
      {"file sub/../../TRAIN.CFG",
       "line 1: \"sub/../../TRAIN.CFG\" is no file of the current "
       "directory: a part of the name is \".\" or \"..\""},
      {"file sub//TRAIN.CFG",
       "line 1: \"sub//TRAIN.CFG\" is no file of the current directory: a "
       "part of the name is empty"},
      {"file sub/",
       "line 1: \"sub/\" is no file of the current directory: a part of the "
       "name is empty"},
      {"file ..",
       "line 1: \"..\" is no file of the current directory: the name is "
       "\".\" or \"..\""},
      {"nofile \".\"",
       "line 1: \".\" is no file of the current directory: the name is "
       "\".\" or \"..\""},
      {"wait 10\nseed 3",
       "line 2: must come before the first line that "
       "lets time pass"},
      {"key E\npaddle dot",
       "line 2: must come before the first line that "
       "lets time pass"},
  };
  for (const Case& c : cases) {
    // Compares the whole message, so a change of wording in the parser must be made here too.
    EXPECT_EQ(ParseError(c.script), c.error) << c.script;
  }
}

// What bars `seed` and `paddle` is an earlier line that takes time, not their position in the
// script: here both follow `screen` and still come before `wait`.
TEST(SimScriptTest, SetupMayFollowChecksThatTakeNoTime) {
  Script script;
  std::string error;
  EXPECT_TRUE(
      ParseScript("screen\nseed 5\npaddle dot\nwait 1", &script, &error))
      << error;
}

}  // namespace
}  // namespace paxmere

// The scripts that paxmere-sim follows: a simulated operator's actions on the
// paddle and the checks of what the trainer shows, one line each. The parser
// turns a whole script into lines before anything runs, so that a script with
// a fault never starts the program; the runner (script_runner.h) plays them.

#ifndef PAXMERE_TOOLS_SIM_SCRIPT_H_
#define PAXMERE_TOOLS_SIM_SCRIPT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/tick.h"

namespace paxmere {

enum class Command {
  Seed,
  Paddle,
  Key,
  Morse,
  Hold,
  Press,
  Release,
  Wait,
  Silence,
  Until,
  Expect,
  Absent,
  At,
  Attr,
  Screen,
  Tones,
  Band,
  Keying,
  Break,
  Ended,
  File,
  NoFile,
};

// For `paddle`: what is attached at start-up. For `hold`, `press` and
// `release`: which contacts.
enum class Contact { None, Dot, Dash, Both };

// One letter the operator keys: its pattern of "." and "-", and how a
// failure names it. An empty pattern is a word gap.
struct KeyedLetter {
  std::string pattern;
  std::string label;  // UTF-8
};

struct ScriptLine {
  int number = 0;  // 1-based line of the script file
  Command command = Command::Screen;
  std::string text;  // code page 437: the screen text or file name
  std::vector<KeyedLetter> letters;
  Contact contact = Contact::None;  // `paddle` (None: absent), the levers
  int64_t ms = 0;                   // duration, or the limit of `until`
  int64_t limit = 0;                // limit of `silence`
  int col = 0;                      // 1-based, for `at` and `attr`
  int row = 0;
  uint8_t attribute = 0;
  uint32_t seed = 0;
  int exitCode = 0;  // the one `ended` expects
};

struct Script {
  std::vector<ScriptLine> lines;
};

// Lines that let simulated time pass; every other line takes none.
bool TakesTime(Command command);

// Parses a whole script. On a fault, returns false with "line N: what" in
// error and leaves script incomplete.
bool ParseScript(std::string_view source, Script* script, std::string* error);

}  // namespace paxmere

#endif  // PAXMERE_TOOLS_SIM_SCRIPT_H_

/*
 * Turns the text of a script into a list of ScriptLine records for the runner, stopping at the
 * first line it can't accept. ParseScript cuts the source into lines, ParseLine strips the comment
 * and looks the command up, and ArgumentParser takes the arguments off a shared WordReader from
 * left to right. Text to be looked for on the screen is converted from UTF-8 to code page 437
 * here, while text to be keyed becomes Morse patterns. Failures travel up as false with a message,
 * to which ParseScript adds the line number.
 */
#include "tools/sim_script.h"

#include <charconv>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "base/cp437.h"
#include "files/file_names.h"
#include "morse/morse_code.h"
#include "platform/platform.h"
#include "runtime/dos_services.h"

namespace paxmere {

namespace {

// Durations are bounded so that a tick count never overflows.
constexpr int64_t kMaxMs = 1000000000;
// Five minutes, for `silence` and `until` lines that give no limit.
constexpr int64_t kDefaultLimitMs = 300000;
// Ten seconds, for an `ended` line without a time.
constexpr int64_t kDefaultEndMs = 10000;

// Lines are split at LF alone, so counting CR as a blank lets scripts with CR LF line ends parse
// the same way.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// What is left of a line while its words are taken off the front.
class WordReader {
 public:
  // Holds a view, not a copy, so the source must outlive the reader. Blanks are trimmed at both
  // ends here and after each word, which is why AtEnd need only test for emptiness.
  explicit WordReader(std::string_view rest) : rest_(rest) { SkipBlanks(); }

  bool AtEnd() const { return rest_.empty(); }

  // The next blank-separated word; empty at the end.
  std::string_view Word() {
    // Quotes mean nothing here; only Text gives them a meaning.
    size_t n = 0;
    while (n < rest_.size() && !IsBlank(rest_[n])) ++n;
    std::string_view word = rest_.substr(0, n);
    rest_.remove_prefix(n);
    SkipBlanks();
    return word;
  }

  // TEXT: a double-quoted string (with \" and \\), or the rest of the line.
  bool Text(std::string* utf8, std::string* error) {
    if (rest_.empty()) {
      *error = "text missing";
      return false;
    }
    // Unquoted text swallows whatever follows it: `until E 1000` looks for "E 1000", and only
    // `until "E" 1000` sets a limit. Quotes are also needed to keep a blank at either end, as in
    // `key "E "`.
    if (rest_[0] != '"') {
      *utf8 = std::string(rest_);
      rest_ = {};
      return true;
    }
    utf8->clear();
    for (size_t i = 1; i < rest_.size(); ++i) {
      char c = rest_[i];
      if (c == '"') {
        rest_.remove_prefix(i + 1);
        // Refuses `"E"1000`, where the next argument would otherwise start right at the quote.
        if (!rest_.empty() && !IsBlank(rest_[0])) {
          *error = "a blank must follow the closing quote";
          return false;
        }
        SkipBlanks();
        return true;
      }
      if (c == '\\') {
        // The first test keeps the look at the next character within the line when the backslash
        // is its last one.
        if (i + 1 == rest_.size() ||
            (rest_[i + 1] != '"' && rest_[i + 1] != '\\')) {
          *error = "only \\\" and \\\\ may follow a backslash";
          return false;
        }
        c = rest_[++i];
      }
      *utf8 += c;
    }
    *error = "unterminated quoted text";
    return false;
  }

 private:
  void SkipBlanks() {
    while (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
    while (!rest_.empty() && IsBlank(rest_.back())) rest_.remove_suffix(1);
  }

  std::string_view rest_;
};

// The line without its comment: a "#" that begins a word outside quotes.
std::string_view StripComment(std::string_view line) {
  // Follows the quoting rules of WordReader::Text closely enough to leave a quoted "#" alone. In
  // `key A #B` the comment starts at "#", but `key A#B` has none, as no blank comes before it.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    // Skips the escaped character, so that \" does not count as the closing quote.
    if (quoted && c == '\\') {
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '#' && !quoted && (i == 0 || IsBlank(line[i - 1]))) {
      return line.substr(0, i);
    }
  }
  return line;
}

// Reads a whole word as a decimal number from 0 to max, both included. The sign is refused first
// because from_chars would accept a minus. A word such as "10ms" fails as from_chars stops before
// its end, and a number too large for int64_t fails through ec.
std::optional<int64_t> Number(std::string_view word, int64_t max) {
  int64_t value = 0;
  if (word.empty() || word[0] == '+' || word[0] == '-') return std::nullopt;
  auto [end, ec] =
      std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value > max) {
    return std::nullopt;
  }
  return value;
}

// The result has one byte for each character, so its size is also the number of columns it takes;
// Fits and the runner's `at` check count on that.
bool Utf8ToScreenText(const std::string& utf8, std::string* cp437,
                      std::string* error) {
  cp437->clear();
  for (size_t pos = 0; pos < utf8.size();) {
    size_t start = pos;
    char32_t c = NextUtf8(utf8, &pos);
    char code = Cp437FromUnicode(c);
    // A "?" that comes back for some other character means there is no match. Accepting it would
    // let a check succeed on a real question mark.
    if (c == U'\uFFFD' || (code == '?' && c != U'?')) {
      *error = "\"" + utf8.substr(start, pos - start) +
               "\" has no code page 437 character";
      return false;
    }
    *cp437 += code;
  }
  return true;
}

// A blank becomes an entry with an empty pattern, which stands for a word gap. The label keeps the
// character as the script spells it, for use in messages. Entries are appended, so letters must
// start out empty.
bool KeyLetters(const std::string& utf8, std::vector<KeyedLetter>* letters,
                std::string* error) {
  for (size_t pos = 0; pos < utf8.size();) {
    size_t start = pos;
    char32_t c = NextUtf8(utf8, &pos);
    std::string label = utf8.substr(start, pos - start);
    if (c == U' ') {
      letters->push_back({"", " "});
      continue;
    }
    // Control codes have none: morse lines key them.
    const char* pattern = PatternOfCharacter(c);
    if (pattern == nullptr) {
      *error = "\"" + label + "\" has no Morse code";
      return false;
    }
    letters->push_back({pattern, label});
  }
  return true;
}

// A "/" gives the same empty pattern as a blank in a `key` line. Patterns are checked only for
// their characters, not for whether they stand for a letter.
bool MorseLetters(WordReader& words, std::vector<KeyedLetter>* letters,
                  std::string* error) {
  if (words.AtEnd()) {
    *error = "patterns missing";
    return false;
  }
  while (!words.AtEnd()) {
    std::string word(words.Word());
    if (word == "/") {
      letters->push_back({"", "/"});
      continue;
    }
    if (word.find_first_not_of(".-") != std::string::npos) {
      *error = "\"" + word + "\" is not a pattern of \".\" and \"-\"";
      return false;
    }
    letters->push_back({word, word});
  }
  return true;
}

struct CommandName {
  const char* name;
  Command command;
};

// Names must match exactly, including case. A new command needs an entry here, a case in
// ArgumentParser::Parse and, if it lets time pass, one in TakesTime.
constexpr CommandName kCommands[] = {
    {"seed", Command::Seed},       {"paddle", Command::Paddle},
    {"key", Command::Key},         {"morse", Command::Morse},
    {"hold", Command::Hold},       {"press", Command::Press},
    {"release", Command::Release}, {"wait", Command::Wait},
    {"silence", Command::Silence}, {"until", Command::Until},
    {"expect", Command::Expect},   {"absent", Command::Absent},
    {"at", Command::At},           {"attr", Command::Attr},
    {"screen", Command::Screen},   {"tones", Command::Tones},
    {"keying", Command::Keying},   {"break", Command::Break},
    {"ended", Command::Ended},     {"file", Command::File},
    {"nofile", Command::NoFile},   {"band", Command::Band},
};

// Reads the arguments of one command into line; false with error set.
class ArgumentParser {
 public:
  ArgumentParser(WordReader& words, ScriptLine* line, std::string* error)
      : words_(words), line_(line), error_(error) {}

  // The && chains take the arguments in the order they are written; the first to fail sets the
  // message and leaves the rest unread. Checks that need several values, such as Fits and
  // FileName, come last.
  bool Parse() {
    switch (line_->command) {
      case Command::Seed:
        return Seed();
      case Command::Paddle:
        return Paddle();
      case Command::Key:
        return Text(&utf8_) && KeyLetters(utf8_, &line_->letters, error_);
      case Command::Morse:
        return MorseLetters(words_, &line_->letters, error_);
      case Command::Hold:
        return Hold();
      case Command::Press:
      case Command::Release:
        return Lever();
      case Command::Wait:
        return Ms(&line_->ms, "milliseconds") && End();
      case Command::Silence:
        return Ms(&line_->ms, "milliseconds") &&
               OptionalMs(&line_->limit, kDefaultLimitMs);
      case Command::Until:
        return ScreenText() && OptionalMs(&line_->ms, kDefaultLimitMs);
      case Command::Expect:
      case Command::Absent:
        return ScreenText() && End();
      case Command::File:
      case Command::NoFile:
        return ScreenText() && End() && FileName();
      case Command::At:
        return Cell() && ScreenText() && End() && Fits();
      case Command::Attr:
        return Cell() && Attribute() && End();
      case Command::Ended:
        return Ended();
      case Command::Screen:
      case Command::Tones:
      case Command::Band:
      case Command::Keying:
      case Command::Break:
        return End();
    }
    return false;
  }

 private:
  // Returning false lets callers write a check and its message as `condition || Fail(...)`.
  bool Fail(std::string what) {
    *error_ = std::move(what);
    return false;
  }

  bool End() { return words_.AtEnd() || Fail("unexpected text at the end"); }

  // WordReader accepts a pair of quotes with nothing between them; this is where it is refused.
  bool Text(std::string* utf8) {
    if (!words_.Text(utf8, error_)) return false;
    return !utf8->empty() || Fail("empty text");
  }

  // The UTF-8 form stays in utf8_, from which NotHere quotes the name.
  bool ScreenText() {
    return Text(&utf8_) && Utf8ToScreenText(utf8_, &line_->text, error_);
  }

  bool Ms(int64_t* ms, const char* what) {
    std::string_view word = words_.Word();
    std::optional<int64_t> value = Number(word, kMaxMs);
    if (!value) return Fail(std::string(what) + " expected");
    *ms = *value;
    return true;
  }

  // Also checks for the end of the line, so callers add no End of their own. `silence 500` gets
  // the fallback as its limit, `silence 500 900` gets 900.
  bool OptionalMs(int64_t* ms, int64_t fallback) {
    *ms = fallback;
    if (words_.AtEnd()) return true;
    return Ms(ms, "milliseconds") && End();
  }

  // `ended [MS [CODE]]`.
  bool Ended() {
    // The code can be given only after a time: `ended 1000 1` waits up to 1000 ms for exit code 1.
    // Without a code, exitCode keeps its initial value.
    line_->ms = kDefaultEndMs;
    if (words_.AtEnd()) return true;
    if (!Ms(&line_->ms, "milliseconds")) return false;
    if (words_.AtEnd()) return true;
    std::optional<int64_t> code = Number(words_.Word(), 255);
    if (!code) return Fail("exit code expected (0 to 255)");
    line_->exitCode = static_cast<int>(*code);
    return End();
  }

  bool Seed() {
    // The bound is the largest 32-bit value, so the cast below loses nothing.
    std::optional<int64_t> value = Number(words_.Word(), UINT32_MAX);
    if (!value) return Fail("seed expected (0 to 4294967295)");
    line_->seed = static_cast<uint32_t>(*value);
    return End();
  }

  bool Paddle() {
    return ContactWord({{"absent", Contact::None},
                        {"dot", Contact::Dot},
                        {"dash", Contact::Dash}}) &&
           End();
  }

  bool Hold() {
    return ContactWord({{"dot", Contact::Dot},
                        {"dash", Contact::Dash},
                        {"both", Contact::Both}}) &&
           Ms(&line_->ms, "milliseconds") && End();
  }

  // `press` and `release`: one lever.
  bool Lever() {
    // The runner takes a contact other than Dot as the dash lever, so "both" must not get through
    // here.
    return ContactWord({{"dot", Contact::Dot}, {"dash", Contact::Dash}}) &&
           End();
  }

  // One of the words, each naming a contact setting.
  bool ContactWord(
      std::initializer_list<std::pair<std::string_view, Contact>> choices) {
    // The list for the message grows while the words are compared and is used only if none fits.
    // For `paddle` it reads "absent", "dot" or "dash" expected.
    std::string_view word = words_.Word();
    std::string expected;
    size_t i = 0;
    for (auto [name, contact] : choices) {
      if (word == name) {
        line_->contact = contact;
        return true;
      }
      if (i > 0) expected += i + 1 == choices.size() ? " or " : ", ";
      expected += "\"" + std::string(name) + "\"";
      ++i;
    }
    return Fail(expected + " expected");
  }

  bool Cell() {
    std::optional<int64_t> col = Number(words_.Word(), kScreenColumns);
    std::optional<int64_t> row = Number(words_.Word(), kScreenRows);
    // Number lets 0 through, but cells count from 1 and the runner subtracts 1 from the column.
    if (!col || !row || *col < 1 || *row < 1) {
      return Fail("column 1 to 80 and row 1 to 25 expected");
    }
    line_->col = static_cast<int>(*col);
    line_->row = static_cast<int>(*row);
    return true;
  }

  // `file` and `nofile` look only in the current directory and below it:
  // each part of the path is a name the trainer would take for one of its
  // files, so that none climbs out.
  bool FileName() {
    std::string_view rest = line_->text;
    // Noted before the loop, which takes the slashes off rest, so that the message can tell a part
    // of a path from a plain name.
    bool path = rest.find('/') != std::string_view::npos;
    if (rest.starts_with('/')) return NotHere("the name begins with \"/\"");
    for (;;) {
      // For "A/B.TXT" this checks "A", then "B.TXT". Without a further slash, substr takes what is
      // left, so a name ending in "/" has its empty last part checked too.
      size_t slash = rest.find('/');
      if (const char* fault = FileNameFault(rest.substr(0, slash), "")) {
        return NotHere((path ? "a part of the name " : "the name ") +
                       std::string(fault));
      }
      if (slash == std::string_view::npos) return true;
      rest.remove_prefix(slash + 1);
    }
  }

  bool NotHere(const std::string& why) {
    return Fail("\"" + utf8_ +
                "\" is no file of the current directory: " + why);
  }

  bool Fits() {
    // Two characters at column 79 end at 79 + 2 - 1 = 80 and fit; at column 80 they would end at
    // 81.
    int last = line_->col + static_cast<int>(line_->text.size()) - 1;
    return last <= kScreenColumns || Fail("text runs past column 80");
  }

  bool Attribute() {
    std::string_view word = words_.Word();
    unsigned value = 0;
    auto [end, ec] =
        std::from_chars(word.data(), word.data() + word.size(), value, 16);
    // Exactly two digits are wanted, so "7" must be written "07". Two hex digits reach at most FF,
    // which fits the byte.
    if (word.size() != 2 || ec != std::errc() ||
        end != word.data() + word.size()) {
      return Fail("two hex digits expected");
    }
    line_->attribute = static_cast<uint8_t>(value);
    return true;
  }

  WordReader& words_;
  ScriptLine* line_;
  std::string* error_;
  std::string utf8_;
};

bool ParseLine(std::string_view source, ScriptLine* line, std::string* error) {
  WordReader words(StripComment(source));
  std::string_view name = words.Word();
  for (const CommandName& entry : kCommands) {
    if (name == entry.name) {
      // Must be set before Parse, which chooses the arguments by it.
      line->command = entry.command;
      return ArgumentParser(words, line, error).Parse();
    }
  }
  *error = "unknown command \"" + std::string(name) + "\"";
  return false;
}

bool IsBlankLine(std::string_view source) {
  WordReader words(StripComment(source));
  return words.AtEnd();
}

}  // namespace

// Parser and runner share this rule. The runner carries out other commands at once, within the
// same tick; a command that needs to wait but is not listed would never reach the code that waits.
bool TakesTime(Command command) {
  switch (command) {
    case Command::Key:
    case Command::Morse:
    case Command::Hold:
    case Command::Wait:
    case Command::Silence:
    case Command::Until:
    case Command::Ended:
      return true;
    default:
      return false;
  }
}

bool ParseScript(std::string_view source, Script* script, std::string* error) {
  script->lines.clear();
  bool timeTaken = false;
  for (int number = 1; !source.empty(); ++number) {
    size_t end = source.find('\n');
    std::string_view text = source.substr(0, end);
    source.remove_prefix(end == std::string_view::npos ? source.size()
                                                       : end + 1);
    // Blank and comment lines are dropped but still counted, so messages give the line number of
    // the source.
    if (IsBlankLine(text)) continue;
    ScriptLine line;
    line.number = number;
    std::string what;
    bool ok = ParseLine(text, &line, &what);
    // The runner applies `seed` and `paddle` before the program starts, wherever they stand. After
    // a `wait` they would take effect earlier than the script reads, so they are refused; after an
    // `expect` they are allowed.
    if (ok && timeTaken &&
        (line.command == Command::Seed || line.command == Command::Paddle)) {
      ok = false;
      what = "must come before the first line that lets time pass";
    }
    if (!ok) {
      *error = "line " + std::to_string(number) + ": " + what;
      return false;
    }
    timeTaken = timeTaken || TakesTime(line.command);
    script->lines.push_back(std::move(line));
  }
  return true;
}

}  // namespace paxmere

/*
 * Looks up signs in one fixed table, by name for the orders and by code for everything else. Both
 * lookups are linear and return a pointer into that table, so the result stays valid and is not
 * the caller's to free. CodeOfKeyed turns decoded text into a code and SignName turns a code back
 * into text for display.
 */
#include "app/course/course_signs.h"

#include "base/ascii_case.h"
#include "morse/morse_code.h"

namespace paxmere {

namespace {

// A code must appear once, as SignOfCode returns the first match. For the last two entries name
// and code differ, so SignNamed finds "<SK>" but not "%".
constexpr CourseSign kSigns[] = {
    {'A', "A", ".-"},       {'B', "B", "-..."},   {'C', "C", "-.-."},
    {'D', "D", "-.."},      {'E', "E", "."},      {'F', "F", "..-."},
    {'G', "G", "--."},      {'H', "H", "...."},   {'I', "I", ".."},
    {'J', "J", ".---"},     {'K', "K", "-.-"},    {'L', "L", ".-.."},
    {'M', "M", "--"},       {'N', "N", "-."},     {'O', "O", "---"},
    {'P', "P", ".--."},     {'Q', "Q", "--.-"},   {'R', "R", ".-."},
    {'S', "S", "..."},      {'T', "T", "-"},      {'U', "U", "..-"},
    {'V', "V", "...-"},     {'W', "W", ".--"},    {'X', "X", "-..-"},
    {'Y', "Y", "-.--"},     {'Z', "Z", "--.."},   {'0', "0", "-----"},
    {'1', "1", ".----"},    {'2', "2", "..---"},  {'3', "3", "...--"},
    {'4', "4", "....-"},    {'5', "5", "....."},  {'6', "6", "-...."},
    {'7', "7", "--..."},    {'8', "8", "---.."},  {'9', "9", "----."},
    {'/', "/", "-..-."},    {'+', "+", ".-.-."},  {',', ",", "--..--"},
    {'\'', "'", ".----."},  {'?', "?", "..--.."}, {'=', "=", "-...-"},
    {':', ":", "---..."},   {'.', ".", ".-.-.-"}, {')', ")", "-.--.-"},
    {'(', "(", "-.--."},    {'-', "-", "-....-"}, {'%', "<SK>", "...-.-"},
    {'&', "<AS>", ".-..."},
};

// The prosigns named after a mark of their own pattern.
struct Alias {
  const char* name;
  char code;
};
// Each code here must have an entry in kSigns, or SignNamed would return nullptr for the alias.
constexpr Alias kAliases[] = {{"<AR>", '+'}, {"<BT>", '='}, {"<KN>", '('}};

// Folds both sides, so "<sk>" matches "<SK>". Comparing the sizes first keeps b[i] in range.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperCase(a[i]) != UpperCase(b[i])) return false;
  }
  return true;
}

}  // namespace

const CourseSign* SignNamed(std::string_view name) {
  for (const Alias& alias : kAliases) {
    if (SameName(name, alias.name)) return SignOfCode(alias.code);
  }
  for (const CourseSign& sign : kSigns) {
    if (SameName(name, sign.name)) return &sign;
  }
  return nullptr;
}

// Matches the exact byte, unlike SignNamed: 'k' finds nothing here, 'K' does.
const CourseSign* SignOfCode(char code) {
  for (const CourseSign& sign : kSigns) {
    if (sign.code == code) return &sign;
  }
  return nullptr;
}

// The two prosigns that the reader reports in a form of its own are translated first; "<wait>" is
// several characters long and would otherwise end as kUnknownSign. Empty text also gives
// kUnknownSign.
char CodeOfKeyed(const ShortString& keyed) {
  if (keyed.size() == 1 && keyed[0] == EndOfWorkChar) return '%';
  if (keyed == "<wait>") return '&';
  if (keyed.size() == 1 && SignOfCode(keyed[0]) != nullptr) return keyed[0];
  return kUnknownSign;
}

ShortString SignName(char code) {
  const CourseSign* sign = SignOfCode(code);
  if (sign != nullptr) return sign->name;
  // Reached for a code without a sign, such as kUnknownSign, which shows as "*".
  ShortString name;
  name += code;
  return name;
}

}  // namespace paxmere

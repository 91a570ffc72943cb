// The signs the course teaches and judges: the letters, the digits, the
// punctuation of the code table and five prosigns, each held as one byte
// so that a group and an answer are plain texts the tally and the
// confusions can align. A prosign that the code table decodes as a
// punctuation mark is that mark (<AR> is "+", <BT> "=", <KN> "("); the
// others stand for themselves under a byte of their own (<SK> "%", <AS>
// "&"). The orders are read, the groups played and the answers read back
// through here.

#ifndef PAXMERE_APP_COURSE_COURSE_SIGNS_H_
#define PAXMERE_APP_COURSE_COURSE_SIGNS_H_

#include <string_view>

#include "base/short_string.h"

namespace paxmere {

struct CourseSign {
  char code;
  const char* name;     // as an order writes it and the screen shows it
  const char* pattern;  // of "." and "-"
};

// The sign an order names name by (a character in either case, or a
// prosign such as "<SK>"); nullptr for none.
const CourseSign* SignNamed(std::string_view name);
// The sign of code; nullptr for none.
const CourseSign* SignOfCode(char code);

// The code of a letter as the reader decodes it (ReadKeyedText): a sign's
// code, or "*" for a letter that is none of them.
inline constexpr char kUnknownSign = '*';
char CodeOfKeyed(const ShortString& keyed);

// How code is shown: its sign's name, or the byte itself.
ShortString SignName(char code);

}  // namespace paxmere

#endif  // PAXMERE_APP_COURSE_COURSE_SIGNS_H_

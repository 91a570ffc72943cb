// The words the course's echo rounds can play in place of groups: those
// of a text file (a reading text, NAME.TXT) made only of the signs of the
// lesson. A word is a run of letters and digits in the text (either case);
// everything else parts words. The round reads them before it begins.

#ifndef PAXMERE_APP_COURSE_COURSE_WORDS_H_
#define PAXMERE_APP_COURSE_COURSE_WORDS_H_

#include <optional>
#include <string_view>
#include <vector>

#include "base/short_string.h"

namespace paxmere {

// The words of text, upper case, of two signs or more and no more than
// kLongestWord, every one of them among signs, added to *words unless
// they are there already.
inline constexpr int kLongestWord = 12;
void AddWordsOf(std::string_view text, std::string_view signs,
                std::vector<ShortString>* words);

// The words of base + ".TXT" made of signs, in the order they first
// come; none when the file cannot be loaded (missing, or beyond 1 MiB).
std::optional<std::vector<ShortString>> LoadWords(const ShortString& base,
                                                  std::string_view signs);

}  // namespace paxmere

#endif  // PAXMERE_APP_COURSE_COURSE_WORDS_H_

/*
 * Picks the words of a text that can be played with a given set of signs. LoadWords feeds a file
 * line by line to AddWordsOf, which adds to one shared list, so repeats are dropped across the
 * whole file and a word ends with its line.
 */
#include "app/course/course_words.h"

#include <algorithm>

#include "app/settings/file_bounds.h"
#include "app/settings/setting_file.h"
#include "base/ascii_case.h"
#include "runtime/text_file.h"

namespace paxmere {

namespace {

bool InWord(char c) {
  c = UpperCase(c);
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

void AddWordsOf(std::string_view text, std::string_view signs,
                std::vector<ShortString>* words) {
  size_t at = 0;
  while (at < text.size()) {
    if (!InWord(text[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && InWord(text[end])) ++end;
    ShortString word(text.substr(at, end - at));
    at = end;
    // A run that is too long is dropped whole, not cut to kLongestWord.
    bool fits = word.size() >= 2 && word.size() <= kLongestWord;
    for (int i = 0; i < word.size() && fits; ++i) {
      word[i] = UpperCase(word[i]);
      // The letter is already upper case here, so signs must hold upper-case letters to match.
      fits = signs.find(word[i]) != std::string_view::npos;
    }
    if (fits && std::find(words->begin(), words->end(), word) == words->end()) {
      words->push_back(word);
    }
  }
}

std::optional<std::vector<ShortString>> LoadWords(const ShortString& base,
                                                  std::string_view signs) {
  TextFile file;
  if (!OpenSettingFile(base, ".TXT", kMaxWordListBytes, &file)) {
    return std::nullopt;
  }
  // Stays empty when the file opens but no word fits; the caller can tell this from a failed load,
  // which gives nullopt.
  std::vector<ShortString> words;
  while (!file.AtEnd()) AddWordsOf(file.ReadLine().view(), signs, &words);
  file.Close();
  return words;
}

}  // namespace paxmere

// Which characters of the Skill Drill's calls the user misses or keys
// wrong: for each character (one code page 437 byte), how often it stood in
// the calls of a run and how often the answer did not give it. The drill
// counts every completed call into the tally of its run; the detailed log
// lists the characters missed, the history keeps the tally as one field,
// and the worst characters over several runs come from those fields.

#ifndef PAXMERE_APP_RECORDS_CHARACTER_TALLY_H_
#define PAXMERE_APP_RECORDS_CHARACTER_TALLY_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/records/history_file.h"

namespace paxmere {

struct CharacterCount {
  int64_t calls = 0;  // times the character stood in a call
  int64_t wrong = 0;  // of those, times the answer did not give it
  bool operator==(const CharacterCount&) const = default;
};

struct CharacterTally {
  std::array<CharacterCount, 256> counts{};

  CharacterCount& operator[](char c) {
    return counts[static_cast<unsigned char>(c)];
  }
  const CharacterCount& operator[](char c) const {
    return counts[static_cast<unsigned char>(c)];
  }
  bool operator==(const CharacterTally&) const = default;
};

// Where each character of call stands in answer, aligned by their longest
// common subsequence as CountCall aligns them: the index of the answer's
// character that gives it, or -1 for one the answer did not give.
std::vector<int> AlignAnswer(std::string_view call, std::string_view answer);

// Counts the characters of call into tally, each one wrong that the answer
// did not give: the answer is aligned against the call by their longest
// common subsequence, so a missed character, an extra one or a wrong one
// costs only itself. Where two alignments are as long, the earlier
// character of the call counts as given. An empty answer (no answer at
// all) misses every character.
void CountCall(std::string_view call, std::string_view answer,
               CharacterTally* tally);

// The name of the tally's field in the history file.
inline constexpr const char* kTallyFieldName = "chars";

// The tally as a history field's value: "C:calls:wrong" for each character
// that stood in a call, in code order, separated by ",". C is exactly one
// byte, so it may itself be "," or ":". A tab or a line end, which no
// field may hold, is left out.
std::string TallyField(const CharacterTally& tally);
// Reads a value TallyField wrote into tally, adding its counts. False, with
// tally unchanged, for a value that does not read whole (a count missing or
// not a number, more wrong than calls, a character twice) or a count
// beyond kMaxTallyCount, which no run comes near.
inline constexpr int64_t kMaxTallyCount = 1000000000;
bool ParseTallyField(std::string_view value, CharacterTally* tally);

struct MissedCharacter {
  char character = '\0';
  CharacterCount count;
  bool operator==(const MissedCharacter&) const = default;
};

// The characters of tally that were ever wrong, the worst first: by the
// share of their calls that were wrong, then by how often they were wrong,
// then in code order.
std::vector<MissedCharacter> MissedCharacters(const CharacterTally& tally);
// The same over the tallies of several history entries (those that have
// one that reads) added up, at most limit of them.
std::vector<MissedCharacter> WorstCharacters(
    const std::vector<HistoryEntry>& entries, size_t limit);

}  // namespace paxmere

#endif  // PAXMERE_APP_RECORDS_CHARACTER_TALLY_H_

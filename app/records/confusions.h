// Which characters the user keys in place of which: each pair of a
// character played and the one keyed where it stood, and how often. The
// course counts every group judged into the confusions of its round and
// of the trainer's run; its confusions window lists the worst pairs, and
// the history keeps a round's as one field of its COURSE line.

#ifndef PAXMERE_APP_RECORDS_CONFUSIONS_H_
#define PAXMERE_APP_RECORDS_CONFUSIONS_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace paxmere {

// Keyed by (played, keyed), one code page 437 byte each.
using Confusions = std::map<std::pair<char, char>, int64_t>;

// Counts into *confusions the characters of answer that stand in the
// place of characters of played: aligned as CountCall aligns them, the
// characters between two that were given, played and keyed, are paired
// in their order, as many as both sides have. A character left out or
// keyed in excess confuses nothing.
void CountConfusions(std::string_view played, std::string_view answer,
                     Confusions* confusions);

// The name of the field in the history file.
inline constexpr const char* kConfusionsFieldName = "confusions";

// As a history field's value: "P:K:count" for each pair, in code order of
// the played then the keyed character, separated by ",". P and K are one
// byte each, so either may itself be "," or ":"; a pair with a tab or a
// line end, which no field may hold, is left out.
std::string ConfusionsField(const Confusions& confusions);
// Reads a value ConfusionsField wrote, adding its counts. False, with
// *confusions unchanged, for a value that does not read whole (a count
// missing, not a number, 0 or beyond 1000000000; a pair twice).
bool ParseConfusionsField(std::string_view value, Confusions* confusions);

struct Confusion {
  char played = '\0';
  char keyed = '\0';
  int64_t count = 0;
  bool operator==(const Confusion&) const = default;
};

// The pairs, the most frequent first, then in code order; at most limit.
std::vector<Confusion> WorstConfusions(const Confusions& confusions,
                                       size_t limit);

}  // namespace paxmere

#endif  // PAXMERE_APP_RECORDS_CONFUSIONS_H_

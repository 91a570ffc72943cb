/*
 * Counts which character was keyed in place of which, and stores, reads back and ranks those
 * counts. CountConfusions takes the alignment from AlignAnswer and pairs up what lies in its gaps.
 * ConfusionsField writes the pairs as text that ParseConfusionsField adds back into a map, so the
 * two must keep to one format.
 */
#include "app/records/confusions.h"

#include <algorithm>
#include <charconv>

#include "app/records/character_tally.h"

namespace paxmere {

namespace {

bool Storable(char c) { return c != '\t' && c != '\r' && c != '\n'; }

constexpr int64_t kMaxConfusionCount = 1000000000;

// Refuses zero, which ConfusionsField does not write, and counts above the maximum; a number too
// big for int64_t already fails in from_chars.
bool TakeCount(std::string_view* text, int64_t* value) {
  if (text->empty() || (*text)[0] < '0' || (*text)[0] > '9') return false;
  const char* end = text->data() + text->size();
  auto [rest, failure] = std::from_chars(text->data(), end, *value);
  if (failure != std::errc() || *value < 1 || *value > kMaxConfusionCount) {
    return false;
  }
  text->remove_prefix(rest - text->data());
  return true;
}

bool TakeByte(std::string_view* text, char* c) {
  if (text->empty()) return false;
  *c = (*text)[0];
  text->remove_prefix(1);
  return true;
}

// Takes the byte off even when it does not match; the caller then gives up the whole value.
bool TakeChar(std::string_view* text, char c) {
  char taken;
  return TakeByte(text, &taken) && taken == c;
}

// Comparing unsigned codes puts bytes from 128 up after ASCII, whether or not char is signed.
unsigned char Code(char c) { return static_cast<unsigned char>(c); }

}  // namespace

void CountConfusions(std::string_view played, std::string_view answer,
                     Confusions* confusions) {
  std::vector<int> given = AlignAnswer(played, answer);
  size_t i = 0;
  int nextKeyed = 0;  // the first character of answer not yet aligned
  while (i < played.size()) {
    if (given[i] >= 0) {
      nextKeyed = given[i++] + 1;
      continue;
    }
    // A run of characters not given, and the answer's up to the next one
    // that was.
    size_t runEnd = i;
    while (runEnd < played.size() && given[runEnd] < 0) ++runEnd;
    int keyedEnd = runEnd < played.size() ? given[runEnd]
                                          : static_cast<int>(answer.size());
    // Pairs the two gaps position by position until the shorter one ends; the surplus is not
    // counted. ABC answered as AXYC counts B keyed as X and leaves Y out.
    for (int k = nextKeyed; i < runEnd && k < keyedEnd; ++i, ++k) {
      ++(*confusions)[{played[i], answer[k]}];
    }
    i = runEnd;
  }
}

std::string ConfusionsField(const Confusions& confusions) {
  std::vector<std::pair<std::pair<char, char>, int64_t>> pairs(
      confusions.begin(), confusions.end());
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    return std::make_pair(Code(a.first.first), Code(a.first.second)) <
           std::make_pair(Code(b.first.first), Code(b.first.second));
  });
  std::string field;
  for (const auto& [pair, count] : pairs) {
    if (count <= 0 || !Storable(pair.first) || !Storable(pair.second)) continue;
    if (!field.empty()) field += ',';
    field += pair.first;
    field += ':';
    field += pair.second;
    field += ':';
    field += std::to_string(count);
  }
  return field;
}

bool ParseConfusionsField(std::string_view value, Confusions* confusions) {
  // Collects the whole value first, so that a bad entry near the end leaves confusions unchanged.
  // Characters are taken by position, so a comma or colon can itself be one of a pair.
  Confusions read;
  while (!value.empty()) {
    char played, keyed;
    int64_t count;
    if (!TakeByte(&value, &played) || !TakeChar(&value, ':') ||
        !TakeByte(&value, &keyed) || !TakeChar(&value, ':') ||
        !TakeCount(&value, &count) || read.count({played, keyed}) > 0) {
      return false;
    }
    if (!value.empty() && (!TakeChar(&value, ',') || value.empty())) {
      return false;
    }
    read[{played, keyed}] = count;
  }
  for (const auto& [pair, count] : read) (*confusions)[pair] += count;
  return true;
}

std::vector<Confusion> WorstConfusions(const Confusions& confusions,
                                       size_t limit) {
  std::vector<Confusion> worst;
  for (const auto& [pair, count] : confusions) {
    if (count > 0) worst.push_back({pair.first, pair.second, count});
  }
  std::sort(worst.begin(), worst.end(),
            [](const Confusion& a, const Confusion& b) {
              // Equal counts go by code order, so which pairs survive the cut at limit does not
              // depend on the map.
              if (a.count != b.count) return a.count > b.count;
              return std::make_pair(Code(a.played), Code(a.keyed)) <
                     std::make_pair(Code(b.played), Code(b.keyed));
            });
  if (worst.size() > limit) worst.resize(limit);
  return worst;
}

}  // namespace paxmere

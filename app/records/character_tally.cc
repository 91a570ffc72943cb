#include "app/records/character_tally.h"

#include <algorithm>
#include <charconv>

namespace paxmere {

namespace {

bool Storable(char c) { return c != '\t' && c != '\r' && c != '\n'; }

// A count at the front of *text: decimal digits only, taken off.
bool TakeCount(std::string_view* text, int64_t* value) {
  if (text->empty() || (*text)[0] < '0' || (*text)[0] > '9') return false;
  const char* end = text->data() + text->size();
  auto [rest, failure] = std::from_chars(text->data(), end, *value);
  if (failure != std::errc() || *value > kMaxTallyCount) return false;
  text->remove_prefix(rest - text->data());
  return true;
}

bool TakeChar(std::string_view* text, char c) {
  if (text->empty() || (*text)[0] != c) return false;
  text->remove_prefix(1);
  return true;
}

// Worse first: a larger share wrong, then more often wrong, then code
// order. Division rounds exactly, so equal shares compare equal.
bool Worse(const MissedCharacter& a, const MissedCharacter& b) {
  double left = static_cast<double>(a.count.wrong) / a.count.calls;
  double right = static_cast<double>(b.count.wrong) / b.count.calls;
  if (left != right) return left > right;
  if (a.count.wrong != b.count.wrong) return a.count.wrong > b.count.wrong;
  return static_cast<unsigned char>(a.character) <
         static_cast<unsigned char>(b.character);
}

}  // namespace

std::vector<int> AlignAnswer(std::string_view call, std::string_view answer) {
  // common[i][j]: the longest common subsequence of call from i on and
  // answer from j on. Calls have at most 15 characters and copies 255, so
  // the table stays small.
  const size_t n = call.size(), m = answer.size();
  std::vector<int> common((n + 1) * (m + 1), 0);
  auto at = [m, &common](size_t i, size_t j) -> int& {
    return common[i * (m + 1) + j];
  };
  for (size_t i = n; i-- > 0;) {
    for (size_t j = m; j-- > 0;) {
      at(i, j) = call[i] == answer[j] ? at(i + 1, j + 1) + 1
                                      : std::max(at(i + 1, j), at(i, j + 1));
    }
  }
  std::vector<int> given(n, -1);
  size_t j = 0;
  for (size_t i = 0; i < n; ++i) {
    // Skip what the answer has in excess before this character, as long
    // as the alignment stays as long.
    while (j < m && call[i] != answer[j] && at(i, j + 1) == at(i, j)) ++j;
    if (j < m && call[i] == answer[j]) given[i] = static_cast<int>(j++);
  }
  return given;
}

void CountCall(std::string_view call, std::string_view answer,
               CharacterTally* tally) {
  std::vector<int> given = AlignAnswer(call, answer);
  for (size_t i = 0; i < call.size(); ++i) {
    CharacterCount& count = (*tally)[call[i]];
    ++count.calls;
    if (given[i] < 0) ++count.wrong;
  }
}

std::string TallyField(const CharacterTally& tally) {
  std::string field;
  for (int code = 0; code < 256; ++code) {
    const CharacterCount& count = tally.counts[code];
    char c = static_cast<char>(code);
    if (count.calls == 0 || !Storable(c)) continue;
    if (!field.empty()) field += ',';
    field += c;
    field += ':';
    field += std::to_string(count.calls);
    field += ':';
    field += std::to_string(count.wrong);
  }
  return field;
}

bool ParseTallyField(std::string_view value, CharacterTally* tally) {
  CharacterTally read;
  std::array<bool, 256> seen{};
  while (!value.empty()) {
    char c = value[0];
    value.remove_prefix(1);
    CharacterCount count;
    if (!TakeChar(&value, ':') || !TakeCount(&value, &count.calls) ||
        !TakeChar(&value, ':') || !TakeCount(&value, &count.wrong) ||
        count.wrong > count.calls || seen[static_cast<unsigned char>(c)]) {
      return false;
    }
    // Entries are separated, so a "," must have one after it.
    if (!value.empty() && (!TakeChar(&value, ',') || value.empty())) {
      return false;
    }
    seen[static_cast<unsigned char>(c)] = true;
    read[c] = count;
  }
  for (int code = 0; code < 256; ++code) {
    tally->counts[code].calls += read.counts[code].calls;
    tally->counts[code].wrong += read.counts[code].wrong;
  }
  return true;
}

std::vector<MissedCharacter> MissedCharacters(const CharacterTally& tally) {
  std::vector<MissedCharacter> missed;
  for (int code = 0; code < 256; ++code) {
    if (tally.counts[code].wrong == 0) continue;
    missed.push_back({static_cast<char>(code), tally.counts[code]});
  }
  std::sort(missed.begin(), missed.end(), Worse);
  return missed;
}

std::vector<MissedCharacter> WorstCharacters(
    const std::vector<HistoryEntry>& entries, size_t limit) {
  CharacterTally sum;
  for (const HistoryEntry& entry : entries) {
    const std::string* field = entry.Field(kTallyFieldName);
    if (field != nullptr) ParseTallyField(*field, &sum);
  }
  std::vector<MissedCharacter> worst = MissedCharacters(sum);
  if (worst.size() > limit) worst.resize(limit);
  return worst;
}

}  // namespace paxmere

// The screen as paxmere-sim's checks see it: the character rows and the
// attributes of the simulated video memory. It copies the memory only when
// it changed since the last look, so that a check made at every tick of a
// long run costs next to nothing.

#ifndef PAXMERE_TOOLS_SCREEN_VIEW_H_
#define PAXMERE_TOOLS_SCREEN_VIEW_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace paxmere {

class ScreenView {
 public:
  explicit ScreenView(const uint8_t* video);

  // Compares with the memory; grows whenever the screen changed.
  uint64_t Version();

  // The first row (1-based) on which text (code page 437) stands; 0 if none.
  int RowShowing(std::string_view text);
  // The 80 characters of a row (1-based), code page 437.
  std::string_view Row(int row);
  uint8_t Attribute(int col, int row);
  // The 25 rows in UTF-8, each ended by a newline, trailing blanks kept.
  std::string Utf8();

 private:
  const uint8_t* video_;
  uint8_t copy_[kVideoBytes];
  std::string rows_[kScreenRows];
  uint64_t version_ = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_TOOLS_SCREEN_VIEW_H_

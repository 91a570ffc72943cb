/*
 * Follows dots and dashes down the tree, keeping the label of the last mark until LetterEnd
 * returns it.
 */
#include "app/network/letter_walk.h"

namespace paxmere {

namespace {

// A missing branch leads to the error node, so node_ stays usable until the letter ends.
MorseNode* Step(MorseNode* child) { return child ? child : ErrorNode(); }

}  // namespace

ShortString LetterWalk::Take(uint8_t event) {
  if (node_ == nullptr) node_ = MorseRoot();
  if (event == Dot) {
    ++dotRun_;
    node_ = Step(node_->dotChild);
    letter_ = node_->dotLabel;
    if (dotRun_ > 5) letter_ = ShortString::Char(EraseChar);
  } else if (event == Dash) {
    dotRun_ = 0;
    node_ = Step(node_->dashChild);
    letter_ = node_->dashLabel;
  } else if (event == LetterEnd) {
    ShortString letter = letter_;
    node_ = MorseRoot();
    letter_ = ShortString();
    dotRun_ = 0;
    return letter;
  } else if (event == WordGap) {
    return " ";
  }
  return ShortString();
}

}  // namespace paxmere

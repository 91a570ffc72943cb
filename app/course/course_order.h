// The order in which the course brings in its signs: a file NAME.ORD of
// one line, the signs in teaching order separated by blanks or run
// together (prosigns written in angle brackets, such as "<SK>"). The
// trainer ships the Koch order, the LICW carousel and the CW Academy
// order beside its samples; a user's own order is any other NAME.ORD.
// Lesson n drills the first n + 1 signs. The course's setup reads the
// order it is set to before every round and refuses one that does not
// read, saying why.

#ifndef PAXMERE_APP_COURSE_COURSE_ORDER_H_
#define PAXMERE_APP_COURSE_COURSE_ORDER_H_

#include <optional>
#include <string_view>
#include <vector>

#include "base/short_string.h"
#include "runtime/messages.h"

namespace paxmere {

struct CourseOrder {
  // The signs' codes (CourseSign), in teaching order, each once.
  std::vector<char> codes;
  // Their names as the order writes them ("<AR>" for "+").
  std::vector<ShortString> names;

  int size() const { return static_cast<int>(codes.size()); }
  // The highest lesson: the one that drills every sign.
  int LastLesson() const { return size() - 1; }
  // The name of code as the order writes it, else as SignName shows it.
  ShortString NameOf(char code) const;
};

// Why an order was refused: the message, and the sign it names.
struct OrderFault {
  MessageId message;
  ShortString sign;

  // The message and the sign, for a message box.
  ShortString Text() const { return Message(message) + sign; }
};

// The characters a line may hold.
inline constexpr int kMaxOrderLine = 200;

// Reads line into *order. A fault for a sign the course does not know
// (msgOrderUnknown), one that comes twice (msgOrderTwice), a line of no
// sign (msgOrderEmpty) or of one only (msgOrderTooShort), a line of more
// than kMaxOrderLine characters (msgOrderTooLong).
std::optional<OrderFault> ParseOrder(std::string_view line, CourseOrder* order);

// Reads the first line of base + ".ORD" of the working directory (found
// as the trainer finds its files) into *order; msgCannotLoadOrder when it
// cannot be opened, otherwise as ParseOrder.
std::optional<OrderFault> LoadOrder(const ShortString& base,
                                    CourseOrder* order);

}  // namespace paxmere

#endif  // PAXMERE_APP_COURSE_COURSE_ORDER_H_

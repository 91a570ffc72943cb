#include "app/course/course_order.h"

#include <algorithm>

#include "app/course/course_signs.h"
#include "app/settings/setting_file.h"
#include "base/ascii_case.h"
#include "runtime/text_file.h"

namespace paxmere {

namespace {

// An order file is one short line; anything near this is no order.
constexpr size_t kMaxOrderBytes = size_t{64} << 10;

// The next sign's name at the front of *line, taken off: a prosign up to
// its ">", or one character.
std::string_view TakeName(std::string_view* line) {
  size_t length = 1;
  if ((*line)[0] == '<') {
    size_t close = line->find('>');
    length = close == std::string_view::npos ? line->size() : close + 1;
  }
  std::string_view name = line->substr(0, length);
  line->remove_prefix(length);
  return name;
}

}  // namespace

ShortString CourseOrder::NameOf(char code) const {
  auto it = std::find(codes.begin(), codes.end(), code);
  if (it == codes.end()) return SignName(code);
  return names[it - codes.begin()];
}

std::optional<OrderFault> ParseOrder(std::string_view line,
                                     CourseOrder* order) {
  if (line.size() > kMaxOrderLine) return OrderFault{msgOrderTooLong, {}};
  CourseOrder read;
  while (!line.empty()) {
    if (line[0] == ' ' || line[0] == '\t') {
      line.remove_prefix(1);
      continue;
    }
    std::string_view name = TakeName(&line);
    const CourseSign* sign = SignNamed(name);
    if (sign == nullptr) return OrderFault{msgOrderUnknown, ShortString(name)};
    if (std::find(read.codes.begin(), read.codes.end(), sign->code) !=
        read.codes.end()) {
      return OrderFault{msgOrderTwice, ShortString(name)};
    }
    read.codes.push_back(sign->code);
    // As the screen shows them, whatever case the file has.
    ShortString shown(name);
    for (int i = 0; i < shown.size(); ++i) shown[i] = UpperCase(shown[i]);
    read.names.push_back(shown);
  }
  if (read.size() == 0) return OrderFault{msgOrderEmpty, {}};
  if (read.size() == 1) return OrderFault{msgOrderTooShort, {}};
  *order = std::move(read);
  return std::nullopt;
}

std::optional<OrderFault> LoadOrder(const ShortString& base,
                                    CourseOrder* order) {
  TextFile file;
  if (!OpenSettingFile(base, ".ORD", kMaxOrderBytes, &file)) {
    return OrderFault{msgCannotLoadOrder, {}};
  }
  ShortString line;
  if (!file.AtEnd()) line = file.ReadLine();
  file.Close();
  // A line of 255 characters may have been cut: it is too long anyway.
  return ParseOrder(line.view(), order);
}

}  // namespace paxmere

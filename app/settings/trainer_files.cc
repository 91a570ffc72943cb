/*
 * Finds a reason to refuse an output path, or none: the path is compared with the input, then its
 * base name with a table of kinds, then the name its links lead to with the same table.
 */
#include "app/settings/trainer_files.h"

#include "base/ascii_case.h"
#include "files/posix_write.h"

namespace paxmere {

namespace {

// A kind of file: a whole name, or an ending.
struct Kind {
  std::string_view name;
  bool whole;
  const char* what;
};

constexpr Kind kKinds[] = {
    {".CFG", false, "a configuration of the trainer (*.CFG)"},
    {"PAXMERE.HST", true, "the trainer's history"},
    {".LOG", false, "a drill log of the trainer (*.LOG)"},
    {".QSO", false, "a QSO file of the trainer (*.QSO)"},
    {".TXT", false, "a text of reading practice (*.TXT)"},
};

std::string_view BaseName(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

const char* TrainerFileKind(std::string_view name) {
  std::string_view base = BaseName(name);
  for (const Kind& kind : kKinds) {
    // The size test must come first: for "ab" against ".CFG" the start 2 - 4 would wrap and substr
    // would throw. "my.cfg" compares from 6 - 4 = 2 and matches.
    if (kind.whole
            ? SameIgnoringCase(base, kind.name)
            : base.size() >= kind.name.size() &&
                  SameIgnoringCase(base.substr(base.size() - kind.name.size()),
                                   kind.name)) {
      return kind.what;
    }
  }
  return nullptr;
}

std::string RefusedOutput(const std::string& out, const std::string& input,
                          const std::string& inputIs) {
  if (PosixWritesOver(out, input)) return "is " + inputIs;
  if (const char* kind = TrainerFileKind(out)) return std::string("is ") + kind;
  std::string target, error;
  if (!PosixWriteTarget(out, &target, &error)) return error;
  // A link out.wav leading to DRILL.LOG passes the check on its own name and is caught here by its
  // target's.
  if (const char* kind = TrainerFileKind(target)) {
    return "leads to " + target + ", " + kind;
  }
  return "";
}

}  // namespace paxmere

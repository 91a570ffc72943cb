/*
 * Looks up positional arguments by 1-based number; 0 gives empty.
 */
#include "platform/program_services.h"

namespace paxmere {

std::string ProgramServices::CommandArg(int n) const {
  if (n < 1 || n > static_cast<int>(args_.size())) return "";
  return args_[n - 1];
}

}  // namespace paxmere

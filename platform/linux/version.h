// The version both Linux programs report with --version.

#ifndef PAXMERE_PLATFORM_LINUX_VERSION_H_
#define PAXMERE_PLATFORM_LINUX_VERSION_H_

namespace paxmere {

inline constexpr char kVersion[] = "1.4b";

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_VERSION_H_

// An input as a command line, for the targets of the programs' option
// parsers: each line is one argument, as a shell would hand it over. A
// line end closes an argument rather than opening another, so the seeds
// are plain text files of one argument a line; an empty line in between
// is an empty argument.

#ifndef PAXMERE_TESTS_FUZZ_FUZZ_ARGS_TESTUTIL_H_
#define PAXMERE_TESTS_FUZZ_FUZZ_ARGS_TESTUTIL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace paxmere {

inline std::vector<std::string> FuzzArgs(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    args.emplace_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view()
                                         : rest.substr(end + 1);
  }
  return args;
}

}  // namespace paxmere

#endif  // PAXMERE_TESTS_FUZZ_FUZZ_ARGS_TESTUTIL_H_

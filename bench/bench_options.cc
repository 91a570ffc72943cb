/*
 * Turns --flag=value arguments into BenchOptions from left to right; the first bad one ends the
 * parse, with earlier settings kept.
 */
#include "bench/bench_options.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace paxmere {

namespace {

// Needs the equals sign: --json=out gives out, while a bare --json is no match and ends up as an
// unknown option.
bool Value(const std::string& arg, const std::string& flag,
           std::string* value) {
  std::string prefix = flag + "=";
  if (arg.rfind(prefix, 0) != 0) return false;
  *value = arg.substr(prefix.size());
  return true;
}

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> names;
  std::stringstream in(list);
  std::string name;
  while (std::getline(in, name, ',')) {
    // Drops empty pieces: "a,,b" gives a and b, and "," an empty list, which Wants takes as every
    // name.
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

}  // namespace

bool BenchOptions::Wants(const std::string& name) const {
  return only.empty() ||
         std::find(only.begin(), only.end(), name) != only.end();
}

bool ParseBenchOptions(int argc, char** argv, BenchOptions* options,
                       std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    if (Value(arg, "--json", &value)) {
      options->json = value;
    } else if (Value(arg, "--only", &value)) {
      options->only = Split(value);
    } else if (Value(arg, "--seconds", &value)) {
      char* end = nullptr;
      options->seconds = std::strtod(value.c_str(), &end);
      // "5s" leaves end at the s; the negated comparison also turns away NaN.
      if (value.empty() || *end != '\0' || !(options->seconds > 0)) {
        *error = "--seconds wants a positive number, not " + value;
        return false;
      }
    } else {
      *error = "unknown option " + arg;
      return false;
    }
  }
  return true;
}

}  // namespace paxmere

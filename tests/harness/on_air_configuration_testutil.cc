/*
 * Builds the text of a TRAIN.CFG in memory as an ordered list of lines, fixed values first and the
 * caller's server and call near the end, then joins them with CR LF.
 */
#include "tests/harness/on_air_configuration_testutil.h"

#include <vector>

namespace paxmere {

std::string OnTheAirConfiguration(const std::string& server,
                                  const std::string& call) {
  std::vector<std::string> lines = {
      "h1",  "h2",   "h3", "120",  "800",  "3000",    "1000", "150",
      "800", "",     "1",  "3000", "1000", "50",      "100",  "250",
      "200", "1000", "3",  "30",   "10",   "30",      "30",   "60",
      "30",  "10",   "0",  "0",    "1",    "PAXMERE", "0",    "0"};
  for (int i = 33; i <= 43; ++i) lines.push_back("0");
  lines.push_back("1");
  // The course's lines at their defaults.
  for (const char* line :
       {"KOCH", "1", "100", "0", "5", "10", "90", "0", "1000", "RAGCHEW"}) {
    lines.push_back(line);
  }
  for (std::string line : {server, std::string("NIGHT"), call,
                           std::string("400"), std::string("600")}) {
    lines.push_back(line);
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace paxmere

// paxmere-sim SCRIPT [ARG...]: runs the trainer on the simulated platform
// in virtual time, with ARG... as its command line, while a simulated
// operator follows SCRIPT. Exit status 0 when every line held, 1 when one
// failed, 2 when the script cannot be read or parsed. The trainer's files
// are those of the current directory, as for a run of paxmere itself.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/paxmere.h"
#include "platform/directory_files.h"
#include "tools/script_runner.h"
#include "tools/sim_script.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: paxmere-sim SCRIPT [ARG...]\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::stringstream source;
  source << file.rdbuf();
  if (!file) {
    std::cerr << "paxmere-sim: cannot read " << argv[1] << "\n";
    return 2;
  }
  paxmere::Script script;
  std::string error;
  if (!paxmere::ParseScript(source.str(), &script, &error)) {
    std::cerr << error << "\n";
    return 2;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  paxmere::DirectoryFiles here;
  return paxmere::RunScript(
      script, args, [] { paxmere::PaxmereMain(); }, here, std::cout, std::cerr);
}

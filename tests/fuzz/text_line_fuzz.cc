// Fuzz target: the line reader of text files (reading practice, QSO
// files, the configuration) on arbitrary bytes. The first input byte
// chooses the capacity of the lines read and, bit by bit, whether a line
// or a number is read next; the rest is the file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/sim_machine_testutil.h"
#include "screen/text_file.h"
#include "tests/fuzz/fuzz_check_testutil.h"

namespace paxmere {
namespace {

void ReadAll(const uint8_t* data, size_t size) {
  if (size == 0) return;
  SimMachine machine;
  std::string contents(reinterpret_cast<const char*>(data + 1), size - 1);
  machine.files().Put("TEXT.TXT", contents);
  int capacity = data[0] % 255 + 1;
  TextFile file;
  file.OpenRead("text.txt");
  FuzzCheck(IoResult() == 0, "the file opens without regard to case");
  // No read goes backwards, and every line read moves on.
  size_t reads = 0;
  while (!file.AtEnd()) {
    FuzzCheck(++reads <= contents.size() + 1, "reading comes to an end");
    if ((data[0] >> (reads % 8)) & 1) {
      file.ReadInteger();
      IoResult();
      continue;
    }
    ShortString line = file.ReadLine(capacity);
    FuzzCheck(IoResult() == 0, "a line before the end reads");
    FuzzCheck(line.size() <= capacity, "a line is cut to its capacity");
    FuzzCheck(line.view().find_first_of("\r\n") == std::string_view::npos,
              "a line holds no line end");
  }
  file.ReadLine(capacity);
  FuzzCheck(file.AtEnd(), "the end stays the end");
  file.Close();
}

}  // namespace
}  // namespace paxmere

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  paxmere::ReadAll(data, size);
  return 0;
}

#include "app/history/history_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "app/records/history_file.h"
#include "app/settings/file_bounds.h"
#include "dialogs/keyed_screen_testutil.h"

namespace paxmere {
namespace {

// The chart of a history with no runs says so, and one of a history that
// cannot be read says why instead.
TEST(HistoryScreenTest, AnEmptyChartSaysWhy) {
  const struct {
    const char* name;
    std::string contents;  // no file when empty
    bool directory;
    const char* said;
  } cases[] = {
      {"no file", "", false, "No runs yet"},
      {"no runs", "2026-01-02 03:04\tKEYING\r\n", false, "No runs yet"},
      {"too large", std::string(kMaxHistoryBytes + 1, '\n'), false,
       "PAXMERE.HST: File too large"},
      {"a directory", "", true, "PAXMERE.HST: Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyedScreen screen;
    if (c.directory) screen.sim.memoryFiles().MakeDirectory(kHistoryFileName);
    if (!c.contents.empty()) {
      screen.sim.memoryFiles().Put(kHistoryFileName, c.contents);
    }
    std::string row;
    screen.Look([&] { row = screen.Text(4, 12, 74); });
    screen.Type("K");
    HistoryChartScreen();
    EXPECT_NE(row.find(c.said), std::string::npos) << row;
  }
}

}  // namespace
}  // namespace paxmere

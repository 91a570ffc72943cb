#include "app/settings/trainer_files.h"

#include <gtest/gtest.h>

#include <string>

namespace paxmere {
namespace {

// The trainer's files by their names, in any case and in any directory;
// a name that only holds one of their endings, or ends in it without a
// dot, is none of them.
TEST(TrainerFilesTest, KnowsTheTrainersFilesByName) {
  const struct {
    const char* name;
    const char* kind;  // nullptr: none of the trainer's
  } cases[] = {
      {"TRAIN.CFG", "a configuration of the trainer (*.CFG)"},
      {"conf/train.cfg", "a configuration of the trainer (*.CFG)"},
      {"PAXMERE.HST", "the trainer's history"},
      {"../Paxmere.Hst", "the trainer's history"},
      {"1.LOG", "a drill log of the trainer (*.LOG)"},
      {"notes.log", "a drill log of the trainer (*.LOG)"},
      {"PAXMERE.QSO", "a QSO file of the trainer (*.QSO)"},
      {"ragchew.txt", "a text of reading practice (*.TXT)"},
      {"chart.svg", nullptr},
      {"OTHER.HST", nullptr},
      {"TRAIN.CFG.svg", nullptr},
      {"TRAINCFG", nullptr},
      {"cfg/chart.svg", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const char* kind = TrainerFileKind(c.name);
    EXPECT_EQ(kind == nullptr ? "none" : std::string(kind),
              c.kind == nullptr ? "none" : std::string(c.kind));
  }
}

}  // namespace
}  // namespace paxmere

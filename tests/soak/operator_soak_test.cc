// Hours of a random operator working the whole trainer in simulation:
// keyed letters weighted towards the menu keys E, T, K and I and the item
// digits, now and then any other code of the table, SK, the erase signal
// or a long pause, so that every menu, editor, file list and exercise is
// reached. Whenever the operator leaves through the main menu the program
// starts again. Checked all along: nothing is written outside the screen,
// the screen around the main menu is what it was each time the menu shows
// (every window restored what it covered), and the configuration each
// normal end writes reads back as the settings it was written from.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/paxmere.h"
#include "app/settings/kept_settings_testutil.h"
#include "app/settings/settings.h"
#include "app/settings/sim_machine_testutil.h"
#include "app/trainer.h"
#include "files/memory_files.h"
#include "files/scratch_dir_testutil.h"
#include "keyer/keyer.h"
#include "morse/morse_code.h"
#include "platform/sim/guarded_machine_testutil.h"
#include "runtime/messages.h"
#include "tools/script_hand.h"
#include "tools/sim_script.h"

namespace paxmere {
namespace {

constexpr uint64_t kTicksPerHour = 3600ull * 1000000 / 3414;
constexpr uint64_t kHours = 8;

// The letters the operator keys, with their weights.
class RandomOperator {
 public:
  explicit RandomOperator(uint32_t seed) : rng_(seed) {
    for (const char* menuKey : {"E", "T", "K", "I"}) Add(menuKey, 12);
    for (const char* digit : {"1", "2", "3", "4", "5", "6", "7"}) Add(digit, 3);
    Add("0", 1);
    patterns_.push_back({"...-.-", "SK"});  // ends keying practice
    weights_.push_back(2);
    patterns_.push_back({"......", "erase"});
    weights_.push_back(1);
    for (int i = 0; i < kDecodingEntries; ++i) {
      patterns_.push_back({DecodingTable()[i].pattern, "any"});
      weights_.push_back(0.1);
    }
    pick_ = std::discrete_distribution<int>(weights_.begin(), weights_.end());
  }

  // One tick boundary: the contacts for the keyer, as wired.
  void Step(SimPlatform& sim, uint64_t now) {
    if (hand_) {
      ScriptHand::Progress progress = hand_->Step(KeyerSnapshot(), now);
      if (progress != ScriptHand::Progress::Busy) {
        if (progress == ScriptHand::Progress::Done) ++letters_;
        hand_.reset();
        Rest(now);
      }
    } else if (now >= restUntil_) {
      const KeyedLetter& letter = patterns_[pick_(rng_)];
      elements_ += letter.pattern.size();
      hand_ =
          std::make_unique<ScriptHand>(std::vector<KeyedLetter>{letter}, now);
    }
    ApplyHandContacts(hand_.get(), sim);
  }

  // A new start of the program: the hand leaves the paddle at rest for a
  // second, as a paddle must be at start-up.
  void StartOver(uint64_t now) {
    hand_.reset();
    restUntil_ = now + 1000000 / 3414;
  }

  uint64_t letters() const { return letters_; }
  uint64_t elements() const { return elements_; }

 private:
  void Add(const char* text, double weight) {
    if (const char* pattern = PatternOfText(text)) {
      patterns_.push_back({pattern, text});
      weights_.push_back(weight);
    }
  }
  void Rest(uint64_t now) {
    // Mostly a short pause; now and then long enough for timeouts.
    uint64_t ms =
        rng_() % 40 == 0 ? 5000 + rng_() % 40000 : 100 + rng_() % 1500;
    restUntil_ = now + ms * 1000 / 3414;
  }

  std::mt19937 rng_;
  std::vector<KeyedLetter> patterns_;
  std::vector<double> weights_;
  std::discrete_distribution<int> pick_;
  std::unique_ptr<ScriptHand> hand_;
  uint64_t restUntil_ = 0;
  uint64_t letters_ = 0, elements_ = 0;
};

// The screen around the open main menu, for each language, colour scheme
// and history switch, as first seen.
class MainMenuSurroundings {
 public:
  // False when the screen around the open main menu differs from before.
  bool Check(const Trainer& trainer, const uint8_t* video) {
    const Settings& settings = trainer.settings;
    const Window& w = trainer.mainMenuState.mainMenu.window;
    // Skipped while the menu still shows another language's title (the
    // defaults were set from it and it has not yet been rebuilt).
    if (!w.isOpen || w.title.view().find(Message(msgMainMenuTitle).view()) ==
                         std::string_view::npos) {
      return true;
    }
    std::array<uint8_t, kVideoBytes> around;
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenColumns; ++col) {
        int i = ((row - 1) * kScreenColumns + col - 1) * 2;
        bool inside =
            col >= w.left && col <= w.right && row >= w.top && row <= w.bottom;
        around[i] = inside ? 0 : video[i];
        around[i + 1] = inside ? 0 : video[i + 1];
      }
    }
    // The history switch and the extended trainer add items, so the
    // menu's window grows.
    int key = language * 8 + (settings.useColours ? 1 : 0) +
              (InEffect(settings).history ? 2 : 0) +
              (settings.extended ? 4 : 0);
    auto [it, fresh] = seen_.emplace(key, around);
    ++checks_;
    return fresh || it->second == around;
  }
  uint64_t checks() const { return checks_; }

 private:
  std::map<int, std::array<uint8_t, kVideoBytes>> seen_;
  uint64_t checks_ = 0;
};

// Titles of the framed windows on the screen: "═ Title ═" after a corner.
void CollectTitles(const uint8_t* video, std::set<std::string>* titles) {
  for (int row = 0; row < kScreenRows; ++row) {
    std::string line;
    for (int col = 0; col < kScreenColumns; ++col) {
      line += static_cast<char>(video[(row * kScreenColumns + col) * 2]);
    }
    for (size_t at = line.find('\xC9'); at != std::string::npos;
         at = line.find('\xC9', at + 1)) {
      size_t open = line.find("\xCD ", at);
      size_t close = line.find(" \xCD", open + 2);
      if (open == std::string::npos || close == std::string::npos) continue;
      if (line.find_first_not_of('\xCD', at + 1) != open + 1) continue;
      titles->insert(line.substr(open + 2, close - open - 2));
    }
  }
}

TEST(OperatorSoakTest, HoursOfARandomOperatorKeepTheTrainerWhole) {
  // The trainer's directory, kept from one run to the next.
  MemoryFiles files;
  for (const char* name : {"PAXMERE.QSO", "RAGCHEW.TXT", "LIGHTHSE.TXT"}) {
    files.Put(name, FileText(std::string(PAXMERE_DATA_DIR) + "/" + name));
  }
  RandomOperator hand(2718);
  MainMenuSurroundings surroundings;
  std::set<std::string> titles;
  uint64_t elapsed = 0;
  int runs = 0, normalEnds = 0;
  constexpr int kStopped = 99;
  while (elapsed < kHours * kTicksPerHour) {
    GuardedMachine machine;
    SimMachine simulation(&machine);
    Trainer trainer;
    machine.UseFiles(&files);
    machine.SetArgs({"SOAK"});
    machine.SetSeed(static_cast<uint32_t>(runs + 1));
    bool failed = false;
    hand.StartOver(elapsed);
    machine.SetOperator([&](uint64_t now) {
      hand.Step(machine, elapsed + now);
      if (now % 64 != 0) return;
      if (!machine.GuardsIntact() ||
          !surroundings.Check(trainer, machine.VideoMemory())) {
        failed = true;
      }
      if (now % 1024 == 0) CollectTitles(machine.VideoMemory(), &titles);
      if (failed || elapsed + now >= kHours * kTicksPerHour) {
        Host().EndProgram(kStopped);
      }
    });
    // Now the extended trainer, now the classic one, now what the last
    // run saved, so that the operator wanders through both.
    TrainerOptions options;
    if (runs % 3 != 2) options.extended = runs % 3 == 0;
    int code =
        machine.Run([&trainer, &options] { PaxmereMain(trainer, options); });
    ++runs;
    elapsed += machine.Now();
    ASSERT_FALSE(failed) << (machine.GuardsIntact()
                                 ? "the screen around the main menu changed"
                                 : "a write outside the screen")
                         << " in run " << runs << " at tick " << machine.Now();
    ASSERT_TRUE(machine.GuardsIntact());
    if (code == 0 && trainer.mainMenuState.quitRequested) {
      // Left through the main menu: the configuration was written.
      ++normalEnds;
      KeptSettings written = CurrentKeptSettings(trainer.settings);
      LoadSettings(trainer.settings, trainer.configFileName, false);
      ASSERT_EQ(CurrentKeptSettings(trainer.settings), written)
          << "the configuration of run " << runs;
    } else {
      ASSERT_TRUE(code == kStopped || code == 0) << "exit code " << code;
    }
  }
  EXPECT_GT(normalEnds, 0);
  EXPECT_GT(surroundings.checks(), 1000u);
  std::cout << "operator soak: " << elapsed * 3414 / 3.6e9
            << " simulated hours, " << runs << " runs (" << normalEnds
            << " left through the main menu), " << hand.letters()
            << " letters of " << hand.elements() << " elements keyed, "
            << surroundings.checks() << " looks at the main menu, "
            << titles.size() << " windows seen:";
  for (const std::string& t : titles) std::cout << " [" << t << "]";
  std::cout << "\n";
}

}  // namespace
}  // namespace paxmere

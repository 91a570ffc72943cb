// Ten hours of simulated keying by a random hand, with the keyer's settings
// changed now and then and the foreground now and then too busy to take
// events. Every rule of the keyer's output is checked all the way: the
// order of the events, the length of every mark and space, the timing of
// letter and word ends, the sidetone beside the keying line and the bound
// of the queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <random>

#include "keyer/event_queue.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "keyer/keyer_testutil.h"
#include "platform/sim/sim_platform.h"

namespace paxmere {
namespace {

constexpr uint64_t kTicksPerHour = 3600ull * 1000000 / kTickMicroseconds;
constexpr uint64_t kHours = 10;

// A hand that holds random contacts for random spells; it rests when told
// to, so that the keyer can come back to Idle.
class RandomHand {
 public:
  explicit RandomHand(uint32_t seed) : rng_(seed) {}

  void Step(SimPlatform& sim) {
    if (spell_ == 0 || (resting_ && (dot_ || dash_))) NewSpell();
    --spell_;
    sim.SetContacts(dot_ && !resting_, dash_ && !resting_);
  }
  void Rest(bool resting) { resting_ = resting; }

 private:
  void NewSpell() {
    int kind = static_cast<int>(rng_() % 4);
    dot_ = kind == 1 || kind == 3;
    dash_ = kind == 2 || kind == 3;
    // Pauses long enough now and then for letter and word ends.
    spell_ = 1 + rng_() % (kind == 0 ? 400 : 80);
  }

  std::mt19937 rng_;
  bool dot_ = false, dash_ = false, resting_ = false;
  uint32_t spell_ = 0;
};

// The rules that the keyer's output keeps, checked as it comes.
class OutputRules {
 public:
  explicit OutputRules(SimPlatform& sim) : sim_(sim) {}

  // The lengths in ticks that settings give: one dot lasts 6000 / speed
  // ms, the ratios are in thousandths of it, and a space is at least 2.
  void Expect(int speed, int pitch, int dashRatio, int gapRatio) {
    dot_ = std::max(6000 * 1000 / speed / kTickMicroseconds, 1);
    dash_ = std::max<uint64_t>(dashRatio * dot_ / 1000, 1);
    space_ = std::max<uint64_t>(gapRatio * dot_ / 1000, 2);
    pitch_ = pitch;
  }

  // After a flush or new settings, with the keyer Idle: the queue starts
  // again with the next letter, and the next space is not comparable.
  void StartOver() {
    afterElement_ = false;
    afterLetterEnd_ = false;
    spaceComparable_ = false;
  }

  // Follows the keying line and the tone since the last call.
  void CheckLines() {
    const auto& keying = sim_.keying();
    for (; keyingSeen_ < keying.size(); ++keyingSeen_) {
      const SimPlatform::KeyingChange& change = keying[keyingSeen_];
      ASSERT_NE(change.on, lineOn_) << "at " << change.tick;
      lineOn_ = change.on;
      // The sidetone sounds exactly while the keying line is on.
      ASSERT_LT(keyingSeen_, sim_.tones().size());
      const ToneChange& tone = sim_.tones()[keyingSeen_];
      ASSERT_EQ(tone.tick, change.tick);
      ASSERT_EQ(tone.hz, change.on ? pitch_ : 0);
      if (change.on) {
        if (spaceComparable_) {
          ASSERT_GE(change.tick - lastOff_, space_) << change.tick;
        }
        spaceComparable_ = true;
        lastOn_ = change.tick;
        markTicks_ = 0;
        ++marks_;
      } else {
        uint64_t mark = change.tick - lastOn_;
        ASSERT_TRUE(mark == dot_ || mark == dash_)
            << mark << " ticks at " << change.tick;
        if (markTicks_ != 0) {
          ASSERT_EQ(mark, markTicks_) << "at " << change.tick;
        }
        lastOff_ = change.tick;
      }
    }
    if (keying.size() > 4096) {
      sim_.ClearRecords();
      keyingSeen_ = 0;
    }
  }

  // One event taken in the tick that posted it.
  void Take(uint8_t event) {
    uint64_t now = sim_.Now();
    ++events_;
    switch (event) {
      case Dot:
      case Dash:
        ASSERT_TRUE(lineOn_ && lastOn_ == now) << "an element starts keyed";
        markTicks_ = event == Dot ? dot_ : dash_;
        afterElement_ = true;
        afterLetterEnd_ = false;
        break;
      case LetterEnd:
        ASSERT_TRUE(afterElement_) << "LetterEnd ends elements, at " << now;
        ASSERT_EQ(now - lastOff_, space_ + dot_);
        afterElement_ = false;
        afterLetterEnd_ = true;
        letterEnd_ = now;
        ++letters_;
        break;
      case WordGap:
        ASSERT_TRUE(afterLetterEnd_) << "WordGap follows LetterEnd, at " << now;
        ASSERT_EQ(now - letterEnd_, dash_);
        afterLetterEnd_ = false;
        ++words_;
        break;
      default:
        FAIL() << "event " << int{event} << " at " << now;
    }
  }

  uint64_t events() const { return events_; }
  uint64_t marks() const { return marks_; }
  uint64_t letters() const { return letters_; }
  uint64_t words() const { return words_; }

 private:
  SimPlatform& sim_;
  size_t keyingSeen_ = 0;
  bool lineOn_ = false;
  bool spaceComparable_ = false;
  uint64_t lastOn_ = 0, lastOff_ = 0, letterEnd_ = 0;
  uint64_t dot_ = 0, dash_ = 0, space_ = 0, pitch_ = 0;
  uint64_t markTicks_ = 0;  // of the running mark, once its event is seen
  bool afterElement_ = false, afterLetterEnd_ = false;
  uint64_t events_ = 0, marks_ = 0, letters_ = 0, words_ = 0;
};

TEST(KeyerSoakTest, TenHoursOfRandomKeyingKeepEveryRule) {
  SimPlatform sim;
  ScopedHost host(&sim);
  ResetKeyerModules();
  InstallKeyer();
  ApplyKeyerSettings(100, 800, 3000, 1000);
  sim.ClearRecords();
  RandomHand hand(12345);
  sim.SetOperator([&](uint64_t) { hand.Step(sim); });
  OutputRules rules(sim);
  rules.Expect(100, 800, 3000, 1000);
  std::mt19937 rng(54321);

  uint64_t nextSettings = 0, nextStall = 20000, stallEnd = 0;
  int settingsChanges = 0, stalls = 0, mostQueued = 0;
  while (sim.Now() < kHours * kTicksPerHour) {
    sim.Advance(1);
    rules.CheckLines();
    if (HasFatalFailure()) break;
    mostQueued = std::max(mostQueued, PendingEvents());
    ASSERT_LE(PendingEvents(), kEventSlots);

    if (sim.Now() >= nextStall) {
      // The foreground is busy elsewhere: the queue fills and overflows.
      if (sim.Now() < stallEnd) continue;
      if (stallEnd > nextStall) {
        hand.Rest(true);
        FlushEvents();
        ASSERT_EQ(PendingEvents(), 0);
        hand.Rest(false);
        rules.StartOver();
        rules.CheckLines();
        nextStall = sim.Now() + 20000 + rng() % 200000;
        ++stalls;
        continue;
      }
      stallEnd = sim.Now() + 2000 + rng() % 20000;
      continue;
    }
    while (PendingEvents() > 0) {
      rules.Take(NextEvent());
      if (HasFatalFailure()) break;
    }
    if (sim.Now() >= nextSettings) {
      // New settings only between words, so that no element changes
      // length halfway.
      hand.Rest(true);
      if (CurrentKeyerState() != KeyerState::Idle) continue;
      int speed = 40 + rng() % 311, pitch = 200 + rng() % 1301;
      int dashRatio = 2000 + rng() % 4001, gapRatio = 300 + rng() % 2701;
      ApplyKeyerSettings(speed, pitch, dashRatio, gapRatio);
      rules.Expect(speed, pitch, dashRatio, gapRatio);
      if (rng() % 4 == 0) ToggleMemory();
      if (rng() % 4 == 0) ToggleInverted();
      rules.StartOver();
      hand.Rest(false);
      nextSettings = sim.Now() + 5000 + rng() % 20000;
      ++settingsChanges;
    }
  }
  EXPECT_EQ(mostQueued, kEventSlots) << "the stalls filled the queue";
  EXPECT_GT(rules.letters(), 10000u);
  EXPECT_GT(rules.words(), 1000u);
  EXPECT_GT(settingsChanges, 500);
  std::cout << "keyer soak: " << sim.Now() * kTickMicroseconds / 3.6e9
            << " simulated hours, " << rules.marks() << " marks, "
            << rules.events() << " events taken (" << rules.letters()
            << " letters, " << rules.words() << " words), " << settingsChanges
            << " settings, " << stalls << " stalls, queue at most "
            << mostQueued << "\n";
  RemoveKeyer();
}

}  // namespace
}  // namespace paxmere

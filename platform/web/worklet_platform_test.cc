#include "platform/web/worklet_platform.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/modem_lines.h"
#include "platform/serial_ports.h"
#include "platform/web/web_keyboard.h"

namespace paxmere {
namespace {

using namespace tick_wire;

constexpr int kRate = 48000;
constexpr int32_t kDotDown = WebKeyboard::kLeverDown << 24;
constexpr int32_t kDotUp = WebKeyboard::kLeverUp << 24;

// A tick step that sounds its pitch while the dot contact is closed, as
// the keyer's straight key does, and takes the pitch as its one request.
uint16_t pitch = 700;
void SoundWhileClosed() REQUIRES(tickExcluded) {
  bool closed = (Host().ReadModemStatus(kFirstPort) & kLineRi) == 0;
  Host().ToneOn(closed ? pitch : 0);
}
void TakePitch(const TickRequest& request) {
  pitch = static_cast<uint16_t>(request.values[0]);
}

struct Record {
  int32_t kind;
  uint64_t tick;
  int32_t value;
  bool operator==(const Record&) const = default;
};

class WorkletPlatformTest : public ::testing::Test {
 protected:
  WorkletPlatformTest() : platform_(kRate, {}, &TakePitch), host_(&platform_) {
    pitch = 700;
    platform_.SetTimerHandler(&SoundWhileClosed);
    // The contacts' supply, as installation raises it.
    platform_.WriteModemControl(kFirstPort, kLineRts);
  }

  // Renders in blocks of 128 up to `to`, keeping the samples and the
  // records reported.
  void RenderTo(int64_t to) {
    while (at_ < to) {
      platform_.Render(at_, 128);
      samples_.insert(samples_.end(), platform_.samples(),
                      platform_.samples() + 128);
      const std::vector<int32_t>& r = platform_.report();
      for (size_t i = 0; i + kReportInts <= r.size(); i += kReportInts) {
        records_.push_back({r[i], static_cast<uint64_t>(r[i + 1]), r[i + 2]});
      }
      platform_.ClearReport();
      at_ += 128;
    }
  }
  // The first sample not silent from `from` on, as a position.
  int64_t FirstSound(int64_t from) const {
    for (int64_t i = from - origin_; i < static_cast<int64_t>(samples_.size());
         ++i) {
      if (samples_[i] != 0) return origin_ + i;
    }
    return -1;
  }
  std::vector<Record> Only(int32_t kind) const {
    std::vector<Record> found;
    for (const Record& r : records_) {
      if (r.kind == kind) found.push_back(r);
    }
    return found;
  }

  WorkletPlatform platform_;
  ScopedHost host_;
  int64_t origin_ = 1000, at_ = 1000;
  std::vector<float> samples_;
  std::vector<Record> records_;
};

// The sample of tick n of a clock started at 1000, at 48 kHz.
int64_t TickFrame(uint64_t n) { return 1000 + n * 3414 * kRate / 1000000; }

TEST_F(WorkletPlatformTest, AContactSoundsAtTheFirstTickAtOrAfterItsStamp) {
  // Stamps on a boundary, just after one, and just before one: each mark's
  // first sample (a zero crossing; the one after it is heard) is the
  // boundary at or after the stamp.
  struct Case {
    int64_t stamp;
    int64_t want;
  } cases[] = {{TickFrame(10), TickFrame(10)},
               {TickFrame(40) + 1, TickFrame(41)},
               {TickFrame(81) - 1, TickFrame(81)}};
  for (const Case& c : cases) {
    platform_.Input(kDotDown, c.stamp);
    platform_.Input(kDotUp, c.stamp + 2000);
  }
  RenderTo(TickFrame(120));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    EXPECT_EQ(FirstSound(c.stamp - 50), c.want + 1);
  }
  std::vector<Record> tones = Only(kTone);
  ASSERT_EQ(tones.size(), 6u);
  EXPECT_EQ(tones[0], (Record{kTone, 11, 700}));  // tick 1 falls at 1000
  EXPECT_EQ(Only(kOrigin), (std::vector<Record>{{kOrigin, 1, 1000}}));
}

TEST_F(WorkletPlatformTest, ARequestTakesEffectAtItsTickOrTheNextNotRun) {
  TickRequest higher;
  higher.values[0] = 900;
  platform_.Request(7, 30, higher);
  platform_.Input(kDotDown, TickFrame(20));
  RenderTo(TickFrame(50));
  // Sounding from tick 21 at 700, at 900 from tick 30 on.
  std::vector<Record> tones = Only(kTone);
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[1], (Record{kTone, 30, 900}));
  EXPECT_EQ(Only(kRequest).back(), (Record{kRequest, 30, 7}));
  // One for a tick long past: the next tick the worklet runs.
  higher.values[0] = 600;
  platform_.Request(8, 3, higher);
  RenderTo(TickFrame(60));
  EXPECT_EQ(Only(kRequest).back().value, 8);
  EXPECT_EQ(Only(kTone).back().value, 600);
  EXPECT_EQ(Only(kRequest).back().tick, Only(kTone).back().tick);
}

TEST_F(WorkletPlatformTest, TheHistoryIsRunSilentlyToItsState) {
  // The page ran 500 ticks: the lever went down in tick 480 and stays.
  const int32_t history[] = {kHistoryInput, 480, kDotDown, 0, 0, 0, 0};
  platform_.Replay(history, 7, 501);
  EXPECT_EQ(platform_.ticks(), 500u);
  RenderTo(1000 + 128);
  // Nothing of the history is reported; the first live tick is 501, and
  // the tone the history left sounds from its first sample.
  ASSERT_FALSE(records_.empty());
  EXPECT_EQ(records_[0], (Record{kOrigin, 501, 1000}));
  EXPECT_TRUE(Only(kTone).empty());
  EXPECT_EQ(FirstSound(1000), 1001);
}

}  // namespace
}  // namespace paxmere

/*
 * Checks the simulated machine that other tests stand on: virtual time, paddle readings, recorded
 * tones and keying, repeatable random numbers, station edges queued ahead, and files held in
 * memory. Each test builds its own SimPlatform, drives it through the setters and Platform calls,
 * and compares what it recorded or returned with exact values. Ticks pass only inside a wait, a
 * delay or Advance, so the expected ticks can be written as plain numbers.
 */
#include "platform/sim/sim_platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/memory_files.h"
#include "platform/sim/failing_files_testutil.h"

namespace paxmere {
namespace {

// At namespace scope because a TickHandler is a plain function pointer and cannot carry a capture.
// It outlives the test, so the test that uses it sets it to zero first.
int ticks_seen = 0;
void CountingHandler() { ++ticks_seen; }

TEST(SimPlatformTest, TimePassesOnlyWhenTheForegroundWaits) {
  SimPlatform sim;
  ScopedHost host(&sim);
  ticks_seen = 0;
  sim.SetTimerHandler(&CountingHandler);
  EXPECT_EQ(sim.Now(), 0u);
  sim.WaitForTick();
  // With the one tick of WaitForTick before it, the delay's 293 ticks make 294, and the handler
  // must have run once in each.
  sim.DelayMs(1000);  // 292.9 ticks, rounded up
  EXPECT_EQ(sim.Now(), 294u);
  EXPECT_EQ(ticks_seen, 294);
}

// The condition is asked before the first tick and again after each one, so a wait of three ticks
// asks four times, at 0, 1, 2 and 3. The operator hears the number of the tick about to pass,
// hence 1, 2 and 3.
TEST(SimPlatformTest, WaitUntilRunsTicksUntilReadyHolds) {
  SimPlatform sim;
  std::vector<uint64_t> operated;
  sim.SetOperator([&](uint64_t tick) { operated.push_back(tick); });
  std::vector<uint64_t> asked;
  sim.WaitUntil([&] {
    asked.push_back(sim.Now());
    return true;
  });
  EXPECT_EQ(sim.Now(), 0u) << "holding already, it takes no tick";
  // Only asked needs clearing: the first wait passed no tick, so the operator was not called and
  // operated is still empty.
  asked.clear();
  sim.WaitUntil([&] {
    asked.push_back(sim.Now());
    return sim.Now() >= 3;
  });
  EXPECT_EQ(asked, (std::vector<uint64_t>{0, 1, 2, 3}));
  EXPECT_EQ(operated, (std::vector<uint64_t>{1, 2, 3}));
  EXPECT_EQ(sim.TicksPassed(), 3u);
}

TEST(SimPlatformTest, PaddleReadsThroughRtsSupply) {
  SimPlatform sim;
  EXPECT_EQ(sim.ReadModemStatus(0x300), 0x00);  // no supply yet
  // Bit 1 of modem control is RTS, the paddle's supply; without it even open contacts read low.
  sim.WriteModemControl(0x300, 2);
  EXPECT_EQ(sim.ReadModemStatus(0x300), 0xC0);
  // A closed contact pulls its line low: the dot clears RI (0x40) and leaves 0x80, the dash clears
  // DCD (0x80) and leaves 0x40.
  sim.SetContacts(true, false);
  EXPECT_EQ(sim.ReadModemStatus(0x300), 0x80);
  sim.SetContacts(false, true);
  EXPECT_EQ(sim.ReadModemStatus(0x300), 0x40);
  sim.SetPaddleAbsent(true);
  EXPECT_EQ(sim.ReadModemStatus(0x300), 0x00);
}

TEST(SimPlatformTest, RecordsToneAndKeyingChangesWithTheirTicks) {
  SimPlatform sim;
  sim.ToneOn(800);
  // Bit 0 is the keying line. RTS stays set in both writes, so going from 3 to 2 changes the key
  // alone.
  sim.WriteModemControl(0x300, 3);
  sim.Advance(5);
  sim.ToneOff();
  sim.WriteModemControl(0x300, 2);
  std::vector<ToneChange> tones = {{0, 800}, {5, 0}};
  std::vector<SimPlatform::KeyingChange> keying = {{0, true}, {5, false}};
  EXPECT_EQ(sim.tones(), tones);
  EXPECT_EQ(sim.keying(), keying);
}

// EndProgram does not return to the lambda, yet Run must come back to the test with the code 3.
// The string shows both that the procedures ran and their order: b was added last and runs first.
TEST(SimPlatformTest, EndProgramRunsExitProceduresNewestFirst) {
  SimPlatform sim;
  std::string order;
  int code = sim.Run([&] {
    sim.Program().AddExitProcedure([&] { order += "a"; });
    sim.Program().AddExitProcedure([&] { order += "b"; });
    sim.EndProgram(3);
  });
  EXPECT_EQ(code, 3);
  EXPECT_EQ(order, "ba");
  EXPECT_TRUE(sim.ended());
}

TEST(SimPlatformTest, SameSeedSameNumbers) {
  SimPlatform a, b;
  a.SetSeed(7);
  b.SetSeed(7);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(a.Random().Below(1000), b.Random().Below(1000));
  // An empty range has no number to draw from, and the answer is 0.
  EXPECT_EQ(a.Random().Below(0), 0);
}

// A seed given to a run replays it on every platform: the numbers are the
// standard Mersenne twister's (its first output for 5489 is 3499211612),
// whatever the simulation's own seed.
TEST(SimPlatformTest, GivenSeedReplaysTheSameNumbers) {
  SimPlatform sim;
  sim.SetSeed(7);
  sim.Random().SeedWith(5489);
  // 3499211612 modulo 1000000000 leaves 499211612, so this pins how Below reduces an output as
  // well as the generator itself.
  EXPECT_EQ(sim.Random().Below(1000000000), 499211612);
  std::vector<int> first;
  for (int i = 0; i < 5; ++i) first.push_back(sim.Random().Below(1000));
  sim.Random().SeedWith(5489);
  // Draws and drops the number already checked above, so that the five that follow line up with
  // first.
  sim.Random().Below(1000000000);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sim.Random().Below(1000), first[i]);
}

TEST(SimPlatformTest, RecordsBandConditionsOnlyWhenTheyChange) {
  SimPlatform sim;
  sim.SetBandConditions({});  // a clean band stays unrecorded
  sim.Advance(3);
  BandConditions noisy{.qrn = 4, .qsbDepth = 50, .qsbRate = 10};
  sim.SetBandConditions(noisy);
  // Equal to the conditions in force, so it adds no second record at tick 3.
  sim.SetBandConditions(noisy);
  // The station is still the one tone the simulation records.
  sim.StationToneOn(700);
  sim.Advance(2);
  sim.StationToneOff();
  // Going back to the default is a change like any other: it is recorded at tick 5.
  sim.SetBandConditions({});
  using B = SimPlatform::BandChange;
  EXPECT_EQ(sim.bandChanges(), (std::vector<B>{{3, noisy}, {5, {}}}));
  using T = ToneChange;
  EXPECT_EQ(sim.tones(), (std::vector<T>{{3, 700}, {5, 0}}));
  sim.ClearRecords();
  EXPECT_TRUE(sim.bandChanges().empty());
}

// The station's edges told ahead sound at their tick exactly, from the
// tick step; the station sounds while any voice does.
TEST(SimPlatformTest, ScheduledStationTonesSoundAtTheirTick) {
  using T = ToneChange;
  struct Edge {
    int voice;
    uint64_t tick;
    uint16_t hz;
  };
  // The edges are given in the order they are queued, and heard is the whole tone record. A change
  // of voice that leaves the station's tone as it was adds nothing to it.
  struct Case {
    const char* name;
    std::vector<Edge> edges;
    std::vector<T> heard;
  } const cases[] = {
      {"one mark", {{0, 5, 600}, {0, 9, 0}}, {{5, 600}, {9, 0}}},
      // Its tick passed when told: the next tick.
      {"late", {{0, 1, 600}, {0, 4, 0}}, {{3, 600}, {4, 0}}},
      {"a mark of one tick", {{0, 6, 600}, {0, 7, 0}}, {{6, 600}, {7, 0}}},
      // Overlapping voices: one tone from the first down to the last up.
      {"two voices",
       {{0, 4, 600}, {1, 6, 600}, {0, 8, 0}, {1, 10, 0}},
       {{4, 600}, {10, 0}}},
      // A voice beyond the last shares the last.
      {"beyond the voices",
       {{StationSchedule::kVoices + 3, 5, 600},
        {StationSchedule::kVoices - 1, 7, 0}},
       {{5, 600}, {7, 0}}},
      // Told out of order on one voice: right after the one before.
      {"out of order", {{0, 8, 600}, {0, 6, 0}}, {{8, 600}, {9, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimPlatform sim;
    // Puts tick 1 of the late case in the past, while the other edges, from tick 4 on, still lie
    // ahead.
    sim.Advance(2);
    for (const Edge& edge : c.edges) {
      EXPECT_TRUE(sim.ScheduleStationTone(edge.voice, edge.tick, edge.hz));
    }
    // Runs to tick 22, well past the last edge at 10, so a stray change after it would show too.
    sim.Advance(20);
    EXPECT_EQ(sim.tones(), c.heard);
  }
}

TEST(SimPlatformTest, AFullStationVoiceRefusesMore) {
  SimPlatform sim;
  for (size_t i = 0; i < StationSchedule::kSlots; ++i) {
    // Fills the ring with edges at ticks 10 to 265. No time passes meanwhile, so nothing is taken
    // out.
    ASSERT_TRUE(sim.ScheduleStationTone(0, 10 + i, i % 2 ? 0 : 600));
  }
  // Refused because an edge more would overwrite one that has not played yet.
  EXPECT_FALSE(sim.ScheduleStationTone(0, 1000, 600));
  EXPECT_TRUE(sim.ScheduleStationTone(1, 1000, 700));  // another voice
  sim.Advance(11);  // the first edge taken: room for one
  EXPECT_TRUE(sim.ScheduleStationTone(0, 2000, 600));
}

TEST(SimPlatformTest, FailingWritesChangeNothing) {
  SimPlatform sim;
  MemoryFiles& memory = sim.memoryFiles();
  memory.Put("TRAIN.CFG", "old");
  {
    // Stands in for the machine's files until the end of this block. Writes pass through to memory
    // until FailWrites turns them away.
    FailingFiles failing(&sim);
    EXPECT_TRUE(sim.Files().WriteFile("1.LOG", "a", false, nullptr));
    failing.FailWrites(true);
    EXPECT_FALSE(sim.Files().WriteFile("TRAIN.CFG", "new", true, nullptr));
    EXPECT_FALSE(sim.Files().WriteFile("2.LOG", "b", false, nullptr));
    std::string contents, error;
    EXPECT_TRUE(ReadAll(sim.Files().OpenFile("TRAIN.CFG", SIZE_MAX, &error),
                        &contents, &error));
    // The failed replacement must not have emptied or cut short the file it was to replace.
    EXPECT_EQ(contents, "old");
    EXPECT_EQ(sim.Files().ListDirectory().size(),
              memory.ListDirectory().size());
    EXPECT_FALSE(memory.Has("2.LOG"));
  }
  EXPECT_TRUE(sim.Files().WriteFile("TRAIN.CFG", "new", true, nullptr));
  EXPECT_EQ(memory.Get("TRAIN.CFG"), "new");
}

TEST(SimPlatformTest, TheSimulatedMachineKeepsItsFilesInMemory) {
  const char* name = "PAXMERE-SIM-TEST.TXT";
  SimPlatform sim;
  ASSERT_TRUE(sim.Files().WriteFile(name, "kept", true, nullptr));
  EXPECT_EQ(sim.memoryFiles().Get(name), "kept");
  // The name is relative, so a write that reached the disk would show in the current directory.
  EXPECT_FALSE(std::filesystem::exists(name)) << "written to the disk";

  MemoryFiles other;
  sim.UseFiles(&other);
  std::string contents, error;
  EXPECT_FALSE(sim.Files().OpenFile(name, SIZE_MAX, &error));
  ASSERT_TRUE(sim.Files().WriteFile(name, "other", false, nullptr));
  EXPECT_EQ(other.Get(name), "other");
  // The first file must come back untouched by the write of the same name to other. It also takes
  // sim off other, which is destroyed before it.
  sim.UseFiles(nullptr);
  ASSERT_TRUE(
      ReadAll(sim.Files().OpenFile(name, SIZE_MAX, &error), &contents, &error));
  EXPECT_EQ(contents, "kept");
}

}  // namespace
}  // namespace paxmere

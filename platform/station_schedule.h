// The station voice's edges planned ahead: the foreground (the playout of
// "On the air") queues each change of a sender's tone with the tick it
// belongs to as soon as it knows it, and the tick step applies it at that
// tick exactly, so that the foreground's wake-up jitter never reaches what
// is heard. Each sender has a voice of its own, whose edges are queued in
// the order they play; the station sounds while any voice does. One
// producer (the foreground) and one consumer (the tick step) per voice:
// fixed size, no lock, no allocation, never waits. Each platform owns one
// and drains it from its tick step (Platform::PlayStationSchedule).

#ifndef PAXMERE_PLATFORM_STATION_SCHEDULE_H_
#define PAXMERE_PLATFORM_STATION_SCHEDULE_H_

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace paxmere {

class StationSchedule {
 public:
  static constexpr int kVoices = 8;
  static constexpr size_t kSlots = 256;

  // The foreground's: voice's tone becomes hz (0: off) at tick. A voice
  // beyond the last shares the last. An edge whose tick has passed, or
  // comes before one queued ahead of it on its voice, plays right after
  // the one before. False
  // (nothing queued) when the voice's ring is full.
  bool Push(int voice, uint64_t tick, uint16_t hz) {
    Ring& ring = rings_[voice < kVoices ? voice : kVoices - 1];
    uint32_t head = ring.head.load(std::memory_order_relaxed);
    if (head - ring.tail.load(std::memory_order_acquire) == kSlots) {
      return false;
    }
    ring.slots[head % kSlots] = {tick, hz};
    ring.head.store(head + 1, std::memory_order_release);
    return true;
  }

  // The tick step's, at tick now: takes the edges due by now on each
  // voice, up to the first that changes it; true with the station's tone
  // after them in *hz (the lowest voice that sounds, 0 for silence) when
  // it changed, false otherwise.
  bool TakeDue(uint64_t now, uint16_t* hz) {
    uint16_t sounding = 0;
    for (Ring& ring : rings_) {
      uint32_t tail = ring.tail.load(std::memory_order_relaxed);
      uint32_t head = ring.head.load(std::memory_order_acquire);
      // One change a voice a tick, so that no mark is lost, however late.
      while (tail != head && ring.slots[tail % kSlots].tick <= now) {
        uint16_t hz = ring.slots[tail % kSlots].hz;
        ++tail;
        if (hz != ring.hz) {
          ring.hz = hz;
          break;
        }
      }
      ring.tail.store(tail, std::memory_order_release);
      if (sounding == 0) sounding = ring.hz;
    }
    if (sounding == sounding_) return false;
    sounding_ = sounding;
    *hz = sounding;
    return true;
  }

 private:
  static_assert((kSlots & (kSlots - 1)) == 0,
                "a power of two, so that the counters wrap cleanly");
  struct Slot {
    uint64_t tick = 0;
    uint16_t hz = 0;
  };
  struct Ring {
    std::array<Slot, kSlots> slots{};
    std::atomic<uint32_t> head{0};
    std::atomic<uint32_t> tail{0};
    uint16_t hz = 0;  // the tick step's: the voice's tone as it stands
  };
  std::array<Ring, kVoices> rings_{};
  uint16_t sounding_ = 0;  // the tick step's
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_STATION_SCHEDULE_H_

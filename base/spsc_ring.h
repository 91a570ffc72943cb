// A fixed ring of small byte messages between exactly one producer thread
// and one consumer thread, without a lock: Push and Pop never wait and
// never allocate, so the foreground can hand the network thread what it
// publishes (and a client's receiving thread hand the foreground what
// came) without ever waiting on the other side.

#ifndef PAXMERE_BASE_SPSC_RING_H_
#define PAXMERE_BASE_SPSC_RING_H_

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

namespace paxmere {

template <size_t Slots, size_t Bytes>
class SpscRing {
 public:
  // The producer's: false (nothing queued) when the ring is full or bytes
  // is larger than a slot.
  bool Push(std::span<const uint8_t> bytes) {
    if (bytes.size() > Bytes) return false;
    uint32_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == Slots) return false;
    Slot& slot = slots_[head % Slots];
    std::copy(bytes.begin(), bytes.end(), slot.bytes.begin());
    slot.size = bytes.size();
    head_.store(head + 1, std::memory_order_release);
    return true;
  }
  // The consumer's: the oldest message into out (at least Bytes long);
  // its size, or -1 when the ring is empty.
  long Pop(uint8_t* out) {
    uint32_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return -1;
    const Slot& slot = slots_[tail % Slots];
    std::copy_n(slot.bytes.begin(), slot.size, out);
    long size = static_cast<long>(slot.size);
    tail_.store(tail + 1, std::memory_order_release);
    return size;
  }

 private:
  static_assert(Slots > 0 && (Slots & (Slots - 1)) == 0,
                "a power of two, so that the counters wrap cleanly");
  struct Slot {
    std::array<uint8_t, Bytes> bytes;
    size_t size = 0;
  };
  std::array<Slot, Slots> slots_{};
  std::atomic<uint32_t> head_{0};
  std::atomic<uint32_t> tail_{0};
};

}  // namespace paxmere

#endif  // PAXMERE_BASE_SPSC_RING_H_

/*
 * Carries messages through the server's one growing list. Publishing appends an entry with its
 * arrival tick; each receiver walks the list at its own position, so one entry can reach several
 * channels. Nothing is sent or received before Join.
 */
#include "platform/sim/memory_channel.h"

#include <algorithm>

namespace paxmere {

void MemoryServer::Post(const std::string& subject, int from, uint64_t now,
                        std::span<const uint8_t> bytes) {
  uint64_t delay = delay_ ? delay_(posted_.size()) : 0;
  posted_.push_back({subject, from, now + delay,
                     std::vector<uint8_t>(bytes.begin(), bytes.end())});
}

bool MemoryChannel::Join(const ChannelAddress& address, std::string*) {
  subject_ = address.subject;
  joined_ = true;
  return true;
}

bool MemoryChannel::Publish(std::span<const uint8_t> bytes) {
  if (!joined_ || bytes.size() > kMostChannelBytes) {
    ++lost_;
    return false;
  }
  server_->Post(subject_, id_, clock_(), bytes);
  return true;
}

bool MemoryChannel::Receive(ChannelMessage* message) {
  if (!joined_) return false;
  const auto& posted = server_->posted();
  // A server keeps one publisher's messages in order, as NATS does: each
  // arrives no earlier than the one its publisher sent before it.
  for (; next_ < posted.size(); ++next_) {
    const MemoryServer::Posted& post = posted[next_];
    // Indexes stay good while the list grows, where pointers into the vector would not.
    if (post.from != id_ && post.subject == subject_) waiting_.push_back(next_);
  }
  uint64_t now = clock_();
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
    const MemoryServer::Posted& post = posted[*it];
    if (post.arrives > now) continue;
    // If one publisher's messages are due at ticks 50 and 20, at tick 30 the second still waits
    // behind the first. Another publisher's due message may overtake both.
    bool behind = std::any_of(waiting_.begin(), it, [&](size_t earlier) {
      return posted[earlier].from == post.from;
    });
    if (behind) continue;
    message->size = std::min(post.bytes.size(), kMostChannelBytes);
    std::copy_n(post.bytes.begin(), message->size, message->bytes);
    waiting_.erase(it);
    return true;
  }
  return false;
}

}  // namespace paxmere

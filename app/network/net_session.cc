#include "app/network/net_session.h"

#include <algorithm>

#include "keyer/keying_trace.h"
#include "platform/platform.h"

namespace paxmere {

void NetSession::Reader::Append(const ShortString& letters) {
  // Nothing is heard yet before the first letter.
  if (letters.empty() || (text.empty() && letters.view() == " ")) return;
  text += letters.view();
  ++this->letters;
  if (text.size() > kTextKept) text.erase(0, text.size() - kTextKept);
}

NetSession::NetSession(MessageChannel* channel, const NetSessionSetup& setup)
    : channel_(channel),
      setup_(setup),
      batcher_(setup.call),
      boundary_(setup.call),
      playout_(setup.delayTicks) {}

NetSession::~NetSession() {
  // The voices fall silent after what is queued ahead, before the band is
  // given back: a tone queued for later would sound as the sidetone.
  uint64_t now = Host().TicksPassed();
  uint64_t last = 0;
  for (size_t i = 0; i < voices_.size(); ++i) {
    const Voice& voice = voices_[i];
    if (!voice.down && voice.tick <= now) continue;
    last = std::max({last, voice.tick + 1, now + 1});
    Host().ScheduleStationTone(static_cast<int>(i), voice.tick, 0);
  }
  if (last != 0) {
    Host().WaitUntil([last] { return Host().TicksPassed() >= last; });
  }
}

void NetSession::Tell(int sender, const Playout::Edge& edge, uint64_t now) {
  if (static_cast<int>(voices_.size()) <= sender) voices_.resize(sender + 1);
  Voice& voice = voices_[sender];
  // The tick step of now has run: a late edge sounds at the next, each
  // a tick after the one before, and a mark keeps its length, as in the
  // playout.
  uint64_t tick = edge.tick + (edge.down ? 0 : voice.shift);
  tick = std::max(tick, now + 1);
  if (voice.tick != 0) tick = std::max(tick, voice.tick + 1);
  if (edge.down) voice.shift = tick - edge.tick;
  voice.tick = tick;
  voice.down = edge.down;
  Host().ScheduleStationTone(sender, tick, edge.down ? setup_.pitch : 0);
}

bool NetSession::TakeChanged() {
  bool changed = changed_;
  changed_ = false;
  return changed;
}

void NetSession::Send(uint64_t now) {
  TraceRecord records[kTraceSlots];
  int taken = TakeKeyingTrace(records, kTraceSlots);
  for (int i = 0; i < taken; ++i) {
    const TraceRecord& record = records[i];
    batcher_.Add(record, now);
    uint8_t event = 0;
    if (record.step == TraceStep::DotEnd) event = Dot;
    if (record.step == TraceStep::DashEnd) event = Dash;
    if (record.step == TraceStep::LetterEnd) event = LetterEnd;
    if (record.step == TraceStep::WordGap) event = WordGap;
    if (event == 0) continue;
    ShortString letters = own_.walk.Take(event);
    if (letters.size() == 1 && letters[0] == EndOfWorkChar) {
      endOfWork_ = true;
      continue;
    }
    own_.Append(letters);
    changed_ = changed_ || !letters.empty();
  }
  while (std::optional<WireMessage> message = batcher_.Due(now)) {
    if (!channel_->Publish(EncodeWireMessage(*message))) ++unsent_;
  }
}

void NetSession::Hear(uint64_t now) {
  ChannelMessage received;
  WireMessage message;
  while (channel_->Receive(&received)) {
    BoundaryCounts before = boundary_.counts();
    if (boundary_.Accept(received.view(), now, &message)) {
      scheduled_.clear();
      int sender = playout_.Take(message, now, &scheduled_);
      for (const Playout::Edge& edge : scheduled_) Tell(sender, edge, now);
      while (static_cast<int>(heard_.size()) <= sender) {
        heard_.push_back(std::make_unique<Heard>(setup_.dotTicks));
      }
    }
    changed_ = changed_ || !(before == boundary_.counts());
  }
}

void NetSession::Play(uint64_t now) {
  // Every tick since the last is read, however late the foreground woke,
  // so that the decoders see the marks as they sound.
  uint64_t from = played_ == 0 || played_ >= now ? now : played_ + 1;
  played_ = now;
  for (uint64_t tick = from; tick <= now; ++tick) PlayTick(tick);
  for (size_t i = 0; i < voices_.size(); ++i) {
    // A key held too long, its key-up lost, was let up here.
    const Voice& voice = voices_[i];
    if (voice.down && voice.tick <= now &&
        !playout_.KeyDown(static_cast<int>(i))) {
      Tell(static_cast<int>(i), {now, false}, now);
    }
  }
}

void NetSession::PlayTick(uint64_t tick) {
  uint32_t late = playout_.lateMarks();
  playout_.Step(tick);
  changed_ = changed_ || late != playout_.lateMarks();
  for (size_t i = 0; i < heard_.size(); ++i) {
    uint32_t before = heard_[i]->reader.letters;
    heard_[i]->decoder.Tick(playout_.KeyDown(static_cast<int>(i)));
    changed_ = changed_ || before != heard_[i]->reader.letters;
  }
}

void NetSession::Step(uint64_t now) {
  Send(now);
  Hear(now);
  Play(now);
}

}  // namespace paxmere

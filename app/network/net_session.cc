#include "app/network/net_session.h"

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
  if (voice_) Host().StationToneOff();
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
      int sender = playout_.Take(message, now);
      while (static_cast<int>(heard_.size()) <= sender) {
        heard_.push_back(std::make_unique<Heard>(setup_.dotTicks));
      }
    }
    changed_ = changed_ || !(before == boundary_.counts());
  }
}

void NetSession::Play(uint64_t now) {
  uint32_t late = playout_.lateMarks();
  playout_.Step(now);
  changed_ = changed_ || late != playout_.lateMarks();
  bool voice = playout_.AnyKeyDown();
  if (voice != voice_) {
    voice_ = voice;
    if (voice) {
      Host().StationToneOn(setup_.pitch);
    } else {
      Host().StationToneOff();
    }
  }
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

/*
 * Merges tone changes and signal starts by tick, rendering up to each event with the old state
 * before applying it. The pitch, the mixer and the count of written samples carry over between
 * calls, so both lists must be in tick order. Finish comes last, as it clears the band's
 * conditions.
 */
#include "sound/tone_renderer.h"

#include <algorithm>

#include "base/tick.h"

namespace paxmere {

ToneRenderer::ToneRenderer(int sampleRate, const BandConditions& band,
                           SampleSink& sink)
    : mixer_(sampleRate), sink_(sink), sampleRate_(sampleRate) {
  mixer_.SetConditions(band);
}

bool ToneRenderer::Take(const std::vector<ToneChange>& changes,
                        const std::vector<QrmStart>& signals) {
  size_t next = 0;
  for (const ToneChange& change : changes) {
    for (; next < signals.size() && signals[next].tick <= change.tick;
         ++next) {
      if (!Start(signals[next])) return false;
    }
    if (!RenderUntil(change.tick)) return false;
    hz_ = change.hz;
  }
  for (; next < signals.size(); ++next) {
    if (!Start(signals[next])) return false;
  }
  return true;
}

bool ToneRenderer::Finish(uint64_t tick) {
  hz_ = 0;
  if (!RenderUntil(tick)) return false;
  // Cleared only after the closing silence, so the noise lasts through it and then falls within
  // one ramp.
  mixer_.SetConditions({});
  mixer_.StopQrm();
  return Render(mixer_.rampSamples());
}

bool ToneRenderer::Start(const QrmStart& start) {
  if (!RenderUntil(start.tick)) return false;
  mixer_.StartQrm(start.signal);
  return true;
}

bool ToneRenderer::RenderUntil(uint64_t tick) {
  // Worked out from the absolute tick, so rounding down does not add up; a target already reached
  // renders nothing and succeeds.
  uint64_t target = tick * kTickMicroseconds * sampleRate_ / 1000000;
  return target <= done_ || Render(target - done_);
}

bool ToneRenderer::Render(uint64_t count) {
  while (count > 0) {
    int block = static_cast<int>(std::min<uint64_t>(count, kBlock));
    mixer_.Render(0, hz_, buffer_, block);
    if (!sink_.Write(buffer_, block)) return false;
    done_ += block;
    count -= block;
  }
  return true;
}

}  // namespace paxmere

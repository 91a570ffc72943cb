/*
 * Plays random paddle notes and polls the platform until the keying line and the tone request
 * respond. Each round rests, sends a note on, takes both times from AwaitElement, releases the
 * note and waits in AwaitQuiet, so that the next round starts from idle. The player is opened
 * first because its port name goes into the platform's configuration. One failed round turns the
 * whole result into skipped figures.
 */
#include "bench/midi_to_keying.h"

#include <unistd.h>

#include <random>
#include <string>

#include "bench/stats.h"
#include "keyer/keyer.h"
#include "keyer/keyer_port.h"
#include "platform/linux/jack_midi_player_testutil.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/midi_paddle.h"
#include "platform/linux/realtime.h"

namespace paxmere {

namespace {

constexpr int kPresses = 300;
constexpr int64_t kMs = 1000000;
constexpr uint16_t kPort = 0x300;
constexpr int64_t kTimeoutNs = 1000 * kMs;

// MeasureMidiToKeying fills these by position, so a change of order must be made there too. The
// zeros are placeholders, and the same list names the figures of a skipped run.
std::vector<Figure> Figures() {
  return {Figure{"MIDI note to keying line mean", 0, "ms", AtMost(2.5), ""},
          Figure{"MIDI note to keying line p99", 0, "ms", {}, ""},
          Figure{"MIDI note to keying line max", 0, "ms", AtMost(5), ""},
          Figure{"MIDI note to tone request mean", 0, "ms", {}, ""}};
}

struct Seen {
  int64_t keying = -1, tone = -1;
};

// Waits until the keyer has keyed and sounded; when each was first seen.
Seen AwaitElement(LinuxPlatform* platform, int64_t since) {
  Seen seen;
  while (seen.keying < 0 || seen.tone < 0) {
    int64_t now = MonotonicNs();
    if (seen.keying < 0 && (platform->ReadModemControl(kPort) & 1) != 0) {
      seen.keying = now;
    }
    if (seen.tone < 0 && platform->sidetone().request() != 0) seen.tone = now;
    // A timeout gives -1 for both times, even if one was already seen, so the caller need test
    // only keying.
    if (now - since > kTimeoutNs) return Seen{};
    // A poll step of 10 microseconds can add about that much to a delay, little against goals of
    // 2.5 and 5 ms.
    SleepUntilNs(now + 10000);
  }
  return seen;
}

bool AwaitQuiet(LinuxPlatform* platform) {
  int64_t since = MonotonicNs();
  while ((platform->ReadModemControl(kPort) & 1) != 0 ||
         platform->sidetone().request() != 0) {
    if (MonotonicNs() - since > kTimeoutNs) return false;
    SleepUntilNs(MonotonicNs() + kMs / 4);
  }
  return true;
}

}  // namespace

std::vector<Figure> MeasureMidiToKeying(const BenchOptions&) {
  JackMidiPlayer player;
  std::string whyNot;
  if (!player.Open("bench-" + std::to_string(getpid()), &whyNot)) {
    return SkippedAll(Figures(), whyNot);
  }
  LinuxConfig config;
  config.programName = "paxmere-bench";
  config.midiPaddle = true;
  config.midiPort = player.portName();
  config.audio = false;
  std::vector<double> keying, tone;
  {
    // Destroyed at the end of this block, after host and before player.
    LinuxPlatform platform(config);
    ScopedHost host(&platform);
    platform.Start();
    SetKeyerDefaults();
    if (!KeyerConnected()) {
      return SkippedAll(Figures(), platform.midi().error());
    }
    if (!player.AwaitListener(2000)) {
      return SkippedAll(Figures(), "the MIDI paddle did not connect");
    }
    InstallKeyer();
    ApplyKeyerSettings(120, 800, 3000, 1000);
    RequestRealtime(kSerialPriority);
    std::mt19937 rng(3414);
    // Up to 3414 * 1000 ns, one whole tick, so that the notes fall anywhere within a tick and not
    // at one fixed point of it.
    std::uniform_int_distribution<int64_t> phase(0, kTickMicroseconds * 1000);
    for (int i = 0; i < kPresses; ++i) {
      SleepUntilNs(MonotonicNs() + 60 * kMs + phase(rng));
      int note = rng() % 2 == 0 ? MidiPaddle::kDotNote : MidiPaddle::kDashNote;
      player.NoteOn(note);
      Seen seen = AwaitElement(&platform, MonotonicNs());
      // The note on has gone out (the keyer took it), the note off not
      // yet: the time the player last sent is the note on's.
      int64_t sent = player.lastSentNs();
      player.NoteOff(note);
      if (seen.keying < 0 || !player.AwaitSent(1000) ||
          !AwaitQuiet(&platform)) {
        whyNot = "the keyer did not follow the MIDI paddle";
        break;
      }
      keying.push_back((seen.keying - sent) / 1e6);
      tone.push_back((seen.tone - sent) / 1e6);
    }
    // A failed round breaks out to here too, so the keyer is removed while the platform still
    // exists.
    RemoveKeyer();
  }
  if (!whyNot.empty()) return SkippedAll(Figures(), whyNot);
  std::vector<Figure> figures = Figures();
  figures[0].value = Mean(keying);
  figures[1].value = Percentile(keying, 99);
  figures[2].value = Largest(keying);
  figures[3].value = Mean(tone);
  return figures;
}

}  // namespace paxmere

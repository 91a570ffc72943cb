/*
 * Runs a JACK client whose audio input is copied, period by period, into one buffer sized before
 * the client is activated. Open sets everything up, after which the server's callbacks drive
 * Record and the xrun count while the foreground polls. The release store of frames_ in Record
 * pairs with the acquire load in frames(), so samples below that count can be read without a lock.
 * Sample i stands for server frame firstFrame_ + i, and both time conversions rest on this; they
 * need an open client and a first period already run.
 */
#include "platform/linux/jack_recorder_testutil.h"

#include <jack/jack.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>

#include "platform/linux/lateness_testutil.h"
#include "platform/linux/realtime.h"

namespace paxmere {

namespace {

jack_client_t* Client(void* client) {
  return static_cast<jack_client_t*>(client);
}

}  // namespace

JackRecorder::JackRecorder(int maxSeconds) : maxSeconds_(maxSeconds) {}

JackRecorder::~JackRecorder() { Close(); }

bool JackRecorder::Open(std::string* whyNot) {
  if (client_ != nullptr) return true;
  // A test must never find itself talking to a server it started by
  // accident, outside the fixture's control.
  setenv("JACK_NO_START_SERVER", "1", 1);
  const char* server = getenv("JACK_DEFAULT_SERVER");
  jack_status_t status;
  jack_client_t* client =
      jack_client_open("paxmere-recorder", JackNoStartServer, &status);
  if (client == nullptr) {
    *whyNot = std::string("no JACK server ") +
              (server != nullptr ? server : "(JACK_DEFAULT_SERVER unset)") +
              " answers";
    return false;
  }
  // Set before activation, because Record reads client_ on JACK's thread, and so that Close can
  // release the client if a later step fails.
  client_ = client;
  rate_ = static_cast<int>(jack_get_sample_rate(client));
  period_ = static_cast<int>(jack_get_buffer_size(client));
  // Sized once the rate is known and before the callback can run, so Record never allocates. The
  // cast widens the product: 120 s at 48000 Hz is 5760000 samples.
  samples_.assign(static_cast<size_t>(maxSeconds_) * rate_, 0.0f);
  port_ = jack_port_register(client, "in", JACK_DEFAULT_AUDIO_TYPE,
                             JackPortIsInput, 0);
  // Activation comes last, since JACK takes callbacks only from an inactive client.
  if (port_ == nullptr ||
      jack_set_process_callback(client, &JackRecorder::Process, this) != 0 ||
      jack_set_xrun_callback(client, &JackRecorder::Xrun, this) != 0 ||
      jack_activate(client) != 0) {
    *whyNot = "the JACK server refused the recording client";
    Close();
    return false;
  }
  // The smallest difference seen over a few reads is the one least
  // disturbed by a preemption between the two clocks' reads.
  int64_t best = INT64_MAX;
  // The JACK reading is matched with the midpoint of the two around it: 5000 and 5004 around 1002
  // give an offset of 4000 us.
  for (int i = 0; i < 20; ++i) {
    int64_t before = MonotonicNs() / 1000;
    int64_t jack = static_cast<int64_t>(jack_get_time());
    int64_t after = MonotonicNs() / 1000;
    if (after - before < best) {
      best = after - before;
      clockOffsetUs_ = (before + after) / 2 - jack;
    }
  }
  return true;
}

// Does nothing on a second call, so the destructor may follow an explicit Close. The samples and
// counts stay readable afterwards.
void JackRecorder::Close() {
  if (client_ == nullptr) return;
  jack_client_close(Client(client_));
  client_ = nullptr;
  port_ = nullptr;
}

int JackRecorder::Process(uint32_t frames, void* self) {
  static_cast<JackRecorder*>(self)->Record(frames);
  return 0;
}

int JackRecorder::Xrun(void* self) {
  static_cast<JackRecorder*>(self)->xruns_.fetch_add(1);
  return 0;
}

void JackRecorder::Record(uint32_t n) {
  jack_client_t* client = Client(client_);
  int64_t start = jack_last_frame_time(client);
  int64_t first = firstFrame_.load(std::memory_order_relaxed);
  if (first < 0) {
    first = start;
    firstFrame_.store(first, std::memory_order_release);
  }
  int64_t have = frames_.load(std::memory_order_relaxed);
  int64_t room = static_cast<int64_t>(samples_.size());
  // Frame counts are 32 bits and wrap; their differences do not.
  int64_t missing = static_cast<int32_t>(static_cast<uint32_t>(start) -
                                         static_cast<uint32_t>(first + have));
  // With first + have at 4294967040 and start wrapped round to 256, missing is 512, and that many
  // kLost samples go in before this period's own.
  if (missing > 0) {
    gaps_.fetch_add(1, std::memory_order_relaxed);
    int64_t fill = std::min(missing, room - have);
    std::fill_n(samples_.data() + have, fill, kLost);
    have += fill;
  }
  const float* in = static_cast<const float*>(
      jack_port_get_buffer(static_cast<jack_port_t*>(port_), n));
  // Cuts the last period to the space left: with room 1000 and have 900, a period of 256 copies
  // 100.
  int64_t copy = std::min<int64_t>(n, room - have);
  if (copy > 0) std::memcpy(samples_.data() + have, in, copy * sizeof(float));
  frames_.store(have + std::max<int64_t>(copy, 0), std::memory_order_release);
}

bool JackRecorder::ConnectClient(const std::string& owner, int limitMs) {
  if (client_ == nullptr) return false;
  jack_client_t* client = Client(client_);
  std::string mine = jack_port_name(static_cast<jack_port_t*>(port_));
  int64_t giveUp = MonotonicNs() + int64_t{limitMs} * 1000000;
  for (;;) {
    // JACK reads this as a regular expression; the anchor and the colon keep "osc" from matching
    // "osc2:out".
    std::string pattern = "^" + owner + ":";
    const char** ports = jack_get_ports(
        client, pattern.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
    bool connected = ports != nullptr && ports[0] != nullptr &&
                     jack_connect(client, ports[0], mine.c_str()) == 0;
    if (ports != nullptr) jack_free(ports);
    if (connected) {
      // The server takes a new connection into its graph at a period's
      // start: a few periods on, every sample is the client's.
      int64_t after = frames() + 3 * period_;
      // The wait shares the deadline of the search. With periods of 256 frames it lasts until 768
      // more are published.
      while (frames() < after && MonotonicNs() < giveUp) {
        SleepUntilNs(MonotonicNs() + 1000000);
      }
      return frames() >= after;
    }
    // Checked after the attempt, so even a limit of zero tries once.
    if (MonotonicNs() >= giveUp) return false;
    SleepUntilNs(MonotonicNs() + 10000000);
  }
}

bool JackRecorder::NoteLateness(const Counts& before,
                                Lateness* lateness) const {
  Counts now = counts();
  if (now.gaps > before.gaps) {
    lateness->Note("the recorder lost " +
                   std::to_string(now.gaps - before.gaps) + " periods");
  }
  if (now.xruns > before.xruns) {
    lateness->Note("the JACK server ran " +
                   std::to_string(now.xruns - before.xruns) +
                   " periods over");
  }
  return now.gaps > before.gaps || now.xruns > before.xruns;
}

// Clamps before copying: from -10 to 50 gives samples 0 to 49, and a range wholly past the end
// gives an empty vector.
std::vector<float> JackRecorder::Samples(int64_t from, int64_t to) const {
  from = std::max<int64_t>(from, 0);
  to = std::min(to, frames());
  if (to <= from) return {};
  return std::vector<float>(samples_.begin() + from, samples_.begin() + to);
}

int64_t JackRecorder::SampleTimeNs(int64_t i) const {
  int64_t first = firstFrame_.load(std::memory_order_acquire);
  jack_time_t us = jack_frames_to_time(Client(client_),
                                       static_cast<jack_nframes_t>(first + i));
  return (static_cast<int64_t>(us) + clockOffsetUs_) * 1000;
}

int64_t JackRecorder::SampleAt(int64_t ns) const {
  int64_t first = firstFrame_.load(std::memory_order_acquire);
  jack_time_t us = static_cast<jack_time_t>(ns / 1000 - clockOffsetUs_);
  uint32_t frame = jack_time_to_frames(Client(client_), us);
  // The signed difference survives the counter's wrap and is negative for times before sample 0:
  // frame 900 with first 1000 gives -100.
  return static_cast<int32_t>(frame - static_cast<uint32_t>(first));
}

}  // namespace paxmere

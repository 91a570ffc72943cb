#include "platform/linux/midi_paddle.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <cctype>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <sstream>

namespace paxmere {

namespace {

constexpr const char* kClientName = "paxmere";
constexpr const char* kPortName = "paddle";

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
void QuietJack(const char*) {}

// RtMidi, the ALSA library and libjack write their complaints to standard
// error, which is the terminal the trainer draws on; what matters of them
// reaches the user through error() instead. While one of these lives,
// RtMidi's clients are made and connected without a word.
class Hush {
 public:
  Hush() {
    static std::once_flag once;
    // libjack may complain at any time (a server that went away), so it
    // stays quiet for good.
    std::call_once(once, [] {
      jack_set_error_function(QuietJack);
      jack_set_info_function(QuietJack);
    });
    snd_lib_error_set_handler(QuietAlsa);
    saved_ = std::cerr.rdbuf(sink_.rdbuf());
  }
  ~Hush() {
    std::cerr.rdbuf(saved_);
    snd_lib_error_set_handler(nullptr);
  }
  Hush(const Hush&) = delete;
  Hush& operator=(const Hush&) = delete;

 private:
  std::ostringstream sink_;
  std::streambuf* saved_;
};

// RtMidi reports through this once a client exists; it never throws then.
void KeepError(RtMidiError::Type type, const std::string& text, void* kept) {
  if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) {
    return;
  }
  if (kept != nullptr) *static_cast<std::string*>(kept) = text;
}

void OnMessage(double, std::vector<unsigned char>* message, void* paddle) {
  static_cast<MidiPaddle*>(paddle)->Take(message->data(), message->size());
}

std::string SystemName(RtMidi::Api api) {
  switch (api) {
    case RtMidi::LINUX_ALSA:
      return "ALSA";
    case RtMidi::UNIX_JACK:
      return "JACK";
    default:
      return RtMidi::getApiDisplayName(api);
  }
}

// One RtMidi input client of each system that can be reached, and the
// inputs each offers, in the order RtMidi lists them.
struct Clients {
  std::vector<std::unique_ptr<RtMidiIn>> clients;
  std::vector<MidiInput> inputs;
  std::vector<std::pair<RtMidiIn*, unsigned>> where;
  std::string error;  // kept by the clients' error callback

  Clients() {
    Hush hush;
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    for (RtMidi::Api api : apis) {
      std::unique_ptr<RtMidiIn> in;
      try {
        in = std::make_unique<RtMidiIn>(api, kClientName);
      } catch (const RtMidiError&) {
        continue;  // that system is not there
      }
      in->setErrorCallback(KeepError, &error);
      unsigned count = in->getPortCount();
      for (unsigned i = 0; i < count; ++i) {
        std::string name = in->getPortName(i);
        if (name.empty()) continue;
        inputs.push_back({name, SystemName(api)});
        where.emplace_back(in.get(), i);
      }
      clients.push_back(std::move(in));
    }
  }

  // The client that offers input i, taken out of the others.
  std::unique_ptr<RtMidiIn> Take(size_t i) {
    for (auto& client : clients) {
      if (client.get() == where[i].first) return std::move(client);
    }
    return nullptr;
  }
};

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

std::vector<MidiInput> MidiInputs() { return Clients().inputs; }

std::vector<std::string> MidiInputList(const std::vector<MidiInput>& inputs) {
  if (inputs.empty()) {
    return {
        "No MIDI inputs found: neither an ALSA sequencer nor a JACK "
        "server offers one."};
  }
  std::vector<std::string> lines = {
      "MIDI inputs (choose one with --paddle=midi:NUMBER or "
      "--paddle=midi:NAME):"};
  for (size_t i = 0; i < inputs.size(); ++i) {
    lines.push_back("  " + std::to_string(i + 1) + "  " + inputs[i].name +
                    " (" + inputs[i].system + ")");
  }
  return lines;
}

void PrintMidiInputs() {
  for (const std::string& line : MidiInputList(MidiInputs())) {
    std::printf("%s\n", line.c_str());
  }
}

int ChooseMidiInput(const std::vector<MidiInput>& inputs,
                    const std::string& choice, std::string* error) {
  if (inputs.empty()) {
    *error = "no MIDI input found for --paddle=midi:" + choice;
    return -1;
  }
  if (AllDigits(choice)) {
    size_t number = choice.size() > 9 ? 0 : std::stoul(choice);
    if (number >= 1 && number <= inputs.size()) {
      return static_cast<int>(number - 1);
    }
    *error = "there is no MIDI input number " + choice + " (1 to " +
             std::to_string(inputs.size()) + ")";
    return -1;
  }
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (inputs[i].name == choice) return static_cast<int>(i);
  }
  std::vector<size_t> found;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (inputs[i].name.find(choice) != std::string::npos) found.push_back(i);
  }
  if (found.size() == 1) return static_cast<int>(found[0]);
  if (found.empty()) {
    *error = "no MIDI input is called '" + choice + "'";
  } else {
    *error = "'" + choice + "' is part of the names of several MIDI inputs:";
    for (size_t i : found) *error += " '" + inputs[i].name + "'";
  }
  return -1;
}

MidiPaddle::MidiPaddle() = default;

MidiPaddle::~MidiPaddle() { Close(); }

bool MidiPaddle::Open(const std::string& choice) {
  if (isOpen()) return true;
  Clients clients;
  int index = ChooseMidiInput(clients.inputs, choice, &error_);
  if (index < 0) return false;
  std::unique_ptr<RtMidiIn> in = clients.Take(index);
  const MidiInput& input = clients.inputs[index];
  {
    Hush hush;
    clients.error.clear();
    in->setCallback(OnMessage, this);
    // RtMidi opens an input by its place in the list, which moves as
    // other programs come and go: find it again at the last moment.
    unsigned port = clients.where[index].second;
    unsigned count = in->getPortCount();
    for (unsigned i = 0; i < count; ++i) {
      if (in->getPortName(i) == input.name) port = i;
    }
    in->openPort(port, kPortName);
  }
  if (!in->isPortOpen() || !clients.error.empty()) {
    error_ = "cannot open the MIDI input " + input.name + ": " +
             (clients.error.empty() ? "RtMidi gives no reason" : clients.error);
    in->cancelCallback();
    return false;
  }
  // From here on RtMidi's complaints go nowhere: clients.error goes away.
  in->setErrorCallback(KeepError, nullptr);
  inputName_ = input.name + " (" + input.system + ")";
  error_.clear();
  in_ = std::move(in);
  open_.store(true, std::memory_order_release);
  return true;
}

void MidiPaddle::Close() {
  if (!isOpen()) return;
  open_.store(false, std::memory_order_release);
  {
    Hush hush;
    in_->closePort();
    in_.reset();  // no message is delivered after this
  }
  notes_.store(0, std::memory_order_release);
}

void MidiPaddle::Take(const uint8_t* message, size_t size) {
  messages_.fetch_add(1, std::memory_order_relaxed);
  std::optional<MidiLeverChange> change = MidiLeverMove(message, size);
  if (!change) return;
  if (change->closes) {
    notes_.fetch_or(change->note, std::memory_order_release);
  } else {
    notes_.fetch_and(static_cast<uint8_t>(~change->note),
                     std::memory_order_release);
  }
}

}  // namespace paxmere

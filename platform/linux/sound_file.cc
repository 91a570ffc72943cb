#include "platform/linux/sound_file.h"

#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>

#include "files/posix_write.h"

namespace paxmere {

struct SoundFile::Channel {
  std::unique_ptr<SoundBytes> bytes;
  // The system's reason the first failed write gave; 0 while none failed.
  // The library would not pass every failure on (the MP3 and Ogg encoders
  // buffer, and say nothing or only "internal error" when the disk fills),
  // so the file counts as written only while this stays 0.
  int code = 0;
};

namespace {

struct Format {
  const char* extension;
  int format;
};

// WAV is written as RF64, which the library turns back into a plain WAV
// file at the close when the whole is under 4 GiB: WAV's sizes have 32
// bits, which a render of some twelve hours would wrap.
constexpr Format kFormats[] = {
    {".wav", SF_FORMAT_RF64 | SF_FORMAT_PCM_16},
    {".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    {".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {".mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
};

// The check covers rate and channel count too, so the answer holds for mono at this rate.
bool Writable(int format, int sampleRate) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = format;
  return sf_format_check(&info) != 0;
}

// Only path is folded to lower case, so extension must already be lower case: "A.WAV" matches
// ".wav".
bool EndsWith(const std::string& path, const std::string& extension) {
  if (path.size() < extension.size()) return false;
  for (size_t i = 0; i < extension.size(); ++i) {
    char c = path[path.size() - extension.size() + i];
    if (std::tolower(static_cast<unsigned char>(c)) != extension[i]) {
      return false;
    }
  }
  return true;
}

// The format name's extension asks for; nullptr with the reason when the
// library here cannot write it.
const Format* FormatFor(const std::string& name, int sampleRate,
                        std::string* error) {
  for (const Format& f : kFormats) {
    if (EndsWith(name, f.extension) && Writable(f.format, sampleRate)) {
      return &f;
    }
  }
  *error = "cannot write audio of that kind (the name ends in one of: " +
           SoundFile::Extensions() + ")";
  return nullptr;
}

// The temporary file of the save.
class DescriptorBytes : public SoundBytes {
 public:
  explicit DescriptorBytes(int fd) : fd_(fd) {}

  int64_t Write(const void* data, int64_t size, int* code) override {
    const char* from = static_cast<const char*>(data);
    int64_t done = 0;
    while (done < size) {
      ssize_t n = ::write(fd_, from + done, static_cast<size_t>(size - done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        *code = errno;
        break;
      }
      done += n;
    }
    return done;
  }
  int64_t Read(void* data, int64_t size) override {
    ssize_t n;
    do {
      n = ::read(fd_, data, static_cast<size_t>(size));
    } while (n < 0 && errno == EINTR);
    return n;
  }
  int64_t Seek(int64_t offset, int whence) override {
    return ::lseek(fd_, offset, whence);
  }
  int64_t Length() override {
    struct stat st;
    return ::fstat(fd_, &st) == 0 ? st.st_size : -1;
  }

 private:
  int fd_;
};

// The library's calls for the file's bytes, on its channel.
sf_count_t LengthOf(void* channel) {
  return static_cast<SoundFile::Channel*>(channel)->bytes->Length();
}
sf_count_t SeekIn(sf_count_t offset, int whence, void* channel) {
  return static_cast<SoundFile::Channel*>(channel)->bytes->Seek(offset, whence);
}
sf_count_t ReadFrom(void* data, sf_count_t size, void* channel) {
  return static_cast<SoundFile::Channel*>(channel)->bytes->Read(data, size);
}
sf_count_t WriteTo(const void* data, sf_count_t size, void* channel) {
  auto* c = static_cast<SoundFile::Channel*>(channel);
  // Once a write has failed the file is given up, and what the library
  // still writes goes nowhere. The library is told every write went
  // through: its encoders' ways out of a failed one leak what they hold
  // (Ogg's) or worse, while the failure is known here all the same and
  // ends the file at the next Write or at Close.
  if (c->code == 0) {
    int code = 0;
    if (c->bytes->Write(data, size, &code) < size) {
      c->code = code != 0 ? code : EIO;
    }
  }
  return size;
}
sf_count_t PositionIn(void* channel) {
  return static_cast<SoundFile::Channel*>(channel)->bytes->Seek(0, SEEK_CUR);
}

const SF_VIRTUAL_IO kChannelCalls = {LengthOf, SeekIn, ReadFrom, WriteTo,
                                     PositionIn};

// The signals that end the program, each of which must take the temporary
// file of an unfinished save with it.
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr size_t kEndSignalCount = std::size(kEndSignals);

// The save that the handlers undo: that of the one sound file open, as
// paxmere writes one at a time (a second one open meanwhile is not kept
// from signals).
std::atomic<const PosixReplacement*> guarded{nullptr};
struct sigaction previousActions[kEndSignalCount];
bool handled[kEndSignalCount];
struct sigaction previousFileSizeAction;

void OnEndSignal(int sig) {
  const PosixReplacement* save = guarded.load();
  if (save != nullptr) save->RemoveTemporaryFromSignal();
  for (size_t i = 0; i < kEndSignalCount; ++i) {
    if (kEndSignals[i] == sig) sigaction(sig, &previousActions[i], nullptr);
  }
  raise(sig);
}

void Guard(const PosixReplacement* save) {
  const PosixReplacement* none = nullptr;
  if (!guarded.compare_exchange_strong(none, save)) return;
  for (size_t i = 0; i < kEndSignalCount; ++i) {
    // An ignored signal (a hang-up under nohup) stays ignored.
    struct sigaction now;
    sigaction(kEndSignals[i], nullptr, &now);
    handled[i] = now.sa_handler != SIG_IGN;
    if (!handled[i]) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnEndSignal;
    action.sa_flags = SA_NODEFER | SA_RESETHAND;
    sigfillset(&action.sa_mask);
    sigaction(kEndSignals[i], &action, &previousActions[i]);
  }
  // Past a file size limit (ulimit -f) the kernel would end the program
  // with a core, leaving the temporary file; ignored, the write fails with
  // EFBIG, which is reported as a full disk is.
  struct sigaction ignore;
  std::memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previousFileSizeAction);
}

void Unguard(const PosixReplacement* save) {
  if (save == nullptr || guarded.load() != save) return;
  for (size_t i = 0; i < kEndSignalCount; ++i) {
    if (handled[i]) sigaction(kEndSignals[i], &previousActions[i], nullptr);
  }
  sigaction(SIGXFSZ, &previousFileSizeAction, nullptr);
  guarded.store(nullptr);
}

}  // namespace

std::unique_ptr<SoundFile> SoundFile::Create(const std::string& path,
                                             int sampleRate,
                                             std::string* error) {
  if (FormatFor(path, sampleRate, error) == nullptr) return nullptr;
  auto replacement = std::make_unique<PosixReplacement>();
  if (!replacement->Begin(path, error)) return nullptr;
  Guard(replacement.get());
  auto bytes = std::make_unique<DescriptorBytes>(replacement->descriptor());
  return Open(std::move(bytes), std::move(replacement), path, sampleRate,
              error);
}

std::unique_ptr<SoundFile> SoundFile::CreateOn(
    std::unique_ptr<SoundBytes> bytes, const std::string& name, int sampleRate,
    std::string* error) {
  return Open(std::move(bytes), nullptr, name, sampleRate, error);
}

std::unique_ptr<SoundFile> SoundFile::Open(
    std::unique_ptr<SoundBytes> bytes,
    std::unique_ptr<PosixReplacement> replacement, const std::string& name,
    int sampleRate, std::string* error) {
  std::unique_ptr<SoundFile> out(
      new SoundFile(std::move(bytes), std::move(replacement)));
  const Format* format = FormatFor(name, sampleRate, error);
  if (format == nullptr) return nullptr;
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = format->format;
  SF_VIRTUAL_IO calls = kChannelCalls;
  out->file_ = sf_open_virtual(&calls, SFM_WRITE, &info, out->channel_.get());
  if (out->file_ == nullptr || out->channel_->code != 0) {
    *error = out->channel_->code != 0 ? std::strerror(out->channel_->code)
                                      : sf_strerror(nullptr);
    return nullptr;
  }
  if ((format->format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64 &&
      sf_command(out->file_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE) !=
          SF_TRUE) {
    *error = "the sound library cannot write WAV files of any length";
    return nullptr;
  }
  return out;
}

SoundFile::SoundFile(std::unique_ptr<SoundBytes> bytes,
                     std::unique_ptr<PosixReplacement> replacement)
    : channel_(std::make_unique<Channel>()),
      replacement_(std::move(replacement)) {
  channel_->bytes = std::move(bytes);
}

SoundFile::~SoundFile() { Discard(); }

std::string SoundFile::WriteError() const {
  if (channel_->code != 0) return std::strerror(channel_->code);
  return file_ != nullptr ? sf_strerror(file_)
                          : "the file could not be written";
}

bool SoundFile::Write(const float* samples, int count) {
  if (file_ == nullptr || !error_.empty()) return false;
  if (sf_write_float(file_, samples, count) != count || channel_->code != 0) {
    error_ = WriteError();
    return false;
  }
  return true;
}

bool SoundFile::Close(std::string* error) {
  if (file_ != nullptr) {
    // What the encoders still hold is written here, and the header.
    int closed = sf_close(file_);
    file_ = nullptr;
    if (error_.empty() && channel_->code != 0) {
      error_ = std::strerror(channel_->code);
    } else if (error_.empty() && closed != 0) {
      error_ = sf_error_number(closed);
    }
  }
  if (error_.empty() && replacement_ != nullptr) {
    replacement_->Commit(true, &error_);
  }
  if (error_.empty()) {
    Unguard(replacement_.get());
    replacement_.reset();
    return true;
  }
  *error = error_;
  Discard();
  return false;
}

void SoundFile::Discard() {
  if (file_ != nullptr) sf_close(file_);
  file_ = nullptr;
  if (replacement_ != nullptr) {
    replacement_->Abandon();
    Unguard(replacement_.get());
    replacement_.reset();
  }
}

std::string SoundFile::Extensions() {
  std::string list;
  for (const Format& f : kFormats) {
    if (!Writable(f.format, 48000)) continue;
    if (!list.empty()) list += ", ";
    list += f.extension;
  }
  return list;
}

}  // namespace paxmere

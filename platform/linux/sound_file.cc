/*
 * Picks a libsndfile format from the path's extension and streams mono float samples into the
 * file. Create checks the format and opens the file before a SoundFile exists, so each object
 * starts with an open handle. The first failed Write stays in error_, which blocks later writes
 * and makes Close fail. path_ also marks the file as unfinished: a successful Close clears it,
 * while Discard, run by the destructor, unlinks whatever it still names.
 */
#include "platform/linux/sound_file.h"

#include <sndfile.h>
#include <unistd.h>

#include <cctype>
#include <string>

namespace paxmere {

namespace {

struct Format {
  const char* extension;
  int format;
};

constexpr Format kFormats[] = {
    {".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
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

}  // namespace

std::unique_ptr<SoundFile> SoundFile::Create(const std::string& path,
                                             int sampleRate,
                                             std::string* error) {
  const Format* chosen = nullptr;
  for (const Format& f : kFormats) {
    if (EndsWith(path, f.extension)) chosen = &f;
  }
  if (chosen == nullptr || !Writable(chosen->format, sampleRate)) {
    *error = "cannot write audio of that kind (the name ends in one of: " +
             Extensions() + ")";
    return nullptr;
  }
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = chosen->format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    *error = sf_strerror(nullptr);
    return nullptr;
  }
  return std::unique_ptr<SoundFile>(new SoundFile(file, path));
}

SoundFile::SoundFile(SNDFILE* file, std::string path)
    : file_(file), path_(std::move(path)) {}

SoundFile::~SoundFile() { Discard(); }

bool SoundFile::Write(const float* samples, int count) {
  if (file_ == nullptr || !error_.empty()) return false;
  if (sf_write_float(file_, samples, count) != count) {
    error_ = sf_strerror(file_);
    return false;
  }
  return true;
}

bool SoundFile::Close(std::string* error) {
  // The handle is closed even after a failed write, and the earlier write error is the one kept.
  if (file_ != nullptr && sf_close(file_) != 0 && error_.empty()) {
    error_ = "the file could not be finished";
  }
  // Cleared before Discard can run, which would otherwise close the same handle twice.
  file_ = nullptr;
  if (error_.empty()) {
    path_.clear();
    return true;
  }
  *error = error_;
  Discard();
  return false;
}

void SoundFile::Discard() {
  if (file_ != nullptr) sf_close(file_);
  file_ = nullptr;
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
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

// A sound file written through libsndfile, mono at one sample rate: the
// Morse audio files that `paxmere --render` makes. The format follows the
// file name's extension (.wav, .flac, .ogg, .mp3, as far as the library on
// the machine has them). A file that could not be written whole is removed,
// so that a failed render leaves nothing that looks like a result.

#ifndef PAXMERE_PLATFORM_LINUX_SOUND_FILE_H_
#define PAXMERE_PLATFORM_LINUX_SOUND_FILE_H_

#include <memory>
#include <string>

#include "sound/sample_sink.h"

typedef struct sf_private_tag SNDFILE;

namespace paxmere {

class SoundFile : public SampleSink {
 public:
  // Creates path (replacing a file of that name); nullptr with the reason
  // in *error when the extension names no format the library can write or
  // the file cannot be created.
  static std::unique_ptr<SoundFile> Create(const std::string& path,
                                           int sampleRate, std::string* error);
  // Without Close, the file is incomplete and is removed.
  ~SoundFile() override;
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  bool Write(const float* samples, int count) override;
  // Finishes the file; false with the reason (and the file removed) when
  // any write or the close failed.
  bool Close(std::string* error);

  // Why a write failed; empty while every write succeeded.
  const std::string& error() const { return error_; }

  // The extensions this machine's library can write, for the help text.
  static std::string Extensions();

 private:
  SoundFile(SNDFILE* file, std::string path);
  void Discard();

  SNDFILE* file_;
  std::string path_;
  std::string error_;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_SOUND_FILE_H_

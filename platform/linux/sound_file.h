// A sound file written through libsndfile, mono at one sample rate: the
// Morse audio files that `paxmere --render` makes. The format follows the
// file name's extension (.wav, .flac, .ogg, .mp3, as far as the library on
// the machine has them). The file is saved as the trainer saves every file
// (files/posix_write.h): the library writes a temporary file beside it,
// which takes its place only once Close has found every byte written and
// flushed. Until then, whatever fails, and whatever ends the program, the
// old file stands as it was.

#ifndef PAXMERE_PLATFORM_LINUX_SOUND_FILE_H_
#define PAXMERE_PLATFORM_LINUX_SOUND_FILE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "sound/sample_sink.h"

typedef struct sf_private_tag SNDFILE;

namespace paxmere {

class PosixReplacement;

// Where the library puts a sound file's bytes: written in order, with
// seeks back to fill in the header and reads of what was written. The
// temporary file of the save on the machine; what tests put in its place.
class SoundBytes {
 public:
  virtual ~SoundBytes() = default;
  // Writes size bytes at the position: how many were, fewer (down to -1)
  // with the system's reason, an errno, in *code.
  virtual int64_t Write(const void* data, int64_t size, int* code) = 0;
  // Reads up to size bytes from the position: how many, -1 on failure.
  virtual int64_t Read(void* data, int64_t size) = 0;
  // Moves the position as lseek does: the new one, -1 on failure.
  virtual int64_t Seek(int64_t offset, int whence) = 0;
  virtual int64_t Length() = 0;
};

class SoundFile : public SampleSink {
 public:
  // Begins to replace path (or to make it); nullptr with the reason in
  // *error when the extension names no format the library can write, or
  // path is one the trainer's saves may not replace (files/posix_write.h)
  // or has no directory to be made in. While the file is open, a signal
  // INT, TERM or HUP removes what was written before it ends the program
  // (a KILL leaves the temporary file for the trainer's next start), and a
  // file size limit fails the write as a full disk does.
  static std::unique_ptr<SoundFile> Create(const std::string& path,
                                           int sampleRate, std::string* error);
  // The same into bytes, the kind chosen by name's extension: for tests.
  static std::unique_ptr<SoundFile> CreateOn(std::unique_ptr<SoundBytes> bytes,
                                             const std::string& name,
                                             int sampleRate,
                                             std::string* error);
  // Without Close, the file is incomplete: the old one stays.
  ~SoundFile() override;
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  // False once any write has failed, the reason in error().
  bool Write(const float* samples, int count) override;
  // Finishes the file and puts it in place; false with the reason (and
  // the old file as it was) when any write, the library's close or the
  // flush to disk failed.
  bool Close(std::string* error);

  // Why a write failed: the system's reason where it gave one; empty while
  // every write succeeded.
  const std::string& error() const { return error_; }

  // The extensions this machine's library can write, for the help text.
  static std::string Extensions();

  // The bytes as the library reaches them, for its calls (sound_file.cc).
  struct Channel;

 private:
  SoundFile(std::unique_ptr<SoundBytes> bytes,
            std::unique_ptr<PosixReplacement> replacement);
  static std::unique_ptr<SoundFile> Open(
      std::unique_ptr<SoundBytes> bytes,
      std::unique_ptr<PosixReplacement> replacement, const std::string& name,
      int sampleRate, std::string* error);
  // The reason a write failed for: the system's where the bytes gave
  // one, else the library's.
  std::string WriteError() const;
  void Discard();

  std::unique_ptr<Channel> channel_;
  std::unique_ptr<PosixReplacement> replacement_;  // nullptr for tests
  SNDFILE* file_ = nullptr;
  std::string error_;
};

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_SOUND_FILE_H_

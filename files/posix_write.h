// Replacing a file through POSIX calls, for the store of real files
// (DirectoryFiles): the write goes to a fresh temporary file beside the
// target, which then takes the target's place in one rename, so that the
// target is at every moment either the old file or the whole new one;
// the append of a line under a lock, for files that several programs add
// to at once; and, at start-up, the removal of what a write cut short
// left behind.

#ifndef PAXMERE_FILES_POSIX_WRITE_H_
#define PAXMERE_FILES_POSIX_WRITE_H_

#include <cstdint>
#include <string>

namespace paxmere {

// Replaces the file name (made if missing) with contents. A name that is
// a symbolic link replaces the file the link leads to; the link stays.
// The temporary file (files/temp_names.h) is made in the target's
// directory under a name nobody can guess, exclusively and never through
// a link, and removed again on every failure. The new file keeps the old
// one's permissions. A file the user may not write, or nobody may (no
// write bit in its mode, which even root is held to), is not replaced:
// the write fails with EACCES, as editors refuse. So is anything but a
// regular file. With durable, the file and then its directory are
// flushed to disk before it returns true. False with the system's reason
// when anything fails.
bool PosixWriteFile(const std::string& name, const std::string& contents,
                    bool durable, std::string* error);

// The same write cut in its steps, for contents too large to hold at once
// (a rendered sound file), written a piece at a time: Begin refuses what
// PosixWriteFile refuses and makes the temporary file, the caller writes
// to descriptor(), and Commit puts the whole in the target's place. Until
// Commit has renamed it, the target stays as it was; a failed step, an
// Abandon or the object's end without Commit removes the temporary file.
class PosixReplacement {
 public:
  PosixReplacement() = default;
  ~PosixReplacement();
  PosixReplacement(const PosixReplacement&) = delete;
  PosixReplacement& operator=(const PosixReplacement&) = delete;

  // False with the system's reason when name may not be replaced or the
  // temporary file cannot be made.
  bool Begin(const std::string& name, std::string* error);
  // The temporary file, open for reading and writing (a writer may read
  // back what it wrote) at its start; -1 until a Begin has succeeded and
  // again after Commit or Abandon.
  int descriptor() const { return fd_; }
  // Flushes (with durable) and closes the temporary file and renames it
  // over the target, then flushes the directory. False with the system's
  // reason when any of it fails; the target is then still the old file
  // unless only the directory's flush failed.
  bool Commit(bool durable, std::string* error);
  void Abandon();
  // Removes the temporary file through calls a signal handler may make,
  // for the handler of a signal that ends the program in the middle of
  // the write; nothing of the object itself changes, as the program it
  // interrupts may be in the middle of a call to it.
  void RemoveTemporaryFromSignal() const;

 private:
  int dir_ = -1;
  int fd_ = -1;
  std::string base_;
  std::string temp_;
  bool pending_ = false;  // the temporary file is there and not renamed
};

// The file that a write to name replaces: name with its symbolic links
// followed, as far as they lead (the file need not exist). False with the
// system's reason when a link cannot be read or the links loop.
bool PosixWriteTarget(const std::string& name, std::string* path,
                      std::string* error);

// Whether a write to name would land on the file other: the same file (by
// device and inode, through the links of either), or a name beside it
// that differs from other's only in the case of its letters, which the
// trainer, finding names without regard to case, takes for the same.
bool PosixWritesOver(const std::string& name, const std::string& other);

// FileStore::AppendLine on the file name as the system finds it, links
// followed. The lock is an advisory one (flock) on the file itself, which
// every append takes; a file renamed over name while an append waits for
// it is appended to in its turn, not the one it replaced.
bool PosixAppendLine(const std::string& name, const std::string& line,
                     size_t maxBytes, std::string* error);

// Removes the temporary files that writes ended by a crash or a kill left
// in the current directory and in the directory that name (through its
// links) lies in: regular files of the temporary pattern only.
void PosixRemoveLeftovers(const std::string& name);

// The moments of a write at which a test may end the program, to show
// what it leaves behind.
enum class WritePoint {
  kBeforeWrite,  // the temporary file made empty, nothing written yet
  kAfterWrite,   // the bytes written, not yet flushed or closed
  kBeforeRename,
  kAfterRename,  // the new file in place, its directory not yet flushed
};
// For tests only: hook runs at each point of every write from then on;
// nullptr (the default) takes it away.
void SetWritePointHook(void (*hook)(WritePoint point));
// For tests only: where the temporary names draw their randomness from
// from then on, to plant files at the names a write will try; nullptr
// (the default) gives back the system's random source.
void SetTempRandomHook(uint64_t (*random)());

}  // namespace paxmere

#endif  // PAXMERE_FILES_POSIX_WRITE_H_

// The files of a current directory, as a platform reaches them: the real
// directory (DirectoryFiles, for the Linux and the browser platform and
// for paxmere-sim), memory (MemoryFiles, what tests run on), or either
// behind a store that tests put in front (ForwardingFiles). A platform
// hands out the one the program works on (Platform::Files); names are used
// as given.

#ifndef PAXMERE_FILES_FILE_STORE_H_
#define PAXMERE_FILES_FILE_STORE_H_

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace paxmere {

// One entry of the current directory.
struct DirEntry {
  std::string name;
  bool isDirectory = false;
};

// A file open for reading, from its first byte on; closed when destroyed.
// What reads it keeps only what it asks for at a time, so a file is never
// held whole unless its reader wants it so.
class FileReader {
 public:
  virtual ~FileReader() = default;
  // Reads up to size bytes into buffer: how many were read, 0 at the end of
  // the file, -1 with the system's reason when the read fails. A file that
  // has grown beyond the bound it was opened with fails there.
  virtual long Read(char* buffer, size_t size, std::string* error) = 0;
};

// The rest of a file just opened (the answer of an OpenFile) in contents;
// false with the reason, in error, when it did not open or a read failed.
bool ReadAll(std::unique_ptr<FileReader> reader, std::string* contents,
             std::string* error);

class FileStore {
 public:
  virtual ~FileStore() = default;

  // Opens a regular file for reading without ever waiting for it: a FIFO,
  // a device, a socket or a directory is refused at once, as is a file of
  // more than maxBytes bytes. nullptr with the system's reason when it
  // cannot be opened.
  virtual std::unique_ptr<FileReader> OpenFile(const std::string& name,
                                               size_t maxBytes,
                                               std::string* error) = 0;
  // Replaces a file with contents: a new file is written beside it and
  // renamed over it, so that a failure never leaves a truncated file; a
  // link is followed to the file it leads to; a file nobody may write is
  // refused. With atomic, the new file is on the disk before it takes the
  // old one's place. False with a system reason when anything fails.
  virtual bool WriteFile(const std::string& name, const std::string& contents,
                         bool atomic, std::string* error) = 0;
  // Adds line and a CR LF to the end of the file name (made if missing),
  // with the file locked meanwhile and never replaced, so that programs
  // appending to one file at once never lose each other's lines. A last
  // line left without its end (by an editor, or by a write that a crash
  // cut short) is ended first, so that the new line is never joined to
  // it. A file that would grow beyond maxBytes is refused, as are those
  // WriteFile refuses; a failure leaves the file as it was, and the line
  // is on the disk before it returns true. False with a system reason
  // when anything fails.
  virtual bool AppendLine(const std::string& name, const std::string& line,
                          size_t maxBytes, std::string* error) = 0;
  // The entries of the current directory, in no particular order.
  virtual std::vector<DirEntry> ListDirectory() = 0;
  // Removes what writes ended by a crash or a kill left behind, in the
  // current directory and beside the file name (the configuration); once,
  // at start-up, before any write.
  virtual void RemoveLeftovers(const std::string& name) = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_FILES_FILE_STORE_H_

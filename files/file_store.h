// The files of a current directory, as a platform reaches them: the real
// directory (DirectoryFiles, for the Linux and the browser platform and
// for paxmere-sim), memory (MemoryFiles, what tests run on), or either
// behind a store that tests put in front (ForwardingFiles). Each call
// keeps the promise of the Platform call of the same name; the file open
// for reading and the directory entry they hand out are the ones the
// Platform hands on to the program.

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

  virtual std::unique_ptr<FileReader> OpenFile(const std::string& name,
                                               size_t maxBytes,
                                               std::string* error) = 0;
  virtual bool WriteFile(const std::string& name, const std::string& contents,
                         bool atomic, std::string* error) = 0;
  virtual std::vector<DirEntry> ListDirectory() = 0;
  virtual void RemoveLeftovers(const std::string& name) = 0;
};

}  // namespace paxmere

#endif  // PAXMERE_FILES_FILE_STORE_H_

#pragma once
// What a download into a recorded file left: the file at the save path, and the one under the
// damaged name beside it (where a server keeps a recording that came whole but does not match
// its own checksums), are noted before the save starts, so that at its end a file the download
// wrote tells from one that was there before it.

#include <sys/types.h>

#include <string>

namespace pelmora {

class DownloadedFile {
 public:
  enum class Outcome {
    kNotNoted,  // no download into a recorded file was noted
    kWritten,   // the save path holds a file the download wrote
    kDamaged,   // the download's file is under the damaged name, not under the save path
    kMissing,   // the download wrote no file at all
  };

  // Before the save: the files at `path` and at its damaged name as they are.
  void Note(const std::string& path);
  // After it.
  Outcome Check() const;
  const std::string& DamagedPath() const { return damagedPath_; }
  void Clear() { *this = DownloadedFile(); }

 private:
  struct Stamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp StampOf(const std::string& path);

  bool noted_ = false;
  std::string path_, damagedPath_;
  Stamp before_, damagedBefore_;
};

}  // namespace pelmora

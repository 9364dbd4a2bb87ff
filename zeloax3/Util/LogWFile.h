#pragma once
// The control's component logs and the folder they go into.
//
// ulvoLogWFile writes one file named folder + name [+ number] + "." + extension, emptied when
// it is opened and never rotated. Each line is the tick count as "%ld : " and the text; Write
// ends a line that has no line feed, WriteRaw adds nothing. Writes to a log that is not open
// are dropped (the log's switch is off). Lines of several threads never interleave.

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "ulvolib/Utility/CLockSection.h"

namespace zeloax3 {

class ulvoLogWFile {
 public:
  static constexpr std::uint16_t kNoNumber = 0xFFFF;

  ulvoLogWFile(std::string name, std::uint16_t number, std::string extension = "log");
  virtual ~ulvoLogWFile();
  ulvoLogWFile(const ulvoLogWFile&) = delete;
  ulvoLogWFile& operator=(const ulvoLogWFile&) = delete;

  // Closes an open file, then opens the composed file in `folder` for writing, emptying it.
  // False, and no file, when it cannot be opened.
  bool Open(const std::string& folder);
  void Close();
  bool IsOpen() const;
  const std::string& Path() const { return path_; }

  virtual bool Write(const std::string& text);
  virtual bool WriteRaw(const std::string& text);

  // folder, '/' when the folder is not empty and has none at its end, then "%s%d.%s" (name,
  // number, extension), or "%s.%s" for kNoNumber.
  static std::string ComposeName(const std::string& folder, const std::string& name,
                                 std::uint16_t number, const std::string& extension);

 private:
  void WriteLine(const std::string& text, bool endLine);

  std::string name_;
  std::uint16_t number_;
  std::string extension_;
  std::string path_;
  std::FILE* file_ = nullptr;
  mutable ulvo::CLockSection lock_{true};
};

// The folder joined with a file name ('/' between them when needed).
std::string JoinPath(const std::string& folder, const std::string& name);

// The per-user log folder (created), with its trailing '/'; empty when there is none.
std::string UserLogFolderMade();

// `folder` when it is not empty and can be created (or exists); otherwise the per-user log
// folder. Logs are never written into the working folder.
std::string UsableLogFolder(const std::string& folder);

// The dated activity-log folder: `folder` (the per-user log folder when empty), '/', and the
// local time `start` as "%Y%m%d %H%M%S", created level by level. When it cannot be created the
// per-user log folder. The result ends with '/'.
std::string MakeActLogFolder(const std::string& folder, std::time_t start);

}  // namespace zeloax3

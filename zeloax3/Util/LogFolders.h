#pragma once
// The component logs of the control and the folders they go into. A log is a file named
// folder + name [+ number] + "." + extension, emptied when it is opened and never rotated; every
// write begins with the tick count as "%ld : "; Write ends the line (a line feed unless the text
// ends with one), WriteRaw adds nothing. The file itself is the utility library's log file.

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>

#include "ulvolib/Utility/LogWFile.h"

namespace zeloax3 {

class ulvoLogWFile {
 public:
  static constexpr std::uint16_t kNoNumber = ulvo::ulvoLogWFile::kNoNumber;

  ulvoLogWFile(std::string name, std::uint16_t number, std::string extension)
      : file_(std::move(name), number, std::move(extension)) {}
  virtual ~ulvoLogWFile() = default;
  ulvoLogWFile(const ulvoLogWFile&) = delete;
  ulvoLogWFile& operator=(const ulvoLogWFile&) = delete;

  // Closes an open file, then opens the log in `folder` (false when it cannot be opened).
  bool Open(const std::string& folder) { return file_.Open(folder); }
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& Path() const { return file_.Path(); }

  // One line: the tick count, the text and a line feed unless the text ends with one.
  virtual bool Write(const std::string& text) { return file_.WriteLine(text); }
  // The tick count and the text, nothing added.
  virtual bool WriteRaw(const std::string& text) { return file_.Write(text); }

 private:
  ulvo::ulvoLogWFile file_;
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

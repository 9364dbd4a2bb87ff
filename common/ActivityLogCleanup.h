#pragma once
// Clean-up of the dated activity-log folders that the camera interface components leave
// below their log folders. A dated folder is named "YYYYMMDD hhmmss" (15 characters); only its
// date counts. Group folders ("qv..." directly below the root) hold dated folders of their own.
//
// Deletion never follows a symbolic link and never leaves the root folder: a link inside a
// dated folder is removed as a link, whatever it points to, and only real directories are
// taken for dated or group folders.

#include <string>

namespace pelmora {

class LogMgr {
 public:
  // An empty root or the file-system root gives a manager that deletes nothing.
  explicit LogMgr(const std::string& root);

  // Deletes every dated folder directly below the root whose date lies before today minus
  // `days` (a folder of exactly that day stays).
  void DeleteOldLogFolders(int days) const;
  // The same inside every group folder, then removes each group folder that is left empty.
  void DeleteOldGroupLogFolders(int days) const;

  const std::string& Root() const { return root_; }

 private:
  std::string root_;  // with a trailing '/', empty when refused
};

// Deletes everything below `path` and then `path` itself; true when the final removal
// succeeded. Single failures below are skipped. Refuses (false) an empty path, the root of
// the file system and paths ending in "." or "..". Symbolic links below are removed, never
// followed; a `path` that is itself a link is not removed.
bool DeleteFolderTree(const std::string& path);

// The start-up clean-up: with `logSaveDays` above 0, cleans the folders named by
// "ActLogPath" of HKLM "SOFTWARE\vey\ZELO_V3" (dated folders) and of "SOFTWARE\vey\ZELO_V5"
// (group folders, then dated folders). A missing key or value skips its step.
void CleanUpActivityLogs(int logSaveDays);

}  // namespace pelmora

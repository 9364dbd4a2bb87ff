#pragma once
// The free-disk-space watcher of downloads. It watches the drives (mount points) of the folders
// that downloads write to and, every check interval while it runs, signals a drive's event when
// the drive's free space has fallen below the download margin. Created suspended with an empty
// drive list; a download resumes it, and Pause suspends it again and forgets every drive.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ulvolib/Utility/Event.h"

namespace pelmora {

class CDiskCheck {
 public:
  // Free bytes available to the user on the file system that holds a path; none on failure.
  using FreeSpaceFn = std::function<std::optional<std::uint64_t>(const std::string& path)>;

  // `marginMb`: the download margin in megabytes (below 0 counts as 0); `intervalMs`: the
  // check interval (below 10 counts as 10). `freeSpace` defaults to statvfs.
  CDiskCheck(int marginMb, int intervalMs, FreeSpaceFn freeSpace = {});
  ~CDiskCheck();
  CDiskCheck(const CDiskCheck&) = delete;
  CDiskCheck& operator=(const CDiskCheck&) = delete;

  // Suspends the checks and empties the drive list. The events handed out stay valid (holders
  // may still test them) until the watcher ends; later registrations get new events.
  void Pause();
  // Resumes the checks; a second call does nothing more.
  void Resume();
  bool IsRunning() const;
  // Replaces the free-space query of the checks (tests stand a size-limited folder in with it);
  // an empty one puts statvfs back.
  void SetFreeSpaceQuery(FreeSpaceFn freeSpace);

  // Adds the drive of `path` and answers its auto-reset event (the same event for every path
  // on that drive); null when the path's drive cannot be found.
  ulvo::HANDLE AddFolder(const std::string& path);
  // The event of the path's drive; null when that drive is not watched. Creates nothing.
  ulvo::HANDLE FindFolder(const std::string& path) const;
  size_t DriveCount() const;

  // Bytes free to the user on the volume that holds `folder`; true when the folder itself
  // could be asked. Otherwise the volume of its nearest existing parent answers free and total
  // bytes, and when that fails too free is 4294967295 and total 0. `total` is written only when
  // the folder itself could not be asked.
  static bool GetFreeSpace(const std::string& folder, std::uint64_t& free, std::uint64_t& total);

  // The mount point that holds `path` (the path itself need not exist yet: its nearest existing
  // parent counts); empty when none can be found.
  static std::string GetRootPath(const std::string& path);
  // Free and total bytes of the volume mounted at `root`; 4294967295 and 0 when it cannot be
  // asked.
  static void GetRootFreeSpace(const std::string& root, std::uint64_t& free, std::uint64_t& total);
  static std::optional<std::uint64_t> StatvfsFreeSpace(const std::string& path);

 private:
  void ThreadProc();
  void CheckDrives();

  const std::uint64_t marginBytes_;
  const int intervalMs_;
  FreeSpaceFn freeSpace_;

  mutable std::mutex lock_;
  std::condition_variable wake_;
  bool running_ = false;
  bool quit_ = false;
  std::map<std::string, std::unique_ptr<ulvo::Event>> drives_;
  // Events of drives forgotten by Pause, kept for their holders until the watcher ends.
  std::vector<std::unique_ptr<ulvo::Event>> released_;
  std::thread thread_;
};

}  // namespace pelmora

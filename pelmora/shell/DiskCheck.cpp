#include "pelmora/shell/DiskCheck.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace pelmora {

namespace fs = std::filesystem;

CDiskCheck::CDiskCheck(int marginMb, int intervalMs, FreeSpaceFn freeSpace)
    : marginBytes_(static_cast<std::uint64_t>(std::max(marginMb, 0)) * 1024u * 1024u),
      intervalMs_(std::max(intervalMs, 10)),
      freeSpace_(freeSpace ? std::move(freeSpace) : FreeSpaceFn(&StatvfsFreeSpace)) {
  thread_ = std::thread([this] { ThreadProc(); });
}

CDiskCheck::~CDiskCheck() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void CDiskCheck::Pause() {
  std::lock_guard<std::mutex> guard(lock_);
  running_ = false;
  for (auto& [root, event] : drives_) released_.push_back(std::move(event));
  drives_.clear();
}

void CDiskCheck::Resume() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    running_ = true;
  }
  wake_.notify_all();
}

bool CDiskCheck::IsRunning() const {
  std::lock_guard<std::mutex> guard(lock_);
  return running_;
}

void CDiskCheck::SetFreeSpaceQuery(FreeSpaceFn freeSpace) {
  std::lock_guard<std::mutex> guard(lock_);
  freeSpace_ = freeSpace ? std::move(freeSpace) : FreeSpaceFn(&StatvfsFreeSpace);
}

ulvo::HANDLE CDiskCheck::AddFolder(const std::string& path) {
  const std::string root = GetRootPath(path);
  if (root.empty()) return nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  auto& event = drives_[root];
  if (!event) event = std::make_unique<ulvo::Event>(0);
  return event->handle;
}

ulvo::HANDLE CDiskCheck::FindFolder(const std::string& path) const {
  const std::string root = GetRootPath(path);
  std::lock_guard<std::mutex> guard(lock_);
  auto it = drives_.find(root);
  return it == drives_.end() ? nullptr : it->second->handle;
}

size_t CDiskCheck::DriveCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return drives_.size();
}

std::string CDiskCheck::GetRootPath(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(path), ec);
  if (ec) return {};
  p = p.lexically_normal();
  // The nearest existing folder of the path.
  while (!fs::exists(p, ec)) {
    if (!p.has_relative_path()) return {};
    p = p.parent_path();
  }
  p = fs::canonical(p, ec);
  if (ec) return {};
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return {};
  // Climb while the parent is on the same device: the last folder before the device changes
  // (or the file-system root) is the mount point.
  while (p.has_relative_path()) {
    const fs::path parent = p.parent_path();
    struct stat pst {};
    if (::stat(parent.c_str(), &pst) != 0 || pst.st_dev != st.st_dev) break;
    p = parent;
  }
  return p.string();
}

std::optional<std::uint64_t> CDiskCheck::StatvfsFreeSpace(const std::string& path) {
  struct statvfs sv {};
  if (::statvfs(path.c_str(), &sv) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(sv.f_bavail) * static_cast<std::uint64_t>(sv.f_frsize);
}

bool CDiskCheck::GetFreeSpace(const std::string& folder, std::uint64_t& free, std::uint64_t& total) {
  free = 0x7FFFFFFFFFFFFFFFull;
  struct statvfs sv {};
  if (!folder.empty() && ::statvfs(folder.c_str(), &sv) == 0) {
    free = static_cast<std::uint64_t>(sv.f_bavail) * static_cast<std::uint64_t>(sv.f_frsize);
    return true;
  }
  GetRootFreeSpace(GetRootPath(folder), free, total);
  return false;
}

void CDiskCheck::GetRootFreeSpace(const std::string& root, std::uint64_t& free, std::uint64_t& total) {
  struct statvfs sv {};
  if (!root.empty() && ::statvfs(root.c_str(), &sv) == 0) {
    free = static_cast<std::uint64_t>(sv.f_bavail) * static_cast<std::uint64_t>(sv.f_frsize);
    total = static_cast<std::uint64_t>(sv.f_blocks) * static_cast<std::uint64_t>(sv.f_frsize);
  } else {
    free = 4294967295ull;
    total = 0;
  }
}

void CDiskCheck::ThreadProc() {
  std::unique_lock<std::mutex> guard(lock_);
  while (!quit_) {
    if (!running_) {
      wake_.wait(guard, [this] { return quit_ || running_; });
      continue;
    }
    wake_.wait_for(guard, std::chrono::milliseconds(intervalMs_),
                   [this] { return quit_ || !running_; });
    if (quit_ || !running_) continue;
    guard.unlock();
    CheckDrives();
    guard.lock();
  }
}

void CDiskCheck::CheckDrives() {
  std::vector<std::string> roots;
  FreeSpaceFn freeSpace;
  {
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& [root, event] : drives_) roots.push_back(root);
    freeSpace = freeSpace_;
  }
  for (const auto& root : roots) {
    const auto free = freeSpace(root);
    // A drive whose free space cannot be read counts as full: a download must not go on
    // writing to it blindly.
    if (free && *free >= marginBytes_) continue;
    std::lock_guard<std::mutex> guard(lock_);
    if (auto it = drives_.find(root); it != drives_.end()) it->second->Set();
  }
}

}  // namespace pelmora

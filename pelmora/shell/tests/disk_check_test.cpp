// The free-disk-space watcher.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include "pelmora/shell/DiskCheck.h"
#include "ulvolib/Utility/Handle.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// One folder per test program, made unique so that runs side by side don't share it, and
// removed when the program ends.
class DiskCheckTempRoot {
 public:
  DiskCheckTempRoot() {
    std::string pattern = (fs::path(testing::TempDir()) / "disk_check_test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~DiskCheckTempRoot() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

fs::path TempRoot() {
  static DiskCheckTempRoot root;
  EXPECT_FALSE(root.path().empty()) << "no temporary folder";
  return root.path();
}

dev_t DeviceOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_dev;
}

TEST(DiskCheck, DriveRootIsTheMountPointOfTheNearestExistingFolder) {
  const fs::path root = TempRoot();
  const std::string drive = CDiskCheck::GetRootPath((root / "not/yet/there.pkv").string());
  ASSERT_FALSE(drive.empty());
  EXPECT_EQ(DeviceOf(drive), DeviceOf(root));
  // The mount point's parent lies on another device, or it is the file-system root.
  if (drive != "/") {
    EXPECT_NE(DeviceOf(fs::path(drive).parent_path()), DeviceOf(drive));
  }
  EXPECT_EQ(CDiskCheck::GetRootPath(""), "");
  EXPECT_EQ(CDiskCheck::GetRootPath("/"), "/");
}

TEST(DiskCheck, OneEventPerDriveAndStopForgetsThem) {
  CDiskCheck check(100, 1000);
  EXPECT_FALSE(check.IsRunning());
  const fs::path root = TempRoot();
  ulvo::HANDLE a = check.AddFolder((root / "a").string());
  ulvo::HANDLE b = check.AddFolder((root / "b/c").string());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(check.FindFolder(root.string()), a);
  EXPECT_EQ(check.DriveCount(), 1u);
  check.Pause();
  EXPECT_EQ(check.DriveCount(), 0u);
  EXPECT_EQ(check.FindFolder(root.string()), nullptr);
  // The forgotten event stays usable for its holder; a new registration gets a new one.
  EXPECT_EQ(ulvo::WaitForSingleObject(a, 0), ulvo::WAIT_TIMEOUT);
  ulvo::HANDLE again = check.AddFolder(root.string());
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, a);
}

TEST(DiskCheck, ResumeTwicePauseOnce) {
  CDiskCheck check(100, 1000);
  check.Resume();
  check.Resume();
  EXPECT_TRUE(check.IsRunning());
  check.Pause();
  EXPECT_FALSE(check.IsRunning());
  check.Pause();  // a paused watcher only empties its table
  EXPECT_FALSE(check.IsRunning());
}

TEST(DiskCheck, EqualFreeSpaceIsEnough) {
  struct Case {
    std::uint64_t free;
    bool signalled;
  };
  for (const Case c : {Case{104857600ull, false}, Case{104857599ull, true}}) {
    CDiskCheck check(100, 10, [&](const std::string&) { return std::optional<std::uint64_t>(c.free); });
    ulvo::HANDLE event = check.AddFolder(TempRoot().string());
    check.Resume();
    EXPECT_EQ(ulvo::WaitForSingleObject(event, c.signalled ? 2000 : 200) == ulvo::WAIT_OBJECT_0, c.signalled)
        << c.free;
  }
}

TEST(DiskCheck, FreeSpaceQueryAndItsFallback) {
  std::uint64_t free = 0, total = 12345;
  EXPECT_TRUE(CDiskCheck::GetFreeSpace(TempRoot().string(), free, total));
  EXPECT_NE(free, 0x7FFFFFFFFFFFFFFFull);
  EXPECT_EQ(total, 12345u);  // written only by the fallback
  // A folder that does not exist yet: its volume answers, the query still fails.
  EXPECT_FALSE(CDiskCheck::GetFreeSpace((TempRoot() / "not/yet").string(), free, total));
  EXPECT_GT(total, 0u);
  // Nothing to ask at all.
  EXPECT_FALSE(CDiskCheck::GetFreeSpace("", free, total));
  EXPECT_EQ(free, 4294967295u);
  EXPECT_EQ(total, 0u);
}

TEST(DiskCheck, SignalsOnlyWhileRunningAndBelowTheMargin) {
  std::atomic<std::uint64_t> freeBytes{200ull * 1024 * 1024};
  std::atomic<int> calls{0};
  CDiskCheck check(100, 10, [&](const std::string&) -> std::optional<std::uint64_t> {
    ++calls;
    return freeBytes.load();
  });
  ulvo::HANDLE event = check.AddFolder(TempRoot().string());
  ASSERT_NE(event, nullptr);

  // Suspended: nothing is checked.
  freeBytes = 1;
  EXPECT_EQ(ulvo::WaitForSingleObject(event, 100), ulvo::WAIT_TIMEOUT);
  EXPECT_EQ(calls.load(), 0);

  // Running with enough space: checked, not signalled.
  freeBytes = 200ull * 1024 * 1024;
  check.Resume();
  EXPECT_EQ(ulvo::WaitForSingleObject(event, 100), ulvo::WAIT_TIMEOUT);
  EXPECT_GT(calls.load(), 0);

  // Below the margin: signalled.
  freeBytes = 100ull * 1024 * 1024 - 1;
  EXPECT_EQ(ulvo::WaitForSingleObject(event, 2000), ulvo::WAIT_OBJECT_0);
}

TEST(DiskCheck, AnUnreadableDriveCountsAsFull) {
  CDiskCheck check(1, 10, [](const std::string&) { return std::optional<std::uint64_t>(); });
  ulvo::HANDLE event = check.AddFolder(TempRoot().string());
  check.Resume();
  EXPECT_EQ(ulvo::WaitForSingleObject(event, 2000), ulvo::WAIT_OBJECT_0);
  // Raised again in a later pass: the event resets when seen.
  EXPECT_EQ(ulvo::WaitForSingleObject(event, 2000), ulvo::WAIT_OBJECT_0);
}

TEST(DiskCheck, StatvfsReportsFreeSpaceOfAnExistingFolder) {
  EXPECT_TRUE(CDiskCheck::StatvfsFreeSpace(TempRoot().string()).has_value());
  EXPECT_FALSE(CDiskCheck::StatvfsFreeSpace("/no/such/folder/at/all").has_value());
}

}  // namespace
}  // namespace pelmora

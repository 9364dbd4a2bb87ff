// The 64-bit file classes: open modes, seeks, reads at the end, the exception types, closing
// the shared descriptor once, and the byte-order helpers.
#include "ulvolib/Utility/ulvoFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace ulvo;

namespace {

class FileClasses : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ulvofile-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static bool FdOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }
  fs::path dir_;
};

TEST_F(FileClasses, MissingFileInReadModeThrowsOnFirstRead) {
  ulvoRWfile f(Path("missing"), kOpenRead);
  EXPECT_FALSE(f.IsValid());
  char b[4];
  EXPECT_THROW(f.ReadBytes(b, 4), ulvoRfile::XRead);
  ulvoRfile r(Path("missing"));
  EXPECT_FALSE(r.IsValidHandle());
  EXPECT_THROW(r.ReadBytes(b, 4), ulvoRfile::XRead);
  ulvoRWfile bad(Path("x"), 7);
  EXPECT_FALSE(bad.IsValid());
  EXPECT_EQ(errno, EINVAL);
}

TEST_F(FileClasses, ModesCreateTruncateAndKeep) {
  const std::string p = Path("data");
  Put(p, "hello");
  {
    ulvoRWfile keep(p, kOpenReadWrite);
    ASSERT_TRUE(keep.IsValid());
    EXPECT_EQ(keep.GetFileSize(), 5);
  }
  {
    ulvoRWfile truncate(p, kOpenWrite);
    ASSERT_TRUE(truncate.IsValid());
    EXPECT_EQ(truncate.GetFileSize(), 0);
  }
  {
    ulvoRWfile create(Path("new"), kOpenReadWrite);
    ASSERT_TRUE(create.IsValid());
    EXPECT_TRUE(fs::exists(Path("new")));
  }
}

TEST_F(FileClasses, SeeksReadAndWriteWith64BitPositions) {
  const std::string p = Path("big");
  ulvoRWfile f(p, kOpenReadWrite);
  ASSERT_TRUE(f.IsValid());
  const int64_t far = (int64_t{1} << 32) + 10;  // past 4 GiB: a sparse file
  EXPECT_EQ(f.ulvoWfile::SeekFile(far, kFromBegin), far);
  EXPECT_EQ(f.WriteBytes("abc", 3), 3u);
  EXPECT_EQ(f.ulvoWfile::GetPosition(), far);  // writes do not move the stored position
  EXPECT_EQ(f.SeekFile(-3, kFromEnd), far);
  char b[8] = {};
  EXPECT_EQ(f.ReadBytes(b, 8), 3u);  // short at the end of the file
  EXPECT_EQ(std::string(b, 3), "abc");
  EXPECT_EQ(f.ReadBytes(b, 8), 0u);  // at the end: 0, no exception
  EXPECT_EQ(f.SeekFile(0, kFromCurrent), far + 3);
  EXPECT_THROW(f.SeekFile(-1, kFromBegin), ulvoRfile::XSeek);
  EXPECT_EQ(f.ulvoRfile::GetPosition(), far + 3);  // a failed seek keeps the stored position
  EXPECT_THROW(f.ulvoWfile::SeekFile(-far * 2, kFromCurrent), ulvoWfile::XSeek);
}

TEST_F(FileClasses, WriteOnReadOnlyThrows) {
  const std::string p = Path("ro");
  Put(p, "x");
  ulvoRWfile f(p, kOpenRead);
  ASSERT_TRUE(f.IsValid());
  EXPECT_THROW(f.WriteBytes("y", 1), ulvoWfile::XWrite);
}

TEST_F(FileClasses, SharedDescriptorIsClosedOnce) {
  int fd = -1;
  {
    ulvoRWfile f(Path("once"), kOpenWrite);
    fd = f.GetFd();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(f.ulvoRfile::GetFd(), f.ulvoWfile::GetFd());
  }
  EXPECT_FALSE(FdOpen(fd));
  { ulvoRWfile never; }  // nothing opened, nothing closed
  // A writer excludes a second writer while open.
  ulvoRWfile first(Path("lock"), kOpenWrite);
  ulvoRWfile second(Path("lock"), kOpenWrite);
  EXPECT_TRUE(first.IsValid());
  EXPECT_FALSE(second.IsValid());
}

TEST(ByteOrder, ReadsAndWritesBothOrders) {
  const uint8_t b[] = {0x01, 0x02, 0x03, 0x04};
  EXPECT_EQ(ReadUInt16(b, false), 0x0102);
  EXPECT_EQ(ReadUInt16(b, true), 0x0201);
  EXPECT_EQ(ReadUInt32(b, false), 0x01020304u);
  EXPECT_EQ(ReadUInt32(b, true), 0x04030201u);
  uint8_t out[8] = {};
  WriteFloat32(out, 1.5f, false);
  EXPECT_EQ(out[0], 0x3F);
  EXPECT_EQ(out[1], 0xC0);
  EXPECT_EQ(ReadFloat32(out, false), 1.5f);
  const uint16_t v[] = {0x1122, 0x3344};
  WriteUInt16Array(out, v, 2, true);
  EXPECT_EQ(out[0], 0x22);
  EXPECT_EQ(out[3], 0x33);
  uint16_t back[2];
  ReadUInt16Array(out, back, 2, true);
  EXPECT_EQ(back[1], 0x3344);
  const uint32_t w[] = {0xA1B2C3D4u};
  WriteUInt32Array(out, w, 1, false);
  EXPECT_EQ(out[0], 0xA1);
}

}  // namespace

// A large read shared out among the worker threads: the bytes and the file position of one read()
// from the offset, a count short only where the file ends, and a failed read reported.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "develix/src/WorkerPool.h"
#include "jd_pkvd_fc/pkvd/src/ReadInPieces.h"

namespace {

namespace fs = std::filesystem;
using jd_pkvd_fc::detail::ReadInPieces;

class ReadInPiecesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() / ("read-in-pieces-" + std::to_string(::getpid()) + ".bin");
    bytes_.resize(kFileBytes);
    for (size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<uint8_t>((i * 131) ^ (i >> 11));
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes_.data()), kFileBytes);
    fd_ = ::open(path_.c_str(), O_RDONLY);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override {
    develix::WorkerPool::instance().setThreadLimit(0);
    if (fd_ >= 0) ::close(fd_);
    fs::remove(path_);
  }

  static constexpr size_t kFileBytes = 3 * 1024 * 1024 + 77;
  fs::path path_;
  std::vector<uint8_t> bytes_;
  int fd_ = -1;
};

TEST_F(ReadInPiecesTest, GivesTheBytesAndPositionOfOneRead) {
  struct Case {
    const char* name;
    int threads;
    int64_t offset;
    size_t count;
    size_t expected;  // what one read() gives
  };
  const Case cases[] = {
      {"one thread", 1, 1000, 1300000, 1300000},
      {"eight threads", 8, 1000, 1300000, 1300000},
      {"more threads than pieces", 8, 0, 300000, 300000},
      {"a small read", 4, 5, 4096, 4096},
      {"the end of the file inside the last piece", 8, kFileBytes - 1000000, 1300000, 1000000},
      {"the end of the file inside the first piece", 4, kFileBytes - 100, 1300000, 100},
      {"from the end of the file", 4, kFileBytes, 1300000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    develix::WorkerPool::instance().setThreadLimit(c.threads);
    ASSERT_EQ(::lseek(fd_, 17, SEEK_SET), 17);
    std::vector<uint8_t> out(c.count, 0xEE);
    bool failed = true;
    EXPECT_EQ(ReadInPieces(fd_, c.offset, out.data(), c.count, failed), c.expected);
    EXPECT_FALSE(failed);
    EXPECT_EQ(::lseek(fd_, 0, SEEK_CUR), c.offset + static_cast<int64_t>(c.expected));
    ASSERT_TRUE(std::equal(out.begin(), out.begin() + static_cast<ptrdiff_t>(c.expected), bytes_.begin() + c.offset));
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<ptrdiff_t>(c.expected), out.end(), [](uint8_t b) { return b == 0xEE; }));
  }
}

TEST_F(ReadInPiecesTest, AFailedReadIsReported) {
  for (const int threads : {1, 8}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    develix::WorkerPool::instance().setThreadLimit(threads);
    const int writeOnly = ::open(path_.c_str(), O_WRONLY);
    ASSERT_GE(writeOnly, 0);
    std::vector<uint8_t> out(1300000);
    bool failed = false;
    errno = 0;
    EXPECT_EQ(ReadInPieces(writeOnly, 0, out.data(), out.size(), failed), 0u);
    EXPECT_TRUE(failed);
    EXPECT_EQ(errno, EBADF);
    ::close(writeOnly);
  }
}

}  // namespace

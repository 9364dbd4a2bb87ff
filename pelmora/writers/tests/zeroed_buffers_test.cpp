// The frame buffers of the frames under way: every byte of every buffer zero, whether they are
// filled on one thread or in pieces on several, at once or posted to the workers (shares that
// run across the buffers' ends), for sizes below, at and between the pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "develix/src/WorkerPool.h"
#include "pelmora/writers/src/ZeroedBuffers.h"

namespace pelmora::detail {
namespace {

TEST(ZeroedBuffers, EveryByteZero) {
  constexpr size_t kPiece = 256 * 1024;
  struct Case {
    int threads;
    size_t count, size;
  };
  const Case cases[] = {{1, 3, 3 * kPiece + 5}, {4, 1, 1},              {4, 2, kPiece - 1},
                        {4, 3, kPiece},         {4, 7, 3 * kPiece + 5}, {8, 5, 12 * kPiece + 999}};
  develix::WorkerPool& pool = develix::WorkerPool::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.threads << " threads, " << c.count << " x " << c.size);
    std::vector<std::vector<uint8_t>> dirty(c.count, std::vector<uint8_t>(c.size, 0xA5));
    std::vector<std::vector<uint8_t>> posted = dirty;  // for the filling that runs while the caller goes on
    std::vector<uint8_t*> at, postedAt;
    for (auto& d : dirty) at.push_back(d.data());
    for (auto& d : posted) postedAt.push_back(d.data());
    pool.setThreadLimit(c.threads);
    FillZero(at, c.size);
    const auto made = ZeroedBuffers(c.count, c.size);
    {
      ZeroFilling filling(postedAt, c.size);
      filling.Wait();
    }
    pool.setThreadLimit(0);
    for (const auto& d : dirty) EXPECT_TRUE(std::all_of(d.begin(), d.end(), [](uint8_t v) { return v == 0; }));
    for (const auto& d : posted) EXPECT_TRUE(std::all_of(d.begin(), d.end(), [](uint8_t v) { return v == 0; }));
    ASSERT_EQ(made.size(), c.count);
    for (const auto& b : made)
      EXPECT_TRUE(std::all_of(b.get(), b.get() + c.size, [](uint8_t v) { return v == 0; }));
  }
}

}  // namespace
}  // namespace pelmora::detail

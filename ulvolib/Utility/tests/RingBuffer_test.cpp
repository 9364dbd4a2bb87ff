// The pool of preallocated items: hand-out order, and one slot never handed to two takers when
// threads share the pool.
#include "ulvolib/Utility/RingBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace ulvo {
namespace {

TEST(RingBuffer, HandsOutFreeSlotsInOrder) {
  CRingBuffer<int> pool;
  pool.Allocate(16);
  std::vector<int*> taken;
  for (int i = 0; i < 16; ++i) taken.push_back(pool.Acquire());
  EXPECT_EQ(pool.Acquire(), nullptr);
  pool.Release(taken[4]);
  EXPECT_EQ(pool.Acquire(), taken[4]);
  pool.Clear();
  EXPECT_EQ(pool.Size(), 0u);
}

TEST(RingBuffer, ThreadsSharingAPoolNeverHoldTheSameItem) {
  struct Item {
    std::atomic<int> holders{0};
  };
  CRingBuffer<Item> pool;
  pool.Allocate(4);
  std::atomic<bool> shared{false};
  auto work = [&] {
    for (int i = 0; i < 20000; ++i) {
      Item* item = pool.Acquire();
      if (item == nullptr) continue;
      if (item->holders.fetch_add(1) != 0) shared = true;
      item->holders.fetch_sub(1);
      pool.Release(item);
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
  EXPECT_FALSE(shared);
  EXPECT_EQ(pool.InUse(), 0u);
  pool.Clear();
}

}  // namespace
}  // namespace ulvo

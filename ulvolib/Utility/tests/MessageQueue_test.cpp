// The priority message queue: order, urgent posts, Peek, signalling and several producers.
#include "ulvolib/Utility/MessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "ulvolib/Utility/WaitObjects.h"

// Allocations made by the thread that counts them (this program's own operator new).
namespace {
thread_local bool countAllocations = false;
thread_local long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (countAllocations) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The no-throw form too: memory it gives is freed by the delete above, so it must come from
// the same allocator (a sanitizer's own operator new would not match that free).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (countAllocations) ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace ulvo {
namespace {

struct Post {
  std::int32_t id;
  std::int32_t priority;
  bool urgent;
};

std::vector<std::int32_t> Drain(CMessageQueue& queue) {
  std::vector<std::int32_t> ids;
  CMsgObject message;
  while (queue.Pop(message)) ids.push_back(message.id);
  return ids;
}

TEST(MessageQueue, PopOrderFollowsKeyThenPostingOrder) {
  struct Case {
    const char* what;
    std::vector<Post> posts;
    std::vector<std::int32_t> expected;
  };
  const std::vector<Case> cases = {
      {"equal priority keeps posting order", {{1, 5, false}, {2, 5, false}, {3, 5, false}},
       {1, 2, 3}},
      {"smaller priority first", {{1, 5, false}, {2, 3, false}, {3, 9, false}, {4, 3, false}},
       {2, 4, 1, 3}},
      {"urgent overtakes its own priority only",
       {{1, 4, false}, {2, 5, false}, {3, 4, false}, {4, 5, true}, {5, 5, true}},
       {1, 3, 4, 5, 2}},
      {"negative and large keys", {{1, 10, false}, {2, 0, true}, {3, 0, false}}, {2, 3, 1}},
  };
  for (const Case& c : cases) {
    CMessageQueue queue("Player");
    for (const Post& p : c.posts)
      queue.Post(CMsgObject("Test", p.id, 0, nullptr), p.priority, true, p.urgent);
    EXPECT_EQ(queue.Count(), c.posts.size()) << c.what;
    EXPECT_EQ(Drain(queue), c.expected) << c.what;
    EXPECT_EQ(queue.Count(), 0u) << c.what;
  }
}

TEST(MessageQueue, PopCopiesEveryFieldAndLeavesTheOutputAloneWhenEmpty) {
  CMessageQueue queue("Player");
  int payload = 0;
  CMsgObject out("Before", 99, 98, &payload);
  EXPECT_FALSE(queue.Pop(out));
  EXPECT_STREQ(out.sender, "Before");
  EXPECT_EQ(out.id, 99);
  EXPECT_EQ(out.argument, 98);
  EXPECT_EQ(out.data, &payload);

  int other = 0;
  queue.Post(CMsgObject("LuvexDoc", 1001, 3, &other), 5);
  ASSERT_TRUE(queue.Pop(out));
  EXPECT_STREQ(out.sender, "LuvexDoc");
  EXPECT_EQ(out.id, 1001);
  EXPECT_EQ(out.argument, 3);
  EXPECT_EQ(out.data, &other);
}

TEST(MessageQueue, PeekSeesOnlyKeysZeroToNine) {
  CMessageQueue queue("Player");
  EXPECT_EQ(queue.Peek(), queue.end());
  queue.Post(CMsgObject(nullptr, 1), 0, true, true);  // key -1
  queue.Post(CMsgObject(nullptr, 2), 10);
  EXPECT_EQ(queue.Peek(), queue.end());
  queue.Post(CMsgObject(nullptr, 3), 7);
  queue.Post(CMsgObject(nullptr, 4), 7);
  auto it = queue.Peek();
  ASSERT_NE(it, queue.end());
  EXPECT_EQ(it->second.id, 3) << "the first message of the key";
  EXPECT_EQ(queue.FindFirst(), it);
  EXPECT_EQ(Drain(queue), (std::vector<std::int32_t>{1, 3, 4, 2}));
}

TEST(MessageQueue, OnlyASignallingPostSetsTheEvent) {
  CMessageQueue automatic("Auto", 0);
  automatic.Post(CMsgObject(nullptr, 1), 5, false);
  EXPECT_EQ(WaitForSingleObject(automatic.handle, 0), WAIT_TIMEOUT);
  EXPECT_EQ(automatic.Count(), 1u);
  automatic.Post(CMsgObject(nullptr, 2), 5, true);
  automatic.Post(CMsgObject(nullptr, 3), 5, true);
  EXPECT_EQ(WaitForSingleObject(automatic.handle, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic.handle, 0), WAIT_TIMEOUT) << "one wake for both posts";
  EXPECT_EQ(automatic.Count(), 3u);

  CMessageQueue manual("Manual", 1);
  manual.Post(CMsgObject(nullptr, 1), 5);
  CMsgObject out;
  ASSERT_TRUE(manual.Pop(out));
  EXPECT_EQ(WaitForSingleObject(manual.handle, 0), WAIT_OBJECT_0) << "stays set when emptied";
}

// Several producers post while one consumer sleeps on the queue's auto-reset event and drains
// it at each wake-up: nothing is lost, and each producer's messages arrive in posting order.
TEST(MessageQueue, SeveralProducersOneConsumer) {
  constexpr int kProducers = 4;
  constexpr int kEach = 5000;
  CMessageQueue queue("Consumer");
  Event stop(1);
  CWaitObjects waits;
  waits.Add(queue.handle);
  waits.Add(stop.handle);

  std::vector<int> next(kProducers, 0);
  int received = 0;
  bool inOrder = true;
  std::thread consumer([&] {
    for (;;) {
      const std::uint32_t r = waits.Wait(false, 10000);
      CMsgObject message;
      while (queue.Pop(message)) {
        const int producer = message.argument;
        inOrder = inOrder && message.id == next[producer];
        next[producer] = message.id + 1;
        ++received;
      }
      if (r != WAIT_OBJECT_0) return;
    }
  });
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&queue, p] {
      for (int i = 0; i < kEach; ++i) queue.Post(CMsgObject("Producer", i, p, nullptr), 5);
    });
  }
  for (auto& t : producers) t.join();
  stop.Set();
  consumer.join();
  EXPECT_EQ(received, kProducers * kEach);
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(queue.Count(), 0u);
}

// A queue that has been in use posts without allocating: the places of the messages that left
// are taken again, with the order kept, also for messages that own memory of their own.
TEST(MessageQueue, PostingAgainTakesThePlacesOfTheMessagesThatLeft) {
  struct Owning {
    std::string text;
    int id = 0;
  };
  MessageQueue<Owning> queue("Reuse");
  const std::string longText(100, 'x');  // not held inside the string itself
  for (int i = 0; i < 8; ++i) queue.Post({longText, i}, 5);
  Owning out;
  while (queue.Pop(out)) {
  }
  std::vector<int> order;
  order.reserve(800);
  Owning message{std::string(), 0};
  countAllocations = true;
  for (int round = 0; round < 100; ++round) {
    for (int i = 0; i < 8; ++i) {
      message.id = i;
      queue.Post(message, 8 - i % 3, false);
    }
    while (queue.Pop(out)) order.push_back(out.id);
  }
  countAllocations = false;
  EXPECT_EQ(allocations, 0);
  ASSERT_EQ(order.size(), 800u);
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 8), (std::vector<int>{2, 5, 1, 4, 7, 0, 3, 6}));
  // A message that owns memory goes into a reused place whole.
  queue.Post({longText, 9}, 5);
  ASSERT_TRUE(queue.Pop(out));
  EXPECT_EQ(out.text, longText);
  EXPECT_EQ(out.id, 9);
}

// A consumer may destroy its queue as soon as it has taken the message (a reply queue): the
// post that put the message there is done with the queue by then (its set only names the
// event's handle, closed or not).
TEST(MessageQueue, AConsumerMayDestroyTheQueueOnceItHasTheMessage) {
  for (int i = 0; i < 2000; ++i) {
    auto* queue = new CMessageQueue("Reply");
    std::thread poster([queue] { queue->Post(CMsgObject("Worker", 1), 5); });
    CMsgObject reply;
    while (!queue->Pop(reply)) std::this_thread::yield();
    delete queue;
    poster.join();
    ASSERT_EQ(reply.id, 1);
  }
}

// A derived queue reaches the lock and the map, and may call the base operations under its lock.
class CoalescingQueue : public MessageQueue<CMsgObject> {
 public:
  using MessageQueue::MessageQueue;
  void PostOnce(const CMsgObject& message) {
    std::lock_guard guard(Lock());
    for (auto& entry : *this) {
      if (entry.second.id == message.id) {
        entry.second = message;
        return;
      }
    }
    Post(message, 5);
  }
  void DropLock() { queueLock.Delete(); }
};

TEST(MessageQueue, DerivedQueueUsesTheLockRecursively) {
  CoalescingQueue queue("Resp");
  queue.PostOnce(CMsgObject("a", 1));
  queue.PostOnce(CMsgObject("b", 1));
  queue.PostOnce(CMsgObject("c", 2));
  EXPECT_EQ(queue.Count(), 2u);
  CMsgObject out;
  ASSERT_TRUE(queue.Pop(out));
  EXPECT_STREQ(out.sender, "b");

  queue.DropLock();  // the next use sets the lock up again
  queue.PostOnce(CMsgObject("d", 3));
  EXPECT_EQ(queue.Count(), 2u);
}

}  // namespace
}  // namespace ulvo

// Threads running a handler, their exit codes and the wait for their end.
#include "ulvolib/Utility/MyThread.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <memory>

#include "ulvolib/Utility/Event.h"

namespace ulvo {
namespace {

class RecordingHandler : public MyThreadHandler {
 public:
  explicit RecordingHandler(std::uint32_t result, HANDLE gate = nullptr)
      : result(result), gate(gate) {}
  std::uint32_t Run() override {
    ran = true;
    runningThread = static_cast<std::uint32_t>(gettid());
    if (gate != nullptr) WaitForSingleObject(gate, 10000);
    return result;
  }
  const std::uint32_t result;
  const HANDLE gate;
  std::atomic<bool> ran{false};
  std::atomic<std::uint32_t> runningThread{0};
};

TEST(MyThread, RunResultBecomesTheExitCodeAndTheHandleIsSignalledAtTheEnd) {
  Event gate(1);
  RecordingHandler handler(42, gate.handle);
  MyThread thread(&handler, "Player");
  EXPECT_STREQ(thread.name, "Player");
  EXPECT_EQ(thread.handler, &handler);
  EXPECT_NE(thread.threadId, 0u);
  EXPECT_NE(thread.threadId, static_cast<std::uint32_t>(gettid()));

  std::uint32_t code = 0;
  EXPECT_EQ(WaitForSingleObject(thread.handle, 0), WAIT_TIMEOUT);
  ASSERT_TRUE(GetExitCodeThread(thread.handle, &code));
  EXPECT_EQ(code, STILL_ACTIVE);

  gate.Set();
  ASSERT_EQ(WaitForSingleObject(thread.handle, 10000), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeThread(thread.handle, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(handler.runningThread.load(), thread.threadId);
  // A finished thread stays signalled.
  EXPECT_EQ(WaitForSingleObject(thread.handle, 0), WAIT_OBJECT_0);
}

TEST(MyThread, SuspendedThreadRunsOnlyAfterResume) {
  RecordingHandler handler(7);
  MyThread thread(&handler, "Suspended", CREATE_SUSPENDED);
  EXPECT_NE(thread.threadId, 0u);
  EXPECT_EQ(WaitForSingleObject(thread.handle, 50), WAIT_TIMEOUT);
  EXPECT_FALSE(handler.ran);

  EXPECT_EQ(ResumeThread(thread.handle), 1u);
  ASSERT_EQ(WaitForSingleObject(thread.handle, 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(handler.ran);
  EXPECT_EQ(ResumeThread(thread.handle), 0u);

  Event notAThread(0);
  EXPECT_EQ(ResumeThread(notAThread.handle), 0xFFFFFFFFu);
  std::uint32_t code = 0;
  EXPECT_FALSE(GetExitCodeThread(notAThread.handle, &code));
}

TEST(MyThread, DestroyingTheThreadObjectNeitherStopsNorWaits) {
  Event gate(1);
  Event finished(1);
  struct Handler : MyThreadHandler {
    HANDLE gate, finished;
    std::uint32_t Run() override {
      WaitForSingleObject(gate, 10000);
      SetEvent(finished);
      return 0;
    }
  } handler;
  handler.gate = gate.handle;
  handler.finished = finished.handle;
  {
    MyThread thread(&handler, "Detached");
  }
  EXPECT_EQ(WaitForSingleObject(finished.handle, 0), WAIT_TIMEOUT);
  gate.Set();
  EXPECT_EQ(WaitForSingleObject(finished.handle, 10000), WAIT_OBJECT_0);
}

TEST(MyThread, NeverResumedThreadEndsWithoutRunningWhenItsHandleCloses) {
  auto handler = std::make_unique<RecordingHandler>(1);
  {
    MyThread thread(handler.get(), "Never", CREATE_SUSPENDED);
  }
  // The thread was released; its handler was not run.
  EXPECT_FALSE(handler->ran);
}

// A thread wakes its waiters just before it leaves the thread code, so a library holding that
// code must not be unloaded after the last wait on its threads: once it has started a thread it
// stays loaded, and it still works when it is opened again.
TEST(MyThread, LibraryThatStartedAThreadStaysLoadedAfterItsLastClose) {
  const char* path = TVX_ULVO_THREAD_LIBRARY;
  using RunThread = std::uint32_t (*)(std::uint32_t);
  const bool keptByEarlierRun = dlopen(path, RTLD_NOW | RTLD_NOLOAD) != nullptr;

  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  if (!keptByEarlierRun) {
    // Without a thread started the library unloads as usual.
    dlclose(library);
    EXPECT_EQ(dlopen(path, RTLD_NOW | RTLD_NOLOAD), nullptr);
    library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
  }
  auto run = reinterpret_cast<RunThread>(dlsym(library, "ulvoFixtureRunThread"));
  ASSERT_NE(run, nullptr) << dlerror();
  EXPECT_EQ(run(5), 5u);
  dlclose(library);

  void* kept = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(kept, nullptr) << "the library was unloaded after its thread ended";
  run = reinterpret_cast<RunThread>(dlsym(kept, "ulvoFixtureRunThread"));
  ASSERT_NE(run, nullptr) << dlerror();
  EXPECT_EQ(run(6), 6u);
  dlclose(kept);
}

}  // namespace
}  // namespace ulvo

// The channel framework: the loop's traces and order, stop with messages queued, lookups, and
// a state that lets an exception escape (the loop reports it and goes on).
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "ulvolib/Utility/MakeDirectoryPath.h"
#include "zeloax3/IF2TT/DrpParam.h"
#include "zeloax3/RMC/Rmc.h"
#include "zeloax3/Threads/VeyTTThread.h"
#include "zeloax3/Threads/ZeloThManage.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3::testing {
namespace {

// A thread manager that keeps its activity lines and errors in memory.
class MemoryManager : public CThreadManager {
 public:
  void WriteActLog(const std::string& text) override {
    std::lock_guard guard(lock);
    lines.push_back(text);
  }
  void ReportError(const char*, const ulvoException& error, bool) override {
    std::lock_guard guard(lock);
    errors.push_back(error.message);
  }
  void Add(std::unique_ptr<CVeyTTThread> channel) {
    const std::string name = channel->name;
    AddChannel(name, std::move(channel));
  }
  std::vector<std::string> Lines() {
    std::lock_guard guard(lock);
    return lines;
  }
  std::mutex lock;
  std::vector<std::string> lines, errors;
};

// One state that records the events it sees; event 66 throws out of it.
class RecordingState : public CVeyTTStateBase {
 public:
  RecordingState(const char* channel, CThreadManager* owner, std::vector<int>& seen)
      : CVeyTTStateBase(channel, owner, "Work"), seen(seen) {}
  void OnEvent(std::int32_t event, void*) override {
    if (event == 66) throw std::runtime_error("escaped");
    seen.push_back(event);
  }
  std::vector<int>& seen;
};

class TestHandler : public CVeyTTHandler {
 public:
  TestHandler(const char* name, CThreadManager* owner, std::vector<int>& seen)
      : CVeyTTHandler(name, owner), work(name, owner, seen) {
    translation = {{1001, 1}};
  }
  CxState* InitialState() override { return &work; }
  RecordingState work;
};

class TestChannel : public CVeyTTThread {
 public:
  TestChannel(const char* name, CThreadManager* owner)
      : CVeyTTThread(name, &handlerObject, owner), handlerObject(name, owner, seen) {
    handlerObject.thread = this;
  }
  void BindChannels() override { AddChannel(name); }
  std::vector<int> seen;
  TestHandler handlerObject;
};

TEST(ChannelFramework, LoopOrderTracesStopAndEscapedExceptions) {
  MemoryManager manager;
  manager.Add(std::make_unique<TestChannel>("T", &manager));
  auto* channel = static_cast<TestChannel*>(manager.GetChannel("T"));
  manager.StartThreads();
  // Queued while the thread is kept busy: priorities 3, 5, 5 urgent and an escaping exception.
  ulvo::CMessageQueue& queue = *manager.GetChannelQueue("T");
  {
    // A stop signalled behind queued messages: they are handled first.
    ulvo::CMsgObject message;
    queue.Post(ulvo::CMsgObject("P", 50, 0, nullptr), 5, false, false);
    queue.Post(ulvo::CMsgObject(nullptr, 66, 0, nullptr), 5, false, false);
    queue.Post(ulvo::CMsgObject("P", 51, 0, nullptr), 5, false, true);
    queue.Post(ulvo::CMsgObject("P", 30, 0, nullptr), 3, false, false);
    queue.Post(ulvo::CMsgObject("P", 1001, 0, nullptr), 5, true, false);
    channel->SignalStop();
  }
  manager.StopThreads();
  // 30 (priority 3), 51 (urgent 5), then 50, the throwing 66, 1001 as event 1, in order.
  EXPECT_EQ(channel->seen, (std::vector<int>{30, 51, 50, 1}));
  ASSERT_EQ(manager.errors.size(), 1u);
  EXPECT_EQ(manager.errors[0], "T loop: escaped");
  const std::vector<std::string> lines = manager.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "T start !");
  EXPECT_EQ(lines.back(), "T Done !\n");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "    ev: (NULL) => T:[66]"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "    ev: P => T:[1]"), lines.end());
  EXPECT_THROW(manager.GetChannel("missing"), CThreadManager::XFind);
  EXPECT_EQ(manager.StateName("T"), "Work");
}

TEST(ChannelFramework, RequestTagsAndParameterClasses) {
  // The command channel's sequence: 1, 2, ... 4294967295, then 1 again (never 0).
  const CZeloConnectionNode record("n", "jdt4", "1", "127.0.0.1");
  TestHost host(TestEnv::Get().Folder("logs"));
  CZeloScsiThreadManager manager(&host, 1, record, nullptr);
  CRmc rmc(&manager);
  EXPECT_EQ(rmc.NextRequestTag(), 1u);
  EXPECT_EQ(rmc.NextRequestTag(), 2u);
  rmc.Sequence().Restart(0xFFFFFFFEu);
  EXPECT_EQ(rmc.NextRequestTag(), 0xFFFFFFFEu);
  EXPECT_EQ(rmc.NextRequestTag(), 0xFFFFFFFFu);
  EXPECT_EQ(rmc.NextRequestTag(), 1u);  // never 0

  struct Case {
    std::int32_t id;
    bool recSetup, recOrCurrent, cfsz, trigger;
  };
  const Case cases[] = {{2007, true, true, true, false},  {2020, true, true, false, true},
                        {2041, true, true, false, false}, {2000, false, true, false, false},
                        {3999, false, true, false, false}, {4000, false, false, false, false},
                        {1999, false, false, false, false}};
  for (const Case& c : cases) {
    const ZeloFuncParam value(ZFP_LONG, c.id, kStatusNew);
    EXPECT_EQ(CDrpParameter::IsRecSetupParam(value), c.recSetup) << c.id;
    EXPECT_EQ(CDrpParameter::IsRecOrCurrentParam(value), c.recOrCurrent) << c.id;
    EXPECT_EQ(CDrpParameter::IsCfszParam(value), c.cfsz) << c.id;
    EXPECT_EQ(CDrpParameter::IsTriggerParam(value), c.trigger) << c.id;
  }
}

}  // namespace
}  // namespace zeloax3::testing

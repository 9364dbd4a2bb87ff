// The SIO router's states driven through scripted queues: the command, recording-data and live
// channels and the three socket threads are recorders. A disconnect the command channel asks
// for (the QV server closes every connection in its Disconnect state, the WK server waits for
// the command connection and then closes the others), and a WaitDisconnected whose socket
// never reports, which ends after the socket threads' time-out.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "zelov56/SIO/Sio.h"
#include "zelov56/Threads/ZeloThManage.h"
#include "zelov56/tests/NullTarget.h"
#include "zelov56/tests/RecorderThread.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

using Clock = std::chrono::steady_clock;
using testing::RecorderThread;

class SioNode {
 public:
  explicit SioNode(const ServerConfig& config) : manager(config, &target_, "qv5 ", 1, "") {
    auto r = testing::ReplaceWithRecorders(manager, {"RMC", "IMC", "LIVE", "CmdSock", "PKVDSock", "LiveSock"});
    rmc = r[0], imc = r[1], live = r[2], cmdSock = r[3], pkvdSock = r[4];
    manager.Start();
  }
  ~SioNode() { manager.Stop(); }

  void From(const char* sender, int32_t id, void* data = nullptr) {
    manager.Find("SIO")->handler->queue.Post(CMsgObject(sender, id, 0, data), 5);
  }
  bool In(const std::string& state) {
    for (int i = 0; i < 300; ++i) {
      if (manager.StateName("SIO") == state) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  static bool Got(RecorderThread* r, int32_t id, CMsgObject* out = nullptr,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return r->WaitFor(id, out, 0, timeout);
  }
  // The command and recording-data connections up, as their socket threads report them.
  void ConnectCommandAndData() {
    From("RMC", 1001);
    ASSERT_TRUE(Got(cmdSock, 1001));
    From("CmdSock", 1002);
    ASSERT_TRUE(Got(rmc, 1002));
    From("IMC", 1001);
    ASSERT_TRUE(Got(pkvdSock, 1001));
    From("PKVDSock", 1002);
    ASSERT_TRUE(Got(imc, 1002));
  }

  RecorderThread *rmc, *imc, *live, *cmdSock, *pkvdSock;

 private:
  testing::NullTarget target_;

 public:
  CZeloTcpThreadManager manager;
};

TEST(ZeloSioStates, TheQvServerClosesEveryConnectionInItsDisconnectState) {
  testing::ZeloTestEnv::Get();
  SioNode node(ServerConfig::V5());
  node.ConnectCommandAndData();
  node.From("RMC", 1022);
  ASSERT_TRUE(node.In("Disconnect"));
  EXPECT_TRUE(SioNode::Got(node.cmdSock, 1022));
  EXPECT_TRUE(SioNode::Got(node.pkvdSock, 1022));
  // The recording-data connection reports its end to its channel; the command connection's end
  // finishes the disconnect.
  node.From("PKVDSock", 1023);
  EXPECT_TRUE(SioNode::Got(node.imc, 1023));
  node.From("CmdSock", 1023);
  ASSERT_TRUE(node.In("Idle"));
  CMsgObject ended;
  ASSERT_TRUE(SioNode::Got(node.rmc, 1023, &ended));
  EXPECT_EQ(DataInt(ended.data), 13);
  // A disconnect asked for while idle is answered at once.
  const size_t before = node.rmc->Count();
  node.From("RMC", 1022);
  EXPECT_TRUE(node.rmc->WaitForCount(1023, 2));
  EXPECT_EQ(node.rmc->Count(), before + 1);
}

TEST(ZeloSioStates, TheWkServerClosesTheOthersAfterTheCommandConnection) {
  testing::ZeloTestEnv::Get();
  SioNode node(ServerConfig::V6());
  node.ConnectCommandAndData();
  node.From("RMC", 1022);
  EXPECT_TRUE(SioNode::Got(node.cmdSock, 1022));
  node.From("CmdSock", 1023);
  ASSERT_TRUE(node.In("WaitDisconnected"));
  EXPECT_TRUE(SioNode::Got(node.pkvdSock, 1022));
  node.From("PKVDSock", 1023);
  ASSERT_TRUE(node.In("Idle"));
  EXPECT_TRUE(SioNode::Got(node.rmc, 1023));
  EXPECT_TRUE(SioNode::Got(node.imc, 1023));
}

// A lost command connection while the recording-data socket never answers its close: the wait
// ends after the socket threads' time-out, and both channels learn that their links are gone.
TEST(ZeloSioStates, WaitDisconnectedEndsAfterTheSocketTimeOutInBothServers) {
  testing::ZeloTestEnv& env = testing::ZeloTestEnv::Get();
  for (const ServerConfig* config : {&ServerConfig::V6(), &ServerConfig::V5()}) {
    SCOPED_TRACE(config->serverName);
    env.SetDword(config->rmcKey, "Timeout", 300);  // the time-out: 300 + 2000 ms
    env.DeleteValue(config->registryKey, "SockReadTimeout");
    SioNode node(*config);
    node.ConnectCommandAndData();
    const auto start = Clock::now();
    node.From("CmdSock", 1023);
    ASSERT_TRUE(node.In("WaitDisconnected"));
    EXPECT_TRUE(SioNode::Got(node.pkvdSock, 1022));
    ASSERT_TRUE(SioNode::Got(node.rmc, 1023, nullptr, std::chrono::seconds(10)));
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(2200));
    EXPECT_LT(elapsed, std::chrono::seconds(6));
    EXPECT_TRUE(SioNode::Got(node.imc, 1023));
    EXPECT_TRUE(node.In("Idle"));
    env.DeleteValue(config->rmcKey, "Timeout");
  }
}

}  // namespace
}  // namespace zelov56

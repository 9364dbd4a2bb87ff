// A control against the camera stand-in on loopback: the search finds it, Connect reaches
// Ready, the API thread's refusals and answers arrive as events at two sinks, errors become
// DrpError (but 405 and 406 do not), and Disconnect ends cleanly.

#include <gtest/gtest.h>

#include "platform/com/connection_point.h"
#include "testpeers/v6cam/V6Camera.h"
#include "zelov56/ZeloV6Ctrl.h"
#include "zelov56/tests/EventLog.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

using namespace platform::com;
using testing::ControlEvents;
using testing::EventLog;

class ZeloConnect : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ZeloTestEnv& env = testing::ZeloTestEnv::Get();
    ASSERT_TRUE(camera.Start()) << camera.Error();
    env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindUDPPort", camera.SearchPort());
    env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindWait", 200);
    control = makeObject<CZeloV6Ctrl>();
    ASSERT_EQ(control->finalConstruct(), S_OK);
    for (int i = 0; i < 2; ++i) {
      sinks[i] = makeObject<ControlEvents>(logs[i]);
      ASSERT_EQ(advise(control->asUnknown(), DIID__IZeloV6CtrlEvents, sinks[i]->asUnknown(), &cookies[i]), S_OK);
    }
  }
  void TearDown() override {
    for (int i = 0; i < 2; ++i) unadvise(control->asUnknown(), DIID__IZeloV6CtrlEvents, cookies[i]);
    control.reset();
  }
  // Waits for the event at both sinks.
  void Expect(const std::string& event) {
    for (EventLog& log : logs) EXPECT_GE(log.WaitFor(event, mark_), 0) << event;
  }
  void Mark() { mark_ = logs[0].Size(); }

  v6cam::V6Camera camera;
  ComPtr<CZeloV6Ctrl> control;
  EventLog logs[2];
  ComPtr<ControlEvents> sinks[2];
  uint32_t cookies[2] = {};
  size_t mark_ = 0;
};

TEST_F(ZeloConnect, ConnectsAnswersAndDisconnects) {
  ASSERT_EQ(control->Connect("wk3 ", 1), S_OK);
  Expect("Connected(0)");
  CZeloTcpThreadManager* node = control->ThreadManager();
  EXPECT_TRUE(node->connected);
  EXPECT_EQ(node->connectRecord.nCmdPort, camera.CommandPort());

  Mark();
  ASSERT_EQ(control->Connect("wk3 ", 1), S_OK);  // connected already
  Expect("Connected(2)");

  int32_t seq = 0;
  Mark();
  control->Set(1502, "", &seq);  // the mode the store holds: answered at once
  Expect("CommandEnd(1502,19," + std::to_string(seq) + ")");
  Mark();
  control->LiveStop();  // live is not running
  Expect("CommandEnd(5003,23,");

  // A result of another camera head: the head change is reported first.
  Mark();
  node->AddRequest(ZeloFuncParamS(1566, "x", -2, 777));
  ZeloFuncParamS result(1566, "x", 0, 777);
  result.nCamHead = 2;
  node->Find("API")->handler->queue.Post(CMsgObject("RMC", 1008, 0, node->AddReply(result)), 5);
  Expect("CommandEnd(1566,0,777)");
  const int head = logs[0].WaitFor("ParameterChanged(4007,2)", mark_);
  EXPECT_GE(head, 0);
  EXPECT_LT(head, logs[0].WaitFor("CommandEnd(1566,0,777)", mark_));

  // Errors of the node: DrpError, except for the command channel's reply errors.
  Mark();
  node->ReportError("RMC", ulvoException("x", 1, 405, 0, "error reply"), true);
  node->ReportError("RMC", ulvoException("x", 1, 401, 0, "failure"), true);
  node->ReportError("IMC", ulvoException("x", 1, 201, 32, "with an OS error"), true);
  node->ReportError("IMC", ulvoException("x", 1, 201, -5, "a negative OS error"), true);
  node->ReportError("RMC", ulvoException("x", 1, 401, 16777216, "a camera's own code"), true);
  Expect("DrpError(1,401)");
  Expect("DrpError(2,32)");
  Expect("DrpError(2,-5)");
  Expect("DrpError(3,16777216)");
  for (const std::string& e : logs[0].Events()) EXPECT_NE(e, "DrpError(1,405)");

  Mark();
  ASSERT_EQ(control->Disconnect(), S_OK);
  Expect("Disconnected(0)");
  EXPECT_FALSE(node->connected);
  Mark();
  control->View(&seq);
  Expect("CommandEnd(1502,3," + std::to_string(seq) + ")");
  // A save without a connection is a request that fails as not connected: its CommandEnd with
  // status 3, and no SaveEnd (no download ran).
  Mark();
  int32_t sts = -1;
  EXPECT_EQ(control->Save("/nowhere/x.pkv", &sts), S_OK);
  EXPECT_EQ(sts, 0);
  Expect("CommandEnd(5004,3,");
  Mark();
  control->Disconnect();
  Expect("Disconnected(3)");
  for (const std::string& e : logs[0].Events()) EXPECT_NE(e, "SaveEnd()");
}

TEST_F(ZeloConnect, NoCameraOfThatNameOrIdAnswers) {
  ASSERT_EQ(control->Connect("wk3 ", 2), S_OK);
  Expect("Connected(24)");
  EXPECT_FALSE(control->ThreadManager()->connected);
  // Not connected: the next Connect builds a new node for the new id.
  Mark();
  ASSERT_EQ(control->Connect("wk3 ", 1), S_OK);
  Expect("Connected(0)");
  EXPECT_EQ(control->ThreadManager()->connectRecord.nCameraID, 1);
}

TEST_F(ZeloConnect, TheCameraClosingTheConnectionDisconnects) {
  ASSERT_EQ(control->Connect("wk3 ", 1), S_OK);
  Expect("Connected(0)");
  Mark();
  camera.Stop();
  Expect("Disconnected(0)");
  EXPECT_FALSE(control->ThreadManager()->connected);
}

// Each server, with its own registry key and search tags, connects to the stand-in of its family
// and to no camera of the other family.
template <class Control>
void ConnectToFamilies(const ServerConfig& config, v6cam::Family ownFamily) {
  testing::ZeloTestEnv::Get();
  const v6cam::Family families[] = {v6cam::Family::V6, v6cam::Family::V5};
  for (v6cam::Family family : families) {
    const bool own = family == ownFamily;
    SCOPED_TRACE(std::string(config.serverName) + (own ? " own family" : " other family"));
    v6cam::Options options;
    options.family = family;
    options.deviceType = family == v6cam::Family::V5 ? "qv5 " : "wk3 ";
    v6cam::V6Camera camera(options);
    ASSERT_TRUE(camera.Start()) << camera.Error();
    testing::ZeloTestEnv::SetDword(config.registryKey, "FindUDPPort", camera.SearchPort());
    testing::ZeloTestEnv::SetDword(config.registryKey, "FindWait", 200);
    ComPtr<Control> control = makeObject<Control>();
    ASSERT_EQ(control->finalConstruct(), S_OK);
    EventLog log;
    ComPtr<ControlEvents> sink = makeObject<ControlEvents>(log, config.eventsIid);
    uint32_t cookie = 0;
    ASSERT_EQ(advise(control->asUnknown(), config.eventsIid, sink->asUnknown(), &cookie), S_OK);
    ASSERT_EQ(control->Connect(options.deviceType, 1), S_OK);
    // Nobody of the other family answers: the search's time-out is the status.
    EXPECT_GE(log.WaitFor(own ? "Connected(0)" : "Connected(10060)"), 0) << ::testing::PrintToString(log.Events());
    if (own) {
      EXPECT_EQ(control->ThreadManager()->connectRecord.nCmdPort, camera.CommandPort());
      const size_t mark = log.Size();
      ASSERT_EQ(control->Disconnect(), S_OK);
      EXPECT_GE(log.WaitFor("Disconnected(0)", mark), 0);
    } else {
      EXPECT_EQ(camera.searchRequests.load(), 0);
    }
    unadvise(control->asUnknown(), config.eventsIid, cookie);
  }
}

TEST(ZeloConnectServers, EachServerConnectsToItsOwnFamily) {
  ConnectToFamilies<CZeloV6Ctrl>(ServerConfig::V6(), v6cam::Family::V6);
  ConnectToFamilies<CZeloV5Ctrl>(ServerConfig::V5(), v6cam::Family::V5);
}

}  // namespace
}  // namespace zelov56

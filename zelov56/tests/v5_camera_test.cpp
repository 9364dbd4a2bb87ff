// The V5 server against the QV stand-in (v5cam's camera) on loopback: its search over several
// adapters and attempts, the search outcomes a control sees, and a connection that reaches
// Ready, sets and inquires through the QV tables and ends cleanly.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "zelov56/FindDevUDP.h"
#include "zelov56/tests/ConnectedControl.h"

namespace zelov56 {
namespace {

using namespace platform::com;
using platform::net::AdapterInfo;
using testing::ControlEvents;
using testing::EventLog;
using testing::ZeloTestEnv;

v6cam::Options QvCamera() {
  v6cam::Options options;
  options.family = v6cam::Family::V5;
  options.deviceType = "qv5 ";
  options.cameraId = 2;
  return options;
}

TEST(ZeloV5Search, TwoAttemptsOverTwoAdaptersFindTheCameraOnce) {
  v6cam::Options options = QvCamera();
  options.headKinds = {2, 4};  // a P1V1 head and a B1S4 head (four slots) in the search reply
  v6cam::V6Camera camera(options);
  ASSERT_TRUE(camera.Start()) << camera.Error();
  const ServerConfig& config = ServerConfig::V5();
  // Two adapters on the loopback network: two broadcast addresses, both reach the camera.
  auto adapters = [] {
    return std::vector<AdapterInfo>{AdapterInfo{"lo", {}, false, {{0x7F000001, 0xFF000000}}},
                                    AdapterInfo{"lo:1", {}, false, {{0x7F000001, 0xFFFFFF00}}}};
  };
  FindV6DevUDP search(config.searchRequest, config.searchReply, config.nicKey, adapters);
  ASSERT_EQ(search.TargetAddresses().size(), 2u);
  FindDevice device;
  device.port = camera.SearchPort();
  device.waitMs = 200;
  device.attempts = 2;
  ASSERT_TRUE(search.Find(device));
  EXPECT_EQ(camera.searchRequests.load(), 4);
  ASSERT_EQ(search.results.size(), 1u);
  EXPECT_EQ(search.results.front().strDevType, "qv5 ");
  EXPECT_EQ(search.results.front().nCameraID, 2);
  EXPECT_EQ(search.results.front().nCmdPort, camera.CommandPort());
  EXPECT_EQ(search.results.front().HeadList, (std::list<uint32_t>{2, 4, 0, 0, 0}));
}

// What a V5 control's Connect reports when its search cannot find the camera.
TEST(ZeloV5Search, ConnectOutcomesOfSearchesThatFindNothing) {
  ZeloTestEnv& env = ZeloTestEnv::Get();
  const ServerConfig& config = ServerConfig::V5();
  v6cam::V6Camera camera(QvCamera());
  ASSERT_TRUE(camera.Start()) << camera.Error();
  env.SetDword(config.registryKey, "FindUDPPort", camera.SearchPort());
  env.SetDword(config.registryKey, "FindWait", 200);
  struct Row {
    const char* name;
    std::function<void()> set, reset;
    const char* connected;
  } rows[] = {
      {"no tries: nothing sent, no reply matched",
       [&] { env.SetDword(config.registryKey, "FindRetry", 0); },
       [&] { env.DeleteValue(config.registryKey, "FindRetry"); }, "Connected(24)"},
      {"the only listed adapter is absent: no broadcast address",
       [&] {
         env.SetDword(config.nicKey, "NicCount", 1);
         env.SetText(config.nicKey, "NicMAC1", "00-1B-21-99-99-99");
       },
       [&] { env.SetDword(config.nicKey, "NicCount", 0); }, "Connected(-1)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.set();
    ComPtr<CZeloV5Ctrl> control = makeObject<CZeloV5Ctrl>();
    ASSERT_EQ(control->finalConstruct(), S_OK);
    EventLog log;
    ComPtr<ControlEvents> sink = makeObject<ControlEvents>(log, config.eventsIid);
    uint32_t cookie = 0;
    ASSERT_EQ(advise(control->asUnknown(), config.eventsIid, sink->asUnknown(), &cookie), S_OK);
    ASSERT_EQ(control->Connect("qv5 ", 2), S_OK);
    EXPECT_GE(log.WaitFor("Connected(", 0, std::chrono::seconds(10)), 0);
    EXPECT_EQ(log.Events(), std::vector<std::string>{row.connected});
    EXPECT_EQ(camera.searchRequests.load(), 0);
    unadvise(control->asUnknown(), config.eventsIid, cookie);
    row.reset();
  }
}

class ZeloV5Camera : public testing::ConnectedControlOf<CZeloV5Ctrl> {
 protected:
  // A thread's event is posted by the transition's action, before the thread takes its new
  // state: the state is awaited (up to two seconds), not read at the event.
  static std::string V5StateAfterEvent(CZeloTcpThreadManager* node, const char* thread,
                                       const char* state) {
    for (int i = 0; i < 100 && node->StateName(thread) != state; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return node->StateName(thread);
  }
};

TEST_F(ZeloV5Camera, ReachesReadySetsAndInquiresThroughTheQvTablesAndDisconnects) {
  CZeloTcpThreadManager* node = control->ThreadManager();
  EXPECT_EQ(node->StateName("API"), "Ready");
  // The camera answers from the QV tables.
  int32_t seq = 0;
  ASSERT_EQ(control->Inquiry(1017, "", &seq), S_OK);
  EXPECT_EQ(Status(seq), 0);
  EXPECT_EQ(Get(1017), "qv5 ");

  // A set reaches the camera and the next inquiry reads it back.
  ASSERT_EQ(control->Set(2026, "1/2000", &seq), S_OK);
  EXPECT_EQ(Status(seq), 0);
  EXPECT_EQ(camera->tt.Value("R_SHUTTER"), "1/2000");
  ASSERT_EQ(control->Inquiry(2026, "", &seq), S_OK);
  EXPECT_EQ(Status(seq), 0);
  EXPECT_EQ(Get(2026), "1/2000");
  // An id the QV catalogue lacks ends in a parameter error, an id of the WK cameras only is
  // not a QV command.
  ASSERT_EQ(control->Set(1056, "1", &seq), S_OK);
  EXPECT_NE(Status(seq), 0);
  ASSERT_EQ(control->Inquiry(3096, "", &seq), S_OK);
  EXPECT_NE(Status(seq), 0);

  const size_t mark = log.Size();
  ASSERT_EQ(control->Disconnect(), S_OK);
  EXPECT_GE(log.WaitFor("Disconnected(0)", mark, std::chrono::seconds(10)), 0);
  EXPECT_EQ(V5StateAfterEvent(node, "API", "Idle"), "Idle");
  EXPECT_EQ(V5StateAfterEvent(node, "SIO", "Idle"), "Idle");
}

// The QV stand-in's default camera (a P1V1 head and a B1S4 head) as a client sees it after an
// inquire-all: each head reports its own recording rate, frame size and mode, so a program
// connects both without a rate error.
TEST_F(ZeloV5Camera, EachDefaultHeadReportsARateASizeAndTheMode) {
  ASSERT_EQ(control->InqAll(), S_OK);
  ASSERT_GE(log.WaitFor("InqAllEnd(", 0, std::chrono::seconds(60)), 0);
  EXPECT_TRUE(log.Contains("InqAllEnd(0)")) << ::testing::PrintToString(log.Events());
  for (int16_t head : {int16_t{1}, int16_t{2}}) {
    SCOPED_TRACE(head);
    ASSERT_EQ(control->put_CamHeadNo(head), S_OK);
    // The server's first poll, which lists the camera's heads, comes before anything the client
    // asks: the inquire-all has read every head by the time it ends.
    EXPECT_GT(std::atoi(Get(2502).c_str()), 0) << "the head's recording rate";
    EXPECT_FALSE(Get(2503).empty());
    EXPECT_EQ(Get(1502), "READY");
  }
  // The network and video settings the maintenance utility reads.
  for (int16_t id : {int16_t{1048}, int16_t{1058}}) {
    int32_t seq = 0;
    ASSERT_EQ(control->Inquiry(id, "", &seq), S_OK);
    EXPECT_EQ(Status(seq), 0) << id;
  }
  EXPECT_EQ(Get(1048), "0011223344AA 127.0.0.1/255.0.0.0 -");
  EXPECT_EQ(Get(1058), "NTSC");
}

// The mode the camera reports reaches the client after each mode command, for a camera of one
// ordinary head (head kind 1) and for the default camera of two heads.
class ZeloV5OneHead : public ZeloV5Camera {
 protected:
  ZeloV5OneHead() { headKinds = {1}; }
};

TEST_F(ZeloV5OneHead, TheModeFollowsTheCamera) {
  // The stand-in records at once on REC and is ready again.
  const std::pair<const char*, const char*> modes[] = {{"VIEW", "VIEW"}, {"ARM", "ARM"}, {"REC", "READY"},
                                                       {"VIEW", "VIEW"}, {"READY", "READY"}};
  for (const auto& [command, reported] : modes) {
    SCOPED_TRACE(command);
    int32_t seq = 0;
    ASSERT_EQ(control->Set(1502, command, &seq), S_OK);
    EXPECT_EQ(Status(seq), 0);
    std::string seen;
    for (int i = 0; i < 100 && (seen = Get(1502)) != reported; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(seen, reported);
  }
}

// Faults of the stand-in's switches against a connected V5 control: each ends in the state the
// server's rules give within a bounded time, and the next Connect works again.
TEST_F(ZeloV5Camera, FaultsEndInTheirStateWithinBoundedTime) {
  using Clock = std::chrono::steady_clock;
  CZeloTcpThreadManager* node = control->ThreadManager();
  auto reset = [&] {
    v6cam::Faults& f = camera->faults;
    f.silent = f.badTag = f.closeMidReply = false;
  };
  struct Row {
    const char* name;
    std::function<void()> fault;
    const char* ends;   // the event the fault ends with
    const char* state;  // the API thread's state afterwards
  } rows[] = {
      // A reply whose packet tag is wrong: the command connection is closed, not read on out
      // of step.
      {"bad reply tag", [&] { camera->faults.badTag = true; }, "Disconnected(0)", "Idle"},
      // The camera closes the connection half-way through a reply.
      {"torn reply", [&] { camera->faults.closeMidReply = true; }, "Disconnected(0)", "Idle"},
      // A silent camera: the command times out and the link stays.
      {"silent camera", [&] { camera->faults.silent = true; }, "CommandEnd(2026,7,", "Ready"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (node->StateName("API") != "Ready") {
      reset();
      const size_t mark = log.Size();
      ASSERT_EQ(control->Connect(StandIn::kDevice, 1), S_OK);
      ASSERT_GE(log.WaitFor("Connected(0)", mark, std::chrono::seconds(10)), 0);
      node = control->ThreadManager();
    }
    row.fault();
    const size_t mark = log.Size();
    const auto start = Clock::now();
    int32_t seq = 0;
    ASSERT_EQ(control->Inquiry(2026, "", &seq), S_OK);
    EXPECT_GE(log.WaitFor(row.ends, mark, std::chrono::seconds(10)), 0) << ::testing::PrintToString(log.Events());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    for (int i = 0; i < 100 && node->StateName("API") != row.state; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(node->StateName("API"), row.state);
  }
  reset();
  // A disconnect in Ready ends at once; one in Idle is answered with status 3.
  size_t mark = log.Size();
  ASSERT_EQ(control->Disconnect(), S_OK);
  EXPECT_GE(log.WaitFor("Disconnected(0)", mark, std::chrono::seconds(5)), 0);
  mark = log.Size();
  ASSERT_EQ(control->Disconnect(), S_OK);
  EXPECT_GE(log.WaitFor("Disconnected(3)", mark, std::chrono::seconds(5)), 0);
  // A disconnect while the search and connection run: the connection is never reported up.
  mark = log.Size();
  ASSERT_EQ(control->Connect(StandIn::kDevice, 1), S_OK);
  ASSERT_EQ(control->Disconnect(), S_OK);
  EXPECT_GE(log.WaitFor("Disconnected(", mark, std::chrono::seconds(10)), 0);
  node = control->ThreadManager();
  for (int i = 0; i < 100 && node->StateName("API") != "Idle"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(node->StateName("API"), "Idle");
  const auto events = log.Events();
  EXPECT_EQ(std::count(events.begin() + static_cast<long>(mark), events.end(), "Connected(0)"), 0);
}

// A save started during live images runs beside them (IntDispSave) and returns to live images
// when it ends; the recording arrives whole.
TEST_F(ZeloV5Camera, ASaveDuringLiveImagesRunsBesideThem) {
  CZeloTcpThreadManager* node = control->ThreadManager();
  camera->tt.Record(10);
  ASSERT_TRUE(camera->tt.Recording());
  const size_t served = camera->tt.Recording()->size();
  size_t mark = log.Size();
  ASSERT_EQ(control->LiveStart(), S_OK);
  ASSERT_GE(log.WaitFor("LiveRedraw(", mark), 0);
  EXPECT_EQ(node->StateName("API"), "Live");

  const std::string path = ZeloTestEnv::Get().Folder("v5-save") + "/scene.pkv";
  mark = log.Size();
  int32_t status = -1;
  ASSERT_EQ(control->Save(path, &status), S_OK);
  EXPECT_EQ(status, 0);
  ASSERT_GE(log.WaitFor("SaveEnd()", mark, std::chrono::seconds(60)), 0);
  for (int i = 0; i < 100 && node->StateName("API") != "Live"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(node->StateName("API"), "Live");
  EXPECT_EQ(std::filesystem::file_size(path), served);
  EXPECT_GE(log.WaitFor("LiveRedraw(", log.Size()), 0);  // the images go on

  mark = log.Size();
  ASSERT_EQ(control->LiveStop(), S_OK);
  EXPECT_GE(log.WaitFor("CommandEnd(5003,0,", mark), 0);
  for (int i = 0; i < 100 && node->StateName("API") != "Ready"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(node->StateName("API"), "Ready");
}

}  // namespace
}  // namespace zelov56

// The node manager with a recording control site and its response thread: construction and its
// failures, the selected-or-all rule and its refusals, reads from the catalogue, local sets,
// save methods, the control-interface log; over command-channel stand-ins on SCSI nodes, and
// end to end against a V3 camera stand-in over TCP (modes with their notices, a play's
// positions, sync start, hub trigger, a camera that holds or refuses its mode).
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/activation.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"
#include "testpeers/shared/testing/WaitUntil.h"
#include "testpeers/v3cam/V3Camera.h"
#include "zeloax3/Threads/ChannelStub.h"
#include "zeloax3/Threads/IfApiRmc.h"
#include "zeloax3/Threads/ZeloBdpParam.h"
#include "zeloax3/Threads/ZeloResp.h"
#include "zeloax3/Threads/ZeloV3.h"
#include "zeloax3/ZeloAx3Strings.h"
#include "zeloax3/tests/RecordingSite.h"
#include "zeloax3/tests/LoopbackCamera.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3::testing {
namespace {

using namespace std::chrono_literals;
using standin::testing::WaitUntil;
constexpr auto kBound = 20s;  // what a connect or a command may take at most here

// The command channel as far as the node manager's rules need it: it connects and closes at
// once and answers every command, set and inquiry as done, and an inquiry of all at once.
class CommandStandIn : public CChannelStub {
 public:
  explicit CommandStandIn(CZeloThreadManager* owner) : CChannelStub("RMC", owner, {"RMC"}) {}

 protected:
  void OnMessage(CMsgObject& message) override {
    switch (message.id) {
      case 1001:
      case 1003:
        Answer(DataInt(message.data), message.id + 1, nullptr);
        break;
      case 1032:
      case 1033:
      case 1035: {
        auto* slot = static_cast<CIfApiRmc*>(message.data);
        CZeloThreadManager* head = node->GetNodeManager(static_cast<std::uint32_t>(slot->node));
        ZeloFuncParam reply;
        if (head->EditRequest(slot->value, [&](ZeloFuncParam& v) { reply = v; })) {
          reply.status = 0;
          Answer(slot->node, message.id == 1035 ? 1039 : 1037, head->PushParameter(reply));
        }
        dynamic_cast<CApiRequestSource*>(head->GetChannel("API"))->RequestRing().Release(slot);
        break;
      }
      case 1056: {
        CZeloThreadManager* head = node->GetNodeManager(static_cast<std::uint32_t>(DataInt(message.data)));
        Answer(DataInt(message.data), 1057, head->PushParameter(ZeloFuncParamL(4009, 0, 0, -1)));
        break;
      }
      default:
        break;
    }
  }

 private:
  void Answer(std::int32_t head, std::int32_t id, void* data) {
    node->GetNodeManager(static_cast<std::uint32_t>(head))
        ->GetChannelQueue("API")
        ->Post(CMsgObject("RMC", id, 0, data), kNormalPriority, true, false);
  }
};

class Quiet : public CChannelStub {
 public:
  explicit Quiet(CZeloThreadManager* owner) : CChannelStub("DATAP", owner, {"DATAP"}) {}

 protected:
  void OnMessage(CMsgObject&) override {}
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class NodeManager : public ::testing::Test {
 protected:
  void SetUp() override {
    TestEnv::Get();
    site.responses = &responses;
    responses.Start();
  }
  void TearDown() override {
    manager.reset();
    responses.Stop();
  }
  void UseStandIns() {
    site.channels = [](const std::string& name, CZeloThreadManager* node) -> std::unique_ptr<CVeyTTThread> {
      if (name == "RMC") return std::make_unique<CommandStandIn>(node);
      if (name == "DATAP") return std::make_unique<Quiet>(node);
      return nullptr;
    };
  }
  // Waits until each of the lines has been recorded (once more than before, with `count`).
  bool WaitAll(const std::vector<std::string>& lines, int count = 1) {
    for (const std::string& line : lines)
      if (!site.WaitFor(line, kBound, count)) {
        ADD_FAILURE() << "no \"" << line << "\"";
        return false;
      }
    return true;
  }
  int Code(const std::function<void()>& action) {
    try {
      action();
    } catch (const ulvoException& e) {
      return e.code;
    }
    return -100;
  }

  platform::window::MessageBoxScript boxes;
  RecordingSite site;
  CZeloResp responses{&site};
  std::unique_ptr<CZeloV3> manager;
};

TEST_F(NodeManager, ConstructionFailures) {
  UseStandIns();
  const CZeloConnectionNode camera("cam", "jdt4", "1", "127.0.0.1");
  struct Case {
    const char* what;
    std::vector<CZeloConnectionNode> nodes;
    bool openFails;
    std::int32_t type;
    int code;
    std::string text;
  } const cases[] = {
      {"unknown connection type", {camera}, false, 3, CZeloV3::kErrUnknownType,
       LoadZeloAx3String(IDS_DEVICE_NOT_REGISTERED)},
      {"no node", {}, false, CZeloV3::kTcp, CZeloV3::kErrNoNode, LoadZeloAx3String(IDS_CAMERA_NOT_REGISTERED)},
      {"only lines without an address", {CZeloConnectionNode("cam", "jdt4", "1", "")}, false, CZeloV3::kScsi,
       CZeloV3::kErrNoNode, LoadZeloAx3String(IDS_CAMERA_NOT_REGISTERED)},
      {"no node file", {camera}, true, CZeloV3::kTcp, CZeloV3::kErrNoNode,
       LoadZeloAx3String(IDS_CAMERA_NOT_REGISTERED) + " (the value S/NFile is missing)"},
  };
  for (const Case& c : cases) {
    site.nodes = c.nodes;
    site.openFails = c.openFails;
    try {
      CZeloV3 failing(&site, c.type);
      ADD_FAILURE() << c.what;
    } catch (const ulvoException& e) {
      EXPECT_EQ(e.code, c.code) << c.what;
      EXPECT_EQ(e.message, c.text) << c.what;
    }
  }
  EXPECT_TRUE(boxes.calls().empty());  // nothing was built, no discovery was tried
}

TEST_F(NodeManager, RulesOverCommandStandIns) {
  UseStandIns();
  site.nodes = {CZeloConnectionNode("head1", "jdu5", "3", "127.0.0.2", "1"),
                CZeloConnectionNode("nowhere", "jdt4", "9", ""),  // no address: no node
                CZeloConnectionNode("head2", "jdu5", "3", "127.0.0.2", "2"),
                CZeloConnectionNode("other", "jdt4", "4", "127.0.0.3")};
  boxes.answer(platform::window::IDOK);
  manager = std::make_unique<CZeloV3>(&site, CZeloV3::kScsi);
  // The discovery component is not registered here: its error box, and the manager is built.
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("FindKelv.CFindKelvCtrl"), std::string::npos);
  ASSERT_EQ(manager->GetNodeCount(), 3);
  EXPECT_EQ(manager->Nodes()[2].name, "other");
  EXPECT_EQ(manager->GetNodeThreadManager(2)->Parent(), manager->GetNodeThreadManager(1));
  EXPECT_EQ(manager->GetNodeThreadManager(3)->Parent(), nullptr);
  EXPECT_EQ(manager->GetNodeThreadManager(0), nullptr);
  EXPECT_EQ(manager->GetNodeThreadManager(4), nullptr);
  EXPECT_NE(site.StartTime(), 0);

  // Before the connect: every node answers "not connected".
  EXPECT_TRUE(manager->Control(ZeloFuncParamL(1028, 5, kStatusNew, 10)));
  ASSERT_TRUE(WaitAll({"CommandEnd 1 1028 3", "CommandEnd 2 1028 3", "CommandEnd 3 1028 3"}));

  EXPECT_TRUE(manager->Connect(3, 1000));  // no discovery search on SCSI nodes
  EXPECT_EQ(boxes.calls().size(), 1u);
  ASSERT_TRUE(WaitAll({"Connected 1 0", "Connected 2 0", "Connected 3 0"}));
  EXPECT_EQ(manager->GetConnectedCount(), 3);
  manager->Connect(3, 1000);
  ASSERT_TRUE(WaitAll({"Connected 1 2", "Connected 2 2", "Connected 3 2"}));

  // A selected node only; the selection stays.
  site.Clear();
  manager->SetSelectedNode(2);
  EXPECT_TRUE(manager->Control(ZeloFuncParamL(1028, 5, kStatusNew, 11)));
  ASSERT_TRUE(WaitAll({"CommandEnd 2 1028 0"}));
  EXPECT_TRUE(manager->Inquiry(2007));
  ASSERT_TRUE(WaitAll({"CommandEnd 2 2007 0"}));
  EXPECT_EQ(manager->GetSelectedNode(), 2);
  // No state marks that the other nodes stay untouched: a short look that none answers.
  std::this_thread::sleep_for(100ms);
  for (const std::string& line : site.Events()) EXPECT_EQ(line.find("CommandEnd 2 "), 0u) << line;

  // Numbers outside the nodes are refused for every action, reads need one node.
  for (std::int32_t selected : {4, -1}) {
    manager->SetSelectedNode(selected);
    EXPECT_EQ(Code([&] { manager->Set(ZeloFuncParamL(2007, 1, kStatusNew, 1)); }), 4) << selected;
    EXPECT_EQ(Code([&] { manager->Control(ZeloFuncParamL(1028, 5, kStatusNew, 1)); }), 4) << selected;
    EXPECT_EQ(Code([&] { manager->InquireAll(); }), 4) << selected;
    EXPECT_EQ(Code([&] { manager->Disconnect(); }), 4) << selected;
  }
  manager->SetSelectedNode(4);
  EXPECT_EQ(Code([&] { manager->GetSaveMethod(); }), 4);
  manager->SetSelectedNode(0);
  ZeloFuncParam value(ZFP_LONG, 1026, kStatusNew);
  EXPECT_EQ(Code([&] { manager->Get(value); }), 2);
  EXPECT_EQ(Code([&] { manager->GetSaveBufferMaxSize(); }), 2);

  // The total memory of a camera with the large-memory flag: a quarter, the stored value kept.
  CZeloThreadManager* first = manager->GetNodeThreadManager(1);
  first->catalogue.Update(ZeloFuncParamL(1026, -4002, 0, -1));
  manager->SetSelectedNode(1);
  ASSERT_TRUE(manager->Get(value));
  EXPECT_EQ(value.longValue, -4002);
  first->multiHead = 1;
  ASSERT_TRUE(manager->Get(value));
  EXPECT_EQ(value.longValue, -1001);  // towards minus infinity
  manager->GetNodeThreadManager(2)->catalogue.Update(ZeloFuncParamL(1026, 400, 0, -1));
  manager->SetSelectedNode(2);  // the head of a multi-head camera reads its leader's flag
  ASSERT_TRUE(manager->Get(value));
  EXPECT_EQ(value.longValue, 100);
  EXPECT_EQ(first->catalogue.Find(1026).longValue, -4002);
  first->multiHead = 0;

  // A local set reaches every node, each with its own number; no camera traffic.
  site.Clear();
  manager->SetSelectedNode(0);
  EXPECT_TRUE(manager->SetLocal(ZeloFuncParamB(1022, 1, kStatusNew, 12)));
  ASSERT_TRUE(WaitAll({"CommandEnd 1 1022 0", "CommandEnd 2 1022 0", "CommandEnd 3 1022 0"}));
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(manager->GetNodeThreadManager(n)->catalogue.Find(1022).boolValue, 1);

  // A save method for every node but the one saving.
  manager->GetNodeThreadManager(2)->saving = true;
  EXPECT_TRUE(manager->SetSaveMethod(1));
  manager->GetNodeThreadManager(2)->saving = false;
  EXPECT_EQ(manager->GetNodeThreadManager(1)->saveMethod, 1);
  EXPECT_EQ(manager->GetNodeThreadManager(2)->saveMethod, 0);
  EXPECT_EQ(manager->GetNodeThreadManager(3)->saveMethod, 1);

  // Progress of a download: with the caller's buffers (method 1) the filled block is handed
  // over, else its size is reported; with every node selected, by the reporting node's method.
  std::uint8_t buffer[64] = {};
  ZeloBdpParam block(buffer, sizeof buffer);
  block.received = 48;
  ZeloRespParam filled(ZeloFuncParamQ(0, std::int64_t{48}, kStatusNew, -1), kRespSaving, 1);
  filled.block = reinterpret_cast<std::intptr_t>(&block);
  responses.PostResponse(filled);
  ZeloRespParam progress(ZeloFuncParamQ(0, std::int64_t{4096}, kStatusNew, -1), kRespSaving, 2);
  responses.PostResponse(progress);
  ASSERT_TRUE(WaitAll({"Transfered 1 48", "Saving 2 4096"}));
  EXPECT_EQ(site.Buffers(), std::vector<std::intptr_t>{reinterpret_cast<std::intptr_t>(buffer)});

  EXPECT_TRUE(manager->InquireAll());
  ASSERT_TRUE(WaitAll({"InqAllEnd 1 0 0", "InqAllEnd 2 0 0", "InqAllEnd 3 0 0"}));

  // The control-interface log: a report of four lines.
  manager->ReportException(ulvoException("zeloax3/Control/ZeloAx3Ctrl", 321, 4, 0, "Node not connected"), 0);
  manager->Trace("Z3C:Disconnect()\n");
  EXPECT_TRUE(manager->Disconnect());
  // The disconnect waited for every node: its reports are queued before it returned.
  ASSERT_TRUE(WaitAll({"Disconnected 1 0", "Disconnected 2 0", "Disconnected 3 0"}));
  EXPECT_EQ(manager->GetConnectedCount(), 0);
  manager.reset();
  const std::string log = ReadFile(TestEnv::Get().Folder("logs") + "/ZeloAxIf.log");
  EXPECT_NE(log.find(" : Node [0]\nuser error : [4]Node not connected\nos error(last error) : 0\n"
                     "File name : zeloax3/Control/ZeloAx3Ctrl line : 321\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Z3C:Disconnect()"), std::string::npos);
}

TEST_F(NodeManager, TheDiscoveryMarksTheNodesBeforeATcpConnectOfAll) {
  namespace reg = platform::registry;
  UseStandIns();
  ASSERT_EQ(platform::com::registerServerLibrary(TVX_FAKE_FINDKELV), platform::com::S_OK);
  const auto last = [] {
    reg::Key key;
    std::string text;
    if (reg::openKey(reg::Root::CurrentUser, "Software\\Tormavex\\Tests\\FakeFindKelv", reg::Access::Read,
                     key) == reg::kSuccess)
      key.getString("Last", text);
    return text;
  };
  const auto forget = [] { reg::deleteKeyTree(reg::Root::CurrentUser, "Software\\Tormavex\\Tests\\FakeFindKelv"); };
  forget();
  site.nodes = {CZeloConnectionNode("a", "jdt4", "1", "127.000.000.001"),
                CZeloConnectionNode("b", "jdt4", "2", "192.0.2.1")};
  manager = std::make_unique<CZeloV3>(&site, CZeloV3::kTcp);
  EXPECT_TRUE(boxes.calls().empty());  // the discovery object was made
  EXPECT_TRUE(manager->Connect(4, 700));
  // Its settings, then the table in node order.
  EXPECT_EQ(last(), "700,4,0;127.000.000.001;192.0.2.1");
  // The search rewrote its copy of the first address; the node's own text is as it was.
  EXPECT_EQ(manager->Nodes()[0].address, "127.000.000.001");
  EXPECT_TRUE(manager->Nodes()[0].reachable);
  EXPECT_FALSE(manager->Nodes()[1].reachable);
  ASSERT_TRUE(WaitAll({"Connected 1 0", "Connected 2 0"}));  // every node, whatever was found
  // With a node selected there is no search.
  forget();
  manager->SetSelectedNode(2);
  EXPECT_TRUE(manager->Connect(4, 700));
  ASSERT_TRUE(WaitAll({"Connected 2 2"}));
  EXPECT_EQ(last(), "");
  manager->SetSelectedNode(0);
  EXPECT_TRUE(manager->Disconnect());
  manager.reset();
  EXPECT_EQ(platform::com::unregisterServerLibrary(TVX_FAKE_FINDKELV), platform::com::S_OK);
  forget();
}

TEST_F(NodeManager, MultiLiveTakesTheLiveNodesInTurn) {
  UseStandIns();
  site.liveAutoStart = false;
  site.nodes = {CZeloConnectionNode("a", "jdt4", "1", "127.0.0.1"), CZeloConnectionNode("b", "jdt4", "2", "127.0.0.2")};
  boxes.answer(platform::window::IDOK);
  manager = std::make_unique<CZeloV3>(&site, CZeloV3::kScsi);
  manager->Connect(3, 1000);
  ASSERT_TRUE(WaitAll({"Connected 1 0", "Connected 2 0"}));
  // Live on for both: without auto start each view stays suspended.
  ASSERT_TRUE(manager->Set(ZeloFuncParamB(1021, 1, kStatusNew, 5)));
  ASSERT_TRUE(WaitAll({"CommandEnd 1 1021 0", "CommandEnd 2 1021 0"}));
  const auto rotation = [&](std::int32_t node) {
    for (int i = 0; i < 200 && responses.RotationStatus(node) != CRLParam::kSuspended; ++i)
      std::this_thread::sleep_for(5ms);
    return responses.RotationStatus(node);
  };
  ASSERT_EQ(rotation(1), CRLParam::kSuspended);
  ASSERT_EQ(rotation(2), CRLParam::kSuspended);

  // The rotation: every interval the shown node is suspended and the next one resumed.
  site.interval = 150;
  site.multiLive = true;
  responses.SetMultiLive(true);
  std::vector<std::int32_t> shown;
  const auto until = std::chrono::steady_clock::now() + 1500ms;
  while (std::chrono::steady_clock::now() < until) {
    const std::int32_t node = responses.CurrentLiveNode();
    if (node > 0 && (shown.empty() || shown.back() != node)) shown.push_back(node);
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_GE(shown.size(), 4u) << ::testing::PrintToString(shown);
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], i % 2 == 0 ? 1 : 2) << i;
  // The rotation's own suspend and resume requests (tag 0) are never reported.
  for (const std::string& line : site.Events()) EXPECT_EQ(line.find("CommandEnd 1 1080"), std::string::npos) << line;
  for (const std::string& line : site.Events()) EXPECT_EQ(line.find("CommandEnd 2 1080"), std::string::npos) << line;

  // Off: the node being shown is suspended and the interval ends.
  site.multiLive = false;
  responses.SetMultiLive(false);
  EXPECT_TRUE(WaitUntil([&] { return responses.CurrentLiveNode() == 0; }, 5s))
      << "node " << responses.CurrentLiveNode() << " is still shown";
  // Nothing marks an interval that no longer comes: for two of them no node is shown again.
  const auto quiet = std::chrono::steady_clock::now() + 2 * std::chrono::milliseconds(site.interval);
  std::int32_t shownAgain = 0;
  while (shownAgain == 0 && std::chrono::steady_clock::now() < quiet) {
    shownAgain = responses.CurrentLiveNode();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(shownAgain, 0);
  for (std::int32_t node : {1, 2}) {
    EXPECT_EQ(rotation(node), CRLParam::kSuspended) << node;
    bool suspended = false;
    for (int i = 0; i < 200 && !suspended; ++i, std::this_thread::sleep_for(5ms))
      suspended = manager->GetNodeThreadManager(node)->catalogue.Find(1080).boolValue == 0;
    EXPECT_TRUE(suspended) << node;
  }
  manager->Disconnect();
  ASSERT_TRUE(WaitAll({"Disconnected 1 0", "Disconnected 2 0"}));
}

// A camera stand-in on a loopback address of its own.
std::unique_ptr<v3cam::V3Camera> StartCamera(std::string& address) {
  testing::LoopbackCamera c = testing::StartLoopbackCamera(59);  // 127.59.x.y
  address = c.address;
  return std::move(c.camera);
}

TEST_F(NodeManager, ModesAndNoticesOfACameraOverTcp) {
  std::string address;
  std::unique_ptr<v3cam::V3Camera> camera = StartCamera(address);
  ASSERT_TRUE(camera);
  site.nodes = {CZeloConnectionNode("cam", "jdt4", "1", address)};
  boxes.answer(platform::window::IDOK);
  manager = std::make_unique<CZeloV3>(&site, CZeloV3::kTcp);
  ASSERT_TRUE(manager->Connect(3, 1000));
  ASSERT_TRUE(WaitAll({"Connected 1 0"}));

  // Two inquiries of all in a row: the second is answered busy at once, the first by its end.
  ASSERT_TRUE(manager->InquireAll());
  ASSERT_TRUE(manager->InquireAll());
  ASSERT_TRUE(WaitAll({"InqAllEnd 1 0 1", "InqAllEnd 1 0 0"}));

  const auto mode = [&](std::int32_t m) { return manager->Control(ZeloFuncParamL(1028, m, kStatusNew, -1)); };
  ASSERT_TRUE(mode(5));
  ASSERT_TRUE(WaitAll({"CommandEnd 1 1028 0", "ModeChanged 1 5"}));
  ASSERT_TRUE(mode(7));  // a recording: REC, its end, and READY again
  ASSERT_TRUE(WaitAll({"RecStart 1", "ModeChanged 1 7", "RecEnd 1", "ModeChanged 1 3"}));
  {
    const std::vector<std::string> events = site.Events();
    const auto at = [&](const std::string& line) { return std::find(events.begin(), events.end(), line) - events.begin(); };
    EXPECT_EQ(at("ModeChanged 1 7"), at("RecStart 1") + 1);
    EXPECT_LT(at("ModeChanged 1 7"), at("RecEnd 1"));
  }
  ASSERT_TRUE(mode(4));  // a play: its positions, its end
  ASSERT_TRUE(WaitAll({"PlayEnd 1"}));
  bool position = false;
  for (const std::string& line : site.Events()) position = position || line.rfind("FrameChanged2 1 ", 0) == 0;
  EXPECT_TRUE(position);

  ASSERT_TRUE(WaitAll({"ModeChanged 1 3"}, 2));  // the play, too, has ended in READY

  // Sync start (1041 "0") and the hub trigger (4008, reported for the mode).
  site.Clear();
  ASSERT_TRUE(manager->Control(ZeloFuncParamS(1041, "0", kStatusNew, -1)));
  ASSERT_TRUE(WaitAll({"CommandEnd 1 1041 0", "SyncStarted 1 0"}));  // the camera's start notice
  ASSERT_TRUE(manager->Control(ZeloFuncParamB(4008, 0, kStatusNew, -1)));
  ASSERT_TRUE(WaitAll({"CommandEnd 1 1028 0"}));

  // A mode the camera already has: 19, nothing sent.
  ASSERT_TRUE(mode(3));
  ASSERT_TRUE(WaitAll({"CommandEnd 1 1028 19"}));

  // A camera that holds its mode answers the command, and no mode change follows.
  site.Clear();
  camera->faults.holdMode = true;
  ASSERT_TRUE(mode(6));
  ASSERT_TRUE(WaitAll({"CommandEnd 1 1028 0"}));
  // A mode change is announced with the answer to the camera's next command list: two more
  // lists answered, and it would have come.
  const int lists = camera->packetLists;
  ASSERT_TRUE(WaitUntil([&] { return camera->packetLists >= lists + 2; }, kBound));
  EXPECT_EQ(site.Count("ModeChanged 1 6"), 0);
  camera->faults.holdMode = false;

  // A camera that refuses: the command ends with its status.
  camera->faults.ttHandling.Set("L_MODE", v3cam::TtHandling::kRefuse);
  site.Clear();
  ASSERT_TRUE(mode(6));
  ASSERT_TRUE(site.WaitFor("CommandEnd 1 1028 103", kBound)) << ::testing::PrintToString(site.Events());
  camera->faults.ttHandling.Set("L_MODE", v3cam::TtHandling::kAnswer);

  ASSERT_TRUE(manager->Disconnect());
  ASSERT_TRUE(WaitAll({"Disconnected 1 0"}));
  manager.reset();
  camera->Stop();
}

}  // namespace
}  // namespace zeloax3::testing

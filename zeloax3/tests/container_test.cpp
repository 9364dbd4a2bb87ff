// A container drives the control against V3 camera stand-ins on loopback addresses of their own:
// two cameras and one camera of two heads in the node file, two event sinks advised. Connect,
// the mode methods, the inquiry of all parameters, the status rules, faulty cameras, Disconnect,
// a node manager that cannot be made and a node file with an overlong first line.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v3cam/V3Camera.h"
#include "zeloax3/Control/ZeloAx3Ctrl.h"
#include "zeloax3/TcpAdrsFStream.h"
#include "zeloax3/Threads/ZeloV3.h"
#include "zeloax3/ZeloAx3Strings.h"
#include "zeloax3/tests/ControlSupport.h"
#include "zeloax3/tests/LoopbackCamera.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3 {
namespace {

using namespace std::chrono_literals;
using testing::App;
using testing::Event;
using testing::RecordingSink;
using testing::TestEnv;

// How long a connect, a command or a fault may take at most before the test gives up.
constexpr auto kEventBound = 30s;

using Camera = testing::LoopbackCamera;

Camera StartCamera(const std::function<void(v3cam::Options&)>& prepare = {}) {
  return testing::StartLoopbackCamera(58, prepare);  // 127.58.x.y
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ZeloAx3Container : public ::testing::Test {
 protected:
  void SetUp() override {
    TestEnv::Get();
    App();
    boxes_ = std::make_unique<platform::window::MessageBoxScript>();
    control_ = CZeloAx3Ctrl::Create();
    ASSERT_TRUE(control_);
    driver_.attach(ComPtr<IDispatch>(static_cast<IDispatch*>(control_.get())));
    for (auto& sink : sinks_) {
      sink = ComPtr<RecordingSink>(new RecordingSink());
      uint32_t cookie = 0;
      ASSERT_EQ(advise(static_cast<IDispatch*>(control_.get()), DIID_DZeloAx3Events,
                       static_cast<IDispatch*>(sink.get()), &cookie),
                S_OK);
    }
  }
  void TearDown() override {
    if (control_ && control_->NodeManager()) Call("Disconnect");
    control_ = nullptr;
    TestEnv::DeleteValue(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue);
  }

  // Writes the node file and names it in the registry.
  void WriteNodeFile(const std::string& text) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string path = TestEnv::Get().Folder("nodes") + "/" + name + ".txt";
    std::ofstream(path) << text;
    TestEnv::SetText(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue, path);
  }
  // Two cameras and a camera of two heads: nodes 1 to 4.
  void StartStandardCameras() {
    cameras_.push_back(StartCamera());
    cameras_.push_back(StartCamera([](v3cam::Options& o) { o.serial = 2; }));
    cameras_.push_back(StartCamera([](v3cam::Options& o) {
      o.serial = 3;
      o.deviceType = "jdu5";
      o.headStatus = 0x23;  // target mode, heads 1 and 2
    }));
    for (const Camera& c : cameras_) ASSERT_TRUE(c.camera);
    WriteNodeFile(
        "# the test's cameras\n"
        "camA,jdt4,1," +
        cameras_[0].address +
        "\n"
        "camB,jdt4,2," +
        cameras_[1].address +
        "\n"
        "head1,jdu5,3," +
        cameras_[2].address +
        ",1\n"
        "head2,jdu5,3," +
        cameras_[2].address + ",2\n");
  }

  Variant Get(const char* name) { return driver_.invoke(name, DISPATCH_PROPERTYGET); }
  void Put(const char* name, Variant v) {
    driver_.invoke(name, DISPATCH_PROPERTYPUT, {std::move(v)});
  }
  Variant Call(const char* name, std::vector<Variant> args = {}) {
    return driver_.invoke(name, DISPATCH_METHOD, std::move(args));
  }
  void Connect(int16_t device = 0) {
    boxes_->answer(platform::window::IDOK);  // the discovery component is not registered here
    Call("Connect", {Variant(device)});
  }

  // The events of `id` for `node` that both sinks received, as seen by the first.
  std::vector<Event> Of(DISPID id, int node) {
    std::vector<Event> out;
    for (const Event& e : sinks_[0]->Of(id))
      if (e.Node() == node) out.push_back(e);
    return out;
  }
  // Waits until both sinks hold an event of `id` for each of `nodes` that `match` accepts.
  bool WaitEach(DISPID id, const std::vector<int>& nodes,
                const std::function<bool(const Event&)>& match = {}) {
    for (auto& sink : sinks_) {
      const bool done = sink->WaitFor(
          [&](const std::vector<Event>& all) {
            for (int node : nodes)
              if (std::none_of(all.begin(), all.end(), [&](const Event& e) {
                    return e.id == id && e.Node() == node && (!match || match(e));
                  }))
                return false;
            return true;
          },
          kEventBound);
      if (!done) return false;
    }
    return true;
  }
  // The first sink's events, one a line, for a failure's message.
  std::string Dump() const {
    std::ostringstream out;
    for (const Event& e : sinks_[0]->Events()) {
      out << e.id << "(";
      for (const Variant& a : e.args) {
        if (a.vt() == VT_BSTR)
          out << a.bstr() << ",";
        else if (a.vt() == VT_I2)
          out << a.i2() << ",";
        else if (a.vt() == VT_I4)
          out << a.i4() << ",";
        else
          out << "?,";
      }
      out << ") ";
    }
    return out.str();
  }
  std::string AxIfLog() const { return ReadFile(TestEnv::Get().Folder("logs") + "/ZeloAxIf.log"); }

  std::unique_ptr<platform::window::MessageBoxScript> boxes_;
  ComPtr<CZeloAx3Ctrl> control_;
  DispatchDriver driver_;
  ComPtr<RecordingSink> sinks_[2];
  std::vector<Camera> cameras_;
};

const std::vector<int> kAllNodes = {1, 2, 3, 4};

auto Status(int32_t status) {
  return [status](const Event& e) { return e.args.back() == Variant(status); };
}
auto CommandEnd(int32_t id, int32_t status) {
  return [id, status](const Event& e) {
    return e.args[1] == Variant(id) && e.args[2] == Variant(status);
  };
}

TEST_F(ZeloAx3Container, ConnectCommandsAndDisconnect) {
  StartStandardCameras();
  Connect();
  ASSERT_NE(control_->NodeManager(), nullptr);
  EXPECT_EQ(Get("ConnectionRegSize").i4(), 4);
  EXPECT_EQ(Get("Select").i2(), 0);
  ASSERT_TRUE(WaitEach(DISPID_Connected, kAllNodes, Status(0)));
  for (int node : kAllNodes) EXPECT_EQ(Of(DISPID_Connected, node).size(), 1u) << node;
  EXPECT_EQ(Get("ConnectionSize").i4(), 4);

  // Settings the node manager was made with stay until Disconnect.
  Put("IcmpMaxRetry", Variant(int32_t{5}));
  EXPECT_EQ(Get("IcmpMaxRetry").i4(), 3);
  Put("LiveBmpAutoDelete", Variant(false));
  EXPECT_TRUE(Get("LiveBmpAutoDelete").boolVal());

  // A second Connect: every node is connected already; the transport stays the one chosen
  // first.
  Put("Select", Variant(int16_t{3}));
  Connect(1);
  EXPECT_EQ(control_->NodeManager()->GetConnectionType(), CZeloV3::kTcp);
  EXPECT_EQ(Get("Select").i2(), 0);
  ASSERT_TRUE(WaitEach(DISPID_Connected, kAllNodes, Status(2)));

  // View on every node: CommandEnd, then the camera's mode report.
  ASSERT_TRUE(Call("View").boolVal());
  ASSERT_TRUE(WaitEach(DISPID_CommandEnd, kAllNodes, CommandEnd(1028, 0)));
  ASSERT_TRUE(WaitEach(DISPID_ModeChanged, kAllNodes,
                       [](const Event& e) { return e.args[1] == Variant(int16_t{5}); }));

  // Rec on node 2 only: RecStart before ModeChanged(7), RecEnd when the camera has recorded.
  ASSERT_TRUE(Call("Rec2", {Variant(int16_t{2})}).boolVal());
  EXPECT_EQ(Get("Select").i2(), 2);
  ASSERT_TRUE(WaitEach(DISPID_RecEnd, {2}));
  {
    const auto events = sinks_[1]->Events();
    auto at = [&](DISPID id, const std::function<bool(const Event&)>& match = {}) {
      return std::find_if(events.begin(), events.end(),
                          [&](const Event& e) {
                            return e.id == id && e.Node() == 2 && (!match || match(e));
                          }) -
             events.begin();
    };
    const auto recStart = at(DISPID_RecStart);
    const auto mode7 =
        at(DISPID_ModeChanged, [](const Event& e) { return e.args[1] == Variant(int16_t{7}); });
    const auto recEnd = at(DISPID_RecEnd);
    ASSERT_LT(recStart, static_cast<long>(events.size()));
    EXPECT_EQ(mode7, recStart + 1);
    EXPECT_LT(mode7, recEnd);
  }
  EXPECT_TRUE(Of(DISPID_RecStart, 1).empty());

  // The inquiry of all parameters of every node.
  Put("Select", Variant(int16_t{0}));
  sinks_[0]->Clear();
  sinks_[1]->Clear();
  ASSERT_TRUE(Call("InqAll").boolVal());
  ASSERT_TRUE(WaitEach(DISPID_InqAllEnd, kAllNodes, Status(0)));

  // A selected number beyond the nodes: refused and logged, nothing sent.
  Put("Select", Variant(int16_t{9}));
  EXPECT_FALSE(Call("InqAll").boolVal());
  EXPECT_FALSE(Call("Stop").boolVal());
  Put("Select", Variant(int16_t{0}));

  // Disconnect: every node reports, the node manager is gone. While it waits the container's
  // events run (a timer here; the wait's pumping itself is the wait objects' own test, and a
  // wait whose nodes had all answered before it began runs none); a Connect from inside them is
  // refused: no node manager is made again and no second Connect(0) reaches the log.
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (++ticks == 1) Call("Connect", {Variant(int16_t{0})});
  });
  timer.start(0);
  EXPECT_TRUE(Call("Disconnect").boolVal());
  timer.stop();
  EXPECT_EQ(control_->NodeManager(), nullptr) << ticks << " ticks ran during the wait";
  ASSERT_TRUE(WaitEach(DISPID_Disconnected, kAllNodes));
  EXPECT_EQ(Get("ConnectionRegSize").i4(), 0);
  EXPECT_EQ(Get("Select").i2(), -1);
  Put("IcmpMaxRetry", Variant(int32_t{5}));
  EXPECT_EQ(Get("IcmpMaxRetry").i4(), 5);

  // The control-interface log holds the trace lines of the connection's lifetime.
  const std::string log = AxIfLog();
  const size_t firstConnect = log.find("Z3C:Connect(0)");
  EXPECT_EQ(log.find("Z3C:Connect(0)", firstConnect + 1), std::string::npos) << "a Connect ran inside Disconnect";
  for (const char* line :
       {"Z3C:Connect(0)", "Z3C:Connect(1)", "Z3C:SetIcmpMaxRetry(5)", "Z3C:View()", "Z3C:Rec()",
        "Z3C:InqAll()", "FireConnected(1, 0)", "FireConnected(4, 2)", "FireCommandEnd(3, 1028, 0)",
        "FireModeChanged(2, 7)", "FireRecEnd(2)", "Node not connected",
        "Cannot change SetIcmpMaxRetry proparty during connection.",
        "Cannot change LiveBmpAutoDelete proparty during connection.", "Z3C:Disconnect()"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(ZeloAx3Container, RequestsBeforeTheNodeIsConnected) {
  cameras_.push_back(StartCamera());
  ASSERT_TRUE(cameras_[0].camera);
  WriteNodeFile("cam,jdt4,1," + cameras_[0].address + "\n");
  Connect();
  // The node is not connected yet when Connect returns (the requests are queued right behind
  // the connect request): a command answers 3, not connected, and a second connect 1, busy.
  ASSERT_TRUE(Call("View").boolVal());
  Connect();
  ASSERT_TRUE(WaitEach(DISPID_Connected, {1}, Status(0))) << Dump();
  ASSERT_TRUE(WaitEach(DISPID_Connected, {1}, Status(1))) << Dump();
  ASSERT_TRUE(WaitEach(DISPID_CommandEnd, {1})) << Dump();
  EXPECT_EQ(Of(DISPID_CommandEnd, 1)[0].args[2], Variant(int32_t{3}));
  // Once connected, the same command is done.
  sinks_[0]->Clear();
  sinks_[1]->Clear();
  ASSERT_TRUE(Call("View").boolVal());
  ASSERT_TRUE(WaitEach(DISPID_CommandEnd, {1}, CommandEnd(1028, 0))) << Dump();
}

TEST_F(ZeloAx3Container, EveryCommandMethodAfterConnect) {
  cameras_.push_back(StartCamera());
  ASSERT_TRUE(cameras_[0].camera);
  WriteNodeFile("cam,jdt4,1," + cameras_[0].address + "\n");
  Connect();
  ASSERT_TRUE(WaitEach(DISPID_Connected, {1}, Status(0)));

  struct Case {
    const char* method;
    std::vector<Variant> args;
    const char* trace;
    int32_t id;  // the parameter of the CommandEnd that answers it; 0: none
  };
  // A debug command line goes to the camera as written; the packet send that follows takes it.
  const std::string debugLine = "'G' 'I' 9000 5 \"G_DEVTYP\" 5\n";
  const Case cases[] = {
      {"Stop", {}, "Z3C:Stop()", 1028},
      {"View", {}, "Z3C:View()", 1028},
      {"Arm", {}, "Z3C:Arm()", 1028},
      {"Play", {}, "Z3C:Play()", 1028},
      {"LPlay", {}, "Z3C:LPlay()", 1028},
      {"Stop2", {Variant(int16_t{1})}, "Z3C:Stop()", 1028},
      {"SyncStart", {}, "Z3C:SyncStart()", 1041},
      {"KHubTrig", {}, "Z3C:KHubTrig()", 1028},  // the hub trigger ends as a mode command
      {"TimeTrigger", {}, "Z3C:TimeTrigger()", 1073},
      {"TimeEnd", {}, "Z3C:TimeEnd()", 1074},
      {"Inquiry", {Variant(int32_t{3011})}, "Inquiry(3011)", 3011},
      {"DbgCommandSet", {Variant(std::to_string(debugLine.size()) + " " + debugLine)}, "Z3C:DbgCommandSet()", 0},
      {"DbgPacketSend", {}, "Z3C:DbgPacketSend()", 0},
      {"AbortZuvaRudav", {}, "Z3C:AbortZuvaRudav()", 0},
  };
  std::multiset<int32_t> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_TRUE(Call(c.method, c.args).boolVal());
    if (c.id != 0) expected.insert(c.id);
  }
  // Every request is answered exactly once, done or refused by the camera.
  ASSERT_TRUE(sinks_[0]->WaitCount(DISPID_CommandEnd, expected.size(), kEventBound)) << Dump();
  std::multiset<int32_t> answered;
  for (const Event& e : Of(DISPID_CommandEnd, 1)) answered.insert(e.args[1].i4());
  EXPECT_EQ(answered, expected) << Dump();
  const auto reached = [&] {
    const std::vector<std::string> lines = cameras_[0].camera->ReceivedCommands();
    return std::find(lines.begin(), lines.end(), debugLine) != lines.end();
  };
  for (int i = 0; i < 500 && !reached(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(reached()) << "the debug command did not reach the camera";
  EXPECT_EQ(Get("Select").i2(), 1);

  // Reads of one node refuse node 0.
  Put("Select", Variant(int16_t{0}));
  EXPECT_EQ(Get("SaveMethod").i2(), -1);
  Put("Select", Variant(int16_t{1}));
  EXPECT_EQ(Get("SaveMethod").i2(), 0);
  Put("SaveMethod", Variant(int16_t{1}));
  EXPECT_EQ(Get("SaveMethod").i2(), 1);

  const std::string log = AxIfLog();
  for (const Case& c : cases) EXPECT_NE(log.find(c.trace), std::string::npos) << c.trace;
  for (const char* line : {"Get function of ZELO must not select 0 in Node ID.",
                           "Z3C:SetSaveMethod(1)", "Z3C:GetSaveMethod(1)", "Z3C:S_S(1)"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_EQ(log.find("Z3C:Inquiry"), std::string::npos);  // Inquiry's line has no prefix
}

struct FaultyCamera {
  const char* name;
  std::function<void(v3cam::Faults&)> set;
};

void PrintTo(const FaultyCamera& camera, std::ostream* out) { *out << camera.name; }

class ZeloAx3FaultyCameras : public ZeloAx3Container,
                             public ::testing::WithParamInterface<FaultyCamera> {};

TEST_P(ZeloAx3FaultyCameras, EndInAFailedConnectAndDrpError) {
  Camera good = StartCamera();
  Camera bad = StartCamera([](v3cam::Options& o) { o.serial = 7; });
  ASSERT_TRUE(good.camera && bad.camera);
  GetParam().set(bad.camera->faults);
  WriteNodeFile("good,jdt4,1," + good.address + "\nbad,jdt4,7," + bad.address + "\n");
  const auto begin = std::chrono::steady_clock::now();
  Connect();
  ASSERT_TRUE(WaitEach(DISPID_Connected, {1}, Status(0))) << Dump();
  ASSERT_TRUE(WaitEach(DISPID_Connected, {2},
                       [](const Event& e) { return e.args[1] != Variant(int32_t{0}); }));
  ASSERT_TRUE(WaitEach(DISPID_DrpError, {2}));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, kEventBound);
  EXPECT_EQ(Get("ConnectionSize").i4(), 1);
  // A command to the node that is not connected: status 3.
  ASSERT_TRUE(Call("View2", {Variant(int16_t{2})}).boolVal());
  ASSERT_TRUE(WaitEach(DISPID_CommandEnd, {2}, CommandEnd(1028, 3)));
  EXPECT_TRUE(Call("Disconnect").boolVal());
  ASSERT_TRUE(WaitEach(DISPID_Disconnected, {1, 2}));
}

const FaultyCamera kFaultyCameras[] = {
    {"silent", [](v3cam::Faults& f) { f.silent = v3cam::kControl; }},
    {"refusing", [](v3cam::Faults& f) { f.otherCamera = true; }},  // another serial number
};

INSTANTIATE_TEST_SUITE_P(Table, ZeloAx3FaultyCameras, ::testing::ValuesIn(kFaultyCameras),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZeloAx3Container, ANodeManagerThatCannotBeMadeIsReported) {
  cameras_.push_back(StartCamera());
  ASSERT_TRUE(cameras_[0].camera);
  WriteNodeFile("cam,jdt4,1," + cameras_[0].address + "\n");
  const std::string errorLog = CZeloAx3Ctrl::ConnectErrorLogPath();
  std::remove(errorLog.c_str());

  // An unknown connection type: no node manager, DrpError for node 0 and the per-user log.
  Connect(3);
  EXPECT_EQ(control_->NodeManager(), nullptr);
  EXPECT_EQ(Get("ConnectionRegSize").i4(), 0);
  const std::string text = LoadZeloAx3String(IDS_DEVICE_NOT_REGISTERED);
  ASSERT_TRUE(
      WaitEach(DISPID_DrpError, {0}, [&](const Event& e) { return e.args[3] == Variant(text); }));
  EXPECT_EQ(Of(DISPID_DrpError, 0)[0].args[2], Variant(int32_t{100}));
  EXPECT_NE(ReadFile(errorLog).find("user error : [100]" + text), std::string::npos);

  // A node file without a node: code 101.
  WriteNodeFile("# nobody\n;old,jdt4,1,127.0.0.1\n");
  Connect(0);
  EXPECT_EQ(control_->NodeManager(), nullptr);
  ASSERT_TRUE(WaitEach(DISPID_DrpError, {0},
                       [](const Event& e) { return e.args[2] == Variant(int32_t{101}); }));

  // Then a good Connect works as usual.
  WriteNodeFile("cam,jdt4,1," + cameras_[0].address + "\n");
  Connect(0);
  ASSERT_NE(control_->NodeManager(), nullptr);
  ASSERT_TRUE(WaitEach(DISPID_Connected, {1}, Status(0)));
}

TEST_F(ZeloAx3Container, AnOverlongFirstLineKeepsTheLaterNodes) {
  cameras_.push_back(StartCamera());
  cameras_.push_back(StartCamera([](v3cam::Options& o) { o.serial = 2; }));
  ASSERT_TRUE(cameras_[0].camera && cameras_[1].camera);
  WriteNodeFile(std::string(300, 'x') +
                ",jdt4,9,127.0.0.1\n"
                "camA,jdt4,1," +
                cameras_[0].address +
                "\n"
                "camB,jdt4,2," +
                cameras_[1].address + "\n");
  Connect();
  ASSERT_NE(control_->NodeManager(), nullptr);
  EXPECT_EQ(Get("ConnectionRegSize").i4(), 2);
  ASSERT_TRUE(WaitEach(DISPID_Connected, {1, 2}, Status(0)));
  EXPECT_NE(AxIfLog().find("Z3C:node file line 1: 317 characters, the rest skipped"),
            std::string::npos);
}

}  // namespace
}  // namespace zeloax3

// The camera properties, the generic reads and sets by node, the conversion save and the
// conversion settings, driven through the dispatch interface: before Connect and against V3
// camera stand-ins on loopback addresses of their own.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <QFont>
#include <QLabel>
#include <QWidget>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/qt/control_widget.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v3cam/V3Camera.h"
#include "zeloax3/Control/SplitPath.h"
#include "zeloax3/Control/ZeloAx3Ctrl.h"
#include "zeloax3/Control/ZeloAx3PropPage.h"
#include "zeloax3/IMC/FcParams.h"
#include "zeloax3/TcpAdrsFStream.h"
#include "zeloax3/Threads/ZeloV3.h"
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

constexpr auto kEventBound = 20s;

// Every camera property: dispid, name, type, parameter id, writable, the value of a failed read.
struct PropertyRow {
  DISPID id;
  const char* name;
  VARTYPE type;
  int32_t parameterId;
  bool writable;
  const char* failure;
};

const PropertyRow kProperties[] = {
    {1, "Loop", VT_BOOL, 1022, true, "false"},
    {2, "FrameRate", VT_I4, 3010, false, "500"},
    {3, "Gain", VT_I2, 3011, true, "0"},
    {4, "Gamma", VT_I2, 3012, true, "0"},
    {5, "Enhance", VT_I2, 3007, true, "0"},
    {6, "WhiteBalance", VT_I2, 3026, true, "0"},
    {7, "DrpId", VT_BSTR, 1014, true, ""},
    {8, "DrpVersion", VT_BSTR, 1016, false, "?"},
    {9, "DrpType", VT_BSTR, 1015, false, "?"},
    {12, "RecComment", VT_BSTR, 2003, true, "no comment"},
    {13, "RecSceneNumber", VT_I4, 2017, true, "0"},
    {14, "RecFrameRate", VT_I4, 2008, true, "500"},
    {15, "RecGain", VT_I2, 2010, true, "0"},
    {16, "RecGamma", VT_I2, 2011, true, "0"},
    {17, "RecEnhance", VT_I2, 2005, true, "0"},
    {18, "RecWhiteBalance", VT_I2, 2022, true, "0"},
    {19, "RecShutterSpeed", VT_I4, 2019, true, "0"},
    {20, "CurrentFrame", VT_I4, 3004, true, "0"},
    {21, "RecordedTime", VT_BSTR, 3020, false, "?? ??:??:????"},
    {22, "LastError", VT_I4, 1020, false, "0"},
    {24, "SceneNumber", VT_I4, 3022, false, "0"},
    {27, "DrpFirmwareSN", VT_BSTR, 1013, false, ""},
    {28, "VideoSelect", VT_BOOL, 1037, true, "false"},
    {29, "MemorySegmentCount", VT_I4, 1025, true, "0"},
    {30, "ZuvaRudavRun", VT_BOOL, 1001, true, "false"},
    {31, "ZuvaRudavTrace", VT_BOOL, 1002, true, "false"},
    {32, "QuickARM", VT_BOOL, 1031, true, "false"},
    {33, "Zoom", VT_I4, 1040, true, "0"},
    {34, "Live", VT_BOOL, 1021, true, "false"},
    {35, "NotifyEnable", VT_BOOL, 1029, true, "false"},
    {36, "MemorySize", VT_I4, 1026, false, "0"},
    {37, "MemoryBackup", VT_BOOL, 1024, false, "false"},
    {38, "RecKnee", VT_I2, 2012, true, "0"},
    {39, "RecChroma", VT_I2, 2002, true, "100"},
    {40, "CurrentSegment", VT_I4, 3005, true, "0"},
    {41, "Chroma", VT_I2, 3002, true, "0"},
    {42, "Knee", VT_I2, 3013, true, "0"},
    {43, "ShutterSpeed", VT_I4, 3023, false, "0"},
    {44, "Mode", VT_I4, 1028, false, "0"},
    {45, "CharacterDispMode", VT_I2, 1005, true, "0"},
    {46, "FrameDispMode", VT_I2, 1017, true, "0"},
    {47, "RecTriggerSelect", VT_I2, 2020, true, "0"},
    {48, "TriggerSelect", VT_I2, 3024, false, "0"},
    {49, "RecFrameRateTable", VT_BSTR, 2009, false, ""},
    {50, "RecLowerShutterIndex", VT_I4, 2013, false, "0"},
    {51, "RecMaxPretrigger", VT_I4, 2014, false, "0"},
    {52, "RecNumSegments", VT_I4, 2016, false, "0"},
    {53, "RecNumFrames", VT_I4, 2015, false, "0"},
    {54, "RecShutterOpenEnable", VT_BOOL, 2018, false, "false"},
    {55, "RecTriggerVal", VT_I4, 2021, true, "0"},
    {56, "FrameLength", VT_I4, 3008, false, "0"},
    {57, "NumFrames", VT_I4, 3014, false, "0"},
    {58, "NumSegments", VT_I4, 3015, false, "0"},
    {59, "PlayBegin", VT_I4, 3016, true, "0"},
    {60, "PlayEnd", VT_I4, 3017, true, "0"},
    {61, "RecordedBegin", VT_I4, 3018, false, "0"},
    {62, "RecordedEnd", VT_I4, 3019, false, "0"},
    {63, "SceneEmpty", VT_BOOL, 3021, false, "false"},
    {64, "BatStatus", VT_I4, 1003, false, "0"},
    {65, "DCWarningRange", VT_I4, 1010, true, "0"},
    {66, "GsensorLast", VT_BSTR, 1018, false, ""},
    {67, "GsensorTotal", VT_BSTR, 1019, false, ""},
    {68, "KHUBInfo", VT_BSTR, 1027, false, ""},
    {69, "RPRmtConnecter", VT_BOOL, 1032, false, "false"},
    {70, "SyncStatus", VT_BSTR, 1042, false, ""},
    {71, "TempWarningRange", VT_I4, 1035, true, "0"},
    {72, "WarningDisplay", VT_BOOL, 1039, true, "false"},
    {73, "Dtime", VT_BSTR, 1008, true, ""},
    {74, "CameraStatus", VT_BOOL, 1004, false, "false"},
    {75, "DRPAuxPortSend", VT_BSTR, 1011, true, ""},
    {76, "PlayBackRate", VT_I4, 1030, true, "30"},
    {77, "DispPixels", VT_I4, 3006, false, "0"},
    {78, "FramePixels", VT_I4, 3009, false, "0"},
    {79, "RecDispPixels", VT_I4, 2004, false, "0"},
    {80, "RecFrameLength", VT_I4, 2006, false, "0"},
    {81, "DbgShellSend", VT_BSTR, 1009, true, ""},
    {82, "DrpBuildDate", VT_BSTR, 1048, false, ""},
    {83, "ETime", VT_BSTR, 1044, false, ""},
    {84, "PTRate", VT_I4, 1046, true, "0"},
    {85, "SensorTemperature", VT_I2, 1047, false, "0"},
    {86, "SyncStartTime", VT_BSTR, 1041, false, ""},
    {87, "RecSyncStartTime", VT_BSTR, 2023, false, ""},
    {88, "SyncStatusMask", VT_BSTR, 1043, true, ""},
    {89, "TTime", VT_BSTR, 1045, false, ""},
    {90, "Master", VT_BSTR, 1023, true, ""},
    {91, "RecordedSyncStatus", VT_BSTR, 3028, false, ""},
    {92, "CameraSN", VT_BSTR, 3001, false, ""},
    {93, "TotalRunTime", VT_BSTR, 1036, false, ""},
    {94, "ShutterList", VT_BSTR, 1051, false, ""},
    {95, "DrpBordConfigIndex", VT_I4, 1058, true, "0"},
    {96, "DrpBordConfigInfo", VT_BSTR, 1059, false, ""},
    {97, "FSZTableCount", VT_I4, 2026, false, "0"},
    {98, "IpAddress", VT_BSTR, 1052, false, ""},
    {99, "LoopID", VT_I4, 1054, false, "0"},
    {100, "FCALPortName", VT_BSTR, 1055, false, ""},
    {101, "MACAddress", VT_BSTR, 1053, false, ""},
    {102, "RecFramePixels", VT_I4, 2007, true, "0"},
    {103, "RecFrameRateStr", VT_BSTR, 2027, true, ""},
    {104, "RecFrameSizeStr", VT_BSTR, 2028, true, ""},
    {105, "FrameSizeStr", VT_BSTR, 3030, false, ""},
    {106, "FrameRateStr", VT_BSTR, 3029, false, ""},
    {107, "RecCameraSN", VT_BSTR, 2001, false, ""},
    {108, "SaveFileSize", VT_BSTR, 1049, false, "0"},
    {109, "EventFrame", VT_BOOL, 1060, true, "false"},
    {110, "EventFrameList", VT_BSTR, 3033, false, ""},
    {111, "FCALNodeName", VT_BSTR, 1061, false, ""},
    {112, "CustomShutterInfo", VT_BSTR, 1062, false, ""},
    {113, "LowLightLevel", VT_I2, 1063, true, "0"},
    {114, "TriggerSW", VT_I4, 1064, true, "0"},
    {115, "RecShutterValueNumerator", VT_I4, 2030, true, "0"},
    {116, "RecShutterValueNumMax", VT_I4, 2031, false, "0"},
    {117, "RecShutterValueDenominator", VT_I4, 2032, false, "0"},
    {118, "ShutterValueNumerator", VT_I4, 3034, false, "0"},
    {119, "ShutterValueNumMax", VT_I4, 3035, false, "0"},
    {120, "ShutterValueDenominator", VT_I4, 3036, false, "0"},
    {121, "Comment", VT_BSTR, 3003, true, "no comment"},
    {140, "LiveSettings", VT_BSTR, 1065, true, ""},
    {145, "LivePolingRate", VT_I4, 1069, true, "0"},
};

Variant Expected(const PropertyRow& row) {
  const std::string f = row.failure;
  switch (row.type) {
    case VT_I2: return Variant(static_cast<int16_t>(std::stoi(f)));
    case VT_I4: return Variant(static_cast<int32_t>(std::stoi(f)));
    case VT_BOOL: return Variant(f == "true");
    default: return Variant(f);
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using Camera = testing::LoopbackCamera;

Camera StartCamera(int serial) {
  return testing::StartLoopbackCamera(59, [serial](v3cam::Options& o) { o.serial = serial; });  // 127.59.x.y
}

class ZeloAx3Properties : public ::testing::Test {
 protected:
  void SetUp() override {
    TestEnv::Get();
    App();
    boxes_ = std::make_unique<platform::window::MessageBoxScript>();
    control_ = CZeloAx3Ctrl::Create();
    ASSERT_TRUE(control_);
    driver_.attach(ComPtr<IDispatch>(static_cast<IDispatch*>(control_.get())));
    sink_ = ComPtr<RecordingSink>(new RecordingSink());
    uint32_t cookie = 0;
    ASSERT_EQ(advise(static_cast<IDispatch*>(control_.get()), DIID_DZeloAx3Events,
                     static_cast<IDispatch*>(sink_.get()), &cookie),
              S_OK);
  }
  void TearDown() override {
    if (control_ && control_->NodeManager()) Call("Disconnect");
    control_ = nullptr;
    TestEnv::DeleteValue(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue);
  }

  // `count` cameras as nodes 1 to count, connected, their first inquiry of all parameters done.
  void ConnectCameras(int count) {
    std::string nodes;
    for (int i = 0; i < count; ++i) {
      cameras_.push_back(StartCamera(i + 1));
      ASSERT_TRUE(cameras_.back().camera);
      nodes += "cam" + std::to_string(i + 1) + ",jdt4," + std::to_string(i + 1) + "," +
               cameras_.back().address + "\n";
    }
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string path = TestEnv::Get().Folder("nodes") + "/" + name + ".txt";
    std::ofstream(path) << nodes;
    TestEnv::SetText(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue, path);
    Connect();
    ASSERT_NE(control_->NodeManager(), nullptr);
    auto ok = [](const Event& e) { return e.args.back() == Variant(int32_t{0}); };
    for (int node = 1; node <= count; ++node)
      ASSERT_TRUE(WaitEvent(DISPID_Connected, node, ok)) << node;
    ASSERT_TRUE(Call("InqAll").boolVal());
    for (int node = 1; node <= count; ++node)
      ASSERT_TRUE(WaitEvent(DISPID_InqAllEnd, node)) << node;
  }
  void Connect() {
    boxes_->answer(platform::window::IDOK);  // the discovery component is not registered here
    Call("Connect", {Variant(int16_t{0})});
  }
  bool WaitEvent(DISPID id, int node, const std::function<bool(const Event&)>& match = {}) {
    return sink_->WaitFor(
        [&](const std::vector<Event>& all) {
          for (const Event& e : all)
            if (e.id == id && e.Node() == node && (!match || match(e))) return true;
          return false;
        },
        kEventBound);
  }

  Variant Get(const std::string& name) { return driver_.invoke(name, DISPATCH_PROPERTYGET); }
  void Put(const std::string& name, Variant v) {
    driver_.invoke(name, DISPATCH_PROPERTYPUT, {std::move(v)});
  }
  Variant Call(const char* name, std::vector<Variant> args = {}) {
    return driver_.invoke(name, DISPATCH_METHOD, std::move(args));
  }
  std::string AxIfLog() const { return ReadFile(TestEnv::Get().Folder("logs") + "/ZeloAxIf.log"); }
  CFcParams NodeSettings(int node) {
    return control_->NodeManager()->GetNodeThreadManager(node)->CopyFcParams();
  }

  std::unique_ptr<platform::window::MessageBoxScript> boxes_;
  ComPtr<CZeloAx3Ctrl> control_;
  DispatchDriver driver_;
  ComPtr<RecordingSink> sink_;
  std::vector<Camera> cameras_;
};

auto CommandEnd(int32_t id) {
  return [id](const Event& e) { return e.args[1] == Variant(id); };
}

// Before Connect every property answers its failure value with its own type, and a set of a
// writable one changes nothing; a read-only one refuses the set.
TEST_F(ZeloAx3Properties, TableBeforeConnect) {
  for (const PropertyRow& row : kProperties) {
    EXPECT_EQ(driver_.idOf(row.name), row.id) << row.name;
    const Variant v = Get(row.name);
    EXPECT_EQ(v.vt(), row.type) << row.name;
    EXPECT_EQ(v, Expected(row)) << row.name;
    if (row.writable) {
      Put(row.name, Expected(row));
    } else {
      EXPECT_THROW(Put(row.name, Expected(row)), platform::com::ComException) << row.name;
    }
  }
  EXPECT_FALSE(control_->IsModified());
}

// After Connect every property reads the node's catalogue with its own type; Gain set through
// the camera reads back; ZuvaRudavRun reaches the camera as a short; a read with Select 0 is
// refused and logged.
TEST_F(ZeloAx3Properties, TableAgainstCamera) {
  ConnectCameras(1);
  Put("Select", Variant(int16_t{1}));
  for (const PropertyRow& row : kProperties) {
    const Variant v = Get(row.name);
    EXPECT_EQ(v.vt(), row.type) << row.name;
  }
  EXPECT_EQ(Get("FrameRate"), Variant(control_->NodeManager()
                                          ->GetNodeThreadManager(1)
                                          ->catalogue.Find(3010)
                                          .GetLong()));

  // Gain (playback) and RecGain (recording) through the camera, in its steps 0, 6, 12.
  for (const auto& entry : {std::pair{"Gain", 3011}, std::pair{"RecGain", 2010}}) {
    const char* const name = entry.first;  // a named copy: lambdas below capture it
    const int id = entry.second;
    const int16_t gain = Get(name).i2() == 6 ? 12 : 6;
    Put(name, Variant(gain));
    ASSERT_TRUE(WaitEvent(DISPID_CommandEnd, 1, CommandEnd(id))) << name;
    for (const Event& e : sink_->Of(DISPID_CommandEnd))
      if (e.args[1] == Variant(int32_t{id})) {
        EXPECT_EQ(e.args[2].i4(), 0) << name;
      }
    EXPECT_TRUE(sink_->WaitFor([&](const std::vector<Event>&) { return Get(name).i2() == gain; }))
        << name << " " << Get(name).i2();
  }

  Put("ZuvaRudavRun", Variant(true));
  ASSERT_TRUE(WaitEvent(DISPID_CommandEnd, 1, CommandEnd(1001)));
  const std::string log = AxIfLog();
  EXPECT_NE(log.find("Z3C:SetZuvaRudavRun(1)"), std::string::npos);
  EXPECT_EQ(log.find("ZeloParamError"), std::string::npos) << log;

  Put("Select", Variant(int16_t{0}));
  EXPECT_EQ(Get("FrameRate").i4(), 500);
  EXPECT_NE(AxIfLog().find("Get function of ZELO must not select 0 in Node ID."), std::string::npos);
}

// The generic reads and sets by node and id.
TEST_F(ZeloAx3Properties, GenericMethodsByNode) {
  int32_t value = -5;
  int16_t shortValue = -5;
  std::string text = "x";
  bool flag = true;
  int32_t begin = -5, end = -5;
  // Without node manager: the empty values, true, and nothing sent.
  EXPECT_TRUE(Call("GetLong", {Variant(int16_t{1}), Variant(int32_t{3010}), Variant::byRef(&value)})
                  .boolVal());
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(Call("GetString", {Variant(int16_t{1}), Variant(int32_t{1014}), Variant::byRef(&text)})
                  .boolVal());
  EXPECT_EQ(text, "");
  EXPECT_TRUE(Call("GetBoolean", {Variant(int16_t{1}), Variant(int32_t{1022}), Variant::byRef(&flag)})
                  .boolVal());
  EXPECT_FALSE(flag);
  EXPECT_TRUE(Call("GetRange", {Variant(int16_t{1}), Variant(int32_t{3037}), Variant::byRef(&begin),
                                Variant::byRef(&end)})
                  .boolVal());
  EXPECT_EQ(begin, 0);
  EXPECT_EQ(end, 0);
  EXPECT_TRUE(Call("SetLong", {Variant(int16_t{1}), Variant(int32_t{2008}), Variant(int32_t{1000})})
                  .boolVal());

  ConnectCameras(2);
  const auto& catalogue2 = control_->NodeManager()->GetNodeThreadManager(2)->catalogue;
  EXPECT_TRUE(Call("GetLong", {Variant(int16_t{2}), Variant(int32_t{3010}), Variant::byRef(&value)})
                  .boolVal());
  EXPECT_EQ(value, catalogue2.Find(3010).GetLong());
  EXPECT_EQ(Get("Select").i2(), 2);

  // Node 0: refused, logged, the empty value, true.
  value = -5;
  EXPECT_TRUE(Call("GetLong", {Variant(int16_t{0}), Variant(int32_t{3010}), Variant::byRef(&value)})
                  .boolVal());
  EXPECT_EQ(value, 0);
  EXPECT_NE(AxIfLog().find("Z3C:G_LNG(node=0, id=3010, RVAL=0)"), std::string::npos);

  // A parameter of another type: logged, the empty value, false.
  EXPECT_FALSE(Call("GetShort", {Variant(int16_t{1}), Variant(int32_t{3010}),
                                 Variant::byRef(&shortValue)})
                   .boolVal());
  EXPECT_EQ(shortValue, 0);
  EXPECT_NE(AxIfLog().find("ZeloParamError"), std::string::npos);

  // The 64-bit save size as its decimal text.
  {
    CZeloThreadManager* node1 = control_->NodeManager()->GetNodeThreadManager(1);
    ZeloFuncParam size = node1->catalogue.Find(1049);
    size.SetQuad(4294967296LL);
    size.status = 0;
    node1->catalogue.Update(size);
  }
  EXPECT_TRUE(Call("GetString", {Variant(int16_t{1}), Variant(int32_t{1049}), Variant::byRef(&text)})
                  .boolVal());
  EXPECT_EQ(text, "4294967296");

  // SetRange: an illegal pair is refused and logged, nothing traced or sent; the others go.
  EXPECT_FALSE(Call("SetRange", {Variant(int16_t{1}), Variant(int32_t{3037}), Variant(int32_t{10}),
                                 Variant(int32_t{5})})
                   .boolVal());
  EXPECT_NE(AxIfLog().find("Illegal range. begin = 10, end = 5"), std::string::npos);
  EXPECT_EQ(AxIfLog().find("S_RNG(node=1, id=3037, beg=10"), std::string::npos);
  for (auto [b, e] : {std::pair{0, -1}, std::pair{5, 5}})
    EXPECT_TRUE(Call("SetRange", {Variant(int16_t{1}), Variant(int32_t{3037}), Variant(int32_t{b}),
                                  Variant(int32_t{e})})
                    .boolVal());
  EXPECT_NE(AxIfLog().find("Z3C:S_RNG(node=1, id=3037, beg=5, end=5)"), std::string::npos);

  // A set for node 0 goes to every node.
  sink_->Clear();
  EXPECT_TRUE(Call("SetBoolean", {Variant(int16_t{0}), Variant(int32_t{1022}), Variant(true)})
                  .boolVal());
  EXPECT_TRUE(WaitEvent(DISPID_CommandEnd, 1, CommandEnd(1022)));
  EXPECT_TRUE(WaitEvent(DISPID_CommandEnd, 2, CommandEnd(1022)));
}

TEST(SplitPath, Cases) {
  struct Case {
    const char* path;
    SplitPathParts parts;
  } cases[] = {
      {"//srv/share/dir/file.ext", {"//srv", "/share/dir/", "file", ".ext"}},
      {"/dir/file", {"/dir", "/", "file", ""}},
      {"/out/run7/", {"/out", "/run7/", "", ""}},
      {"scene.tar.avi", {"", "", "scene.tar", ".avi"}},
      {"rel/x.y", {"rel", "/", "x", ".y"}},
      {"", {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    const SplitPathParts p = split_path(c.path);
    EXPECT_EQ(p.drive, c.parts.drive) << c.path;
    EXPECT_EQ(p.directory, c.parts.directory) << c.path;
    EXPECT_EQ(p.name, c.parts.name) << c.path;
    EXPECT_EQ(p.extension, c.parts.extension) << c.path;
  }
}

// FcSave stores folder and name in the node's settings and queues the conversion save; a node
// that is not connected is refused and logged.
TEST_F(ZeloAx3Properties, FcSavePaths) {
  EXPECT_FALSE(Call("FcSave", {Variant(int16_t{1}), Variant("/out/a.avi"), Variant("")}).boolVal());
  ConnectCameras(2);
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
    const char* stored;
  } cases[] = {
      {"/out/scene.avi", "", "/out/", "scene.avi"},
      {"/out/run7/", "", "/out/run7/", "run7"},
      {"/out/", "take", "/out/", "take"},
      {"//srv/share/x/", "", "//srv/share/x/", "x"},
  };
  for (const Case& c : cases) {
    sink_->Clear();
    EXPECT_TRUE(Call("FcSave", {Variant(int16_t{2}), Variant(c.path), Variant(c.name)}).boolVal());
    const CFcParams settings = NodeSettings(2);
    EXPECT_EQ(settings.outputFolder, c.folder) << c.path;
    EXPECT_EQ(settings.outputName, c.stored) << c.path;
    EXPECT_EQ(Get("Select").i2(), 2);
    // No such folder here: the request ends with 27 and DrpError 102.
    EXPECT_TRUE(WaitEvent(DISPID_CommandEnd, 2, [](const Event& e) {
      return e.args[1] == Variant(int32_t{1028}) && e.args[2] == Variant(int32_t{27});
    })) << c.path;
    EXPECT_TRUE(WaitEvent(DISPID_DrpError, 2, [](const Event& e) { return e.args[2] == Variant(int32_t{102}); }))
        << c.path;
  }
  // Into a folder that exists: the camera starts its transfer (the request ends with 0), but
  // what it serves is no recording (the header is refused with DrpError 8), so the transfer is
  // aborted and the conversion save ends with FcEnd; the camera is back in READY.
  sink_->Clear();
  const std::string folder = TestEnv::Get().Folder("fc-out");
  EXPECT_TRUE(Call("FcSave", {Variant(int16_t{2}), Variant(folder + "/"), Variant("take")}).boolVal());
  EXPECT_TRUE(WaitEvent(DISPID_CommandEnd, 2, [](const Event& e) {
    return e.args[1] == Variant(int32_t{1028}) && e.args[2] == Variant(int32_t{0});
  }));
  EXPECT_TRUE(WaitEvent(DISPID_DrpError, 2, [](const Event& e) { return e.args[2] == Variant(int32_t{8}); }));
  EXPECT_TRUE(WaitEvent(DISPID_FcEnd, 2));
  EXPECT_TRUE(sink_->Of(DISPID_FcStart).empty());
  EXPECT_FALSE(cameras_[1].camera->downloading);
  EXPECT_TRUE(sink_->WaitFor([&](const std::vector<Event>&) { return cameras_[1].camera->Commands().Mode() == "READY"; }));
  EXPECT_EQ(NodeSettings(1).outputFolder, "nopath");
  EXPECT_NE(AxIfLog().find("Z3C:FcSave(/out//take) NodeNo(2)"), std::string::npos);

  for (int16_t node : {int16_t{0}, int16_t{3}})
    EXPECT_FALSE(Call("FcSave", {Variant(node), Variant("/out/a.avi"), Variant("")}).boolVal());
  EXPECT_NE(AxIfLog().find("FcSave: node 0 is not a connected node."), std::string::npos);
}

// A camera that refuses to start the conversion's transfer: the request ends with the camera's
// status and the conversion save with FcEnd (no FcStart); the node takes the next FcSave.
TEST_F(ZeloAx3Properties, FcSaveStartRefused) {
  ConnectCameras(2);
  const std::string folder = TestEnv::Get().Folder("fc-refused");
  v3cam::V3Camera& camera = *cameras_[1].camera;
  camera.HandleCommand("L_BDP_START", v3cam::TtHandling::kRefuse);
  sink_->Clear();
  EXPECT_TRUE(Call("FcSave", {Variant(int16_t{2}), Variant(folder + "/"), Variant("take")}).boolVal());
  EXPECT_TRUE(WaitEvent(DISPID_CommandEnd, 2, [](const Event& e) {
    return e.args[1] == Variant(int32_t{1028}) && e.args[2] != Variant(int32_t{0});
  }));
  EXPECT_TRUE(WaitEvent(DISPID_FcEnd, 2));
  // The refusal is raised as an error with the camera's status.
  Variant status;
  for (const Event& e : sink_->Of(DISPID_CommandEnd))
    if (e.args[1] == Variant(int32_t{1028})) status = e.args[2];
  EXPECT_TRUE(WaitEvent(DISPID_DrpError, 2, [&](const Event& e) { return e.args[2] == status; }));
  EXPECT_TRUE(sink_->Of(DISPID_FcStart).empty());
  EXPECT_FALSE(camera.downloading);

  camera.HandleCommand("L_BDP_START", v3cam::TtHandling::kAnswer);
  sink_->Clear();
  EXPECT_TRUE(Call("FcSave", {Variant(int16_t{2}), Variant(folder + "/"), Variant("again")}).boolVal());
  EXPECT_TRUE(WaitEvent(DISPID_CommandEnd, 2, [](const Event& e) {
    return e.args[1] == Variant(int32_t{1028}) && e.args[2] == Variant(int32_t{0});
  }));
  EXPECT_TRUE(WaitEvent(DISPID_FcEnd, 2));
}

// Every conversion setting, its property type and its initial value.
struct FcRow {
  const char* name;
  Variant initial;
};
const FcRow kFcInitial[] = {
    {"FcRGBMatrix", Variant(true)},          {"FcType", Variant(int16_t{4})},
    {"FcFileType", Variant(int16_t{0})},     {"FcResizeType", Variant(uint8_t{0})},
    {"FcPRate", Variant(uint32_t{0})},       {"FcAviFcc", Variant(uint32_t{0x20424944})},
    {"FcAviQuality", Variant(int32_t{7500})}, {"FcAviKeyFrm", Variant(int32_t{15})},
    {"FcAviBPS", Variant(int32_t{0})},       {"FcAviState", Variant(int32_t{0})},
    {"FcAviSoftMjpg", Variant(false)},       {"FcAviFpsScale", Variant(int32_t{1})},
    {"FcAviFpsRate", Variant(int32_t{30})},  {"FcAviVer", Variant(uint8_t{2})},
    {"FcAviCompState", Variant("")},         {"FcCutSw", Variant(false)},
    {"FcCutX", Variant(int32_t{0})},         {"FcCutY", Variant(int32_t{0})},
    {"FcCutW", Variant(int32_t{640})},       {"FcCutH", Variant(int32_t{480})},
    {"FcSiType", Variant(uint8_t{0})},       {"FcSiFrmType", Variant(uint8_t{0})},
    {"FcSiFontSize", Variant(uint8_t{0})},   {"FcSiComment", Variant(false)},
    {"FcSiCommentPos", Variant(int32_t{4})}, {"FcSiID", Variant(false)},
    {"FcSiScene", Variant(false)},           {"FcSiTrg", Variant(false)},
    {"FcSiTrgTim", Variant(false)},          {"FcSiFrame", Variant(false)},
    {"FcSiName", Variant(false)},            {"FcSiCID", Variant(false)},
    {"FcSiRRate", Variant(false)},           {"FcSiShut", Variant(false)},
    {"FcSiDevType", Variant(false)},         {"FcSiEvMark", Variant(true)},
    {"FcSiT0Mark", Variant(true)},           {"FcSiRelTimType", Variant(uint8_t{0})},
    {"FcSiImgSw", Variant(false)},           {"FcSiImgFname", Variant("")},
    {"FcSiImgSize", Variant(uint8_t{0})},    {"FcSiImgWS", Variant(int32_t{78})},
    {"FcSiImgWM", Variant(int32_t{118})},    {"FcSiImgWL", Variant(int32_t{176})},
    {"FcSiImgPos", Variant(int32_t{4})},     {"FcSiImgOff", Variant(int32_t{4})},
    {"FcConvPps", Variant(uint32_t{0})},     {"FcTxtOut", Variant(true)},
};

TEST(FcParamsRecord, InitialValuesOfTheFieldsWithoutProperty) {
  const CFcParams p;
  EXPECT_EQ(p.outputFolder, "nopath");
  EXPECT_EQ(p.outputName, "noname");
  EXPECT_EQ(p.nickname, "Nickname");
  EXPECT_EQ(p.text4, "");
  EXPECT_EQ(p.colour, 0x808080u);
  EXPECT_EQ(p.range1, (CFcRange{0, -1}));
  EXPECT_EQ(p.range2, (CFcRange{0, -1}));
}

// The conversion settings per node: initial values before and after Connect, a set changes the
// selected node only, values read back as the record stores them, a refused node is logged and
// changes nothing, a new node manager starts from the initial values.
TEST_F(ZeloAx3Properties, ConversionSettingsPerNode) {
  ASSERT_EQ(std::size(kFcInitial), 48u);
  for (const FcRow& row : kFcInitial) EXPECT_EQ(Get(row.name), row.initial) << row.name;

  ConnectCameras(2);
  for (int16_t node : {int16_t{1}, int16_t{2}}) {
    Put("Select", Variant(node));
    for (const FcRow& row : kFcInitial) EXPECT_EQ(Get(row.name), row.initial) << row.name;
  }

  Put("Select", Variant(int16_t{2}));
  Put("FcCutW", Variant(int32_t{800}));
  Put("FcType", Variant(int16_t{-1}));
  Put("FcAviVer", Variant(uint8_t{3}));
  Put("FcSiImgWM", Variant(int32_t{150}));
  Put("FcSiImgOff", Variant(int32_t{9}));
  Put("FcSiImgFname", Variant("logo.bmp"));
  Put("FcAviCompState", Variant("state"));
  Put("FcRGBMatrix", Variant(false));
  Put("FcSiEvMark", Variant(false));
  EXPECT_EQ(Get("FcCutW").i4(), 800);
  EXPECT_EQ(Get("FcType").i2(), -1);
  EXPECT_EQ(NodeSettings(2).FcType, -1);  // sign-extended into the record
  EXPECT_EQ(Get("FcAviVer").ui1(), 3);
  EXPECT_EQ(Get("FcSiImgWM").i4(), 150);
  EXPECT_EQ(Get("FcSiImgWS").i4(), 78);
  EXPECT_EQ(Get("FcSiImgOff").i4(), 9);
  EXPECT_EQ(Get("FcSiImgPos").i4(), 4);
  EXPECT_EQ(Get("FcSiImgFname").bstr(), "logo.bmp");
  EXPECT_EQ(Get("FcAviCompState").bstr(), "state");
  EXPECT_FALSE(Get("FcRGBMatrix").boolVal());
  EXPECT_FALSE(Get("FcSiEvMark").boolVal());
  Put("Select", Variant(int16_t{1}));
  EXPECT_EQ(Get("FcCutW").i4(), 640);
  EXPECT_EQ(Get("FcType").i2(), 4);

  const std::string log = AxIfLog();
  for (const char* line : {"Z3C:SetFcCutW(800) NodeNo(2)", "Z3C:GetFcCutW(640) NodeNo(1)",
                           "Z3C:SetFcSiImgFname(logo.bmp) NodeNo(2)",
                           "Z3C:GetFcAviFcc(541215044) NodeNo(1)", "Z3C:G_S(1)"})
    EXPECT_NE(log.find(line), std::string::npos) << line;

  // Select 0 names no single node: the get answers the initial value, the set changes nothing.
  Put("Select", Variant(int16_t{0}));
  EXPECT_EQ(Get("FcCutW").i4(), 640);
  Put("FcCutW", Variant(int32_t{1024}));
  EXPECT_EQ(NodeSettings(1).FcCutW, 640);
  EXPECT_EQ(NodeSettings(2).FcCutW, 800);
  EXPECT_NE(AxIfLog().find("Get function of ZELO must not select 0 in Node ID."), std::string::npos);

  ASSERT_TRUE(Call("Disconnect").boolVal());
  Put("FcCutW", Variant(int32_t{1024}));  // no node manager: nothing changes
  EXPECT_EQ(Get("FcCutW").i4(), 640);
  Connect();
  ASSERT_NE(control_->NodeManager(), nullptr);
  EXPECT_EQ(NodeSettings(2).FcCutW, 640);
  EXPECT_EQ(NodeSettings(2).FcSiImgFname, "");
}

// The property page's dialog: its own 9-point font, and the one static line at 7, 25 (229 x 16
// dialog units) with the placeholder text as it stands.
TEST(ZeloAx3PropPage, DialogFontAndPlaceholderLine) {
  App();
  QWidget container;
  ComPtr<CZeloAx3PropPage> page(new CZeloAx3PropPage());
  QWidget* window = platform::com::createControlWidget(
      static_cast<IUnknown*>(static_cast<platform::com::IControlWindow*>(page.get())), &container);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->font().family(), QString::fromUtf8("ＭＳ Ｐゴシック"));
  EXPECT_EQ(window->font().pointSize(), 9);
  const auto labels = window->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.front()->text(),
            QString::fromUtf8("TODO: ZeloAx3 Control のﾌﾟﾛﾊﾟﾃｨを処理するｺﾝﾄﾛｰﾙを配置"));
  EXPECT_EQ(labels.front()->font(), window->font());
}

}  // namespace
}  // namespace zeloax3

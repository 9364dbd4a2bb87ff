// Settings a node keeps without a camera command (rotation, mirror, video-out flag, camera
// number) and the play range of a chosen block, driven through the dispatch interface against a
// V3 camera stand-in that holds two recorded blocks: 0 (frames 0 to 99) and 1 (200 to 299).

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/connection_point.h"
#include "platform/com/dispatch_driver.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v3cam/V3Camera.h"
#include "zeloax3/Control/ZeloAx3Ctrl.h"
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

constexpr auto kNodeEventBound = 20s;
constexpr int32_t kNoCommandEnd = -100;

class NodeSettings : public ::testing::Test {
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
    camera_ = testing::StartLoopbackCamera(61);  // 127.61.x.y
    ASSERT_TRUE(camera_.camera);
    ASSERT_EQ(camera_.camera->Commands().Blocks().size(), 2u);
    const std::string path = TestEnv::Get().Folder("nodes") + "/node_settings.txt";
    std::ofstream(path) << "cam1,jdt4,1," << camera_.address << "\n";
    TestEnv::SetText(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue, path);
    boxes_->answer(platform::window::IDOK);  // the discovery component is not registered here
    Call("Connect", {Variant(int16_t{0})});
    ASSERT_TRUE(WaitEvent(DISPID_Connected, [](const Event& e) { return e.args.back() == Variant(int32_t{0}); }));
    InquireAll();
  }
  void TearDown() override {
    if (control_ && control_->NodeManager()) Call("Disconnect");
    control_ = nullptr;
    TestEnv::DeleteValue(TcpAdrsFStream::kKey, TcpAdrsFStream::kValue);
  }

  void InquireAll() {
    sink_->Clear();
    ASSERT_TRUE(Call("InqAll").boolVal());
    ASSERT_TRUE(WaitEvent(DISPID_InqAllEnd));
  }
  bool WaitEvent(DISPID id, const std::function<bool(const Event&)>& match = {}) {
    return sink_->WaitFor(
        [&](const std::vector<Event>& all) {
          for (const Event& e : all)
            if (e.id == id && (!match || match(e))) return true;
          return false;
        },
        kNodeEventBound);
  }
  Variant Call(const char* name, std::vector<Variant> args = {}) {
    return driver_.invoke(name, DISPATCH_METHOD, std::move(args));
  }
  // Sets through a generic method of node 1 and waits for the command's end: its status. The
  // play-range sets (3016, 3017, 3037) end under 3037, the command they all send.
  int32_t Set(const char* method, int32_t id, std::vector<Variant> values) {
    sink_->Clear();
    std::vector<Variant> args = {Variant(int16_t{1}), Variant(id)};
    for (Variant& v : values) args.push_back(std::move(v));
    Call(method, std::move(args));
    const bool playRange = id == 3016 || id == 3017 || id == 3037;
    int32_t status = kNoCommandEnd;
    WaitEvent(DISPID_CommandEnd, [&](const Event& e) {
      if (e.args[1] != Variant(id) && !(playRange && e.args[1] == Variant(int32_t{3037}))) return false;
      status = e.args[2].i4();
      return true;
    });
    return status;
  }
  std::pair<int32_t, int32_t> PlayRange() {
    int32_t begin = -5, end = -5;
    Call("GetRange", {Variant(int16_t{1}), Variant(int32_t{3037}), Variant::byRef(&begin), Variant::byRef(&end)});
    return {begin, end};
  }
  std::string PlayList() {
    std::string text;
    Call("GetString", {Variant(int16_t{1}), Variant(int32_t{3046}), Variant::byRef(&text)});
    return text;
  }
  std::pair<int, int> CameraPlayRange(int block) const {
    const auto& b = camera_.camera->Commands().Blocks().at(static_cast<size_t>(block));
    return {b.playStart, b.playEnd};
  }

  std::unique_ptr<platform::window::MessageBoxScript> boxes_;
  ComPtr<CZeloAx3Ctrl> control_;
  DispatchDriver driver_;
  ComPtr<RecordingSink> sink_;
  testing::LoopbackCamera camera_;
};

// Rotation (1076), mirror (5012) and the video-out flag (1079) have no camera command: the
// node answers them itself, and the camera number (1078) comes from the connection record.
TEST_F(NodeSettings, RotationMirrorAndVideoOutAreAnsweredByTheNode) {
  const size_t sentBefore = camera_.camera->ReceivedCommands().size();
  struct Case {
    const char* method;
    int32_t id;
    Variant value;
    int32_t status;
  };
  const Case cases[] = {{"SetShort", 1076, Variant(int16_t{90}), 0},
                        {"SetShort", 5012, Variant(int16_t{3}), 0},
                        {"SetBoolean", 1079, Variant(true), 0},
                        {"SetBoolean", 1079, Variant(false), 11}};
  for (const Case& c : cases) EXPECT_EQ(Set(c.method, c.id, {c.value}), c.status) << c.id;
  int16_t value = -5;
  Call("GetShort", {Variant(int16_t{1}), Variant(int32_t{1076}), Variant::byRef(&value)});
  EXPECT_EQ(value, 90);
  Call("GetShort", {Variant(int16_t{1}), Variant(int32_t{5012}), Variant::byRef(&value)});
  EXPECT_EQ(value, 3);
  Call("GetShort", {Variant(int16_t{1}), Variant(int32_t{1078}), Variant::byRef(&value)});
  EXPECT_EQ(value, control_->NodeManager()->GetNodeThreadManager(1)->catalogue.Find(1078).GetShort());
  EXPECT_EQ(camera_.camera->ReceivedCommands().size(), sentBefore);
}

// A block chosen with 3044 gets the play range written next; the other block keeps its own,
// in the control's lists and in the camera, also after everything is inquired again.
TEST_F(NodeSettings, ThePlayRangeGoesToTheSelectedBlock) {
  int32_t blocks = 0;
  Call("GetLong", {Variant(int16_t{1}), Variant(int32_t{3047}), Variant::byRef(&blocks)});
  ASSERT_EQ(blocks, 2);
  ASSERT_EQ(Set("SetLong", 3044, {Variant(int32_t{1})}), 0);
  ASSERT_EQ(Set("SetRange", 3037, {Variant(int32_t{210}), Variant(int32_t{290})}), 0);
  EXPECT_EQ(camera_.camera->Commands().Values("P_PLAYFRMRANGE"), (std::vector<std::string>{"1", "210", "290"}));
  EXPECT_EQ(CameraPlayRange(1), std::make_pair(210, 290));
  EXPECT_EQ(CameraPlayRange(0), std::make_pair(0, 99));
  EXPECT_EQ(PlayRange(), std::make_pair(210, 290));
  // The block list, as answered and as the camera's block records give it.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as answered" : "inquired again");
    if (pass == 1) InquireAll();
    const std::string list = PlayList();
    const size_t first = list.find("000 0..99"), second = list.find("000 210..290");
    EXPECT_NE(first, std::string::npos) << list;
    EXPECT_NE(second, std::string::npos) << list;
    EXPECT_LT(first, second) << list;
  }

  // One end of the range of block 0, once it is selected (the inquiry selected the camera's
  // current block, 0, again).
  ASSERT_EQ(Set("SetLong", 3044, {Variant(int32_t{0})}), 0);
  EXPECT_EQ(PlayRange(), std::make_pair(0, 99));
  ASSERT_EQ(Set("SetLong", 3016, {Variant(int32_t{20})}), 0);
  EXPECT_EQ(CameraPlayRange(0), std::make_pair(20, 99));
  EXPECT_EQ(CameraPlayRange(1), std::make_pair(210, 290));
  EXPECT_NE(PlayList().find("000 20..99"), std::string::npos) << PlayList();
  EXPECT_NE(PlayList().find("000 210..290"), std::string::npos) << PlayList();
}

}  // namespace
}  // namespace zeloax3

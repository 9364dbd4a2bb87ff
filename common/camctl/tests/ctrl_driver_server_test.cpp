// The camera servers' shared control calls (View, Arm, Rec, Set, GetFrameDIB) through the
// driver of a node connected to the WK camera stand-in by the real V6 server.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "common/camctl/ZeloCtrlDriver.h"
#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloNode.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "common/camctl/tests/CamCtlTestMessages.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora {
namespace {

using camctl_test::CamCtlTestEnv;
using camctl_test::DefaultMessage;
using namespace std::chrono_literals;

// The node's driver is the manager's own; the test reaches it through the node table and
// registers the node as the issuer of the next command, as the manager's own calls do, so that
// the server's CommandEnd reaches it.
class NodeV6Manage : public CZeloV6Manage {
 public:
  CZeloServerDriver* Driver(int16_t node) const {
    CZeloNode* n = Lookup(node);
    return n ? n->Server() : nullptr;
  }
  void ExpectCommandEnd(int16_t node) { RegisterPending(*Lookup(node)); }
};

class CtrlDriverOnV6Camera : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::UseRealServers();
    v6cam::Options options;
    options.deviceType = "wk3 ";
    options.ttdbFolder = TVX_TTDB_DIR;
    camera = std::make_unique<v6cam::V6Camera>(options);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    CamCtlTestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindUDPPort", camera->SearchPort());
    manager = std::make_unique<NodeV6Manage>();
    manager->SetWindow(recorder.Ref());
    std::vector<CZeloV6Device> records;
    records.emplace_back("wk3 ", 1, "127.0.0.1", 0xFFFF, 0, 1, 1, -1);
    manager->ConnectDevices(records);
    ASSERT_GE(recorder.WaitFor(DefaultMessage(kEvConnected), 0, 30s), 0);
    driver = manager->Driver(1);
    ASSERT_NE(driver, nullptr);
  }
  void TearDown() override {
    manager.reset();
    recorder.Pump();
    camera.reset();
  }
  // One call that the server accepts (a status of 0 or more: its command number), then its
  // CommandEnd (the server takes one command at a time).
  template <class Call>
  bool Completes(Call call) {
    const size_t mark = recorder.Size();
    manager->ExpectCommandEnd(1);
    const int32_t status = call(static_cast<const CZeloCtrlDriver&>(*driver));
    EXPECT_GE(status, 0);
    return status >= 0 && recorder.WaitFor(DefaultMessage(kEvCommandEnd), mark, 30s) >= 0;
  }
  // Pumps the events until the stand-in's value of `row` is `value`.
  bool WaitForValue(const char* row, const std::string& value) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end) {
      recorder.Pump();
      if (camera->tt.Value(row) == value) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  std::unique_ptr<v6cam::V6Camera> camera;
  camctl_test::EventRecorder recorder{camctl_test::TextMessages(), camctl_test::ImageMessages()};
  std::unique_ptr<NodeV6Manage> manager;
  CZeloServerDriver* driver = nullptr;
};

TEST_F(CtrlDriverOnV6Camera, ModeCommandsAndSetReachTheCamera) {
  ASSERT_TRUE(Completes([](const CZeloCtrlDriver& d) { return d.View(); }));
  EXPECT_TRUE(WaitForValue("L_MODE", "VIEW"));
  ASSERT_TRUE(Completes([](const CZeloCtrlDriver& d) { return d.Arm(); }));
  EXPECT_TRUE(WaitForValue("L_MODE", "ARM"));
  ASSERT_TRUE(Completes([](const CZeloCtrlDriver& d) { return d.Rec(); }));
  // The stand-in records at once and is ready again with the recording in its memory.
  EXPECT_TRUE(WaitForValue("L_MODE", "READY"));
  EXPECT_NE(camera->tt.Recording(), nullptr);

  ASSERT_TRUE(Completes([](const CZeloCtrlDriver& d) { return d.Set(2020, "5"); }));
  EXPECT_TRUE(WaitForValue("R_GAIN", "5"));
}

// A frame read the server refuses (a small buffer, the frame channel not open) comes back as
// the server's negative status, with nothing written into the buffer.
TEST_F(CtrlDriverOnV6Camera, RefusedFrameReadFailsAndWritesNothing) {
  camera->tt.Record(20);
  std::vector<uint8_t> small(16, 0xAB);
  int32_t length = 0;
  const CZeloCtrlDriver& control = *driver;
  EXPECT_LT(control.GetFrameDIB(1, 0, 1, small.data(), static_cast<int32_t>(small.size()), &length), 0);
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](uint8_t b) { return b == 0xAB; }));
}

TEST(CtrlDriverWithoutServer, CallsNothingAndAnswersZero) {
  CZeloCtrlDriver driver;
  int32_t length = 7;
  uint8_t byte = 0xAB;
  EXPECT_EQ(driver.View(), 0);
  EXPECT_EQ(driver.Pause(), 0);
  EXPECT_EQ(driver.Set(2020, "5"), 0);
  EXPECT_EQ(driver.GetFrameDIB(1, 0, 1, &byte, 1, &length), 0);
  EXPECT_EQ(length, 7);
  EXPECT_EQ(byte, 0xAB);
}

}  // namespace
}  // namespace pelmora

// The command channel against the camera stand-in and its tables: a set is seen by the next
// inquiry, a frame rate is set and read back, inquire-all fills the store, mode changes and
// recordings come back as events through the poll's attentions, refusals carry the camera's
// code, and a silent camera times out with status 7 without holding up what follows.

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
using testing::ZeloTestEnv;

class ZeloCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ZeloTestEnv& env = ZeloTestEnv::Get();
    v6cam::Options options;
    options.ttdbFolder = ZeloTestEnv::TtdbFolder();
    camera = std::make_unique<v6cam::V6Camera>(options);
    ASSERT_TRUE(camera->Start()) << camera->Error();
    env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindUDPPort", camera->SearchPort());
    env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "FindWait", 200);
    env.SetDword("SOFTWARE\\VEY\\ZELO_V6\\RMC", "Timeout", 1500);
    env.SetDword("SOFTWARE\\VEY\\ZELO_V6\\RMC", "Poling", 200);
    env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "SockReadTimeout", 3000);
    control = makeObject<CZeloV6Ctrl>();
    ASSERT_EQ(control->finalConstruct(), S_OK);
    sink = makeObject<ControlEvents>(log);
    ASSERT_EQ(advise(control->asUnknown(), DIID__IZeloV6CtrlEvents, sink->asUnknown(), &cookie), S_OK);
    ASSERT_EQ(control->Connect("wk3 ", 1), S_OK);
    ASSERT_GE(log.WaitFor("Connected(0)"), 0);
  }
  void TearDown() override {
    unadvise(control->asUnknown(), DIID__IZeloV6CtrlEvents, cookie);
    control.reset();
    camera.reset();
    ZeloTestEnv& env = ZeloTestEnv::Get();
    env.DeleteValue("SOFTWARE\\VEY\\ZELO_V6\\RMC", "Timeout");
    env.DeleteValue("SOFTWARE\\VEY\\ZELO_V6\\RMC", "Poling");
  }
  // Waits for the CommandEnd of a request number; its status, or -999.
  int Status(int32_t seq, size_t from = 0) {
    const std::string prefix = "CommandEnd(";
    const std::string suffix = "," + std::to_string(seq) + ")";
    for (int tries = 0; tries < 300; ++tries) {
      const auto events = log.Events();
      for (size_t i = from; i < events.size(); ++i) {
        const std::string& e = events[i];
        if (e.rfind(prefix, 0) == 0 && e.size() > suffix.size() &&
            e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) {
          const std::string inner = e.substr(prefix.size(), e.size() - prefix.size() - suffix.size());
          return std::stoi(inner.substr(inner.find(',') + 1));
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -999;
  }
  std::string Get(int16_t id) {
    std::string value;
    EXPECT_EQ(control->Get(id, &value), S_OK) << id;
    return value;
  }

  std::unique_ptr<v6cam::V6Camera> camera;
  ComPtr<CZeloV6Ctrl> control;
  EventLog log;
  ComPtr<ControlEvents> sink;
  uint32_t cookie = 0;
};

TEST_F(ZeloCommands, ASetIsSeenByTheNextInquiry) {
  EXPECT_EQ(Get(1502), "READY");  // the initial mode inquiry
  int32_t seq = 0;
  ASSERT_EQ(control->Set(2020, "5", &seq), S_OK);
  EXPECT_EQ(Status(seq), 0);
  EXPECT_EQ(camera->tt.Value("R_GAIN"), "5");
  camera->tt.SetValue("R_GAIN", {"6"});
  ASSERT_EQ(control->Inquiry(2020, "", &seq), S_OK);
  EXPECT_EQ(Status(seq), 0);
  EXPECT_EQ(Get(2020), "6");

  // An id that no command serves, and a set the camera refuses.
  ASSERT_EQ(control->Set(1092, "x", &seq), S_OK);  // G_HWREV is read-only
  EXPECT_EQ(Status(seq), 4);
  camera->faults.refuse = true;
  ASSERT_EQ(control->Set(2020, "7", &seq), S_OK);
  EXPECT_EQ(Status(seq), 103);
  ASSERT_EQ(control->Inquiry(2020, "", &seq), S_OK);
  EXPECT_EQ(Status(seq), 103);
  // A refused mode change leaves the mode the camera had, not WAIT.
  ASSERT_EQ(control->View(&seq), S_OK);
  EXPECT_EQ(Status(seq), 103);
  EXPECT_EQ(Get(1502), "READY");
  camera->faults.refuse = false;
}

TEST_F(ZeloCommands, AModeInquiryThatIsNeverAnsweredEndsTheConnection) {
  ASSERT_EQ(control->Disconnect(), S_OK);
  ASSERT_GE(log.WaitFor("Disconnected(0)"), 0);
  camera->faults.silent = true;
  const size_t mark = log.Size();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(control->Connect("wk3 ", 1), S_OK);
  ASSERT_GE(log.WaitFor("Disconnected(0)", mark), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  const auto events = log.Events();
  EXPECT_EQ(std::count(events.begin() + static_cast<long>(mark), events.end(), "Connected(0)"), 0);
}

TEST_F(ZeloCommands, InquireAllFillsTheStoreAndAFrameRateIsSetAndReadBack) {
  ASSERT_EQ(control->InqAll(), S_OK);
  ASSERT_GE(log.WaitFor("InqAllEnd(0)", 0, std::chrono::seconds(60)), 0) << log.Events().size();
  EXPECT_EQ(Get(1017), "wk3 ");
  EXPECT_EQ(Get(1032), "1.03");
  EXPECT_EQ(Get(4004), "4");
  EXPECT_EQ(Get(2502), "1000");
  EXPECT_EQ(Get(2503), "64x48");

  int32_t seq = 0;
  ASSERT_EQ(control->Set(2502, "2000", &seq), S_OK);
  EXPECT_EQ(Status(seq), 0);
  ASSERT_EQ(control->Inquiry(2002, "", &seq), S_OK);
  EXPECT_EQ(Status(seq), 0);
  EXPECT_EQ(Get(2502), "2000");
  EXPECT_EQ(Get(2504), "32x24");
  // A rate the camera does not offer is refused before anything is sent.
  ASSERT_EQ(control->Set(2502, "1234", &seq), S_OK);
  EXPECT_EQ(Status(seq), 4);
}

TEST_F(ZeloCommands, ModeChangesAndRecordingsComeBackAsEvents) {
  int32_t seq = 0;
  ASSERT_EQ(control->View(&seq), S_OK);
  EXPECT_EQ(Status(seq), 0);
  ASSERT_GE(log.WaitFor("ModeChanged(VIEW)"), 0);
  EXPECT_EQ(Get(1502), "VIEW");
  ASSERT_EQ(control->Arm(&seq), S_OK);
  ASSERT_GE(log.WaitFor("ArmStarted()"), 0);
  ASSERT_EQ(control->Rec(&seq), S_OK);
  ASSERT_GE(log.WaitFor("RecStarted()"), 0);
  ASSERT_GE(log.WaitFor("RecEnded()"), 0);
  // The block that was recorded is in the store's lists.
  for (int i = 0; i < 100 && Get(3015).rfind("1/0 ", 0) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Get(3015).rfind("1/0 2024/01/02 03:04:05 000 0..29", 0), 0u) << Get(3015);
  EXPECT_EQ(Get(1505), std::to_string(30 * 64 * 48));
}

TEST_F(ZeloCommands, ASilentCameraTimesOutAndFreesItsSlot) {
  camera->faults.silent = true;
  int32_t seq = 0;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(control->Set(2020, "9", &seq), S_OK);
  EXPECT_EQ(Status(seq), 7);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  camera->faults.silent = false;
  // The socket's read time-out ends the connection: a new Connect brings it back.
  ASSERT_GE(log.WaitFor("Disconnected(0)", 0, std::chrono::seconds(30)), 0);
  const size_t mark = log.Size();
  ASSERT_EQ(control->Connect("wk3 ", 1), S_OK);
  ASSERT_GE(log.WaitFor("Connected(0)", mark), 0);
  ASSERT_EQ(control->Set(2020, "3", &seq), S_OK);
  EXPECT_EQ(Status(seq, mark), 0);
}

}  // namespace
}  // namespace zelov56

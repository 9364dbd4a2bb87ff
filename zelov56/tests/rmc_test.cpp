// The command channel against the camera stand-in and its tables: a set is seen by the next
// inquiry, a frame rate is set and read back, inquire-all fills the store, mode changes and
// recordings come back as events through the poll's attentions, refusals carry the camera's
// code, and a silent camera times out with status 7 without holding up what follows.

#include <gtest/gtest.h>

#include "zelov56/tests/ConnectedControl.h"

namespace zelov56 {
namespace {

using namespace platform::com;

class ZeloCommands : public testing::ConnectedControl {};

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
  // The size of the recorded file the camera would serve.
  EXPECT_EQ(Get(1505), std::to_string(camera->tt.RecordingBytes()));
  EXPECT_GT(camera->tt.RecordingBytes(), 30 * 64 * 48);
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

// The command channel against the camera stand-in and its tables: a set is seen by the next
// inquiry, a frame rate is set and read back, inquire-all fills the store, mode changes and
// recordings come back as events through the poll's attentions, refusals carry the camera's
// code, and a silent camera times out with status 7 without holding up what follows.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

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

TEST_F(ZeloCommands, AModeInquiryThatIsNeverAnsweredFailsTheConnection) {
  ASSERT_EQ(control->Disconnect(), S_OK);
  ASSERT_GE(log.WaitFor("Disconnected(0)"), 0);
  camera->faults.silent = true;
  const size_t mark = log.Size();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(control->Connect("wk3 ", 1), S_OK);
  ASSERT_GE(log.WaitFor("Connected(22)", mark), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  const auto events = log.Events();
  EXPECT_EQ(std::count(events.begin() + static_cast<long>(mark), events.end(), "Connected(0)"), 0);
  EXPECT_EQ(std::count(events.begin() + static_cast<long>(mark), events.end(), "Disconnected(0)"), 0);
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
  EXPECT_EQ(Get(3015).rfind("1/0 240102030405 000 000 0..29", 0), 0u) << Get(3015);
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

// The server's command table with the inquiry of one command switched off (the stand-in keeps
// answering it): a list entry of that command cannot be built and is never sent.
class ZeloUnbuildableInquiry : public testing::ConnectedControl,
                               public ::testing::WithParamInterface<std::pair<const char*, int>> {
 protected:
  void SetUp() override {
    testing::ZeloTestEnv& env = testing::ZeloTestEnv::Get();
    const std::string command = GetParam().first;
    const std::string folder = env.Folder("ttdb-no-" + command);
    std::ifstream in(testing::ZeloTestEnv::TtdbFolder() + "/ttcmd.csv");
    std::ofstream out(folder + "/ttcmd.csv");
    const std::string cell = "," + command + ",";
    std::string row;
    bool found = false;
    while (std::getline(in, row)) {
      if (row.find(cell) != std::string::npos) {
        found = true;
        row = row.substr(0, row.rfind(',') + 1);  // the inquiry flag is the last column
      }
      out << row << "\n";
    }
    out.close();
    ASSERT_TRUE(found) << command;
    env.SetText(config.registryKey, "TtCmdDb", folder + "/ttcmd.csv");
    testing::ConnectedControl::SetUp();
  }
  void TearDown() override {
    testing::ConnectedControl::TearDown();
    testing::ZeloTestEnv::SetText(config.registryKey, "TtCmdDb",
                                  testing::ZeloTestEnv::TtdbFolder() + "/ttcmd.csv");
  }
};

// The initial mode inquiry, the poll's attention inquiry (not part of an inquire-all) and the
// frame-size inquiries that follow the last reply of an inquire-all: when nothing is left in
// flight the run ends with what was answered, so the connection comes up, the inquire-all ends
// with its result, and a set after a few polls still goes through.
TEST_P(ZeloUnbuildableInquiry, EndsTheListRunInsteadOfWaitingForAReply) {
  ASSERT_EQ(control->InqAll(), S_OK);
  ASSERT_GE(log.WaitFor("InqAllEnd(", 0, std::chrono::seconds(60)), 0);
  EXPECT_GE(log.WaitFor("InqAllEnd(" + std::to_string(GetParam().second) + ")"), 0);
  // A few polls later (the poll's inquiry may be the one that cannot be built: then its turns
  // send nothing there is to wait for, and three of its periods pass).
  std::this_thread::sleep_for(std::chrono::milliseconds(3 * pollPeriod));
  int32_t seq = 0;
  ASSERT_EQ(control->Set(2020, "5", &seq), S_OK);
  EXPECT_EQ(Status(seq), 0);
  EXPECT_EQ(camera->tt.Value("R_GAIN"), "5");
}

INSTANTIATE_TEST_SUITE_P(Commands, ZeloUnbuildableInquiry,
                         ::testing::Values(std::pair{"L_MODE", 4}, std::pair{"L_ATTENTION", 0},
                                           std::pair{"R_IFSZ", 4}));

}  // namespace
}  // namespace zelov56

// The QV document end to end: ZeloV5.so from the build, created by ProgID from the test's
// registry store, drives the QV camera stand-in on loopback; the control bar registers the
// document, binds its V5 controller into it and hands it the server's completions and modes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/camctl/LiveData.h"
#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV5Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "common/ttdb/ttcv3db.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/QvCameraFixture.h"
#include "platform/window/MessageBox.h"
#include "platform/window/MessageTarget.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora {
namespace {

using camctl_test::CamCtlTestEnv;
using camdocs_test::QvPumpUntil;

// Attention flags of the camera: mode changed, recording started and ended, blocks changed;
// and a frame range changed (the server's attention row 14).
constexpr uint64_t kRecordingAttention = 0x1 | 0x4 | 0x8 | 0x20;
constexpr uint64_t kRangeAttention = 0x100000;
constexpr int kAttentionTickMs = 5;

// A document whose server version a test chooses (empty: the server's own).
class VersionDoc : public CZeloV5Doc {
 public:
  std::string version;
  std::string GetServerVersionText() override {
    return version.empty() ? CZeloV5Doc::GetServerVersionText() : version;
  }
};

class QvDocOnV5Camera : public camdocs_test::QvOnV5CameraBase<VersionDoc> {
 protected:
  void SetUp() override {
    // The camera tells the server of each changed range (its multiple-attention list, which the
    // V5 server polls); raised from the test's event loop, outside the camera's lock.
    attentionTimer.setInterval(kAttentionTickMs);
    QObject::connect(&attentionTimer, &QTimer::timeout, [this] {
      for (; rangeAttentions > 0; --rangeAttentions) camera->tt.RaiseHeadAttention(1, kRangeAttention);
    });
    attentionTimer.start();
    Connect(false);
  }
  void TearDown() override {
    attentionTimer.stop();
    QvOnV5CameraBase::TearDown();
  }
  void OnCameraSet(const std::string& name) override {
    if (name == "P_SAVEFRMRANGE" || name == "P_PLAYFRMRANGE") ++rangeAttentions;
  }
  // The camera announces a new recording; waits until the server reports its blocks.
  void WaitForRecordedBlocks(const std::string& prefix) {
    camera->tt.RaiseHeadAttention(1, kRecordingAttention);
    ASSERT_TRUE(QvPumpUntil([&] { return doc->GetBlockInfoText().rfind(prefix, 0) == 0; }))
        << doc->GetBlockInfoText();
    ASSERT_TRUE(QvPumpUntil([&] { return !doc->IsMemoryEmpty(); }));
    ASSERT_TRUE(doc->WaitUntilReady());
  }

  std::atomic<int> rangeAttentions{0};
  QTimer attentionTimer;
};

TEST_F(QvDocOnV5Camera, ConnectsReadsReadyAndSeesItsOwnWrites) {
  EXPECT_EQ(doc->GetDocType(), 1);
  // The server reads the camera's mode once it is connected.
  EXPECT_TRUE(QvPumpUntil([this] {
    doc->RefreshCameraState();
    return doc->IsStateReady();
  })) << doc->m_strState;
  ASSERT_EQ(doc->SetParamText(2014, "CAMDOC"), 1);  // R_RMSG
  EXPECT_EQ(doc->GetParamText(2014), "CAMDOC");
  EXPECT_EQ(SetsOf("R_RMSG"), (std::vector<std::string>{"R_RMSG CAMDOC"}));
  EXPECT_EQ(doc->GetConnectedCameraCount(), 1);
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(QvDocOnV5Camera, ModeCommandsEndInReadyWithTheRecordingWhichDownloads) {
  // Until the server has read the camera's mode after connecting it answers commands with
  // status 3, which the controller takes as success although nothing was sent: each mode
  // command must reach the camera.
  ASSERT_TRUE(QvPumpUntil([this] {
    doc->RefreshCameraState();
    return doc->IsStateReady();
  })) << doc->m_strState;
  EXPECT_EQ(doc->ViewAndWait(), 1);
  EXPECT_EQ(doc->ArmAndWait(), 1);
  EXPECT_EQ(doc->RecAndWait(), 1);
  EXPECT_EQ(SetsOf("L_MODE"),
            (std::vector<std::string>{"L_MODE VIEW", "L_MODE ARM", "L_MODE REC"}));
  ASSERT_NE(camera->tt.Recording(), nullptr);
  WaitForRecordedBlocks("1/");
  EXPECT_TRUE(doc->IsStateReady());
  EXPECT_TRUE(doc->RefreshBlockInfo());  // the play ranges of the server's block list
  EXPECT_EQ(doc->m_strBlockInfo, doc->GetBlockInfoText());
  EXPECT_EQ(doc->m_strPlayRangeText, doc->GetParamText(v5id::kPlayRanges));

  // The recording downloads as a recorded file with its frames.
  const std::string folder = CamCtlTestEnv::Get().Folder("camdocs-v5");
  const std::string path = folder + "/qv-download.pkv";
  ctl->SetCommandTimeout(60000);
  ASSERT_EQ(doc->SaveAndWait(path, 0), 1);
  // The save has started; the file is whole once the last byte of the last frame is in it (the
  // frames are written in order).
  ASSERT_TRUE(QvPumpUntil([&] {
    try {
      jd_pkvd_fc::JdIPKVD partial(path, true);
      const uint8_t* last = partial.IsOpen() ? partial.ReadFrame(0, 29) : nullptr;
      return last != nullptr && last[64 * 48 - 1] == v5cam::QvRecordedByte(29, 64 * 48 - 1, 64, 48, 8);
    } catch (...) {
      return false;
    }
  }));
  jd_pkvd_fc::JdIPKVD reader(path, true);
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_EQ(reader.GetFamily(), jd_pkvd_fc::JdIPKVD::Family::Qv);
  ASSERT_EQ(reader.GetFrameBytes(), 64u * 48u);
  for (int frame : {0, 29}) {
    const uint8_t* data = reader.ReadFrame(0, frame);
    ASSERT_NE(data, nullptr) << frame;
    for (uint64_t i : {uint64_t{0}, uint64_t{100}, uint64_t{64 * 48 - 1}})
      EXPECT_EQ(data[i], v5cam::QvRecordedByte(frame, i, 64, 48, 8)) << frame << "/" << i;
  }
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(path, std::string(out) + "/qv-download.pkv",
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// A play range from block 2 frame 10 to block 4 frame 20 of a recording of five blocks.
TEST_F(QvDocOnV5Camera, PlayRangeOverFiveBlocksGoesBlockByBlockOrInOneText) {
  v6cam::WkRecordingOptions five;
  five.deviceType = "qv5 ";
  five.blockFrames = {100, 100, 100, 100, 100};
  camera->tt.RecordWk(five);
  WaitForRecordedBlocks("5/");
  // The block list as the camera's blocks give it (block 0 to 4, frames 0 to 499).
  doc->SetBlockListFromText(SBILIST::kSingle,
                            "5/0 240102030405 000 000 0..499/1 240102030405 000 000 0..499"
                            "/2 240102030405 000 000 0..499/3 240102030405 000 000 0..499"
                            "/4 240102030405 000 000 0..499");
  ASSERT_EQ(doc->GetBlockList().GetCount(), 5);
  const std::vector<std::string> expected{"P_PLAYFRMRANGE 0 0 -1", "P_PLAYFRMRANGE 1 0 -1",
                                          "P_PLAYFRMRANGE 2 10 499", "P_PLAYFRMRANGE 3 0 499",
                                          "P_PLAYFRMRANGE 4 0 20"};
  const FramePos first{2, 10};
  const FramePos last{4, 20};

  doc->version = "1.0.5.7";  // one text per block
  ClearSets();
  EXPECT_EQ(doc->SetPlayRange(first, last), 1);
  EXPECT_EQ(SetsOf("P_PLAYFRMRANGE"), expected);

  doc->version.clear();  // the server's own version is past 1.0.5.8: one text, which the
  ClearSets();           // server hands on block by block
  EXPECT_EQ(doc->SetPlayRange(first, last), 1);
  EXPECT_EQ(SetsOf("P_PLAYFRMRANGE"), expected);
}

// A position change of the document shown through the recorded-frame live image of a recording
// of three blocks: each position is sent to the camera, and the document waits until a live
// image of exactly that frame has come.
TEST_F(QvDocOnV5Camera, PositionChangeWaitsForTheCamerasLiveImageOfThatFrame) {
  v6cam::WkRecordingOptions three;
  three.deviceType = "qv5 ";
  three.blockFrames = {50, 50, 50};
  camera->tt.RecordWk(three);
  WaitForRecordedBlocks("3/");
  // The control bar's hand-over of live images: every new live image of the node gives its
  // information to the document and goes back to the controller.
  QTimer liveTimer;
  liveTimer.setInterval(kAttentionTickMs);
  QObject::connect(&liveTimer, &QTimer::timeout, [this] {
    bool ok = true;
    if (CLiveData* live = ctl->GetLiveData(1, ok)) {
      doc->OnLiveInformation(live->text);
      ctl->ReleaseLiveData(1, live);
    }
  });
  liveTimer.start();

  ClearSets();
  ASSERT_EQ(doc->SetCurrentPos({2, 17}), 1);
  EXPECT_EQ(SetsOf("P_CURFN"), (std::vector<std::string>{"P_CURFN 2 17"}));
  EXPECT_EQ(doc->GetLivePosition(), (FramePos{2, 17}));
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{2, 17}));
  EXPECT_TRUE(doc->IsPkvdLive());  // kept on while the document's view shows the image
  CLiveData shown;
  shown.text = doc->m_strLiveInfo;
  EXPECT_EQ(shown.GetField(14), "1") << shown.text;
  EXPECT_EQ(shown.GetField(13), "READY") << shown.text;
  // The next position: the images of the frame shown before do not end the wait.
  ASSERT_EQ(doc->SetCurrentPos({0, 3}), 1);
  EXPECT_EQ(doc->GetLivePosition(), (FramePos{0, 3}));
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{0, 3}));
  // Shown already: the live image is only switched on again, no position is sent.
  ClearSets();
  EXPECT_EQ(doc->SetCurrentPos({0, 3}), 1);
  EXPECT_TRUE(SetsOf("P_CURFN").empty());
  liveTimer.stop();
}

// The document sends a position as two values, block and frame ("2 17"). The servers of both
// camera families (QV on the V5 server, WK on the V6 server) cut that text into one tt value
// each and refuse a command whose table has fewer, so both tables give P_CURFN two values.
TEST(CameraTtTables, APositionIsSetAsBlockAndFrame) {
  for (const std::string& folder : {std::string(TVX_TTDB_DIR), std::string(TVX_TTDB_DIR "/v5")}) {
    const ttdb::ttcv3db db(folder + "/ttcmd.csv", folder + "/ttprm.csv");
    const ttdb::ttcv3dbRec* position = db.Find("P_CURFN");
    ASSERT_NE(position, nullptr) << folder;
    EXPECT_EQ(ttdb::ParamsFor(*position, ttdb::kTtSet).size(), 2u) << folder;
  }
}

TEST_F(QvDocOnV5Camera, CameraFaultsEndCommandsWithZero) {
  ASSERT_TRUE(QvPumpUntil([this] {
    doc->RefreshCameraState();
    return doc->IsStateReady();
  })) << doc->m_strState;
  // A camera that refuses: the server reports the camera's error status, which ends the
  // command with 0; what was refused is not taken, and the next command goes through.
  camera->faults.refuse = true;
  EXPECT_EQ(doc->ViewAndWait(), 0);
  EXPECT_EQ(doc->GetLastCommandStatus(), 103);
  EXPECT_EQ(doc->SetParamText(2014, "REFUSED"), 0);
  EXPECT_EQ(ctl->PendingCode(), 0);
  camera->faults.refuse = false;
  EXPECT_EQ(camera->tt.Value("L_MODE"), "READY");
  EXPECT_NE(camera->tt.Value("R_RMSG"), "REFUSED");
  EXPECT_EQ(doc->SetParamText(2014, "TAKEN"), 1);
  EXPECT_EQ(camera->tt.Value("R_RMSG"), "TAKEN");

  ctl->SetCommandTimeout(400);
  camera->faults.silent = true;
  EXPECT_EQ(doc->ViewAndWait(), 0);
  // The controller is free for the next command at once. (The server itself keeps waiting for
  // the camera's answer until its own command time-out and then gives the link up, so nothing
  // more reaches this camera on it.)
  EXPECT_EQ(ctl->PendingCode(), 0);
  camera->faults.silent = false;
  ctl->SetCommandTimeout(camdocs_test::kQvCommandTimeoutMs);
  // A second command while one waits is refused without being sent.
  ASSERT_TRUE(ctl->BeginCommand(kCodeMode));
  ClearSets();
  EXPECT_EQ(doc->SetParamText(2014, "SECOND"), 0);
  EXPECT_TRUE(SetsOf("R_RMSG").empty());
  ctl->CloseWaitEvents(true);
}

}  // namespace
}  // namespace pelmora

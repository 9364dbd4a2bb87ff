// The JD document's downloads end to end against the V3 control and the V3 camera stand-in, bound
// by the control bar: after a recording, a range download of one frame range and a scene download
// of a two-block recording write recorded files the recorded-file reader opens (sample
// jd-range.pkv), and a converting download leaves the conversion settings in the control, ends its
// wait with the control's mode completion and has the camera serve the recording; the stop of a
// save ends a running one and waits for nothing once the save has ended.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/IPKVD.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"
#include "jd_pkvd_fc/pkvd/PKVDFormat.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/tests/V3CameraFixture.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "platform/com/dispatch_driver.h"

#ifdef TVX_ZELOAX3_SERVER

namespace pelmora {
namespace {

namespace fs = std::filesystem;

constexpr int kModeReady = 3, kModeSave = 8;

class JdDownloadOnV3Camera : public JdOnV3CameraBase {
 protected:
  // A camera of `blocks` blocks of eight frames, recorded once, with its block list read.
  void RecordOn(int blocks, std::uint8_t net) {
    v3cam::Options options;
    options.deviceType = "jdt4";
    options.jdBlocks = blocks;
    options.jdFramesPerBlock = 8;
    Connect(options, net, "camD", "v3dl" + std::to_string(net));
    if (HasFatalFailure()) return;
    doc->m_bCameraAttached = 1;
    ASSERT_EQ(doc->ViewAndWait(), 1);
    ASSERT_EQ(doc->ArmAndWait(), 1);
    ASSERT_EQ(doc->RecAndWait(), 1);
    // READY as the camera announces it; the control then reads the recording's play settings
    // on its own, which the inquiry of every setting waits for.
    ASSERT_TRUE(PumpUntil([this] { return doc->GetParamLong(jdid::kMode) == kModeReady; }));
    ASSERT_TRUE(doc->Controller()->InqAll2AndWait(1));
    doc->RefreshBlockInfo();
    // The block list is the camera's segment information; the file served is the recording.
    ASSERT_GE(doc->GetBlockList().GetCount(), 1) << doc->GetSegmentInfoText();
    folder = camctl_test::CamCtlTestEnv::Get().Folder("jd-downloads-" + std::to_string(net));
  }

  // The camera served the frames of the play ranges set (its whole recording when they are the
  // recorded ranges) and the file holds them.
  void WaitForFile(const std::string& path) {
    EXPECT_TRUE(PumpUntil([&] {
      std::error_code error;
      return !camera->downloading && fs::exists(path) && fs::file_size(path, error) == camera->Recording().size();
    })) << path;
  }

  // The numbers of blocks and of frames the recorded-file reader finds in the file; -1 and -1
  // when it cannot read it.
  static std::pair<int, int> BlocksAndFramesInFile(const std::string& path) {
    jd_pkvd_fc::IPKVD reader(path, true);
    std::vector<std::uint8_t> data;
    std::uint32_t version = 0;
    if (reader.ReadSection(jd_pkvd_fc::kTagGENP, data, version, true) == 0) return {-1, -1};
    jd_pkvd_fc::JdGen gen(data, version);
    if (reader.ReadSection(jd_pkvd_fc::kTagPLAY, data, version, true) == 0) return {-1, -1};
    jd_pkvd_fc::JdPlay play(data, version, gen.GetDeviceType());
    return {static_cast<int>(play.GetBlockCount()), static_cast<int>(play.GetTotalFrames())};
  }

  // The play-range writes the camera received so far.
  size_t RangeWrites() const {
    const std::vector<std::string> sent = camera->ReceivedCommands();
    return static_cast<size_t>(std::count_if(sent.begin(), sent.end(), [](const std::string& c) {
      return c.find("'S'") != std::string::npos && c.find("\"P_PLAYFRMRANGE\"") != std::string::npos;
    }));
  }

  // The stop of a save ends it at once while it runs (1), and ends at once without a wait when
  // the save had ended by itself before the stop came (0: nothing was stopped); neither waits out
  // the command's time-out. Each case downloads once in its connection.
  void StopASave(bool running) {
    constexpr auto kStopLimit = std::chrono::seconds(5);
    constexpr int kSaveRunningMs = 2000;
    // A slow camera keeps the save running.
    constexpr std::uint32_t kSlowBytesPerSecond = 20000;
    const SBILIST& blocks = doc->GetBlockList();
    const SBIITEM& head = blocks.GetBlock(0);
    const SBIITEM& tail = blocks.GetBlock(blocks.GetCount() - 1);
    const std::string path = folder + "/stop.pkv";
    const int asked = camera->recordedRequests.load();
    camera->faults.bytesPerSecond = running ? kSlowBytesPerSecond : 0;
    ASSERT_EQ(doc->SaveFrameRange(path, FramePos{head.blockNo, head.recStart}, FramePos{tail.blockNo, tail.recEnd}), 1);
    if (running) {
      // Saving for a while, its frames flowing (the control refuses a stop while the save sets up,
      // as a busy camera does).
      ASSERT_TRUE(PumpUntil([&, this] { return doc->GetModeValue() == kModeSave && camera->recordedRequests.load() > asked; }));
      PumpUntil([] { return false; }, kSaveRunningMs);
      ASSERT_EQ(doc->GetModeValue(), kModeSave) << "the save ended before the stop";
    } else {
      ASSERT_TRUE(PumpUntil([&, this] { return doc->GetModeValue() == kModeReady; }));
    }
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(doc->ReadyAndWait(), running ? 1 : 0) << "status " << doc->Controller()->LastRejectedStatus();
    EXPECT_LT(std::chrono::steady_clock::now() - began, kStopLimit);
    EXPECT_TRUE(PumpUntil([&, this] { return doc->GetModeValue() == kModeReady; }, 5000)) << "the save goes on";
    camera->faults.bytesPerSecond = 0;
  }

  std::string folder;
};

TEST_F(JdDownloadOnV3Camera, AFrameRangeIsSetAndDownloadedIntoARecordedFile) {
  RecordOn(1, 61);
  if (HasFatalFailure()) return;
  // The recording's range runs from the first block's start to the last block's end.
  const SBILIST& blocks = doc->GetBlockList();
  const SBIITEM& head = blocks.GetBlock(0);
  const SBIITEM& tail = blocks.GetBlock(blocks.GetCount() - 1);
  const std::string path = folder + "/range.pkv";
  const FramePos first{head.blockNo, head.recStart + 1}, last{tail.blockNo, tail.recEnd - 1};
  ASSERT_EQ(doc->SaveFrameRange(path, first, last), 1)
      << doc->GetRangeListText() << " status " << doc->Controller()->LastRejectedStatus();
  EXPECT_EQ(doc->Controller()->PendingCode(), 0);
  FramePos start, end;
  ASSERT_TRUE(doc->ReadPlayRange(start, end));
  EXPECT_EQ(start, first);
  EXPECT_EQ(end, last);
  WaitForFile(path);
  // One block of the range's frames.
  EXPECT_EQ(BlocksAndFramesInFile(path), (std::pair{1, last.frame - first.frame + 1}));
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    fs::copy_file(path, fs::path(out) / "jd-range.pkv", fs::copy_options::overwrite_existing);
  }
}

TEST_F(JdDownloadOnV3Camera, TheStopOfARunningSaveEndsIt) {
  RecordOn(1, 63);
  if (HasFatalFailure()) return;
  StopASave(true);
}

TEST_F(JdDownloadOnV3Camera, TheStopOfASaveThatEndedByItselfWaitsForNothing) {
  RecordOn(1, 64);
  if (HasFatalFailure()) return;
  StopASave(false);
}

TEST_F(JdDownloadOnV3Camera, ASceneSetsEveryBlocksRangeAndDownloadsBothBlocks) {
  RecordOn(2, 62);
  if (HasFatalFailure()) return;
  const size_t rangesBefore = RangeWrites();
  SceneParam scene;
  scene.filePath = folder + "/scene.pkv";
  scene.saveFrames = {-1000000, 1000000};
  ASSERT_EQ(doc->SaveSceneBlocks(scene, false), 1) << doc->GetRangeListText();
  EXPECT_EQ(doc->Controller()->PendingCode(), 0);
  // One range per block of the camera's list, each its whole recorded range.
  EXPECT_EQ(RangeWrites() - rangesBefore, static_cast<size_t>(doc->GetBlockList().GetCount()));
  const SBIITEM& head = doc->GetBlockList().GetBlock(0);
  FramePos start, end;
  ASSERT_TRUE(doc->ReadPlayRange(start, end));
  EXPECT_EQ(start, (FramePos{head.blockNo, head.recStart}));
  WaitForFile(scene.filePath);
  EXPECT_EQ(BlocksAndFramesInFile(scene.filePath).first, 2);
}

TEST_F(JdDownloadOnV3Camera, AConvertingDownloadTakesTheSettingsAndCompletes) {
  RecordOn(1, 63);
  if (HasFatalFailure()) return;
  // The application's options give the colour matrix.
  testing::RecordingHosts hosts;
  hosts.optionsPath = folder + "/Pelmora.ini";
  std::ofstream(hosts.optionsPath) << "[CONVERSION]\nRGB_MATRIX=1\n";
  doc->m_fcParams.cutX = 16;
  doc->m_fcParams.aviQuality = 5000;
  doc->m_fcParams.playRate = 30;
  const std::string out = folder + "/converted";
  fs::create_directories(out);
  doc->SetSaveFolder(out + "/conv");
  ASSERT_EQ(doc->SetConversionProps(), 1);
  // The control holds what the document wrote.
  platform::com::DispatchDriver control{platform::com::ComPtr<platform::com::IDispatch>(doc->Controller()->Control())};
  const auto get = [&](const char* name) { return control.invoke(name, platform::com::DISPATCH_PROPERTYGET); };
  EXPECT_EQ(get("FcCutX").i4(), 16);
  EXPECT_EQ(get("FcAviQuality").i4(), 5000);
  EXPECT_EQ(get("FcPRate").ui4(), 30u);
  EXPECT_NE(get("FcRGBMatrix").boolVal(), false);

  // The converting download's wait ends with the control's mode completion; the camera is then
  // asked for its recording and serves all of it.
  EXPECT_EQ(doc->FCSaveStart(), 1) << doc->Controller()->LastRejectedStatus();
  EXPECT_EQ(doc->Controller()->PendingCode(), 0);
  const auto started = [this] {
    const std::vector<std::string> sent = camera->ReceivedCommands();
    return std::any_of(sent.begin(), sent.end(),
                       [](const std::string& c) { return c.find("\"L_BDP_START\"") != std::string::npos; });
  };
  EXPECT_TRUE(PumpUntil(started));
  EXPECT_TRUE(PumpUntil([this] { return !camera->downloading; }));
}

}  // namespace
}  // namespace pelmora

#endif  // TVX_ZELOAX3_SERVER

// The control bar's downloads on a JD camera, against the V3 control and the V3 camera stand-in:
// the bar hands a scene to the document, which gives every recorded block the scene's frames as
// its range and saves into the scene's file; in a single-camera download the bar hands over the
// range the document keeps, which is saved into the document's save path; and a plan of one
// scene runs the whole road through the camera's window to the end of the download.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pelmora/cambar/ZeloBarMultiDlDoc.h"
#include "pelmora/cambar/ZeloBarMultiDlLink.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camdocs/jd/ZeloView.h"
#include "pelmora/camdocs/jd/tests/frame_fixture.h"
#include "pelmora/camdocs/jd/tests/V3CameraFixture.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"

#ifdef TVX_ZELOAX3_SERVER

namespace pelmora {
namespace {

namespace fs = std::filesystem;

constexpr int kJsdModeReady = 3;
constexpr int kJsdFramesPerBlock = 8;
constexpr int kJsdRecordedFileType = 5;

class JdSceneDownloadThroughTheBar : public JdOnV3CameraBase {
 protected:
  void SetUp() override { Record(); }
  void Record() {
    v3cam::Options options;
    options.deviceType = "jdt4";
    options.jdBlocks = 2;
    options.jdFramesPerBlock = kJsdFramesPerBlock;
    Connect(options, 64, "camS", "v3scenes");
    if (HasFatalFailure()) return;
    doc->m_bCameraAttached = 1;
    ASSERT_EQ(doc->ViewAndWait(), 1);
    ASSERT_EQ(doc->ArmAndWait(), 1);
    ASSERT_EQ(doc->RecAndWait(), 1);
    ASSERT_TRUE(PumpUntil([this] { return doc->GetParamLong(jdid::kMode) == kJsdModeReady; }));
    ASSERT_TRUE(doc->Controller()->InqAll2AndWait(1));
    doc->RefreshBlockInfo();
    ASSERT_GE(doc->GetBlockList().GetCount(), 2) << doc->GetSegmentInfoText();
    folder = camctl_test::CamCtlTestEnv::Get().Folder("jd-scene-downloads");
  }

  // The file once the camera has served into it what its download gives: the frames of the play
  // ranges set (its whole recording when they are the recorded ranges).
  std::vector<std::uint8_t> WaitForFile(const std::string& path) {
    EXPECT_TRUE(PumpUntil([&] {
      std::error_code error;
      return !camera->downloading && fs::exists(path) && fs::file_size(path, error) == camera->Recording().size();
    })) << path;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The values of the play-range writes the camera received since `from`.
  std::vector<std::string> RangeWritesSince(size_t from) const {
    const std::vector<std::string> sent = camera->ReceivedCommands();
    std::vector<std::string> out;
    for (size_t i = from; i < sent.size(); ++i)
      if (sent[i].find("'S'") != std::string::npos && sent[i].find("\"P_PLAYFRMRANGE\"") != std::string::npos)
        out.push_back(sent[i]);
    return out;
  }

  void ExpectNoFailureShown() {
    for (const auto& call : boxes.calls()) EXPECT_EQ(call.text.find("failed"), std::string::npos) << call.text;
  }

  std::string folder;
};

// A scene of frames 2 to 5 of the first block: the bar starts it through the document's scene
// download, the first block is given those frames and every other block, which they miss, the
// empty range (not a reversed one), with one progress text per block; the scene's file holds the
// camera's recording.
TEST_F(JdSceneDownloadThroughTheBar, ASceneGivesEachBlockItsFramesAndSavesIntoTheScenesFile) {
  ASSERT_NE(dynamic_cast<ISceneDownloadDoc*>(static_cast<CDevCtlDoc*>(doc.get())), nullptr);
  const SBILIST blocks = doc->GetBlockList();
  const SBIITEM& head = blocks.GetBlock(0);
  ASSERT_GT(blocks.GetBlock(1).recStart, head.recStart + 5);
  std::vector<std::string> expected;
  for (int i = 0; i < blocks.GetCount(); ++i)
    expected.push_back(std::to_string(blocks.GetBlock(i).blockNo) + " " +
                       (i == 0 ? std::to_string(head.recStart + 2) + " " + std::to_string(head.recStart + 5) : "0 -1"));
  testing::RecordingHosts hosts;
  SceneParam scene(doc.get(), false);
  scene.segment = doc->GetCurrentSegment();
  scene.SetSaveFolder(folder);
  scene.SetFileName("jd-scene.pkv");
  scene.SetConvTypeCode(kJsdRecordedFileType);
  scene.saveFrames = {head.recStart + 2, head.recStart + 5};
  const size_t before = camera->ReceivedCommands().size();

  ASSERT_NE(bar->StartSceneDownload(&scene), 0) << doc->GetRangeListText();
  const std::vector<std::string> ranges = RangeWritesSince(before);
  ASSERT_EQ(ranges.size(), expected.size()) << ::testing::PrintToString(camera->ReceivedCommands());
  for (size_t i = 0; i < ranges.size(); ++i) {
    // The write ends with the block number and the range.
    std::string sent = ranges[i];
    while (!sent.empty() && std::isspace(static_cast<unsigned char>(sent.back()))) sent.pop_back();
    EXPECT_TRUE(sent.size() > expected[i].size() && sent[sent.size() - expected[i].size() - 1] == ' ' &&
                sent.compare(sent.size() - expected[i].size(), expected[i].size(), expected[i]) == 0)
        << sent << " / " << expected[i];
  }
  EXPECT_EQ(std::count_if(hosts.events.begin(), hosts.events.end(),
                          [](const std::string& e) { return e.rfind("show:", 0) == 0; }),
            blocks.GetCount());
  const std::vector<std::uint8_t> saved = WaitForFile(folder + "/jd-scene.pkv");
  EXPECT_EQ(saved, camera->Recording());
  EXPECT_EQ(doc->GetSavePath(), folder + "/jd-scene.pkv");
  ExpectNoFailureShown();
}

// The single-camera download: the bar hands over the range the document keeps (from the first
// block's second frame to the last block's last but one), which becomes the camera's play range,
// and the save lands in the document's save path.
TEST_F(JdSceneDownloadThroughTheBar, TheSingleCameraDownloadSavesTheDocumentsRangeIntoItsSavePath) {
  SceneParam scene(doc.get(), false);
  scene.segment = doc->GetCurrentSegment();
  scene.SetSaveFolder(folder);
  scene.SetFileName("unused.pkv");
  const std::string path = folder + "/jd-single.pkv";
  doc->SetSaveFolder(path);
  const int rate = doc->GetRecordRateNumber();
  ASSERT_GT(rate, 0);
  const SBILIST& blocks = doc->GetBlockList();
  const SBIITEM& head = blocks.GetBlock(0);
  const SBIITEM& tail = blocks.GetBlock(blocks.GetCount() - 1);
  doc->SetDownloadStartTime(static_cast<double>(head.recStart + 1) / rate, head.blockNo);
  doc->SetDownloadEndTime(static_cast<double>(tail.recEnd - 1) / rate, tail.blockNo);
  bar->SetSingleSceneDownload(true);

  const int started = bar->StartSceneDownload(&scene);
  bar->SetSingleSceneDownload(false);
  std::string shown;
  for (const auto& call : boxes.calls()) shown += call.text + "|";
  ASSERT_NE(started, 0) << doc->GetRangeListText() << " " << shown << " " << doc->Controller()->LastRejectedStatus();
  FramePos start, end;
  ASSERT_TRUE(doc->ReadPlayRange(start, end));
  EXPECT_EQ(start, doc->GetDownloadStartPos(rate));
  EXPECT_EQ(end, doc->GetDownloadEndPos(rate));
  const std::vector<std::uint8_t> saved = WaitForFile(path);
  EXPECT_EQ(saved, camera->Recording());
  EXPECT_FALSE(fs::exists(folder + "/unused.pkv"));
  ExpectNoFailureShown();
}

// The whole road of a multi-camera download on a JD camera with its window: the bar starts the
// plan's scene, the camera's save events reach the window through the bar, the window ends the
// scene as saved and the bar ends the download; the file holds the recording.
class JdPlanThroughTheBarAndTheWindow : public JdSceneDownloadThroughTheBar {
 protected:
  void SetUp() override {
    frame = std::make_unique<CZeloChildFrame>();
    barHosts.frameOf = [this](CDevCtlDoc& document) -> ICameraChildFrame* {
      if (view == nullptr) {
        view = new CZeloView();
        document.AddView(view);
        frame->SetActiveView(view);
        frame->setWidget(view->GetWidget());
        viewDoc = &document;
      }
      return frame.get();
    };
    ZeloFrameHosts& hosts = CurrentZeloFrameHosts();
    hosts = ZeloFrameHosts{};
    hosts.bar = &zeloBar;
    hosts.main = &zeloMain;
    hosts.app = &zeloApp;
    CurrentDevFrameHosts() = DevFrameHosts{nullptr, &devMain, {}};
    Record();
    if (HasFatalFailure()) return;
    saveLink = std::make_unique<MultiDlFrameLink>(*bar);
    CurrentDevFrameSaveHosts().bar = saveLink.get();
  }
  void TearDown() override {
    CurrentDevFrameSaveHosts().bar = nullptr;
    saveLink.reset();
    if (viewDoc && view) viewDoc->RemoveView(view);
    frame.reset();
    CurrentZeloFrameHosts() = ZeloFrameHosts{};
    CurrentDevFrameHosts() = DevFrameHosts{};
    JdOnV3CameraBase::TearDown();
  }

  std::unique_ptr<CZeloChildFrame> frame;
  CZeloView* view = nullptr;  // the frame's (its widget)
  CDevCtlDoc* viewDoc = nullptr;
  std::unique_ptr<MultiDlFrameLink> saveLink;
  jd_test::RecordingZeloBar zeloBar;
  jd_test::RecordingZeloMain zeloMain;
  jd_test::RecordingZeloApp zeloApp;
  testing::RecordingFrameMain devMain;
};

TEST_F(JdPlanThroughTheBarAndTheWindow, APlanOfOneSceneIsSavedAndTheDownloadEnds) {
  ASSERT_EQ(bar->FindJdFrame(1), frame.get());
  // The camera-table entry the program opens the camera with (the plan orders cameras by it).
  doc->m_tableEntry.devType = "jdt4";
  doc->m_tableEntry.name = "JD-A";
  SceneParam scene(doc.get(), false);
  scene.segment = doc->GetCurrentSegment();
  scene.checked = 1;
  scene.SetSaveFolder(folder);
  scene.SetFileName("jd-plan.pkv");
  scene.SetConvTypeCode(kJsdRecordedFileType);
  scene.saveFrames = {INT32_MIN, INT32_MAX};
  ContDownloadParam& plan = bar->DownloadParam();
  plan.scenes.assign(1, scene);
  bar->AssignCameraIds(plan.scenes);

  ASSERT_EQ(bar->StartMultiDownload(), 1);
  ASSERT_TRUE(PumpUntil([this] { return !bar->IsPlanActive(); }))
      << "scene status " << bar->DownloadParam().scenes[0].status << ", file "
      << std::filesystem::exists(folder + "/jd-plan.pkv");
  EXPECT_EQ(bar->DownloadParam().scenes[0].status, kSceneSaved);
  const std::vector<std::uint8_t> saved = WaitForFile(folder + "/jd-plan.pkv");
  EXPECT_EQ(saved, camera->Recording());
  ExpectNoFailureShown();
}

}  // namespace
}  // namespace pelmora

#endif  // TVX_ZELOAX3_SERVER

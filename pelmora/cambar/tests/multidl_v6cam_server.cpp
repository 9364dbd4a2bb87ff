// The multi-camera download end to end: two WK cameras on two WK camera stand-ins, driven by
// ZeloV6.so from the build, with their documents and windows on the control bar. A plan of scenes
// in two memory segments of the first camera and one of the second is downloaded through the
// bar's sequencing (segment changes included); every file must equal what the stand-in served,
// and the cameras end on the segments they started on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/ZeloV6Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/cambar/ZeloBarMultiDlLink.h"
#include "pelmora/camdocs/v5/tests/CameraSetLog.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameHosts.h"
#include "pelmora/camdocs/wk1/Wk1ChildFrame.h"
#include "pelmora/camdocs/wk1/Wk1Doc.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/devdoc/DownloadProgressDlg.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/testing/PumpUntil.h"
#include "pelmora/devdoc/tests/ChildFrameTestKit.h"
#include "pelmora/docview/DocManager.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v6cam/V6Camera.h"

namespace cambar_test {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr const char* kMdsServerKey = "SOFTWARE\\VEY\\ZELO_V6";
constexpr int kMdsWaitMs = 20000;
constexpr int kMdsDownloadWaitMs = 60000;
constexpr uint32_t kMdsCommandTimeoutMs = 5000;
constexpr uint32_t kMdsSaveTimeoutMs = 60000;
constexpr uint32_t kMdsFindWaitMs = 200;
constexpr uint32_t kMdsInqAllTimeoutMs = 5000;
constexpr uint32_t kMdsAttentionTimeoutMs = 3000;
// Attention flags of a stand-in that has recorded: mode changed, recording started and ended,
// blocks changed.
constexpr uint64_t kMdsRecordingAttention = 0x1 | 0x4 | 0x8 | 0x20;
constexpr int kMdsRecordedFrames[] = {12, 9};
constexpr int kMdsRecordedFileType = 5;
// Where the second camera's data connection breaks in the fault test: inside its recording.
constexpr int64_t kMdsBrokenAfterBytes = 4096;
// The V6 server's SaveStarted and SaveEnd events as the bar receives them (node in the high word).
constexpr platform::window::UINT kMdsMsgSaveStarted =
    pelmora::cambar::EventMessageOf(pelmora::cambar::kV6EventMessages, 11);
constexpr platform::window::UINT kMdsMsgSaveEnd = pelmora::cambar::EventMessageOf(pelmora::cambar::kV6EventMessages, 13);
// The V6 server's DrpError event as the bar receives it (node in the high word, type in the low
// word; the number in lParam).
constexpr platform::window::UINT kMdsMsgDrpError = pelmora::cambar::EventMessageOf(pelmora::cambar::kV6EventMessages, 15);
// A save held half-way: the first camera serves its recording in 1 KiB chunks and holds the
// chunk that would pass 4 KiB until the test lets it go.
constexpr uint32_t kMdsChunkBytes = 1024;
constexpr int64_t kMdsHoldAfterBytes = 4096;
// The attention poll asks about once a second; two refused polls come well within this.
constexpr int kMdsPollRefusedWaitMs = 8000;
// Error the V5 and V6 servers report for an inquiry the camera answered with an error reply.
constexpr int kMdsErrorDuringDownload = 406;

bool MdsPumpUntil(const std::function<bool()>& done, int limitMs = kMdsWaitMs) {
  return pelmora::testing::PumpSendsUntil(done, limitMs);
}

// The main frame as the bar sees it: no camera list of its own, so the bar's cameras are its
// registered documents in node order.
class MdsBarFrame : public pelmora::IZeloBarFrame {
 public:
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  pelmora::CLuvexDoc* GetActiveDocument() override { return nullptr; }
  bool GetCameraListDocuments(std::vector<pelmora::CDevCtlDoc*>&) override { return false; }
  void SetRecordingAlarm(bool) override {}
  bool IsLockNoticePending() const override { return false; }
  void SetLockNoticePending(bool) override {}
  void ShowStateMessage(const std::string&) override {}
  void ShowStatusText(const std::string&) override {}
  void CloseStateMessage() override {}
  void UpdateTitle(bool) override {}
  void EnableCameraControls(bool, bool) override {}
  void LockCameraControls(bool, bool) override {}
  void EnableCameraList(bool) override {}
  void EnableCameraListAndFocus(bool) override {}
  void SelectCameraRow(pelmora::CDevCtlDoc&) override {}
  void ShowCurrentFrame(int, int32_t) override {}
  bool IsAutoView() const override { return false; }
  void ShowStateDisplay(int, bool) override {}
};

class MultiDownloadOnTwoWkCameras : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    // Both stand-ins answer the search on one port; the first has two memory segments.
    for (uint16_t id : {uint16_t{1}, uint16_t{2}}) {
      v6cam::Options options;
      options.deviceType = "wk1 ";
      options.cameraId = id;
      options.ttdbFolder = TVX_TTDB_DIR;
      if (!cameras.empty()) options.searchPort = cameras.front()->SearchPort();
      cameras.push_back(std::make_unique<v6cam::V6Camera>(options));
      setLogs.push_back(std::make_unique<camdocs_test::CameraSetLog>());
      setLogs.back()->Attach(*cameras.back());
      ASSERT_TRUE(cameras.back()->Start()) << cameras.back()->Error();
      v6cam::TtCamera& tt = cameras.back()->tt;
      tt.SetValue("G_SEGCNT", {id == 1 ? "2" : "1"});
      tt.SetValue("G_CURSEG_R", {"1"});
      tt.SetValue("G_CURSEG_P", {"1"});
    }
    CamCtlTestEnv::SetDword(kMdsServerKey, "FindUDPPort", cameras.front()->SearchPort());
    CamCtlTestEnv::SetDword(kMdsServerKey, "FindWait", kMdsFindWaitMs);

    pelmora::ZeloBarControllers controllers;
    controllers.v6 = [this] {
      auto real = std::make_unique<pelmora::CZeloV6Ctl>();
      ctl = real.get();
      return std::unique_ptr<pelmora::CDraloCtl>(std::move(real));
    };
    pelmora::ZeloBarHosts hosts;
    hosts.frame = &barFrame;
    hosts.frameOf = [](pelmora::CDevCtlDoc& d) -> pelmora::ICameraChildFrame* {
      return dynamic_cast<pelmora::ICameraChildFrame*>(d.GetViewFrame());
    };
    hosts.options = [this] { return options; };
    hosts.log = [this](const std::string& line) { logLines.push_back(line); };
    options.chgSegRetry = 1;
    options.chgSegDelayMs = 50;
    bar = std::make_unique<pelmora::CZeloBar>(std::move(hosts), std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kMdsCommandTimeoutMs);
    ctl->SetInqAllTimeout(kMdsInqAllTimeoutMs);
    // A set whose end the camera never reports fails well before the test's own waits.
    ctl->SetAttentionTimeout(kMdsAttentionTimeoutMs);
    bar->observer = [this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM l) {
      if (m == pelmora::cambar::kMsgV6ConnectProgress && (w & 0xFFFF) == 0 && l == 0) ++serversConnected;
      const int node = static_cast<int>((w >> 16) & 0xFFFF);
      if (m == kMdsMsgSaveStarted) saveEvents.push_back("+" + std::to_string(node));
      if (m == kMdsMsgSaveEnd) {
        saveEvents.push_back("-" + std::to_string(node));
        if (onSaveEnd) onSaveEnd(node);
      }
      if (m == kMdsMsgDrpError) drpErrors.push_back(std::to_string(node) + ":" + std::to_string(l));
    };
    saveLink = std::make_unique<pelmora::MultiDlFrameLink>(*bar);
    pelmora::CurrentDevFrameSaveHosts().bar = saveLink.get();
    pelmora::CurrentDevFrameHosts().main = &devMain;

    manager.RegisterStandardTemplates();
    ASSERT_TRUE(pelmora::RegisterWK1Documents(manager));
    wk1 = manager.GetTemplate(pelmora::kTmplWK1);
    ASSERT_NE(wk1, nullptr);
    for (int16_t node : {int16_t{1}, int16_t{2}}) {
      auto* doc = dynamic_cast<pelmora::CWK1Doc*>(wk1->OpenDocumentFile("", false));
      ASSERT_NE(doc, nullptr);
      doc->m_nNode = node;
      doc->m_tableEntry.devType = "wk1 ";
      doc->m_tableEntry.name = node == 1 ? "WK-A" : "WK-B";
      doc->m_tableEntry.cid = node == 1 ? "0001" : "0002";
      auto* frame = dynamic_cast<pelmora::CWK1ChildFrame*>(doc->GetViewFrame());
      ASSERT_NE(frame, nullptr);
      frame->RegisterParamHandlers();
      ASSERT_EQ(bar->RegisterCameraDoc(doc), 0);
      docs.push_back(doc);
    }
    std::vector<pelmora::CZeloV6Device> records;
    ctl->V6Manager().FindDevices(0, records);
    ASSERT_EQ(records.size(), 2u);
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.cameraId < b.cameraId; });
    ctl->V6Manager().ConnectDevices(records);
    ASSERT_TRUE(MdsPumpUntil([this] {
      return serversConnected >= 2 && std::all_of(docs.begin(), docs.end(), [](pelmora::CWK1Doc* d) {
               d->RefreshCameraState();
               return d->IsCameraConnected() && d->IsStateReady();
             });
    }));
    for (int16_t node : {int16_t{1}, int16_t{2}}) ASSERT_TRUE(ctl->InqAllAndWait(node));
    // Each camera holds a recording; the server reads it (and the segment count) on the
    // camera's attention.
    for (size_t i = 0; i < cameras.size(); ++i) {
      cameras[i]->tt.Record(kMdsRecordedFrames[i]);
      cameras[i]->tt.RaiseHeadAttention(1, kMdsRecordingAttention);
    }
    ASSERT_TRUE(MdsPumpUntil([this] {
      return !docs[0]->IsMemoryEmpty() && !docs[1]->IsMemoryEmpty() && docs[0]->GetSegmentCount() == 2;
    })) << docs[0]->GetSegmentCount() << " " << docs[0]->IsMemoryEmpty() << docs[1]->IsMemoryEmpty() << " ["
        << docs[0]->GetParamText(1069) << "] " << cameras[0]->tt.Value("G_SEGCNT");
    for (pelmora::CWK1Doc* doc : docs) {
      ASSERT_TRUE(doc->WaitUntilReady());
      doc->SetSetUpComplete(true);
    }
    // The block list the camera's window keeps: the stand-in's block texts carry their dates in
    // a form the list does not read, so each document is given its one recorded block here.
    for (size_t i = 0; i < docs.size(); ++i) {
      docs[i]->RefreshBlockInfo();
      docs[i]->SetBlockListFromText(0, "1/0 240102030405 000 000 0.." + std::to_string(kMdsRecordedFrames[i] - 1));
      ASSERT_TRUE(docs[i]->GetBlockList().HasBlocks());
    }
    for (auto& log : setLogs) log->Clear();
  }

  void TearDown() override {
    pelmora::CurrentDevFrameSaveHosts().bar = nullptr;
    pelmora::CurrentDevFrameHosts() = pelmora::DevFrameHosts{};
    for (pelmora::CWK1Doc* doc : docs)
      if (bar) bar->UnregisterCameraDoc(doc);
    if (ctl) ctl->Manager()->Disconnect(0);
    MdsPumpUntil([] { return false; }, 50);
    for (pelmora::CWK1Doc* doc : docs)
      if (wk1) wk1->CloseDocument(doc);
    pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{};
    saveLink.reset();
    bar.reset();
    cameras.clear();
  }

  // A plan of three scenes: memory segments 1 and 2 of the first camera, the second camera's
  // one segment, each under its own name in `folder`.
  void MakePlan(const std::filesystem::path& folder) {
    const struct {
      int doc;
      int segment;
      const char* name;
    } scenes[] = {{0, 1, "wk-a-seg1.pkv"}, {0, 2, "wk-a-seg2.pkv"}, {1, 1, "wk-b.pkv"}};
    pelmora::ContDownloadParam& plan = bar->DownloadParam();
    plan.scenes.clear();
    for (const auto& s : scenes) {
      pelmora::SceneParam scene(docs[s.doc], false);
      scene.segment = s.segment;
      scene.checked = 1;
      scene.SetSaveFolder(folder.string());
      scene.SetFileName(s.name);
      scene.SetConvTypeCode(kMdsRecordedFileType);
      scene.saveRange = pelmora::TimeRange{pelmora::kOpenStartTime, pelmora::kOpenEndTime};
      plan.scenes.push_back(scene);
    }
    bar->AssignCameraIds(plan.scenes);
  }
  // The bytes of a file, or nothing.
  static std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Finished() const { return !bar->IsPlanActive(); }
  pelmora::CWK1ChildFrame* FrameOf(size_t i) const {
    return dynamic_cast<pelmora::CWK1ChildFrame*>(docs[i]->GetViewFrame());
  }
  static std::filesystem::path FreshFolder(const char* name) {
    const std::filesystem::path folder = std::filesystem::path(CamCtlTestEnv::Get().Folder("cambar-multidl-v6cam")) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
  }
  // Camera errors that reached the window of camera i: the texts it still keeps plus the lines
  // of the error boxes ("DrpError") shown so far. Only one camera reports errors in a test.
  size_t ErrorsReachingWindow(size_t i) const {
    size_t n = FrameOf(i)->m_errorTexts.size();
    for (const auto& call : boxes.calls()) {
      if (call.caption != "DrpError") continue;
      for (size_t at = call.text.find("ErrorType:"); at != std::string::npos; at = call.text.find("ErrorType:", at + 1)) ++n;
    }
    return n;
  }
  // Every message box text shown so far, one after the other.
  std::string Shown() const {
    std::string shown;
    for (const auto& call : boxes.calls()) shown += call.text + "\n";
    return shown;
  }
  // Starts the plan with the first camera's first save held half-way and its progress window
  // open, runs `whileHeld`, lets the save go on and waits for the end of the download.
  void DownloadWithFirstSaveHeld(const std::function<void()>& whileHeld) {
    cameras[0]->data.chunkBytes = kMdsChunkBytes;
    cameras[0]->data.holdAfter = kMdsHoldAfterBytes;
    ASSERT_EQ(bar->StartMultiDownload(), 1);
    const bool held = MdsPumpUntil([this] {
      return cameras[0]->data.heldReplies > 0 && FrameOf(0) != nullptr && FrameOf(0)->ProgressDlg() != nullptr;
    });
    if (held) whileHeld();
    cameras[0]->data.holdAfter = -1;
    ASSERT_TRUE(held) << ::testing::PrintToString(saveEvents);
    ASSERT_TRUE(MdsPumpUntil([this] { return Finished(); }, kMdsDownloadWaitMs)) << ::testing::PrintToString(saveEvents);
  }

  std::vector<std::unique_ptr<v6cam::V6Camera>> cameras;
  std::vector<std::unique_ptr<camdocs_test::CameraSetLog>> setLogs;
  // Nodes of the V6 SaveStarted and SaveEnd events the bar received, in order ("+1", "-1").
  std::vector<std::string> saveEvents;
  // Called when the bar receives a SaveEnd (with its node), before the bar handles it.
  std::function<void(int)> onSaveEnd;
  // The V6 DrpError events the bar received ("node:number").
  std::vector<std::string> drpErrors;
  std::vector<std::string> logLines;  // the error log's lines
  pelmora::ZeloBarOptions options;
  MdsBarFrame barFrame;
  std::unique_ptr<pelmora::CZeloBar> bar;
  std::unique_ptr<pelmora::MultiDlFrameLink> saveLink;
  pelmora::CZeloV6Ctl* ctl = nullptr;
  pelmora::CDocManager manager;
  pelmora::CDocTemplate* wk1 = nullptr;
  std::vector<pelmora::CWK1Doc*> docs;
  int serversConnected = 0;
  pelmora::testing::RecordingFrameMain devMain;
  platform::window::MessageBoxScript boxes;
};

// The bar moves a camera to another memory segment and back: the camera takes the segment, the
// server's wait for the set ends, and the document reads the new segment.
TEST_F(MultiDownloadOnTwoWkCameras, SegmentChangeReachesTheCameraAndEnds) {
  pelmora::CWK1Doc* doc = docs[0];
  ASSERT_EQ(doc->GetSegmentCount(), 2);
  ASSERT_EQ(doc->GetCurrentSegment(), 1);
  EXPECT_EQ(bar->ChangeSegment(2, doc, 0), 1);
  EXPECT_EQ(cameras[0]->tt.Value("G_CURSEG_P"), "2");
  EXPECT_EQ(doc->GetCurrentSegment(), 2);
  EXPECT_EQ(bar->ChangeSegment(1, doc, 1), 1);
  EXPECT_EQ(cameras[0]->tt.Value("G_CURSEG_P"), "1");
  EXPECT_EQ(doc->GetCurrentSegment(), 1);
  EXPECT_TRUE(boxes.calls().empty());
}

// The plan downloads with MULTI_DL_CNT 1 and 2: every file lands under the plan's name with the
// bytes the stand-in served, each scene is saved, the first camera is moved to segment 2 for its
// second scene and back to segment 1 at the end. The two WK cameras count as one camera of the
// download, so even with MULTI_DL_CNT 2 the second starts only when the first has ended.
TEST_F(MultiDownloadOnTwoWkCameras, PlanOfThreeScenesDownloadsEveryFileAndRestoresTheSegments) {
  const std::filesystem::path root = CamCtlTestEnv::Get().Folder("cambar-multidl-v6cam");
  ctl->SetCommandTimeout(kMdsSaveTimeoutMs);
  for (int count : {1, 2}) {
    SCOPED_TRACE(count);
    options.multiDownloadCount = count;
    const std::filesystem::path folder = root / ("count" + std::to_string(count));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    MakePlan(folder);
    saveEvents.clear();
    for (auto& log : setLogs) log->Clear();

    ASSERT_EQ(bar->StartMultiDownload(), 1);
    ASSERT_TRUE(MdsPumpUntil([this] { return Finished(); }, kMdsDownloadWaitMs))
        << ::testing::PrintToString(saveEvents);
    for (const auto& call : boxes.calls()) ADD_FAILURE() << call.text;

    const std::vector<uint8_t> servedA = *cameras[0]->tt.Recording();
    const std::vector<uint8_t> servedB = *cameras[1]->tt.Recording();
    EXPECT_EQ(Bytes(folder / "wk-a-seg1.pkv"), servedA);
    EXPECT_EQ(Bytes(folder / "wk-a-seg2.pkv"), servedA);
    EXPECT_EQ(Bytes(folder / "wk-b.pkv"), servedB);
    for (const pelmora::SceneParam& scene : bar->DownloadParam().scenes)
      EXPECT_EQ(scene.status, pelmora::kSceneSaved) << scene.fileName;
    EXPECT_EQ(saveEvents, (std::vector<std::string>{"+1", "-1", "+1", "-1", "+2", "-2"}));
    EXPECT_EQ(setLogs[0]->Of("G_CURSEG_P"), (std::vector<std::string>{"G_CURSEG_P 2", "G_CURSEG_P 1"}));
    EXPECT_TRUE(setLogs[1]->Of("G_CURSEG_P").empty());
    // Each scene's whole recording became the camera's save range before its save.
    EXPECT_EQ(setLogs[0]->Of("P_SAVEFRMRANGE"),
              (std::vector<std::string>{"P_SAVEFRMRANGE 0 0 11", "P_SAVEFRMRANGE 0 0 11"}));
    EXPECT_EQ(setLogs[1]->Of("P_SAVEFRMRANGE"), (std::vector<std::string>{"P_SAVEFRMRANGE 0 0 8"}));
    EXPECT_EQ(docs[0]->GetCurrentSegment(), 1);
    if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT"); out != nullptr && count == 1) {
      std::filesystem::create_directories(out);
      std::filesystem::copy_file(folder / "wk-a-seg2.pkv", std::string(out) + "/multidl-wk-a-seg2.pkv",
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  EXPECT_TRUE(boxes.calls().empty());
}

// The single-camera download: the bar starts the range the document keeps (frames 2 to 7 of the
// second camera) into the document's save path: the camera's save range is that range, and the
// file holds what the stand-in served, the frames of that range.
TEST_F(MultiDownloadOnTwoWkCameras, SingleSceneDownloadSavesTheDocumentsRange) {
  const std::filesystem::path folder = std::filesystem::path(CamCtlTestEnv::Get().Folder("cambar-multidl-v6cam")) / "single";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ctl->SetCommandTimeout(kMdsSaveTimeoutMs);
  MakePlan(folder);
  pelmora::ContDownloadParam& plan = bar->DownloadParam();
  plan.scenes.erase(plan.scenes.begin(), plan.scenes.begin() + 2);
  pelmora::CWK1Doc* doc = docs[1];
  doc->SetSaveFolder((folder / "wk-b-range.pkv").string());
  const int rate = doc->GetRecordRateNumber();
  ASSERT_GT(rate, 0);
  doc->SetDownloadStartTime(2.0 / rate, 0);
  doc->SetDownloadEndTime(7.0 / rate, 0);
  bar->SetSingleSceneDownload(true);

  ASSERT_EQ(bar->StartMultiDownload(), 1);
  ASSERT_TRUE(MdsPumpUntil([this] { return Finished(); }, kMdsDownloadWaitMs)) << ::testing::PrintToString(saveEvents);
  bar->SetSingleSceneDownload(false);
  EXPECT_EQ(setLogs[1]->Of("P_SAVEFRMRANGE"), (std::vector<std::string>{"P_SAVEFRMRANGE 0 2 7"}));
  EXPECT_EQ(Bytes(folder / "wk-b-range.pkv"), *cameras[1]->tt.Download());
  EXPECT_EQ(saveEvents, (std::vector<std::string>{"+2", "-2"}));
  for (const auto& call : boxes.calls()) ADD_FAILURE() << call.text;
}

// Faults on the road: the first scene's folder does not exist, and the second camera's data
// connection breaks half-way through its recording. The first scene is given up and its folder
// listed in the end summary; the first camera's other scene is still saved; the broken download
// fails without a file equal to the recording; the download ends and the segments are restored.
TEST_F(MultiDownloadOnTwoWkCameras, MissingFolderAndABrokenDownloadEndTheRoad) {
  const std::filesystem::path folder = std::filesystem::path(CamCtlTestEnv::Get().Folder("cambar-multidl-v6cam")) / "faults";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ctl->SetCommandTimeout(kMdsSaveTimeoutMs);
  MakePlan(folder);
  const std::filesystem::path missing = folder / "missing";
  bar->DownloadParam().GetScene(0).SetSaveFolder(missing.string());
  bar->DownloadParam().GetScene(0).SetFileName("wk-a-seg1.pkv");
  cameras[1]->data.closeAfter = kMdsBrokenAfterBytes;

  ASSERT_EQ(bar->StartMultiDownload(), 1);
  ASSERT_TRUE(MdsPumpUntil([this] { return Finished(); }, kMdsDownloadWaitMs)) << ::testing::PrintToString(saveEvents);

  const std::vector<pelmora::SceneParam>& scenes = bar->DownloadParam().scenes;
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_NE(scenes[0].status, pelmora::kSceneSaved);
  EXPECT_EQ(scenes[0].checked, 0);
  EXPECT_EQ(Bytes(folder / "wk-a-seg2.pkv"), *cameras[0]->tt.Recording());
  EXPECT_EQ(scenes[1].status, pelmora::kSceneSaved);
  EXPECT_NE(Bytes(folder / "wk-b.pkv"), *cameras[1]->tt.Recording());
  EXPECT_NE(scenes[2].status, pelmora::kSceneSaved);
  EXPECT_EQ(docs[0]->GetCurrentSegment(), 1);
  std::string shown;
  for (const auto& call : boxes.calls()) shown += call.text + "\n";
  EXPECT_NE(shown.find(missing.string()), std::string::npos) << shown;
  EXPECT_NE(shown.find("WK-B"), std::string::npos) << shown;
}

// The first camera refuses to open its recording for the save: both of its scenes fail and are
// listed once each, no file of it is written, the second camera's scene is saved once, and the
// first camera goes back to its segment. The camera also reports the end of each save it refused
// while the bar is still starting it; that end must not end the scene a second time.
TEST_F(MultiDownloadOnTwoWkCameras, RefusedSaveFailsOnlyThatCamerasScenes) {
  const std::filesystem::path folder = std::filesystem::path(CamCtlTestEnv::Get().Folder("cambar-multidl-v6cam")) / "refused";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ctl->SetCommandTimeout(kMdsSaveTimeoutMs);
  MakePlan(folder);
  cameras[0]->data.refuseOpen = true;

  ASSERT_EQ(bar->StartMultiDownload(), 1);
  ASSERT_TRUE(MdsPumpUntil([this] { return Finished(); }, kMdsDownloadWaitMs)) << ::testing::PrintToString(saveEvents);
  // Anything a second end of a scene would start has had its time.
  MdsPumpUntil([] { return false; }, 200);

  const std::vector<pelmora::SceneParam>& scenes = bar->DownloadParam().scenes;
  for (int i : {0, 1}) {
    EXPECT_EQ(scenes[i].status, pelmora::kSceneFailed) << i;
    EXPECT_EQ(scenes[i].checked, 0) << i;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "wk-a-seg1.pkv"));
  EXPECT_FALSE(std::filesystem::exists(folder / "wk-a-seg2.pkv"));
  EXPECT_EQ(scenes[2].status, pelmora::kSceneSaved);
  EXPECT_EQ(Bytes(folder / "wk-b.pkv"), *cameras[1]->tt.Recording());
  EXPECT_EQ(saveEvents, (std::vector<std::string>{"-1", "-1", "+2", "-2"}));
  EXPECT_EQ(setLogs[0]->Of("G_CURSEG_P"), (std::vector<std::string>{"G_CURSEG_P 2", "G_CURSEG_P 1"}));
  EXPECT_EQ(cameras[0]->tt.Value("G_CURSEG_P"), "1");
  EXPECT_EQ(docs[0]->GetCurrentSegment(), 1);
  std::string shown;
  for (const auto& call : boxes.calls()) shown += call.text + "\n";
  size_t listed = 0;
  for (size_t at = shown.find("WK-A Download failed"); at != std::string::npos;
       at = shown.find("WK-A Download failed", at + 1))
    ++listed;
  EXPECT_EQ(listed, 2u) << shown;
  EXPECT_EQ(shown.find("WK-B"), std::string::npos) << shown;
}


// The first camera's second scene cannot start (its folder is gone) after its first scene was
// saved: it ends as failed, not as saved on the strength of the first save's progress, and its
// folder is listed; the other scenes are saved and the segments restored.
TEST_F(MultiDownloadOnTwoWkCameras, SceneThatCannotStartAfterASavedOneFails) {
  const std::filesystem::path folder = std::filesystem::path(CamCtlTestEnv::Get().Folder("cambar-multidl-v6cam")) / "second";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ctl->SetCommandTimeout(kMdsSaveTimeoutMs);
  MakePlan(folder);
  const std::filesystem::path missing = folder / "missing";
  bar->DownloadParam().GetScene(1).SetSaveFolder(missing.string());
  bar->DownloadParam().GetScene(1).SetFileName("wk-a-seg2.pkv");

  ASSERT_EQ(bar->StartMultiDownload(), 1);
  ASSERT_TRUE(MdsPumpUntil([this] { return Finished(); }, kMdsDownloadWaitMs)) << ::testing::PrintToString(saveEvents);

  const std::vector<pelmora::SceneParam>& scenes = bar->DownloadParam().scenes;
  EXPECT_EQ(scenes[0].status, pelmora::kSceneSaved);
  EXPECT_EQ(Bytes(folder / "wk-a-seg1.pkv"), *cameras[0]->tt.Recording());
  EXPECT_EQ(scenes[1].status, pelmora::kSceneFailed);
  EXPECT_EQ(scenes[1].checked, 0);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(scenes[2].status, pelmora::kSceneSaved);
  EXPECT_EQ(saveEvents, (std::vector<std::string>{"+1", "-1", "+2", "-2"}));
  EXPECT_EQ(docs[0]->GetCurrentSegment(), 1);
  std::string shown;
  for (const auto& call : boxes.calls()) shown += call.text + "\n";
  EXPECT_NE(shown.find(missing.string()), std::string::npos) << shown;
}

// The stop dialog's "after the current scene" (the Auto Download dialog asks every progress
// window to cancel) while the first scene saves: the bar is asked to stop, that save goes on to
// its end and is saved, no other scene starts, and the download ends with the cameras on their
// segments.
TEST_F(MultiDownloadOnTwoWkCameras, StopAfterTheCurrentSceneSavesItAndStartsNoOther) {
  const std::filesystem::path folder = FreshFolder("stop-after-scene");
  ctl->SetCommandTimeout(kMdsSaveTimeoutMs);
  MakePlan(folder);

  DownloadWithFirstSaveHeld([this] {
    FrameOf(0)->ProgressDlg()->RequestCancel();
  });

  EXPECT_TRUE(bar->IsDownloadStopRequested());
  const std::vector<pelmora::SceneParam>& scenes = bar->DownloadParam().scenes;
  EXPECT_EQ(scenes[0].status, pelmora::kSceneSaved);
  EXPECT_EQ(Bytes(folder / "wk-a-seg1.pkv"), *cameras[0]->tt.Recording());
  for (int i : {1, 2}) EXPECT_EQ(scenes[i].status, pelmora::kSceneUnsaved) << i;
  EXPECT_FALSE(std::filesystem::exists(folder / "wk-a-seg2.pkv"));
  EXPECT_FALSE(std::filesystem::exists(folder / "wk-b.pkv"));
  EXPECT_EQ(saveEvents, (std::vector<std::string>{"+1", "-1"}));
  EXPECT_TRUE(setLogs[0]->Of("G_CURSEG_P").empty());
  EXPECT_EQ(docs[0]->GetCurrentSegment(), 1);
  EXPECT_TRUE(boxes.calls().empty()) << Shown();
}

// The stop dialog's "at once" (Cancel Now: every progress window is asked to stop now) while the
// first scene saves: the bar is asked to stop and the camera's save is stopped, no other scene
// starts and the download ends. The camera may finish the save before the stop reaches it; the
// scene is then saved whole, never a part of it passed as saved.
TEST_F(MultiDownloadOnTwoWkCameras, StopAtOnceStopsTheRunningSaveAndStartsNoOther) {
  const std::filesystem::path folder = FreshFolder("stop-at-once");
  ctl->SetCommandTimeout(kMdsSaveTimeoutMs);
  MakePlan(folder);

  DownloadWithFirstSaveHeld([this] { FrameOf(0)->ProgressDlg()->RequestStopNow(); });

  EXPECT_TRUE(bar->IsDownloadStopRequested());
  const std::vector<pelmora::SceneParam>& scenes = bar->DownloadParam().scenes;
  EXPECT_EQ(scenes[0].checked, 0);
  if (scenes[0].status == pelmora::kSceneSaved) {
    EXPECT_EQ(Bytes(folder / "wk-a-seg1.pkv"), *cameras[0]->tt.Recording());
    EXPECT_EQ(scenes[1].status, pelmora::kSceneUnsaved);
  } else {
    // Stopped: the scene and the camera's other scene are given up.
    EXPECT_EQ(scenes[0].status, pelmora::kSceneCancelled);
    EXPECT_EQ(scenes[1].status, pelmora::kSceneCancelled);
    EXPECT_EQ(scenes[1].checked, 0);
  }
  EXPECT_EQ(scenes[2].status, pelmora::kSceneUnsaved);
  EXPECT_FALSE(std::filesystem::exists(folder / "wk-a-seg2.pkv"));
  EXPECT_FALSE(std::filesystem::exists(folder / "wk-b.pkv"));
  EXPECT_EQ(saveEvents, (std::vector<std::string>{"+1", "-1"}));
  EXPECT_TRUE(setLogs[0]->Of("G_CURSEG_P").empty());
  EXPECT_EQ(docs[0]->GetCurrentSegment(), 1);
}

// With a stop requested, a next-scene report that arrives while a save runs starts nothing and
// does not end the download under that save; the save's own end does.
TEST_F(MultiDownloadOnTwoWkCameras, NextSceneReportDuringAStopLeavesTheRunningSave) {
  const std::filesystem::path folder = FreshFolder("stop-report");
  ctl->SetCommandTimeout(kMdsSaveTimeoutMs);
  MakePlan(folder);

  DownloadWithFirstSaveHeld([this] {
    bar->RequestDownloadStop();
    ASSERT_TRUE(saveLink->PostDloadMsg(saveLink->CreateDloadMsg(docs[1], 0)));
    MdsPumpUntil([] { return false; }, 100);
    EXPECT_TRUE(bar->IsPlanActive());
  });

  EXPECT_EQ(bar->DownloadParam().scenes[0].status, pelmora::kSceneSaved);
  EXPECT_EQ(Bytes(folder / "wk-a-seg1.pkv"), *cameras[0]->tt.Recording());
  EXPECT_EQ(saveEvents, (std::vector<std::string>{"+1", "-1"}));
}

// A stop that comes before the first scene starts: nothing is saved, and the download ends at
// once instead of waiting for a save that never comes; the cameras stay on their segments.
TEST_F(MultiDownloadOnTwoWkCameras, StopBeforeTheFirstSceneEndsTheDownload) {
  const std::filesystem::path folder = FreshFolder("stop-before");
  ctl->SetCommandTimeout(kMdsSaveTimeoutMs);
  MakePlan(folder);

  ASSERT_EQ(bar->StartMultiDownload(), 1);
  bar->RequestDownloadStop();
  ASSERT_TRUE(MdsPumpUntil([this] { return Finished(); }, kMdsWaitMs));

  EXPECT_TRUE(saveEvents.empty()) << ::testing::PrintToString(saveEvents);
  for (const pelmora::SceneParam& scene : bar->DownloadParam().scenes)
    EXPECT_EQ(scene.status, pelmora::kSceneUnsaved) << scene.fileName;
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_TRUE(setLogs[0]->Of("G_CURSEG_P").empty());
  EXPECT_TRUE(boxes.calls().empty()) << Shown();
}

// Error 406 (an inquiry the camera answered with an error reply) while the download runs: the
// camera's answers and the event as a server reports it change nothing; every scene is saved
// and nothing is listed. The same number outside a download is told in the error log at once,
// not kept for a later download's summary.
TEST_F(MultiDownloadOnTwoWkCameras, Error406DuringADownloadIsIgnored) {
  const std::filesystem::path folder = FreshFolder("error406");
  ctl->SetCommandTimeout(kMdsSaveTimeoutMs);
  MakePlan(folder);
  const platform::window::WPARAM node1Type1 = (platform::window::WPARAM{1} << 16) | 1;

  DownloadWithFirstSaveHeld([this, node1Type1] {
    ASSERT_TRUE(bar->Window().post(kMdsMsgDrpError, node1Type1, kMdsErrorDuringDownload));
    MdsPumpUntil([this] { return !drpErrors.empty(); }, kMdsWaitMs);
  });

  EXPECT_EQ(drpErrors, (std::vector<std::string>{"1:406"}));
  for (const pelmora::SceneParam& scene : bar->DownloadParam().scenes)
    EXPECT_EQ(scene.status, pelmora::kSceneSaved) << scene.fileName;
  EXPECT_EQ(Bytes(folder / "wk-a-seg1.pkv"), *cameras[0]->tt.Recording());
  EXPECT_EQ(Bytes(folder / "wk-b.pkv"), *cameras[1]->tt.Recording());
  EXPECT_TRUE(FrameOf(0)->m_errorTexts.empty());
  EXPECT_TRUE(boxes.calls().empty()) << Shown();

  logLines.clear();
  bar->OnMessage(kMdsMsgDrpError, node1Type1, kMdsErrorDuringDownload);
  EXPECT_TRUE(bar->DownloadErrors().empty()) << bar->DownloadErrors()[0];
  EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                          [](const std::string& line) { return line.find("ErrorNo:406") != std::string::npos; }),
            1)
      << ::testing::PrintToString(logLines);
}

// The camera answers its attention poll with an error reply while a save runs. The server
// reads the failed inquiry back out of the reply and reports error 406, which it keeps to
// itself: nothing reaches the bar or the window, the poll goes on at its pace (no wait for a
// reply that never comes), and every scene is saved.
TEST_F(MultiDownloadOnTwoWkCameras, AttentionPollRefusedDuringASaveChangesNothing) {
  const std::filesystem::path folder = FreshFolder("attention-refused");
  ctl->SetCommandTimeout(kMdsSaveTimeoutMs);
  MakePlan(folder);
  bool pollRefusedTwice = false;
  DownloadWithFirstSaveHeld([this, &pollRefusedTwice] {
    cameras[0]->tt.AnswerWithError("L_ATTENTION");
    pollRefusedTwice = MdsPumpUntil([this] { return cameras[0]->tt.ErrorReplies() >= 2; }, kMdsPollRefusedWaitMs);
    cameras[0]->tt.AnswerWithError("");
  });

  EXPECT_TRUE(pollRefusedTwice) << "error replies: " << cameras[0]->tt.ErrorReplies();
  EXPECT_TRUE(drpErrors.empty()) << ::testing::PrintToString(drpErrors);
  for (const pelmora::SceneParam& scene : bar->DownloadParam().scenes)
    EXPECT_EQ(scene.status, pelmora::kSceneSaved) << scene.fileName;
  EXPECT_EQ(Bytes(folder / "wk-a-seg1.pkv"), *cameras[0]->tt.Recording());
  EXPECT_TRUE(FrameOf(0)->m_errorTexts.empty());
  EXPECT_TRUE(bar->DownloadErrors().empty()) << ::testing::PrintToString(bar->DownloadErrors());
  EXPECT_TRUE(boxes.calls().empty()) << Shown();
}

// A camera error during a save: the first camera's data connection breaks in its first scene
// (the camera is mended once that save has ended). That scene fails and its camera is listed,
// the camera's next scene is still downloaded, the other camera's scene too, and the segments
// are restored.
TEST_F(MultiDownloadOnTwoWkCameras, CameraErrorDuringASaveFailsThatScene) {
  const std::filesystem::path folder = FreshFolder("camera-error");
  ctl->SetCommandTimeout(kMdsSaveTimeoutMs);
  MakePlan(folder);
  cameras[0]->data.closeAfter = kMdsBrokenAfterBytes;
  onSaveEnd = [this](int node) {
    if (node == 1) cameras[0]->data.closeAfter = -1;
  };

  ASSERT_EQ(bar->StartMultiDownload(), 1);
  ASSERT_TRUE(MdsPumpUntil([this] { return Finished(); }, kMdsDownloadWaitMs)) << ::testing::PrintToString(saveEvents);

  const std::vector<pelmora::SceneParam>& scenes = bar->DownloadParam().scenes;
  EXPECT_EQ(scenes[0].status, pelmora::kSceneFailed);
  EXPECT_NE(Bytes(folder / "wk-a-seg1.pkv"), *cameras[0]->tt.Recording());
  EXPECT_EQ(scenes[1].status, pelmora::kSceneSaved);
  EXPECT_EQ(Bytes(folder / "wk-a-seg2.pkv"), *cameras[0]->tt.Recording());
  EXPECT_EQ(scenes[2].status, pelmora::kSceneSaved);
  EXPECT_EQ(saveEvents, (std::vector<std::string>{"+1", "-1", "+1", "-1", "+2", "-2"}));
  EXPECT_EQ(docs[0]->GetCurrentSegment(), 1);
  // The camera's error and the failed save are each listed once, under the camera's name.
  ASSERT_EQ(drpErrors.size(), 1u);
  const std::string shown = Shown();
  const auto count = [&shown](const std::string& text) {
    size_t n = 0;
    for (size_t at = shown.find(text); at != std::string::npos; at = shown.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("WK-A wk1  0001 ErrorType:"), 1u) << shown;
  EXPECT_EQ(count("WK-A Download failed"), 1u) << shown;
  EXPECT_EQ(shown.find("WK-B"), std::string::npos) << shown;
  // The error reached the camera's window too: kept for its error box, or shown in it.
  EXPECT_EQ(ErrorsReachingWindow(0), 1u) << shown;
  EXPECT_TRUE(FrameOf(1)->m_errorTexts.empty());
}

// A camera error of a camera whose turn has not come: the second camera reports an error while
// the first one saves (WK cameras download one after the other). Its window keeps the error,
// and it still downloads its scene when its turn comes.
TEST_F(MultiDownloadOnTwoWkCameras, CameraErrorBeforeTheCamerasTurnStillDownloadsIt) {
  const std::filesystem::path folder = FreshFolder("error-before-turn");
  ctl->SetCommandTimeout(kMdsSaveTimeoutMs);
  MakePlan(folder);
  const platform::window::WPARAM node2Type1 = (platform::window::WPARAM{2} << 16) | 1;

  DownloadWithFirstSaveHeld([this, node2Type1] {
    ASSERT_TRUE(bar->Window().post(kMdsMsgDrpError, node2Type1, 17));
    MdsPumpUntil([this] { return !drpErrors.empty() && ErrorsReachingWindow(1) > 0; }, kMdsWaitMs);
  });

  EXPECT_EQ(drpErrors, (std::vector<std::string>{"2:17"}));
  for (const pelmora::SceneParam& scene : bar->DownloadParam().scenes)
    EXPECT_EQ(scene.status, pelmora::kSceneSaved) << scene.fileName;
  EXPECT_EQ(saveEvents, (std::vector<std::string>{"+1", "-1", "+1", "-1", "+2", "-2"}));
  EXPECT_EQ(Bytes(folder / "wk-b.pkv"), *cameras[1]->tt.Recording());
  EXPECT_EQ(ErrorsReachingWindow(1), 1u) << Shown();
  EXPECT_TRUE(FrameOf(0)->m_errorTexts.empty());
  // The error is still in the end summary, under the camera that reported it.
  EXPECT_NE(Shown().find("WK-B wk1  0002 ErrorType:0x01 ErrorNo:17"), std::string::npos) << Shown();
}

}  // namespace
}  // namespace cambar_test

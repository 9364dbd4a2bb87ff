// The multi-camera download end to end on QV cameras: two QV camera stand-ins driven by ZeloV5.so
// from the build, one opened as a plain QV document and one as a DA-8, each with its window on the
// control bar. A plan of scenes in two memory segments of the first camera and one of the second
// is downloaded through the bar's sequencing; each scene's own range becomes the camera's save
// range, every file lands under the plan's name with the bytes the stand-in served, and the
// cameras end on the segments they started on.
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
#include "common/camctl/ZeloV5Ctl.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/cambar/ZeloBarMultiDlLink.h"
#include "pelmora/cambar/testing/StandInBar.h"
#include "pelmora/camdocs/v5/Qv8Doc.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrame.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameHosts.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameTemplates.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/ZeloV5View.h"
#include "pelmora/camdocs/v5/tests/CameraSetLog.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "pelmora/devdoc/ContDownloadParam.h"
#include "pelmora/devdoc/DevCtrlChildFrameHosts.h"
#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/testing/PumpUntil.h"
#include "pelmora/devdoc/tests/ChildFrameTestKit.h"
#include "pelmora/docview/DocManager.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace cambar_test {
namespace {

using camctl_test::CamCtlTestEnv;

constexpr int kQdsDownloadWaitMs = 60000;
constexpr uint32_t kQdsCommandTimeoutMs = 5000;
constexpr uint32_t kQdsSaveTimeoutMs = 60000;
constexpr uint32_t kQdsInqAllTimeoutMs = 5000;
// Attention flags of a stand-in that has recorded: mode changed, recording started and ended,
// blocks changed.
constexpr uint64_t kQdsRecordingAttention = 0x1 | 0x4 | 0x8 | 0x20;
constexpr int kQdsRecordedFrames[] = {12, 9};
constexpr int kQdsRecordedFileType = 5;
// The V5 server's SaveStarted and SaveEnd events as the bar receives them (node in the high word).
constexpr platform::window::UINT kQdsMsgSaveStarted =
    pelmora::cambar::EventMessageOf(pelmora::cambar::kV5EventMessages, 11);
constexpr platform::window::UINT kQdsMsgSaveEnd = pelmora::cambar::EventMessageOf(pelmora::cambar::kV5EventMessages, 13);

class MultiDownloadOnTwoQvCameras : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::Get();
    CamCtlTestEnv::UseRealServers();
    // Both stand-ins answer the search on one port; the first has two memory segments.
    const char* types[] = {"qv5 ", "qv8 "};
    for (uint16_t id : {uint16_t{1}, uint16_t{2}}) {
      v6cam::Options options;
      options.family = v6cam::Family::V5;
      options.deviceType = types[id - 1];
      options.cameraId = id;
      options.ttdbFolder = TVX_TTDB_DIR "/v5";
      options.recording = v5cam::BuildQvFile;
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
    pelmora::testing::SearchStandInsOn(pelmora::testing::kV5ServerKey, cameras.front()->SearchPort());

    pelmora::ZeloBarControllers controllers;
    controllers.v5 = pelmora::testing::RealController(ctl);
    pelmora::ZeloBarHosts hosts;
    hosts.frame = &barFrame;
    hosts.frameOf = pelmora::testing::ViewFrameOf;
    hosts.options = [this] { return options; };
    options.chgSegRetry = 1;
    options.chgSegDelayMs = 50;
    bar = std::make_unique<pelmora::CZeloBar>(std::move(hosts), std::move(controllers));
    ASSERT_EQ(bar->Create(), 0);
    ASSERT_NE(ctl, nullptr);
    ctl->SetCommandTimeout(kQdsCommandTimeoutMs);
    ctl->SetInqAllTimeout(kQdsInqAllTimeoutMs);
    bar->observer = [this](platform::window::UINT m, platform::window::WPARAM w, platform::window::LPARAM) {
      const int node = static_cast<int>((w >> 16) & 0xFFFF);
      if (m == kQdsMsgSaveStarted) saveEvents.push_back("+" + std::to_string(node));
      if (m == kQdsMsgSaveEnd) saveEvents.push_back("-" + std::to_string(node));
    };
    saveLink = std::make_unique<pelmora::MultiDlFrameLink>(*bar);
    pelmora::CurrentDevFrameSaveHosts().bar = saveLink.get();
    pelmora::CurrentDevFrameHosts().main = &devMain;

    // A plain QV document (template 1) and a DA-8 (template 3), each with its window.
    manager.RegisterStandardTemplates();
    pelmora::FillQvTemplateKinds();
    ASSERT_TRUE(pelmora::RegisterZeloV5Documents(manager));
    const int templates[] = {pelmora::kTmplZeloV5, pelmora::kTmplQV8};
    for (int16_t node : {int16_t{1}, int16_t{2}}) {
      pelmora::CDocTemplate* kind = manager.GetTemplate(templates[node - 1]);
      ASSERT_NE(kind, nullptr);
      auto* doc = dynamic_cast<pelmora::CZeloV5Doc*>(kind->OpenDocumentFile("", false));
      ASSERT_NE(doc, nullptr);
      opened.push_back({kind, doc});
      doc->m_nNode = node;
      doc->m_tableEntry.devType = types[node - 1];
      doc->m_tableEntry.name = node == 1 ? "QV-A" : "QV-B";
      doc->m_tableEntry.cid = node == 1 ? "0001" : "0002";
      auto* frame = dynamic_cast<pelmora::CZeloV5ChildFrame*>(doc->GetViewFrame());
      ASSERT_NE(frame, nullptr);
      frame->RegisterParamHandlers();
      ASSERT_EQ(bar->RegisterCameraDoc(doc), 0);
      docs.push_back(doc);
    }
    ASSERT_NE(dynamic_cast<pelmora::CQV8Doc*>(docs[1]), nullptr);
    std::vector<pelmora::CZeloV5Device> records;
    ctl->V5Manager().FindDevices(0, records);
    ASSERT_EQ(records.size(), 2u);
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.cameraId < b.cameraId; });
    ctl->V5Manager().ConnectDevices(records);
    ASSERT_TRUE(pelmora::testing::PumpStandInsUntil([this] {
      return std::all_of(docs.begin(), docs.end(), [](pelmora::CZeloV5Doc* d) {
        d->RefreshCameraState();
        return d->IsCameraConnected() && d->IsStateReady();
      });
    }));
    for (int16_t node : {int16_t{1}, int16_t{2}}) ASSERT_TRUE(ctl->InqAllAndWait(node));
    // Each camera holds a recording; the server reads it (and the segment count) on the
    // camera's attention.
    for (size_t i = 0; i < cameras.size(); ++i) {
      cameras[i]->tt.Record(kQdsRecordedFrames[i]);
      cameras[i]->tt.RaiseHeadAttention(1, kQdsRecordingAttention);
    }
    ASSERT_TRUE(pelmora::testing::PumpStandInsUntil([this] {
      return !docs[0]->IsMemoryEmpty() && !docs[1]->IsMemoryEmpty() && docs[0]->GetSegmentCount() == 2;
    })) << docs[0]->GetSegmentCount() << " " << docs[0]->IsMemoryEmpty() << docs[1]->IsMemoryEmpty();
    for (pelmora::CZeloV5Doc* doc : docs) {
      ASSERT_TRUE(doc->WaitUntilReady());
      doc->SetSetUpComplete(true);
    }
    // The block list the camera's window keeps: one recorded block of each recording.
    for (size_t i = 0; i < docs.size(); ++i) {
      docs[i]->RefreshBlockInfo();
      docs[i]->SetBlockListFromText(0, "1/0 240102030405 000 000 0.." + std::to_string(kQdsRecordedFrames[i] - 1));
      ASSERT_TRUE(docs[i]->GetBlockList().HasBlocks());
    }
    for (auto& log : setLogs) log->Clear();
    ctl->SetCommandTimeout(kQdsSaveTimeoutMs);
  }

  void TearDown() override {
    pelmora::CurrentDevFrameSaveHosts().bar = nullptr;
    pelmora::CurrentDevFrameHosts() = pelmora::DevFrameHosts{};
    for (pelmora::CZeloV5Doc* doc : docs)
      if (bar) bar->UnregisterCameraDoc(doc);
    if (ctl) ctl->Manager()->Disconnect(0);
    pelmora::testing::PumpStandInsUntil([] { return false; }, 50);
    for (auto& [kind, doc] : opened) kind->CloseDocument(doc);
    pelmora::CurrentZeloV5FrameHosts() = pelmora::ZeloV5FrameHosts{};
    saveLink.reset();
    bar.reset();
    cameras.clear();
  }

  // Seconds of a frame of the document's recording.
  double TimeOf(pelmora::CZeloV5Doc* doc, int frame) const { return static_cast<double>(frame) / doc->GetFrameRate(); }

  // A plan of three scenes: memory segments 1 and 2 of the first camera, the second camera's one
  // segment, each under its own name in `folder`. The first scene saves frames 2 to 7, the others
  // their whole recordings.
  void MakePlan(const std::filesystem::path& folder) {
    const struct {
      int doc;
      int segment;
      const char* name;
    } scenes[] = {{0, 1, "qv-a-seg1.pkv"}, {0, 2, "qv-a-seg2.pkv"}, {1, 1, "qv-b.pkv"}};
    pelmora::ContDownloadParam& plan = bar->DownloadParam();
    plan.scenes.clear();
    for (const auto& s : scenes) {
      pelmora::SceneParam scene(docs[s.doc], false);
      scene.segment = s.segment;
      scene.checked = 1;
      scene.SetSaveFolder(folder.string());
      scene.SetFileName(s.name);
      scene.SetConvTypeCode(kQdsRecordedFileType);
      scene.saveRange = pelmora::TimeRange{pelmora::kOpenStartTime, pelmora::kOpenEndTime};
      plan.scenes.push_back(scene);
    }
    plan.scenes[0].saveRange = pelmora::TimeRange{TimeOf(docs[0], 2), TimeOf(docs[0], 7)};
    bar->AssignCameraIds(plan.scenes);
  }
  // The bytes of a file, or nothing.
  static std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Finished() const { return !bar->IsPlanActive(); }
  std::vector<std::string> EventsOf(int node) const {
    std::vector<std::string> out;
    for (const std::string& e : saveEvents)
      if (e.substr(1) == std::to_string(node)) out.push_back(e);
    return out;
  }
  static std::filesystem::path NewFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(CamCtlTestEnv::Get().Folder("cambar-multidl-v5cam")) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
  }

  std::vector<std::unique_ptr<v6cam::V6Camera>> cameras;
  std::vector<std::unique_ptr<camdocs_test::CameraSetLog>> setLogs;
  // Nodes of the V5 SaveStarted and SaveEnd events the bar received, in order ("+1", "-1").
  std::vector<std::string> saveEvents;
  pelmora::ZeloBarOptions options;
  pelmora::testing::QuietBarFrame barFrame;
  std::unique_ptr<pelmora::CZeloBar> bar;
  std::unique_ptr<pelmora::MultiDlFrameLink> saveLink;
  pelmora::CZeloV5Ctl* ctl = nullptr;
  pelmora::CDocManager manager;
  std::vector<std::pair<pelmora::CDocTemplate*, pelmora::CZeloV5Doc*>> opened;
  std::vector<pelmora::CZeloV5Doc*> docs;
  pelmora::testing::RecordingFrameMain devMain;
  platform::window::MessageBoxScript boxes;
};

// The plan downloads with MULTI_DL_CNT 1 and 2: every file lands under the plan's name with the
// bytes the stand-in served for the scene's range (frames 2 to 7 of the first camera's first
// scene, the whole recording of the others), each scene's range was the camera's save range
// before its save, the first camera is moved to segment 2 for its second scene and back to
// segment 1 at the end. Each
// QV camera is a camera of the download of its own: with MULTI_DL_CNT 1 the second starts once
// the first has ended, with 2 it starts before the first camera's second scene.
TEST_F(MultiDownloadOnTwoQvCameras, PlanOfThreeScenesSavesEachScenesRangeAndRestoresTheSegments) {
  for (int count : {1, 2}) {
    SCOPED_TRACE(count);
    options.multiDownloadCount = count;
    const std::filesystem::path folder = NewFolder("count" + std::to_string(count));
    MakePlan(folder);
    saveEvents.clear();
    for (auto& log : setLogs) log->Clear();

    ASSERT_EQ(bar->StartMultiDownload(), 1);
    ASSERT_TRUE(pelmora::testing::PumpStandInsUntil([this] { return Finished(); }, kQdsDownloadWaitMs))
        << ::testing::PrintToString(saveEvents);
    for (const auto& call : boxes.calls()) ADD_FAILURE() << call.text;

    const std::vector<uint8_t> servedA = *cameras[0]->tt.Recording();
    const std::vector<uint8_t> servedB = *cameras[1]->tt.Recording();
    const auto firstScene = v6cam::CutToSaveRanges(servedA, cameras[0]->tt.RecordedRanges(), {{2, 7}});
    ASSERT_TRUE(firstScene);
    EXPECT_EQ(Bytes(folder / "qv-a-seg1.pkv"), *firstScene);
    EXPECT_EQ(Bytes(folder / "qv-a-seg2.pkv"), servedA);
    EXPECT_EQ(Bytes(folder / "qv-b.pkv"), servedB);
    for (const pelmora::SceneParam& scene : bar->DownloadParam().scenes)
      EXPECT_EQ(scene.status, pelmora::kSceneSaved) << scene.fileName;
    EXPECT_EQ(EventsOf(1), (std::vector<std::string>{"+1", "-1", "+1", "-1"}));
    EXPECT_EQ(EventsOf(2), (std::vector<std::string>{"+2", "-2"}));
    const auto secondOfA = std::find(std::find(saveEvents.begin(), saveEvents.end(), "+1") + 1, saveEvents.end(), "+1");
    const auto startOfB = std::find(saveEvents.begin(), saveEvents.end(), "+2");
    if (count == 1)
      EXPECT_EQ(saveEvents, (std::vector<std::string>{"+1", "-1", "+1", "-1", "+2", "-2"}));
    else
      EXPECT_LT(startOfB, secondOfA) << ::testing::PrintToString(saveEvents);
    EXPECT_EQ(setLogs[0]->Of("G_CURSEG_P"), (std::vector<std::string>{"G_CURSEG_P 2", "G_CURSEG_P 1"}));
    EXPECT_TRUE(setLogs[1]->Of("G_CURSEG_P").empty());
    EXPECT_EQ(setLogs[0]->Of("P_SAVEFRMRANGE"),
              (std::vector<std::string>{"P_SAVEFRMRANGE 0 2 7", "P_SAVEFRMRANGE 0 0 11"}));
    EXPECT_EQ(setLogs[1]->Of("P_SAVEFRMRANGE"), (std::vector<std::string>{"P_SAVEFRMRANGE 0 0 8"}));
    EXPECT_EQ(docs[0]->GetCurrentSegment(), 1);
    if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT"); out != nullptr && count == 1) {
      std::filesystem::create_directories(out);
      std::filesystem::copy_file(folder / "qv-b.pkv", std::string(out) + "/multidl-qv-b.pkv",
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
}

// The single-camera download of a DA-8: the bar starts the range the document keeps (frames 2 to
// 7) into the document's save path; the camera's save range is that range, the save runs to its
// end and the file holds what the stand-in served: the frames of that range.
TEST_F(MultiDownloadOnTwoQvCameras, SingleSceneDownloadSavesTheDocumentsRange) {
  const std::filesystem::path folder = NewFolder("single");
  MakePlan(folder);
  pelmora::ContDownloadParam& plan = bar->DownloadParam();
  plan.scenes.erase(plan.scenes.begin(), plan.scenes.begin() + 2);
  pelmora::CZeloV5Doc* doc = docs[1];
  doc->SetSaveFolder((folder / "qv-b-range.pkv").string());
  const int rate = doc->GetRecordRateNumber();
  ASSERT_GT(rate, 0);
  doc->SetDownloadStartTime(2.0 / rate, 0);
  doc->SetDownloadEndTime(7.0 / rate, 0);
  bar->SetSingleSceneDownload(true);

  ASSERT_EQ(bar->StartMultiDownload(), 1);
  ASSERT_TRUE(pelmora::testing::PumpStandInsUntil([this] { return Finished(); }, kQdsDownloadWaitMs))
      << ::testing::PrintToString(saveEvents);
  bar->SetSingleSceneDownload(false);
  EXPECT_EQ(setLogs[1]->Of("P_SAVEFRMRANGE"), (std::vector<std::string>{"P_SAVEFRMRANGE 0 2 7"}));
  EXPECT_EQ(Bytes(folder / "qv-b-range.pkv"), *cameras[1]->tt.Download());
  EXPECT_EQ(saveEvents, (std::vector<std::string>{"+2", "-2"}));
  EXPECT_EQ(bar->DownloadParam().scenes[0].status, pelmora::kSceneSaved);
  for (const auto& call : boxes.calls()) ADD_FAILURE() << call.text;
}

// A scene whose range lies after the recording meets no recorded frame: the camera is given no
// save range and saves nothing for it, and the camera's other scene and the second camera's are
// saved; the first camera goes back to its segment.
TEST_F(MultiDownloadOnTwoQvCameras, SceneBesideTheRecordingIsGivenUpAndTheOthersSave) {
  const std::filesystem::path folder = NewFolder("beside");
  MakePlan(folder);
  bar->DownloadParam().GetScene(0).saveRange = pelmora::TimeRange{TimeOf(docs[0], 100), TimeOf(docs[0], 200)};

  ASSERT_EQ(bar->StartMultiDownload(), 1);
  ASSERT_TRUE(pelmora::testing::PumpStandInsUntil([this] { return Finished(); }, kQdsDownloadWaitMs))
      << ::testing::PrintToString(saveEvents);

  const std::vector<pelmora::SceneParam>& scenes = bar->DownloadParam().scenes;
  EXPECT_FALSE(std::filesystem::exists(folder / "qv-a-seg1.pkv"));
  EXPECT_NE(scenes[0].status, pelmora::kSceneSaved);
  EXPECT_EQ(scenes[0].checked, 0);
  EXPECT_EQ(setLogs[0]->Of("P_SAVEFRMRANGE"), (std::vector<std::string>{"P_SAVEFRMRANGE 0 0 11"}));
  EXPECT_EQ(Bytes(folder / "qv-a-seg2.pkv"), *cameras[0]->tt.Recording());
  EXPECT_EQ(Bytes(folder / "qv-b.pkv"), *cameras[1]->tt.Recording());
  EXPECT_EQ(scenes[1].status, pelmora::kSceneSaved);
  EXPECT_EQ(scenes[2].status, pelmora::kSceneSaved);
  EXPECT_EQ(EventsOf(1), (std::vector<std::string>{"+1", "-1"}));
  EXPECT_EQ(docs[0]->GetCurrentSegment(), 1);
}

}  // namespace
}  // namespace cambar_test

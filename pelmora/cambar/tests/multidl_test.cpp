// The multi-camera download of the control bar on fake cameras: camera ids, cameras started
// together up to MULTI_DL_CNT, one scene after the other per camera, the reports queued while
// one is handled, scenes that cannot start, the status of scenes and the end with the segments
// put back.
#include <gtest/gtest.h>

#include <filesystem>

#include "pelmora/cambar/ZeloBarMultiDlLink.h"
#include "pelmora/cambar/tests/CamBarFakes.h"
#include "pelmora/devdoc/BlockFrameRanges.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using pelmora::CMultiDloadMsg;
using pelmora::SceneParam;
namespace cb = pelmora::cambar;
namespace pw = platform::window;

// A camera that keeps its current segment and records the scenes it was asked to save.
class DlDoc : public FakeBarDoc, public pelmora::ISceneDownloadDoc {
 public:
  DlDoc(int type, uint16_t node, const std::string& devType, const std::string& cid) : FakeBarDoc(type, node, devType) {
    m_tableEntry.cid = cid;
    segmentAnswer = 1;
  }
  int GetCurrentSegment() override { return current; }
  int ChangeSegment(int segment) override {
    const int result = FakeBarDoc::ChangeSegment(segment);
    if (result) current = segment;
    return result;
  }
  int StartSceneDownload(SceneParam& scene) override {
    started.push_back(scene.segment);
    if (onStart) onStart();  // what runs while the camera's start waits for its answer
    return accept;
  }
  int StartRangeDownload(const FramePos&, const FramePos&) override { return accept; }
  int current = 1, accept = 1;
  std::vector<int> started;
  std::function<void()> onStart;
};

class DlFrame : public FakeFrame {
 public:
  void MarkSaveStopped() override { calls.emplace_back("MarkSaveStopped"); }
};

struct DlFixture : BarFixture {
  DlFixture() {
    folder = std::filesystem::temp_directory_path() / ("tvx_multidl_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    options.chgSegRetry = 1;
    options.chgSegDelayMs = 0;
  }
  ~DlFixture() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  DlDoc& AddDl(int type, uint16_t node, const std::string& devType, const std::string& cid, bool registered = true) {
    auto doc = std::make_unique<DlDoc>(type, node, devType, cid);
    DlDoc& ref = *doc;
    docs.push_back(std::move(doc));
    frames.emplace_back(&ref, std::make_unique<DlFrame>());
    if (registered) bar->RegisterCameraDoc(&ref);
    return ref;
  }
  void Plan(DlDoc& doc, int segment, int type = 5) {
    SceneParam scene;
    scene.document = &doc;
    scene.segment = segment;
    scene.checked = 1;
    scene.targetFolder = folder.string();
    scene.filePath = (folder / ("take_" + std::to_string(doc.m_nNode) + "_" + std::to_string(segment))).string();
    scene.convType.type = type;
    bar->DownloadParam().scenes.push_back(scene);
    bar->AssignCameraIds(bar->DownloadParam().scenes);
  }
  // What a camera frame does at the end of a scene, through the bar's frame link: report it,
  // then start the camera's next scene, the next camera, or end the download.
  void EndScene(DlDoc& doc, int kind = 5) {
    pelmora::MultiDlFrameLink link(*bar);
    link.SetDownloadResult(kind, &doc);
    link.MarkEntryDone(&doc);
    const bool anyPending = link.AnyEntryPending();
    const bool cameraPending = link.CameraHasPendingEntry(&doc);
    if (!cameraPending && anyPending) link.StartNextCamera();
    const bool stopping = link.IsStoppingAutoLoop() && (!link.ContDownloadDlgHasScenes() || !link.AnySceneSaving());
    if (!anyPending || stopping) {
      link.FinishDownload(&doc);
    } else if (cameraPending) {
      CMultiDloadMsg* message = link.CreateDloadMsg(&doc, CMultiDloadMsg::kNextDownload);
      message->node = doc.m_nNode;
      EXPECT_TRUE(link.PostDloadMsg(message));
    }
    PumpFor(5);
  }
  void Report(DlDoc& doc, int kind, int value = 0) {
    auto* message = new CMultiDloadMsg{&doc, kind, doc.m_nNode, value};
    bar->OnMultiDownloadMsg(reinterpret_cast<WPARAM>(message), 0);
  }
  int Posts(const CDevCtlDoc& doc, UINT message) {
    int n = 0;
    for (const Posted& p : FrameOf(doc).posted) n += p.message == message ? 1 : 0;
    return n;
  }
  std::filesystem::path folder;
};

// The fixture's bar made again with the main frame's and the application's scene hooks, which
// note what they are told (and how many saves the camera had been asked for by then), and the
// one camera they are told of, a QV camera.
DlDoc& WithSceneHooks(DlFixture& f, std::vector<std::string>& events, DlDoc*& camera) {
  pelmora::ZeloBarHosts hosts = f.bar->Hosts();
  hosts.registerConversionScene = [&events, &camera](CDevCtlDoc& doc, const SceneParam& scene) {
    EXPECT_EQ(&doc, camera);
    events.push_back("register " + std::to_string(scene.segment) + " after " + std::to_string(camera->started.size()));
  };
  hosts.rememberDownloadFolder = [&events, &camera](const std::string& path) {
    events.push_back("remember " + path + " after " + std::to_string(camera->started.size()));
  };
  pelmora::ZeloBarControllers c;
  c.v5 = [&f] {
    auto ctl = std::make_unique<FakeServerCtl>(false);
    f.v5 = ctl.get();
    return std::unique_ptr<pelmora::CDraloCtl>(std::move(ctl));
  };
  c.v6 = [&f] {
    auto ctl = std::make_unique<FakeServerCtl>(true);
    f.v6 = ctl.get();
    return std::unique_ptr<pelmora::CDraloCtl>(std::move(ctl));
  };
  c.jdControl = [&f] { return platform::com::ComPtr<platform::com::IDispatch>(f.v3.get()); };
  f.bar.reset();
  f.bar = std::make_unique<pelmora::CZeloBar>(std::move(hosts), std::move(c));
  f.bar->Create();
  camera = &f.AddDl(cb::kDocTypeQv, 1, "qv51", "1");
  return *camera;
}

TEST(CambarMultiDl, CameraIdsMakeEachQvCameraOneAndTheOtherGenerationsOneEach) {
  DlFixture f;
  DlDoc& qvA = f.AddDl(cb::kDocTypeQv, 1, "qv51", "1");
  DlDoc& qvB = f.AddDl(cb::kDocTypeQv, 2, "qv61", "2");
  DlDoc& jd1 = f.AddDl(cb::kDocTypeJd, 1, "jd01", "7");
  DlDoc& jd2 = f.AddDl(cb::kDocTypeJd, 2, "jd01", "8");
  DlDoc& wk = f.AddDl(cb::kDocTypeWk, 1, "wk11", "3");
  DlDoc& voka = f.AddDl(cb::kDocTypeVoka, 1, "voka", "4", false);
  std::vector<SceneParam> scenes(8);
  DlDoc* order[] = {&qvA, &jd1, &qvB, &qvA, &jd2, &wk, &voka, nullptr};
  for (size_t i = 0; i < scenes.size(); ++i) scenes[i].document = order[i];
  f.bar->AssignCameraIds(scenes);
  std::vector<int> ids;
  for (const SceneParam& s : scenes) ids.push_back(s.cameraId);
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 2, 1, 3, -1, 4, -1}));
}

TEST(CambarMultiDl, CamerasStartUpToTheCountAndTheirScenesOneAfterTheOther) {
  for (int count : {1, 2}) {
    SCOPED_TRACE(count);
    DlFixture f;
    f.options.multiDownloadCount = count;
    DlDoc& a = f.AddDl(cb::kDocTypeQv, 1, "qv51", "1");
    DlDoc& b = f.AddDl(cb::kDocTypeQv, 2, "qv51", "2");
    f.Plan(a, 1);
    f.Plan(a, 2);
    f.Plan(b, 1);
    ASSERT_EQ(f.bar->StartMultiDownload(), 1);
    EXPECT_TRUE(f.bar->AreControlsLocked());
    PumpFor(5);
    EXPECT_EQ(a.started, std::vector<int>{1});
    EXPECT_EQ(b.started, count == 1 ? std::vector<int>{} : std::vector<int>{1});

    f.EndScene(a);  // a's second segment follows at once
    EXPECT_EQ(a.started, (std::vector<int>{1, 2}));
    EXPECT_EQ(a.current, 2);
    EXPECT_EQ(b.started.size(), count == 1 ? 0u : 1u);
    f.EndScene(a);  // a is done: b starts (with one at a time)
    EXPECT_EQ(b.started, std::vector<int>{1});
    EXPECT_TRUE(f.bar->IsPlanActive());
    f.EndScene(b);
    EXPECT_FALSE(f.bar->IsPlanActive());
    EXPECT_EQ(a.current, 1) << "the camera goes back to the segment it had";
    EXPECT_FALSE(f.bar->AreControlsLocked());
    EXPECT_EQ(f.bar->CountScenesWithStatus(pelmora::kSceneSaved), 3);
  }
}

// A save range between frames (times typed in the dialog) is put on the frames it names before
// the cameras are asked to save, its marks cleared: times from the recording's first frame (20),
// each on its nearest frame.
TEST(CambarMultiDl, TheSaveRangesAreSnappedToFramesBeforeTheDownloadStarts) {
  DlFixture f;
  DlDoc& a = f.AddDl(cb::kDocTypeQv, 1, "qv51", "1");
  a.Answer("GetRecRateText", std::string("100"));
  a.Answer("GetPlayRecRateText", std::string("100"));
  f.Plan(a, 1);
  SceneParam& scene = f.bar->DownloadParam().scenes.front();
  scene.blocks = pelmora::SBILIST(pelmora::SBILIST::kBurst, "1/0 240115103000 000 000 20..219", 1);
  scene.saveRange = {0.5049, 1.0071};
  scene.startMark = 1;
  ASSERT_EQ(f.bar->StartMultiDownload(), 1);
  const SceneParam& started = f.bar->DownloadParam().scenes.front();
  EXPECT_DOUBLE_EQ(started.saveRange.start, pelmora::FrameToSceneTime(started.blocks, 100, 100, 70));
  EXPECT_DOUBLE_EQ(started.saveRange.end, pelmora::FrameToSceneTime(started.blocks, 100, 100, 121));
  EXPECT_EQ(started.startMark, 0);
  PumpFor(5);
  f.EndScene(a);
}

TEST(CambarMultiDl, TheEndHandsTheDownloadBackToTheProgram) {
  const struct {
    const char* name;
    bool singleScene;
    int conversions;  // the automatic conversion of the downloads
  } rows[] = {{"one camera's download", true, 1}, {"several cameras without the dialog", false, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    DlFixture f;
    DlDoc& a = f.AddDl(cb::kDocTypeQv, 1, "qv51", "1");
    DlDoc& b = f.AddDl(cb::kDocTypeQv, 2, "qv51", "2");
    f.frame.active = &b;  // the window the user worked in
    std::vector<bool> watcher;
    int conversions = 0, saves = 0;
    std::vector<std::string> unopenedTitles;
    f.bar->diskWatcher = [&](bool resume) { watcher.push_back(resume); };
    f.bar->startAutoConversion = [&] { ++conversions; };
    f.bar->saveOptions = [&] { ++saves; };
    f.bar->showUnopenedFiles = [&](const std::string& title) { unopenedTitles.push_back(title); };
    f.bar->SetSingleSceneDownload(r.singleScene);
    f.Plan(a, 1);
    ASSERT_EQ(f.bar->StartMultiDownload(), 1);
    EXPECT_EQ(watcher, std::vector<bool>{true}) << "the disk watcher runs while cameras download";
    PumpFor(5);
    f.frame.active = &a;  // the camera windows take turns while they save
    f.EndScene(a);
    ASSERT_FALSE(f.bar->IsPlanActive());
    EXPECT_EQ(watcher, (std::vector<bool>{true, false}));
    EXPECT_EQ(conversions, r.conversions);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(unopenedTitles, std::vector<std::string>{"Could not open file."});
    const auto& calls = f.FrameOf(b).calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Activate"), 1) << "the window active before comes back";
  }
}

TEST(CambarMultiDl, NothingStartsWithoutCheckedScenesOrAfterAStopRequest) {
  DlFixture f;
  DlDoc& a = f.AddDl(cb::kDocTypeQv, 1, "qv51", "1");
  f.Plan(a, 1);
  f.bar->DownloadParam().GetScene(0).checked = 0;
  EXPECT_EQ(f.bar->StartMultiDownload(), 0);
  EXPECT_FALSE(f.bar->IsPlanActive());
  EXPECT_FALSE(f.bar->AreControlsLocked());

  f.bar->DownloadParam().GetScene(0).checked = 1;
  ASSERT_EQ(f.bar->StartMultiDownload(), 1);
  f.bar->RequestDownloadStop();
  PumpFor(5);
  EXPECT_TRUE(a.started.empty());
}

TEST(CambarMultiDl, AStopEndsTheDownloadWhenTheRunningSceneEnds) {
  DlFixture f;
  DlDoc& a = f.AddDl(cb::kDocTypeQv, 1, "qv51", "1");
  f.Plan(a, 1);
  f.Plan(a, 2);
  ASSERT_EQ(f.bar->StartMultiDownload(), 1);
  PumpFor(5);
  f.bar->RequestDownloadStop();
  f.EndScene(a);
  EXPECT_FALSE(f.bar->IsPlanActive());
  EXPECT_EQ(a.started, std::vector<int>{1});
  EXPECT_EQ(f.bar->DownloadParam().GetScene(1).status, pelmora::kSceneUnsaved);
}

// A camera error can come from a camera whose turn has not come; its report reaches the camera's
// window and the camera still downloads when its turn comes.
TEST(CambarMultiDl, ACameraErrorBeforeTheCamerasTurnLeavesItsTurn) {
  DlFixture f;
  DlDoc& a = f.AddDl(cb::kDocTypeQv, 1, "qv51", "1");
  DlDoc& b = f.AddDl(cb::kDocTypeQv, 2, "qv51", "2");
  f.Plan(a, 1);
  f.Plan(b, 1);
  ASSERT_EQ(f.bar->StartMultiDownload(), 1);
  PumpFor(5);
  ASSERT_EQ(a.started, std::vector<int>{1});
  pelmora::MultiDlFrameLink link(*f.bar);
  CMultiDloadMsg* error = link.CreateDloadMsg(&b, CMultiDloadMsg::kStop);
  error->node = b.m_nNode;
  error->value = (17 << 16) | 1;
  ASSERT_TRUE(link.PostDloadMsg(error));
  PumpUntil([&] { return f.Posts(b, App(0x6)) == 1; });
  EXPECT_EQ(f.Posts(b, App(0x6)), 1);
  EXPECT_TRUE(b.started.empty());
  f.EndScene(a);
  EXPECT_EQ(b.started, std::vector<int>{1});
  f.EndScene(b);
  EXPECT_FALSE(f.bar->IsPlanActive());
  EXPECT_EQ(f.bar->CountScenesWithStatus(pelmora::kSceneSaved), 2);
}

TEST(CambarMultiDl, ACameraShowingAWaveformIsInAWaveformGroup) {
  DlFixture f;
  DlDoc& a = f.AddDl(cb::kDocTypeQv, 1, "qv51", "1");
  pelmora::MultiDlFrameLink link(*f.bar);
  EXPECT_FALSE(link.IsInWaveformGroup(&a));
  EXPECT_FALSE(link.IsInWaveformGroup(nullptr));
  FakeWaveLink wave;
  a.waveLink = &wave;
  EXPECT_TRUE(link.IsInWaveformGroup(&a));
  a.waveLink = nullptr;
}

TEST(CambarMultiDl, ReportsArrivingWhileOneIsHandledAreQueuedAndAnEndDropsTheQueuedProgress) {
  DlFixture f;
  DlDoc& a = f.AddDl(cb::kDocTypeQv, 1, "qv51", "1");
  DlDoc& voka = f.AddDl(cb::kDocTypeVoka, 1, "voka", "9");
  f.Plan(a, 2);  // the segment change runs a busy window, inside which reports arrive
  a.onChangeSegment = [&] {
    f.Report(voka, CMultiDloadMsg::kDownloadStep, 10);
    f.Report(voka, CMultiDloadMsg::kDownloadStep, 20);  // a second step of the same camera is dropped
    f.Report(a, CMultiDloadMsg::kProgress);            // progress is passed on at once
    EXPECT_EQ(f.Posts(a, App(0x9)), 1);
    f.Report(a, CMultiDloadMsg::kStop, (406 << 16) | 2);
    EXPECT_EQ(f.bar->QueuedDownloadReports(), 2u);
    f.Report(voka, CMultiDloadMsg::kSaveEnd);  // drops the camera's queued step
    EXPECT_EQ(f.bar->QueuedDownloadReports(), 2u);
    EXPECT_EQ(f.Posts(a, App(0x6)), 0) << "nothing else is handled inside";
  };
  ASSERT_EQ(f.bar->StartMultiDownload(), 1);
  // The queued reports come again once the handler is done (however busy the machine).
  PumpUntil([&] { return f.Posts(a, App(0x6)) == 1 && f.Posts(voka, App(0xA)) == 1; });
  PumpFor(5);
  EXPECT_EQ(a.started, std::vector<int>{2});
  EXPECT_EQ(f.bar->QueuedDownloadReports(), 0u);
  EXPECT_EQ(f.Posts(a, App(0x6)), 1);
  EXPECT_EQ(f.Posts(voka, App(0xA)), 1);
  EXPECT_EQ(f.Posts(voka, App(0x10)), 0);
}

// A camera's reports still on their way when its document closes (posted to the bar, or held
// back while another report was handled) are dropped: the document has gone, and its window
// hears nothing more of them.
TEST(CambarMultiDl, TheReportsOfACameraClosedOnTheirWayAreDropped) {
  const struct {
    const char* what;
    int kind;
    UINT frameMessage;
    bool heldBack;  // reported while a report is handled: progress goes on at once instead
  } cases[] = {
      {"progress", CMultiDloadMsg::kProgress, App(0x9), false},
      {"camera error", CMultiDloadMsg::kStop, App(0x6), true},
      {"download step", CMultiDloadMsg::kDownloadStep, App(0x10), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      SCOPED_TRACE("posted");
      DlFixture f;
      DlDoc& gone = f.AddDl(cb::kDocTypeWk, 1, "wk", "7");
      pelmora::MultiDlFrameLink link(*f.bar);
      CMultiDloadMsg* message = link.CreateDloadMsg(&gone, c.kind);
      message->node = gone.m_nNode;
      ASSERT_TRUE(link.PostDloadMsg(message));
      f.bar->UnregisterCameraDoc(&gone);  // as the document closes
      ASSERT_TRUE(PumpQueued());
      EXPECT_EQ(f.Posts(gone, c.frameMessage), 0);
    }
    if (!c.heldBack) continue;
    SCOPED_TRACE("held back");
    DlFixture f;
    DlDoc& a = f.AddDl(cb::kDocTypeQv, 1, "qv51", "1");
    DlDoc& gone = f.AddDl(cb::kDocTypeWk, 1, "wk", "7");
    f.Plan(a, 2);  // the segment change runs a busy window, inside which the camera closes
    a.onChangeSegment = [&] {
      f.Report(gone, c.kind);
      EXPECT_EQ(f.bar->QueuedDownloadReports(), 1u);
      f.bar->UnregisterCameraDoc(&gone);
      EXPECT_EQ(f.bar->QueuedDownloadReports(), 0u);
    };
    ASSERT_EQ(f.bar->StartMultiDownload(), 1);
    ASSERT_TRUE(PumpUntil([&] { return a.started.size() == 1; }));
    ASSERT_TRUE(PumpQueued());
    EXPECT_EQ(f.Posts(gone, c.frameMessage), 0);
  }
}

// The camera's start waits for its answer (a VOKA Eye answers once its save has begun), and the
// download may end meanwhile, the loop with it (the others' saves end the plan, or the loop's
// Cancel reaches its deadline); the loop's end gives its own plan back. Whether the camera took
// the save or not, that plan stays as it was, and no folder of the loop's becomes the user's.
TEST(CambarMultiDl, ADownloadEndingWhileItsCameraStartsLeavesThePlanGivenBackAsItWas) {
  for (int accept : {1, 0}) {
    SCOPED_TRACE(accept ? "the camera takes the save" : "the camera refuses it");
    DlFixture f;
    pw::MessageBoxScript boxes;
    std::vector<std::string> events;
    DlDoc* camera = nullptr;
    DlDoc& a = WithSceneHooks(f, events, camera);
    a.accept = accept;
    // The plan the loop keeps to give back: the user's last download, of the same camera.
    SceneParam earlier;
    earlier.document = &a;
    earlier.segment = 1;
    earlier.checked = 1;
    earlier.status = pelmora::kSceneSaved;
    earlier.filePath = (f.folder / "earlier" / "take_1").string();
    f.bar->SavedDownloadParam().scenes.push_back(earlier);
    f.Plan(a, 2);
    f.bar->DownloadParam().planActive = 1;
    f.bar->SetAutoSequence(true);
    a.onStart = [&] {
      f.bar->FinishMultiDownload(&a);
      f.bar->EndAutoLoop();
    };
    ASSERT_EQ(f.bar->StartMultiDownload(), 1);
    ASSERT_TRUE(PumpUntil([&] { return a.started.size() == 1; }));
    ASSERT_TRUE(PumpQueued());
    const pelmora::ContDownloadParam& plan = f.bar->DownloadParam();
    ASSERT_EQ(plan.GetSceneCount(), 1);
    EXPECT_EQ(plan.GetScene(0).segment, 1);
    EXPECT_EQ(plan.GetScene(0).status, pelmora::kSceneSaved);
    EXPECT_EQ(plan.GetScene(0).checked, 1);
    EXPECT_EQ(events, std::vector<std::string>{});
    EXPECT_EQ(f.Posts(a, App(0xA)), 0) << "an ended download has no scene to end";
  }
}

TEST(CambarMultiDl, ASegmentThatCannotBeSelectedFailsItsSceneOnce) {
  DlFixture f;
  pw::MessageBoxScript boxes;
  DlDoc& a = f.AddDl(cb::kDocTypeQv, 1, "qv51", "1");
  a.segmentAnswer = 0;
  f.Plan(a, 2);
  ASSERT_EQ(f.bar->StartMultiDownload(), 1);
  PumpFor(10);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("Failed to change the segment of"), std::string::npos) << boxes.calls()[0].text;
  const SceneParam& scene = f.bar->DownloadParam().GetScene(0);
  EXPECT_EQ(scene.checked, 0);
  EXPECT_EQ(scene.status, pelmora::kSceneFailed);
  EXPECT_EQ(f.FrameOf(a).calls, std::vector<std::string>{"MarkSaveStopped"});
  EXPECT_EQ(f.FrameOf(a).posted, (std::vector<Posted>{{App(0xA), 0, 0}}));
  f.EndScene(a, 6);  // the frame's end of the scene ends the download instead of starting it again
  EXPECT_FALSE(f.bar->IsPlanActive());
  EXPECT_TRUE(a.started.empty());
  EXPECT_EQ(boxes.calls().size(), 1u);
}

TEST(CambarMultiDl, ScenesThatCannotStartAreGivenUp) {
  struct Case {
    const char* what;
    bool folderMissing;
    int type;
    bool sequenceFolderThere;
    int accept;
    const char* state;
    bool givenUp, folderError, stopped;
  };
  const Case cases[] = {
      {"missing target folder", true, 5, false, 1, "READY", true, true, false},
      {"missing target folder while in SAVE", true, 5, false, 1, "SAVE", true, true, true},
      {"image sequence folder already there", false, 3, true, 1, "READY", true, true, false},
      {"image sequence folder made", false, 3, false, 1, "READY", false, false, false},
      {"camera refuses while in SAVE", false, 5, false, 0, "SAVE", true, false, true},
      {"camera refuses while READY", false, 5, false, 0, "READY", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DlFixture f;
    DlDoc& a = f.AddDl(cb::kDocTypeQv, 1, "qv51", "1");
    a.accept = c.accept;
    a.m_strState = c.state;
    f.Plan(a, 1, c.type);
    SceneParam& scene = f.bar->DownloadParam().GetScene(0);
    if (c.folderMissing) scene.targetFolder = (f.folder / "gone").string();
    // An image sequence's path is "<target>/<name>/<name>": the images go into <target>/<name>.
    if (c.type == 3) scene.filePath = (f.folder / "seq" / "seq").string();
    if (c.sequenceFolderThere) std::filesystem::create_directories(f.folder / "seq");
    ASSERT_EQ(f.bar->StartMultiDownload(), 1);
    PumpFor(10);
    EXPECT_EQ(scene.checked, c.givenUp ? 0 : 1);
    EXPECT_EQ(a.started, c.folderError ? std::vector<int>{} : std::vector<int>{1}) << "asked to save";
    if (c.type == 3) {
      EXPECT_TRUE(std::filesystem::is_directory(f.folder / "seq"));
    }
    EXPECT_FALSE(std::filesystem::exists(f.folder / "seq" / "seq")) << "only the sequence's folder is made";
    EXPECT_EQ(f.bar->FolderErrors().empty(), !c.folderError);
    EXPECT_EQ(std::count(a.calls.begin(), a.calls.end(), "StopAndWait"), c.stopped ? 1 : 0);
    EXPECT_EQ(f.Posts(a, App(0xA)), c.givenUp ? 1 : 0) << "the frame ends a scene that could not start";
  }
}

TEST(CambarMultiDl, TwoWkCamerasDownloadOneAfterTheOtherWhateverTheCount) {
  DlFixture f;
  f.options.multiDownloadCount = 2;
  DlDoc& a = f.AddDl(cb::kDocTypeWk, 1, "wk11", "3");
  DlDoc& b = f.AddDl(cb::kDocTypeWk, 2, "wk11", "4");
  f.Plan(a, 1);
  f.Plan(b, 1);
  f.Plan(b, 2);
  ASSERT_EQ(f.bar->StartMultiDownload(), 1);
  PumpFor(5);
  EXPECT_EQ(a.started, std::vector<int>{1});
  EXPECT_TRUE(b.started.empty()) << "the WK cameras share one turn";
  f.EndScene(a);  // a has nothing left: b's scenes follow
  EXPECT_EQ(b.started, std::vector<int>{1});
  f.EndScene(b);
  EXPECT_EQ(b.started, (std::vector<int>{1, 2}));
  EXPECT_TRUE(f.bar->IsPlanActive());
  f.EndScene(b);
  EXPECT_FALSE(f.bar->IsPlanActive());
  EXPECT_EQ(f.bar->CountScenesWithStatus(pelmora::kSceneSaved), 3);
}

TEST(CambarMultiDl, AFailedSceneGivesUpTheRestOfItsCameraOnly) {
  DlFixture f;
  DlDoc& a = f.AddDl(cb::kDocTypeQv, 1, "qv51", "1");
  DlDoc& b = f.AddDl(cb::kDocTypeQv, 2, "qv51", "2");
  f.Plan(a, 1);
  f.Plan(a, 2);
  f.Plan(b, 1);
  f.bar->DownloadParam().planActive = 1;
  f.bar->SetSceneStatus(1, &a);
  EXPECT_EQ(f.bar->DownloadParam().GetScene(0).status, pelmora::kSceneSaving);
  EXPECT_EQ(f.bar->SetSceneStatus(4, &a), 1);
  std::vector<int> statuses, checked;
  for (const SceneParam& s : f.bar->DownloadParam().scenes) statuses.push_back(s.status), checked.push_back(s.checked);
  EXPECT_EQ(statuses, (std::vector<int>{pelmora::kSceneCancelled, pelmora::kSceneCancelled, pelmora::kSceneUnsaved}));
  EXPECT_EQ(checked, (std::vector<int>{0, 0, 1}));
}

TEST(CambarMultiDl, AUserDownloadTellsTheConversionBeforeTheStartAndKeepsTheFolderAfterIt) {
  struct Case {
    const char* what;
    bool loop, segmentFails, folderMissing;
    int accept;
    bool registered, remembered;
  };
  const Case cases[] = {
      {"started", false, false, false, 1, true, true},
      {"camera refuses", false, false, false, 0, true, false},
      {"target folder missing", false, false, true, 1, true, false},
      {"segment cannot be selected", false, true, false, 1, false, false},
      {"automatic loop", true, false, false, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DlFixture f;
    pw::MessageBoxScript boxes;
    std::vector<std::string> events;
    DlDoc* camera = nullptr;
    DlDoc& a = WithSceneHooks(f, events, camera);
    a.accept = c.accept;
    if (c.segmentFails) a.segmentAnswer = 0;
    f.Plan(a, 2);
    SceneParam& scene = f.bar->DownloadParam().GetScene(0);
    if (c.folderMissing) scene.targetFolder = (f.folder / "gone").string();
    f.bar->SetAutoSequence(c.loop);
    const int result = f.bar->StartSceneDownload(&scene);
    // The conversion hears of the scene before the camera is asked to save it; the folder is
    // kept once the camera has taken the save.
    std::vector<std::string> expected;
    if (c.registered) expected.push_back("register 2 after 0");
    if (c.remembered) expected.push_back("remember " + scene.filePath + " after 1");
    EXPECT_EQ(result != 0, c.accept != 0 && !c.segmentFails && !c.folderMissing);
    EXPECT_EQ(events, expected);
  }
}

}  // namespace
}  // namespace cambar_test

// The start of a download from the bar on fake cameras: the scenes made from the camera
// documents (one per listed segment, one per camera in the loop), the names of a loop download
// sharing one time text, the Auto Download dialog taking over a download of several cameras,
// and a start without any camera.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>

#include "pelmora/cambar/ZeloBarAutoDlDialog.h"
#include "pelmora/cambar/tests/CamBarFakes.h"
#include "pelmora/devdoc/ContDownloadHosts.h"
#include "pelmora/devdoc/SceneParam.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using pelmora::SceneParam;
using pelmora::SBILIST;
namespace cb = pelmora::cambar;

class AdlDoc : public FakeBarDoc {
 public:
  AdlDoc(uint16_t node, const std::string& cid) : FakeBarDoc(cb::kDocTypeQv, node, "qv51") {
    m_tableEntry.cid = cid;
    SetTitle("cam" + cid);
  }
  int GetCurrentSegment() override { return 1; }
  bool IsMemoryEmpty() override { return busy; }
  bool busy = false;
};

class AdlDialog : public pelmora::IAutoDownloadDialog {
 public:
  explicit AdlDialog(int& runs) : runs_(runs) {}
  int DoModal() override { return ++runs_, 1; }
  int RunAndStart() override { return ++runs_, 1; }
  void Activate() override { ++activations; }
  void OnDownloadProgress(int, int, int, const std::string&) override {}
  void EnableWithChildren(bool) override {}
  void SetIdleAndUpdateSize() override { ++idled; }
  int idled = 0;
  bool InterruptAfterScene() const override { return false; }
  bool IsSceneListEmpty() const override { return false; }
  void RefreshSceneList() override {}
  int activations = 0;

 private:
  int& runs_;
};

struct AdlFixture : BarFixture {
  AdlFixture() {
    folder = std::filesystem::temp_directory_path() / ("tvx_autodl_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    saved = pelmora::CurrentSceneDefaults();
    pelmora::CurrentSceneDefaults().downloadFolder = folder.string();
    pelmora::CurrentSceneDefaults().convType.type = 5;
    bar->createAutoDownloadDlg = [this](pelmora::ContDownloadParam&) {
      return std::unique_ptr<pelmora::IAutoDownloadDialog>(new AdlDialog(dialogRuns));
    };
    bar->segmentRowsOf = [this](CDevCtlDoc&) { return rows; };
  }
  ~AdlFixture() {
    pelmora::CurrentSceneDefaults() = saved;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  AdlDoc& AddAdl(uint16_t node, const std::string& cid) {
    auto doc = std::make_unique<AdlDoc>(node, cid);
    AdlDoc& ref = *doc;
    docs.push_back(std::move(doc));
    frames.emplace_back(&ref, std::make_unique<FakeFrame>());
    bar->RegisterCameraDoc(&ref);
    return ref;
  }
  std::filesystem::path folder;
  pelmora::SceneDefaults saved;
  std::vector<pelmora::CZeloBar::SegmentRow> rows;
  int dialogRuns = 0;
};

TEST(CambarAutoDl, ScenesAreMadePerListedSegmentAndOnePerCameraInTheLoop) {
  AdlFixture f;
  AdlDoc& doc = f.AddAdl(1, "1");
  AdlDoc& busy = f.AddAdl(2, "2");
  busy.busy = true;  // no recording to hand over and listed once: it counts, without a scene
  f.rows.resize(3);
  for (int i = 0; i < 3; ++i) f.rows[static_cast<size_t>(i)].segment = i + 1;
  pelmora::ContDownloadParam plan{std::string(), 0};
  EXPECT_EQ(f.bar->BuildScenesFromDocuments({&doc, &busy}, plan, 0), 4);
  ASSERT_EQ(plan.GetSceneCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(plan.GetScene(i).segment, i + 1);
    EXPECT_EQ(plan.GetScene(i).cameraId, 1);
    EXPECT_EQ(plan.GetScene(i).targetFolder, f.folder.string());
  }
  f.bar->SetAutoSequence(true);
  EXPECT_EQ(f.bar->BuildScenesFromDocuments({&doc}, plan, 0), 1);
  EXPECT_EQ(plan.GetSceneCount(), 1);
}

TEST(CambarAutoDl, ALoopDownloadNamesEveryFileWithOneTimeText) {
  AdlFixture f;
  f.AddAdl(1, "1");
  f.AddAdl(2, "2");
  f.bar->SetAutoSequence(true);
  ASSERT_EQ(f.bar->StartAutoDownload(), 1);
  pelmora::ContDownloadParam& plan = f.bar->DownloadParam();
  ASSERT_EQ(plan.GetSceneCount(), 2);
  const std::regex pattern("([0-9]{12})_cam[12]\\.pkv");
  std::set<std::string> stamps, names;
  for (const SceneParam& scene : plan.scenes) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(scene.fileName, match, pattern)) << scene.fileName;
    stamps.insert(match[1]);
    names.insert(scene.fileName);
    EXPECT_EQ(scene.filePath, (f.folder / scene.fileName).string());
  }
  EXPECT_EQ(stamps.size(), 1u);
  EXPECT_EQ(names.size(), 2u);
  EXPECT_TRUE(f.bar->IsPlanActive());
  EXPECT_EQ(f.dialogRuns, 0);
}

// Two heads of one camera (one title, one camera number), and a cycle whose stamp is likely to
// equal the one of the cycle before (the stamp counts seconds): every file of a cycle is its own
// and none of an earlier cycle's is written again.
TEST(CambarAutoDl, ALoopDownloadGivesEveryHeadAndCycleFilesOfTheirOwn) {
  std::set<std::string> written;
  const auto cycle = [&](AdlFixture& f) {
    f.AddAdl(1, "1");
    f.AddAdl(2, "1");
    f.AddAdl(3, "2");
    f.bar->SetAutoSequence(true);
    ASSERT_EQ(f.bar->StartAutoDownload(), 1);
    pelmora::ContDownloadParam& plan = f.bar->DownloadParam();
    ASSERT_EQ(plan.GetSceneCount(), 3);
    std::set<std::string> paths;
    for (const SceneParam& scene : plan.scenes) {
      EXPECT_FALSE(std::filesystem::exists(scene.filePath)) << scene.filePath;
      EXPECT_EQ(scene.filePath, (f.folder / scene.fileName).string());
      paths.insert(scene.filePath);
    }
    EXPECT_EQ(paths.size(), 3u);
    // The cycle's files, as its download writes them.
    for (const std::string& path : paths) {
      std::ofstream(path) << "cycle";
      written.insert(path);
    }
  };
  AdlFixture first;
  ASSERT_NO_FATAL_FAILURE(cycle(first));
  AdlFixture second;
  ASSERT_NO_FATAL_FAILURE(cycle(second));
  EXPECT_EQ(written.size(), 6u);
}

TEST(CambarAutoDl, SeveralCamerasGoThroughTheDialogAndNoCameraStartsNothing) {
  AdlFixture f;
  platform::window::MessageBoxScript boxes;
  EXPECT_EQ(f.bar->StartAutoDownload(), 0) << "no active camera document";
  EXPECT_TRUE(boxes.calls().empty());
  AdlDoc& converting = f.AddAdl(1, "1");
  converting.m_fileFilters.resize(2);  // offers a conversion besides the recorded file
  f.AddAdl(2, "2");
  pelmora::CurrentSceneDefaults().convType.type = 2;
  f.bar->SetDownloadName("Shot001");
  f.bar->SetDownloadExt("vwf");
  std::ofstream(f.folder / "Shot001.vwf") << "taken";
  f.options.downloadDisplayType = 1;
  EXPECT_EQ(f.bar->StartAutoDownload(), 1);
  EXPECT_EQ(f.dialogRuns, 1);
  const pelmora::ContDownloadParam& plan = f.bar->DownloadParam();
  ASSERT_EQ(plan.GetSceneCount(), 2);
  EXPECT_FALSE(f.bar->IsPlanActive()) << "the dialog starts the download";
  EXPECT_EQ(*f.bar->GetDownloadName(), "Shot002") << "the next unused download name";
  EXPECT_EQ(plan.GetScene(0).convType.type, 2) << "the default output type";
  EXPECT_EQ(plan.GetScene(1).convType.type, 5) << "a camera without conversions saves the recorded file";
  EXPECT_EQ(plan.GetScene(0).fileName.rfind("Shot002_", 0), 0u) << plan.GetScene(0).fileName;
}

// A download asked for while the Auto Download dialog is open only brings the dialog forward:
// nothing is planned or started and the plan the dialog works on stays as it is.
TEST(CambarAutoDl, AStartWhileTheDialogIsOpenGivesTheDialogTheFocus) {
  AdlFixture f;
  f.AddAdl(1, "1");
  f.AddAdl(2, "2");
  f.options.downloadDisplayType = 1;
  f.bar->SetDownloadName("Shot001");
  int runs = 0;
  AdlDialog open(runs);
  f.bar->SetAutoDownloadDlg(&open);
  EXPECT_EQ(f.bar->StartAutoDownload(), 0);
  EXPECT_EQ(open.activations, 1);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(f.dialogRuns, 0) << "no second dialog";
  EXPECT_EQ(f.bar->DownloadParam().GetSceneCount(), 0);
  EXPECT_EQ(*f.bar->GetDownloadName(), "Shot001") << "no name taken";
  f.bar->SetAutoDownloadDlg(nullptr);
  EXPECT_EQ(f.bar->StartAutoDownload(), 1);
  EXPECT_EQ(open.activations, 1);
  EXPECT_EQ(f.dialogRuns, 1);
}

// A download asked for before the last one has ended (a camera lost half-way is told at once,
// its download gives up a moment later) starts nothing: the running plan stays the one its
// cameras' ends are counted against. Once that plan is over, the next download starts.
TEST(CambarAutoDl, AStartBeforeTheLastDownloadHasEndedLeavesItsPlanAlone) {
  AdlFixture f;
  AdlDoc& lost = f.AddAdl(1, "1");
  f.AddAdl(2, "2");
  f.options.downloadDisplayType = 1;
  f.bar->SetDownloadName("Shot001");
  pelmora::ContDownloadParam running{std::string(), 0};
  f.bar->BuildScenesFromDocuments({&lost}, running, 1);
  ASSERT_EQ(running.GetSceneCount(), 1);
  running.planActive = 1;
  f.bar->DownloadParam() = running;
  EXPECT_EQ(f.bar->StartAutoDownload(), 0);
  EXPECT_EQ(f.dialogRuns, 0);
  ASSERT_EQ(f.bar->DownloadParam().GetSceneCount(), 1);
  EXPECT_EQ(f.bar->DownloadParam().GetScene(0).document, &lost) << "the running plan was replaced";
  EXPECT_TRUE(f.bar->IsPlanActive());
  EXPECT_EQ(*f.bar->GetDownloadName(), "Shot001") << "no name taken";
  f.bar->DownloadParam().planActive = 0;
  EXPECT_EQ(f.bar->StartAutoDownload(), 1);
  EXPECT_EQ(f.dialogRuns, 1);
}

TEST(CambarAutoDl, TheAutoDownloadDialogReachesTheBarAndTakesItsReports) {
  AdlFixture f;
  AdlDoc& doc = f.AddAdl(1, "1");
  pelmora::ContDownloadParam plan{std::string(), 0};
  f.bar->BuildScenesFromDocuments({&doc}, plan, 0);
  ASSERT_EQ(plan.GetSceneCount(), 1);
  struct Frame : pelmora::IContDownloadFrame {
  } frame;
  std::unique_ptr<pelmora::IAutoDownloadDialog> dialog = pelmora::MakeAutoDownloadDialog(*f.bar, plan, &frame);
  ASSERT_NE(dialog->ProgressOwner(), nullptr);
  // The plan handed over on OK is copied into the bar and started.
  ASSERT_EQ(f.bar->StartPlannedDownload(plan), 1);
  EXPECT_TRUE(f.bar->IsPlanActive());
  // While the dialog runs, a scene's start is reported into it, which marks the dialog's plan.
  plan.planActive = 1;
  f.bar->SetAutoDownloadDlg(dialog.get());
  f.bar->SetSceneStatus(1, &doc);
  f.bar->SetAutoDownloadDlg(nullptr);
  EXPECT_EQ(plan.GetScene(0).status, pelmora::kSceneSaving);
  EXPECT_EQ(f.bar->DownloadParam().GetScene(0).status, pelmora::kSceneUnsaved) << "the dialog keeps the status";
}

TEST(CambarAutoDl, AutoDownloadAfterARecording) {
  AdlFixture f;
  platform::window::MessageBoxScript boxes;
  AdlDoc& a = f.AddAdl(1, "1");
  AdlDoc& b = f.AddAdl(2, "2");
  std::vector<SceneParam> list(2);
  list[0].SetDocument(&a, false);
  list[1].SetDocument(&b, false);
  f.bar->SceneList() = list;
  EXPECT_EQ(f.bar->AutoDownloadAfterRecording(), 0) << "the option is off";
  EXPECT_EQ(f.bar->DownloadParam().GetSceneCount(), 0);

  f.options.autoDownload = 1;
  EXPECT_EQ(f.bar->AutoDownloadAfterRecording(), 1);
  EXPECT_EQ(f.dialogRuns, 1) << "two scenes go through the dialog, which starts at once";
  EXPECT_EQ(f.bar->DownloadParam().GetSceneCount(), 2);
  EXPECT_FALSE(f.bar->IsSingleSceneDownload());

  // One camera whose Auto Download range lies outside what it recorded: message 664, no start.
  f.bar->SceneList().resize(1);
  EXPECT_EQ(f.bar->AutoDownloadAfterRecording(), 1);
  EXPECT_EQ(f.dialogRuns, 1);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("Download failed"), std::string::npos);
  EXPECT_FALSE(f.bar->IsPlanActive());
  EXPECT_EQ(f.bar->TakePendingDoc(), nullptr) << "nothing downloaded, nothing to convert";
}

// With the options' download range kept, the dialog opens on every scene's recording clipped to
// that range: times and frames, an end the option does not give staying on the recorded frame.
TEST(CambarAutoDl, TheDialogOpensOnTheOptionRangeInTimesAndFrames) {
  AdlFixture f;
  AdlDoc& doc = f.AddAdl(1, "1");
  f.options.pkvdDownloadRange = 1;
  f.options.invalidDloadRangeBeg = 0;
  f.options.invalidDloadRangeEnd = 0;
  f.options.downloadRangeBegin = 1.0;
  f.options.downloadRangeEnd = 5.0;  // after the recorded end
  SceneParam scene;
  scene.SetDocument(&doc, false);
  scene.recordRate = 100;
  scene.blocks = SBILIST(SBILIST::kSingle, "1/0 240115103000 000 000 -200..300", 1);
  scene.AddRecordedRange({-2.0, 3.0});
  scene.SetRecordedFrames(-200, 300);
  scene.AddSaveRange({-2.0, 3.0});
  scene.SetSaveFrames(-200, 300);
  f.bar->DownloadParam().scenes = {scene};
  f.bar->OpenAutoDownloadDialog();
  EXPECT_EQ(f.dialogRuns, 1);
  const SceneParam& opened = f.bar->DownloadParam().GetScene(0);
  ASSERT_EQ(opened.saveRanges.size(), 1u);
  EXPECT_DOUBLE_EQ(opened.saveRanges[0].start, 1.0);
  EXPECT_DOUBLE_EQ(opened.saveRanges[0].end, 3.0);
  EXPECT_EQ(opened.saveFrames.start, 100);
  EXPECT_EQ(opened.saveFrames.end, 300);
}

// The end of a download run from the dialog makes the dialog idle again (its Download, Close
// and list usable), whatever the download's outcome.
TEST(CambarAutoDl, TheEndOfTheDownloadMakesTheDialogIdleAgain) {
  AdlFixture f;
  f.AddAdl(1, "1");
  f.options.downloadDisplayType = 1;
  AdlDialog* made = nullptr;
  int idledWhileRunning = -1, idledAtTheEnd = -1;
  struct Running : AdlDialog {
    Running(int& runs, std::function<void()> during) : AdlDialog(runs), during_(std::move(during)) {}
    int DoModal() override { return during_(), 1; }
    std::function<void()> during_;
  };
  f.bar->createAutoDownloadDlg = [&](pelmora::ContDownloadParam&) {
    auto dialog = std::make_unique<Running>(f.dialogRuns, [&] {
      ASSERT_EQ(f.bar->StartMultiDownload(), 1);
      idledWhileRunning = made->idled;
      f.bar->FinishMultiDownload(nullptr);
      idledAtTheEnd = made->idled;
    });
    made = dialog.get();
    return std::unique_ptr<pelmora::IAutoDownloadDialog>(std::move(dialog));
  };
  ASSERT_EQ(f.bar->StartAutoDownload(), 1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(idledWhileRunning, 0);
  EXPECT_EQ(idledAtTheEnd, 1);
}

// The bar's own dialog: made on the plan with the number of cameras downloaded at once from the
// options (0 counts as 1, beyond 128 or below 0 as 128), known to the bar only while it runs, and
// enabled and disabled through the bar then.
TEST(CambarAutoDl, TheBarsDialogRunsOnItsPlanWithTheCamerasDownloadedAtOnce) {
  class Watched : public pelmora::IAutoDownloadDialog {
   public:
    explicit Watched(std::function<void()> during) : during_(std::move(during)) {}
    int DoModal() override { return during_(), 1; }
    int RunAndStart() override { return 1; }
    void OnDownloadProgress(int, int, int, const std::string&) override {}
    void EnableWithChildren(bool enable) override { enables.push_back(enable); }
    void SetIdleAndUpdateSize() override { ++idled; }
    int idled = 0;
    bool InterruptAfterScene() const override { return false; }
    bool IsSceneListEmpty() const override { return false; }
    void RefreshSceneList() override {}
    std::vector<bool> enables;

   private:
    std::function<void()> during_;
  };
  struct Row {
    int option, atOnce;
  };
  for (const Row& r : {Row{0, 1}, Row{3, 3}, Row{128, 128}, Row{129, 128}, Row{-2, 128}}) {
    SCOPED_TRACE(r.option);
    AdlFixture f;
    f.options.multiDownloadCount = r.option;
    Watched* made = nullptr;
    bool openWhileRunning = false;
    int planned = 0;
    f.bar->createAutoDownloadDlg = [&](pelmora::ContDownloadParam& plan) {
      planned = plan.downloadCount;
      EXPECT_EQ(&plan, &f.bar->DownloadParam());
      auto dialog = std::make_unique<Watched>([&] {
        openWhileRunning = f.bar->AutoDownloadDlg() == made;
        f.bar->EnableContDownloadDlg(false);
        f.bar->EnableContDownloadDlg(true);
        EXPECT_EQ(made->enables, (std::vector<bool>{false, true}));
      });
      made = dialog.get();
      return std::unique_ptr<pelmora::IAutoDownloadDialog>(std::move(dialog));
    };
    EXPECT_EQ(f.bar->RunContDownloadDlg(), 0);
    EXPECT_EQ(planned, r.atOnce);
    EXPECT_TRUE(openWhileRunning);
    EXPECT_EQ(f.bar->AutoDownloadDlg(), nullptr) << "gone once it returned";
    f.bar->EnableContDownloadDlg(true);  // nothing to enable, nothing happens
  }
}

}  // namespace
}  // namespace cambar_test

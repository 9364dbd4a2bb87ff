// The end of every camera's recording while the Auto Download dialog is open: the dialog takes
// the camera whose report completed the recordings (after a mode change or after its RecEnded)
// and the bar does not run its own steps after the recordings; with the dialog closed it does.
// Through the real dialog the camera's scenes are checked again and downloaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "pelmora/cambar/ZeloBarAutoDlDialog.h"
#include "pelmora/cambar/tests/CamBarFakes.h"
#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/devdoc/ContDownloadHosts.h"
#include "pelmora/devdoc/SceneParam.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

namespace cb = pelmora::cambar;
using pelmora::SceneParam;

class CscDoc : public FakeBarDoc {
 public:
  CscDoc(uint16_t node, const std::string& cid) : FakeBarDoc(cb::kDocTypeWk, node, "wk3") {
    m_tableEntry.cid = cid;
    SetTitle("cam" + cid);
  }
  std::string GetCidText() override { return m_tableEntry.cid; }
  int GetCurrentSegment() override { return 1; }
};

class CscDialog : public pelmora::IAutoDownloadDialog {
 public:
  int DoModal() override { return 1; }
  int RunAndStart() override { return 1; }
  void OnDownloadProgress(int, int, int, const std::string&) override {}
  void EnableWithChildren(bool) override {}
  void SetIdleAndUpdateSize() override { ++idled; }
  int idled = 0;
  bool InterruptAfterScene() const override { return false; }
  bool IsSceneListEmpty() const override { return false; }
  void RefreshSceneList() override {}
  void OnCameraStateChanged(CDevCtlDoc* document) override { taken.push_back(document); }
  std::vector<CDevCtlDoc*> taken;
};

struct CscFixture : BarFixture {
  CscFixture() {
    folder = std::filesystem::temp_directory_path() / ("tvx_autodl_change_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    saved = pelmora::CurrentSceneDefaults();
    pelmora::CurrentSceneDefaults().downloadFolder = folder.string();
    bar->segmentRowsOf = [](CDevCtlDoc&) { return std::vector<pelmora::CZeloBar::SegmentRow>(); };
    for (uint16_t node : {uint16_t{1}, uint16_t{2}}) {
      auto doc = std::make_unique<CscDoc>(node, std::to_string(node));
      cams.push_back(doc.get());
      frames.emplace_back(doc.get(), std::make_unique<FakeFrame>());
      bar->RegisterCameraDoc(doc.get());
      docs.push_back(std::move(doc));
    }
    bar->SetConnectedCounts(0, 0, 2, 0);
    bar->SetConnectionComplete(true);
    bar->observer = [this](UINT m, WPARAM, LPARAM) {
      recordingsEnded += m == App(0xE) ? 1 : 0;
      downloadReports += m == App(0x13) ? 1 : 0;
    };
  }
  ~CscFixture() {
    bar->SetAutoDownloadDlg(nullptr);
    pelmora::CurrentSceneDefaults() = saved;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // Both cameras recorded; camera 1 has ended and is READY again, camera 2 ends last, through
  // its mode change (its RecEnded came first) or through its RecEnded (its READY came first).
  void EndRecordings(bool lastByModeChange, bool pump = true) {
    ASSERT_TRUE(bar->ArmRecEndTracking(1));
    for (CscDoc* doc : cams) doc->m_strState = "READY";
    cams[0]->NoteCommandEndEvent(0);
    cams[0]->NoteCommandEndEvent(1);
    CscDoc& last = *cams[1];
    if (lastByModeChange) {
      last.NoteCommandEndEvent(0);
      last.NoteCommandEndEvent(1);
      bar->OnCameraModeChanged(&last);
    } else {
      last.NoteCommandEndEvent(1);
      bar->Window().post(App(0x421), NodeHigh(2), 0);
    }
    if (pump) PumpFor(20);
  }
  std::filesystem::path folder;
  pelmora::SceneDefaults saved;
  std::vector<CscDoc*> cams;
  int recordingsEnded = 0, downloadReports = 0;
};

TEST(CambarAutoDlCameraChange, TheOpenDialogTakesTheCameraInsteadOfTheBarsNextStep) {
  struct Row {
    const char* name;
    bool byModeChange;
    bool dialogOpen;
  } rows[] = {{"mode change, dialog open", true, true},
              {"mode change, no dialog", true, false},
              {"RecEnded, dialog open", false, true},
              {"RecEnded, no dialog", false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CscFixture f;
    CscDialog dialog;
    if (row.dialogOpen) f.bar->SetAutoDownloadDlg(&dialog);
    f.EndRecordings(row.byModeChange);
    if (row.dialogOpen) {
      EXPECT_EQ(dialog.taken, (std::vector<CDevCtlDoc*>{f.cams[1]}));
      EXPECT_EQ(f.recordingsEnded, 0);
    } else {
      EXPECT_EQ(f.recordingsEnded, 1);
    }
    EXPECT_FALSE(f.bar->AllRecEnded()) << "the cycle is closed either way";
    // A later report of the same camera does not hand it over again.
    f.bar->OnCameraModeChanged(f.cams[1]);
    PumpFor(5);
    EXPECT_EQ(dialog.taken.size(), row.dialogOpen ? 1u : 0u);
    EXPECT_EQ(f.recordingsEnded, row.dialogOpen ? 0 : 1);
  }
}

TEST(CambarAutoDlCameraChange, TheRealDialogDownloadsTheChangedCameraAgain) {
  CscFixture f;
  platform::window::MessageBoxScript boxes;
  f.bar->SetDownloadName("Shot");
  f.bar->SetDownloadExt("vwf");
  pelmora::ContDownloadParam& plan = f.bar->DownloadParam();
  ASSERT_EQ(f.bar->BuildScenesFromDocuments({f.cams[0], f.cams[1]}, plan, 0), 2);
  ASSERT_EQ(plan.GetSceneCount(), 2);
  plan.AssignFileNames(*f.bar->GetDownloadName(), true);
  f.bar->SceneList() = plan.scenes;
  // The first download has saved both scenes.
  for (SceneParam& scene : plan.scenes) {
    scene.checked = 0;
    scene.done = 1;
    scene.status = pelmora::kSceneSaved;
  }
  struct Frame : pelmora::IContDownloadFrame {
  } frame;
  std::unique_ptr<pelmora::IAutoDownloadDialog> dialog = pelmora::MakeAutoDownloadDialog(*f.bar, plan, &frame);
  f.bar->SetAutoDownloadDlg(dialog.get());

  f.EndRecordings(true, false);

  EXPECT_EQ(f.recordingsEnded, 0);
  const SceneParam& first = plan.GetScene(0);
  const SceneParam& again = plan.GetScene(1);
  EXPECT_EQ(first.checked, 0) << "the camera that did not record again stays saved";
  EXPECT_EQ(first.status, pelmora::kSceneSaved);
  EXPECT_EQ(again.document, f.cams[1]);
  EXPECT_EQ(again.checked, 1);
  EXPECT_EQ(again.status, pelmora::kSceneUnsaved);
  EXPECT_EQ(again.fileName, *f.bar->GetDownloadName() + "_cam2.pkv") << "named with the dialog's next prefix";
  EXPECT_EQ(f.bar->DownloadParam().GetScene(1).checked, 1) << "the bar downloads the dialog's plan";
  PumpFor(20);
  EXPECT_EQ(f.downloadReports, 1) << "the bar started the download of the camera's scene";
  EXPECT_EQ(f.recordingsEnded, 0);
}

}  // namespace
}  // namespace cambar_test

namespace cambar_test {
namespace {

// The bar's refresh of its open Auto Download dialog: a dialog whose list shows nothing (it was
// never set up) is filled from the plan, a row per scene after the collective row, and enabled;
// a list that shows its rows is left as the user sees it.
TEST(CambarAutoDlCameraChange, RefreshFillsAnEmptyDialogListAndEnablesTheDialog) {
  CscFixture f;
  pelmora::ContDownloadParam& plan = f.bar->DownloadParam();
  ASSERT_EQ(f.bar->BuildScenesFromDocuments({f.cams[0], f.cams[1]}, plan, 0), 2);
  struct Frame : pelmora::IContDownloadFrame {
  } frame;
  std::unique_ptr<pelmora::IAutoDownloadDialog> dialog = pelmora::MakeAutoDownloadDialog(*f.bar, plan, &frame);
  auto* shown = dynamic_cast<pelmora::CContDownloadDlg*>(dialog->ProgressOwner());
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->List()->rowCount(), 0);
  EXPECT_EQ(f.bar->RefreshContDownloadDlg(), 1) << "no dialog open";
  f.bar->SetAutoDownloadDlg(dialog.get());
  shown->EnableWithChildren(false);

  EXPECT_EQ(f.bar->RefreshContDownloadDlg(), 1);
  EXPECT_EQ(shown->List()->rowCount(), 3);
  EXPECT_TRUE(shown->isEnabled());

  shown->List()->setRowCount(1);
  shown->EnableWithChildren(false);
  EXPECT_EQ(f.bar->RefreshContDownloadDlg(), 1);
  EXPECT_EQ(shown->List()->rowCount(), 1) << "a list that shows rows is not filled again";
  EXPECT_FALSE(shown->isEnabled());
  f.bar->SetAutoDownloadDlg(nullptr);
}

}  // namespace
}  // namespace cambar_test

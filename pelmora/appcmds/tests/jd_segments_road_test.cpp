// The memory segments of a JD camera as a user meets them, through the program as main() builds
// it: Control > Segment Scan gives the camera list a row for the segment not shown, the
// collective Download dialog downloads both segments into a file each and is usable again when
// the download has ended, and a click on the segment row afterwards switches the camera to that
// segment while its window stays (in the camera list and among the main window's windows).
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "common/BlockList.h"
#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/camparam/Conversions.h"
#include "pelmora/devdoc/ContDownloadDlg.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora::road {
namespace jd_segments {

constexpr int kSegmentScanCommand = 32947, kDownloadCommand = 32824;
// Control > Hide Segment: takes the camera's segment rows out of the camera list.
constexpr int kHideSegmentCommand = 32948;
// Segment 2 holds a recording of this many frames more than segment 1's.
constexpr int kSegmentFramesStep = 10;
constexpr auto kDownloadLimit = std::chrono::seconds(90);

CCamCtrl* CameraList() { return dynamic_cast<CCamCtrl*>(Frame().CamCtrl()); }

int SegmentRow(CDevCtlDoc& doc, int segment) {
  CCamCtrl* list = CameraList();
  return list ? list->FindDocumentRow(&doc, segment) : -1;
}

bool HasWindow(CDevCtlDoc& doc) {
  for (QMdiSubWindow* window : Frame().MdiArea()->subWindowList())
    if (Manager().DocumentOf(window) == &doc) return true;
  return false;
}

bool ButtonEnabled(QWidget& dialog, int id) {
  auto* button = dialog.findChild<QPushButton*>(QStringLiteral("id%1").arg(id));
  return button && button->isEnabled();
}

class JdSegmentsRoad : public JdCameraRoad {
 protected:
  JdSegmentsRoad() {
    options.memoryMiB = 32768;
    options.memorySegments = 2;
    options.segmentFramesStep = kSegmentFramesStep;
  }
  void TearDown() override {
    App().options.program.dlDispType = 0;
    JdCameraRoad::TearDown();
  }
};

TEST_F(JdSegmentsRoad, BothSegmentsDownloadCollectivelyAndTheSegmentRowKeepsTheWindow) {
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  View(*doc);
  ArmAndTrigger(*doc);
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kSegmentScanCommand));
  ASSERT_TRUE(WaitFor([&] { return SegmentRow(*doc, 2) >= 0 && doc->GetCurrentSegment() == 1; }, kCameraWait))
      << BoxTexts(boxes);

  // Options > GUI setup > Download "Collective ( List )".
  App().options.program.dlDispType = 1;
  bool closed = false;
  WhenModal([&](QWidget* w) {
    auto* dialog = dynamic_cast<CContDownloadDlg*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
    ASSERT_EQ(dialog->Plan().GetSceneCount(), 2) << "a row for each segment";
    // A file a row: VWF_ and the camera's name with its segment.
    for (const SceneParam& scene : dialog->Plan().scenes)
      EXPECT_EQ(fs::path(scene.filePath).filename().string(), "VWF_jd1-M00" + std::to_string(scene.segment) + ".pkv");
    // The total size: both segments' frames (of the size the camera reports, 10 bits a pixel)
    // and the room each T4 recorded file reserves.
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(doc->GetPlayFrameSizeText().c_str(), "%dx%d", &width, &height), 2);
    const int64_t frameBytes = int64_t{width} * height * 10 / 8;
    const int64_t bytes = (kJdFrames + kJdFrames + kSegmentFramesStep) * frameBytes +
                          2 * int64_t{DownloadOverheadBytes("jdt4", false)} * (App().options.pkvSaveMode ? 2 : 1);
    char total[32];
    std::snprintf(total, sizeof total, "%.1lf", static_cast<double>(bytes) / 1048576.0 - 0.05);
    EXPECT_EQ(dialog->TotalSizeText(), total) << doc->GetPlayFrameSizeText();
    ASSERT_TRUE(ClickButton(dialog, CContDownloadDlg::kDownload));
    ASSERT_TRUE(WaitFor([&] {
      return dialog->IsIdle() && dialog->isEnabled() && ButtonEnabled(*dialog, CContDownloadDlg::kDownload) &&
             ButtonEnabled(*dialog, CContDownloadDlg::kClose);
    }, kDownloadLimit)) << BoxTexts(boxes);
    Screenshot(*dialog, "jd_segments_downloaded.png");
    for (const SceneParam& scene : dialog->Plan().scenes) {
      EXPECT_EQ(scene.status, kSceneSaved) << scene.fileName;
      EXPECT_TRUE(fs::exists(scene.filePath)) << scene.filePath;
    }
    // Escape closes the dialog once the download has ended.
    QTest::keyClick(dialog, Qt::Key_Escape);
    closed = WaitFor([&] { return !dialog->isVisible(); }, std::chrono::seconds(10));
    if (!closed) dialog->done(QDialog::Rejected);
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kDownloadCommand));
  ASSERT_TRUE(WaitFor([&] { return closed && QApplication::activeModalWidget() == nullptr; }, kDownloadLimit * 2))
      << BoxTexts(boxes);
  EXPECT_TRUE(WaitFor([] { return Frame().isEnabled(); }, std::chrono::seconds(10)));

  // Each segment's recording in a file of its own, opened.
  std::multiset<int> frames;
  std::vector<CLuvexDoc*> open;
  Manager().GetDocumentsOfType(kTmplPkvd, open);
  for (CLuvexDoc* file : open) {
    int32_t first = 0, last = -1;
    if (file->GetBlockList().GetFrameBounds(first, last)) frames.insert(last - first + 1);
  }
  EXPECT_EQ(frames, (std::multiset<int>{kJdFrames, kJdFrames + kSegmentFramesStep}));
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);

  // The segment row, clicked: the camera shows segment 2, a row for segment 1 takes its place,
  // and the camera's window stays.
  ASSERT_GE(SegmentRow(*doc, 2), 0) << "the segment row went with the download";
  CItemListCtrl* rows = CameraList()->List();
  const QRect cell = rows->visualRect(rows->model()->index(SegmentRow(*doc, 2), 1));
  ASSERT_TRUE(cell.isValid());
  ScreenshotOfProgram("jd_segments_rows_after_download.png");
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(WaitFor([&] { return doc->GetCurrentSegment() == 2 && SegmentRow(*doc, 1) >= 0; }, kCameraWait))
      << BoxTexts(boxes);
  ASSERT_TRUE(RunQueuedWork());  // what the switch set off has run
  EXPECT_GE(SegmentRow(*doc, 0), 0) << "the camera's row is gone";
  EXPECT_TRUE(HasWindow(*doc)) << "the camera's window is gone";
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

// A segment row that Segment Scan showed is taken away by Control > Hide Segment, which is
// offered while the camera list shows the camera's row and a segment row under it, and greyed
// again once only the camera's own row is left.
TEST_F(JdSegmentsRoad, HideSegmentIsOfferedWhileASegmentRowIsShownAndTakesItAway) {
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  View(*doc);
  ArmAndTrigger(*doc);
  EXPECT_FALSE(Manager().IsCommandEnabled(kHideSegmentCommand)) << "offered with no segment row shown";
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kSegmentScanCommand));
  ASSERT_TRUE(WaitFor([&] { return SegmentRow(*doc, 2) >= 0 && doc->GetCurrentSegment() == 1; }, kCameraWait))
      << BoxTexts(boxes);
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kHideSegmentCommand, "the segment row shown", std::chrono::seconds(10)));
  EXPECT_TRUE(WaitFor([&] { return SegmentRow(*doc, 2) < 0; }, kCameraWait)) << "the segment row stays";
  EXPECT_GE(SegmentRow(*doc, 0), 0) << "the camera's own row went too";
  EXPECT_TRUE(WaitFor([] { return !Manager().IsCommandEnabled(kHideSegmentCommand); }, std::chrono::seconds(10)))
      << "still offered with only the camera's own row";
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

}  // namespace jd_segments
}  // namespace pelmora::road

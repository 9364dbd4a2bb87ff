// A JD camera from registration to converted files, driven as a user drives the program: the
// camera registered in Camera Registration, opened with File > Open Camera, watched live in
// VIEW, set through Detail, armed and triggered, its recording downloaded with
// Camera > Download..., opened and converted to AVI and TIFF. The camera is the V3 stand-in on a
// loopback address of its own; nothing of the registry or the options is set by hand.
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "common/BlockList.h"
#include "common/CameraModels.h"
#include "pelmora/appcmds/tests/JdCameraRoad.h"
#include "pelmora/appcmds/tests/MarkShown.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/LensCtrlIfDlg.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/docview/FrameSlider.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora::road {
namespace {

constexpr int kDetailCommand = 1090;
constexpr int kDetailFrameRate = 1134, kDetailShutter = 1137, kDetailClose = 1162, kDetailEstMode = 1228;
constexpr int kCameraParametersSegment = 1361, kQuickRecRate = 1353, kQuickFrameSize = 1354, kQuickShutter = 1356,
              kQuickLowLight = 1357;

std::string Joined(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& v : values) text += "[" + v + "]";
  return text;
}

// The lens-control link's hidden window, while it exists.
CLensCtrlIfDlg* LensLinkWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* link = dynamic_cast<CLensCtrlIfDlg*>(w)) return link;
  return nullptr;
}

// Moves a dialog's combo box one item on with the keyboard.
void ChooseNextWithKeys(QWidget* dialog, int id) {
  auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("id%1").arg(id));
  ASSERT_NE(combo, nullptr) << id;
  ASSERT_GE(combo->count(), 2) << id;
  combo->setFocus();
  QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
}

// The camera list bar's row of the camera's memory segment (-1: none).
int SegmentRow(CDevCtlDoc& doc, int segment) {
  auto* list = dynamic_cast<CCamCtrl*>(Frame().CamCtrl());
  return list ? list->FindDocumentRow(&doc, segment) : -1;
}

// Clicks (or double-clicks) the camera list bar's row of the camera's memory segment (0: the
// camera's own row) with the mouse.
bool ClickSegmentRow(CDevCtlDoc& doc, int segment, bool twice = false) {
  auto* list = dynamic_cast<CCamCtrl*>(Frame().CamCtrl());
  const int row = SegmentRow(doc, segment);
  if (!list || row < 0) return false;
  CItemListCtrl* rows = list->List();
  const QRect cell = rows->visualRect(rows->model()->index(row, 1));
  if (!cell.isValid()) return false;
  if (twice) QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, cell.center());
  else QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, cell.center());
  return true;
}

// An editor open on a row of the camera list bar.
bool CameraListEditorOpen() {
  auto* list = dynamic_cast<CCamCtrl*>(Frame().CamCtrl());
  if (!list) return false;
  for (QWidget* child : list->List()->viewport()->findChildren<QWidget*>())
    if (child->isVisible()) return true;
  return false;
}

// The frames the playback bar's slider spans (-1: no range).
int SliderFrames() {
  auto* bar = dynamic_cast<CToolBarjd*>(Frame().ToolBar());
  std::int32_t begin = 0, end = 0;
  if (!bar || !bar->Slider() || !bar->Slider()->GetRange(begin, end)) return -1;
  return end - begin + 1;
}

TEST_F(JdCameraRoad, RegisteredCameraOpensShowsLiveRecordsDownloadsAndConverts) {
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  // Once connected, the window's rate, size, shutter and low-light selects show the camera's
  // values (greyed in READY, where the recording's values are shown).
  auto* frame = dynamic_cast<CZeloChildFrame*>(doc->GetViewFrame());
  ASSERT_NE(frame, nullptr);
  const auto select = [frame](int id) { return qobject_cast<QComboBox*>(frame->GetCameraControl(id)); };
  for (const int id : {kQuickRecRate, kQuickFrameSize, kQuickShutter, kQuickLowLight}) {
    SCOPED_TRACE(id);
    ASSERT_NE(select(id), nullptr);
    EXPECT_GT(select(id)->count(), 0);
    EXPECT_FALSE(select(id)->currentText().isEmpty());
  }

  View(*doc);
  ScreenshotOfProgram("jd_road_live.png");
  // In VIEW the rate and size selects can be used and show the camera's recording settings.
  for (const auto& [id, current] : {std::pair{kQuickRecRate, doc->GetRecRateText()},
                                    std::pair{kQuickFrameSize, doc->GetFrameSizeText()}}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(select(id)->isEnabled());
    EXPECT_EQ(select(id)->currentText().toStdString(), current);
  }

  // Detail settings (Control > Detail Settings...): a frame rate and a shutter chosen with the
  // keyboard reach the camera; Close ends the dialog. (The stand-in is a T4 with an image
  // intensifier, whose shutter shows as the intensifier's: the value the camera took is
  // compared.)
  const std::int32_t shutterBefore = doc->GetParamLong(jdid::kRecShutter);
  const std::vector<std::string> cameraShutterBefore = camera->Commands().Values("R_SHUTTER");
  WhenModal([&](QWidget* w) {
    ASSERT_TRUE(w->inherits("pelmora::CParameterSetDlg")) << w->metaObject()->className();
    Screenshot(*w, "jd_road_detail.png");
    // Without the EST option the EST controls are hidden.
    auto* est = w->findChild<QWidget*>(QStringLiteral("id%1").arg(kDetailEstMode));
    ASSERT_NE(est, nullptr);
    EXPECT_FALSE(est->isVisible());
    ChooseWithKeys(w, kDetailFrameRate, "2000");
    ChooseNextWithKeys(w, kDetailShutter);
    ASSERT_TRUE(ClickButton(w, kDetailClose));
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kDetailCommand));
  ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
  EXPECT_EQ(doc->GetRecRateText(), "2000");
  EXPECT_NE(doc->GetParamLong(jdid::kRecShutter), shutterBefore);
  // The camera itself holds them: its current frame size records at 2000 pps, its shutter moved.
  EXPECT_EQ(camera->Commands().CurrentFrameSize().rate, 2000);
  EXPECT_NE(camera->Commands().Values("R_SHUTTER"), cameraShutterBefore) << Joined(cameraShutterBefore);

  ArmAndTrigger(*doc);
  // The playback bar shows the recording: the slider spans its frames, the range boxes hold
  // its first and last frame.
  auto* playback = dynamic_cast<CToolBarjd*>(Frame().ToolBar());
  ASSERT_NE(playback, nullptr);
  EXPECT_TRUE(WaitFor([] { return SliderFrames() == kJdFrames; }, std::chrono::seconds(10))) << SliderFrames();
  const auto box = [playback](int id) { return playback->GetControlText(id); };
  EXPECT_EQ(box(CToolBarjd::IDC_START_FRAME), playback->FormatFrame(doc->GetFirstPos().frame));
  EXPECT_EQ(box(CToolBarjd::IDC_END_FRAME), playback->FormatFrame(doc->GetLastPos().frame));
  EXPECT_EQ(doc->GetLastPos().frame - doc->GetFirstPos().frame + 1, kJdFrames);
  ScreenshotOfProgram("jd_road_recorded.png");
  CPkvdDoc* recording = Download(*doc, "jd1");
  ASSERT_NE(recording, nullptr);
  ScreenshotOfProgram("jd_road_downloaded.png");
  // The whole recording came: its window shows the camera's first frame upright and whole.
  ASSERT_NO_FATAL_FAILURE(ExpectMarkShown(*recording, 0, "jd_road_downloaded_file.png"));
  ConvertAndCheck(*recording);
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

// With the camera connected the lens-control link waits for its program, and goes with the
// camera; the camera window follows the program's settings: a change of the frame-rate priority
// refreshes its rate and size selects, and the EST option shows the EST controls of Detail.
TEST_F(JdCameraRoad, ConnectedCameraHasTheLensLinkAndFollowsTheProgramsSettings) {
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  CLensCtrlIfDlg* lens = LensLinkWindow();
  ASSERT_NE(lens, nullptr) << "no lens-control link after the JD cameras connected";
  EXPECT_EQ(lens->windowTitle().toStdString(), CLensCtrlIfDlg::kDefaultCaption);
  EXPECT_FALSE(lens->isVisible());

  auto* frame = dynamic_cast<CZeloChildFrame*>(doc->GetViewFrame());
  ASSERT_NE(frame, nullptr);
  auto* rate = qobject_cast<QComboBox*>(frame->GetCameraControl(kQuickRecRate));
  auto* size = qobject_cast<QComboBox*>(frame->GetCameraControl(kQuickFrameSize));
  ASSERT_TRUE(rate && size);
  rate->clear();
  size->clear();
  const int priority = App().options.option.frameRatePriority;
  App().settings.SetFrameRatePriority(priority == 0 ? 1 : 0);
  EXPECT_EQ(rate->currentText().toStdString(), doc->GetRecRateText());
  EXPECT_EQ(size->currentText().toStdString(), doc->GetFrameSizeText());
  App().settings.SetFrameRatePriority(priority);

  App().estOption = true;
  bool estShown = false;
  WhenModal([&](QWidget* w) {
    auto* est = w->findChild<QWidget*>(QStringLiteral("id%1").arg(kDetailEstMode));
    estShown = est && est->isVisible();
    ASSERT_TRUE(ClickButton(w, kDetailClose));
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kDetailCommand));
  ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
  App().estOption = false;
  EXPECT_TRUE(estShown);

  Manager().OnCloseAll();
  EXPECT_TRUE(WaitFor([] { return LensLinkWindow() == nullptr; }, std::chrono::seconds(10)))
      << "the lens-control link stays after the camera went";
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

// A camera that already holds a recording of three blocks when it is opened: once it is READY
// the window's playback bar shows that recording, its blocks and the frames they span; after a
// new recording the bar holds the blocks the window holds.
class JdRecordedCameraRoad : public JdCameraRoad {
 protected:
  JdRecordedCameraRoad() {
    options.jdBlocks = 3;
    options.jdFramesPerBlock = 20;
  }
};

TEST_F(JdRecordedCameraRoad, TheRecordingInTheCameraShowsOnThePlaybackBarOnceOpened) {
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  auto* bar = dynamic_cast<CToolBarjd*>(Frame().ToolBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(WaitFor([&] { return bar->Blocks().GetCount() == 3; }, std::chrono::seconds(10)))
      << bar->Blocks().ToText() << " / " << doc->GetBlockList().ToText();
  EXPECT_EQ(bar->Blocks().ToText(), doc->GetBlockList().ToText());
  EXPECT_EQ(SliderFrames(), 60);

  View(*doc);
  ArmAndTrigger(*doc);
  EXPECT_TRUE(WaitFor([&] { return bar->Blocks().GetCount() > 0 && bar->Blocks().ToText() == doc->GetBlockList().ToText(); },
                      std::chrono::seconds(10)))
      << bar->Blocks().ToText() << " / " << doc->GetBlockList().ToText();
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

// A download whose frame data come damaged on the way (the camera's checksums no longer match):
// the program tells it once, in the download's report, names where the recording that came is
// kept, opens no recording for it and leaves no file under the name asked for.
TEST_F(JdRecordedCameraRoad, ADownloadDamagedOnTheWayIsToldOnceAndKeptBesideItsName) {
  constexpr int kDownloadCommand = 32824;
  Register("jd1", "T4", "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  camera->faults.damageFrameBytes = 3;
  boxes.clear();
  bool answered = false;
  WhenModal([&](QWidget* w) {
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr) << w->metaObject()->className();
    QTest::keyClick(name, Qt::Key_Return);
    answered = true;
  });
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kDownloadCommand));
  const fs::path file = fs::path(App().options.dataFolder) / "jd1.pkv";
  const fs::path kept = fs::path(App().options.dataFolder) / "jd1-damaged.pkv";
  ASSERT_TRUE(WaitFor([&] { return answered && !boxes.calls().empty() && doc->IsStateReady() && !JdBar()->IsPlanActive(); },
                      kCameraWait))
      << BoxTexts(boxes);
  ASSERT_TRUE(RunQueuedWork());  // a second box would have come by now
  // Every box the download shows counts: one, the download's report.
  ASSERT_EQ(boxes.calls().size(), 1u) << BoxTexts(boxes);
  const std::string told = boxes.calls()[0].text;
  EXPECT_NE(told.find("came damaged"), std::string::npos) << told;
  EXPECT_NE(told.find(kept.string()), std::string::npos) << told;
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(kept));
  std::vector<CLuvexDoc*> open;
  Manager().GetDocumentsOfType(kTmplPkvd, open);
  EXPECT_TRUE(open.empty());
  camera->faults.damageFrameBytes = 0;
}

// A JD camera of each recording family the program reads (the T4 the road above drives), one
// connection each: VIEW and ARM from the camera's window reach the camera, and a trigger leaves
// a recording in its memory.
class JdModelRoad : public JdCameraRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  JdModelRoad() { options.deviceType = GetParam(); }
};

TEST_P(JdModelRoad, ViewAndArmReachTheCamera) {
  Register("jd1", ModelNameFromCode(options.deviceType), "1");
  CZeloDoc* doc = OpenCamera();
  ASSERT_NE(doc, nullptr);
  View(*doc);
  EXPECT_EQ(camera->Commands().Mode(), "VIEW");
  ArmAndTrigger(*doc);
  EXPECT_EQ(camera->Commands().Mode(), "READY");
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

// Models of each family of one camera: T4/T5, the 6000 series, the ZR and 3-series models, in
// monochrome ("jd") and colour ("jh").
INSTANTIATE_TEST_SUITE_P(Families, JdModelRoad, ::testing::Values("jdt5", "jd6", "jhr6", "jdr5", "jhr5", "jd3"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A camera whose memory is divided into four segments, each holding a recording of its own:
// each segment's has kSegmentFramesStep frames more than the one before.
constexpr int kSegmentFramesStep = 10;

class JdSegmentedCameraRoad : public JdCameraRoad {
 protected:
  JdSegmentedCameraRoad() {
    options.memoryMiB = 32768;
    options.memorySegments = 4;
    options.segmentFramesStep = kSegmentFramesStep;
  }
  void TearDown() override {
    JdCameraRoad::TearDown();
    App().options.option.basicMode = 1;
    Frame().ShowControlBars(true);
  }

  // The camera opened, recorded, and in expert mode, whose segment select (four segments) is
  // returned.
  void OpenRecordedInExpertMode(CZeloDoc*& doc, QComboBox*& segment) {
    Register("jd1", "T4", "1");
    doc = OpenCamera();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(ClickBarButton(kViewArmButton));
    ASSERT_TRUE(WaitFor([&] { return doc->IsStateView(); }, kCameraWait)) << doc->m_strState;
    ArmAndTrigger(*doc);
    auto* frame = dynamic_cast<CZeloChildFrame*>(doc->GetViewFrame());
    ASSERT_NE(frame, nullptr);
    segment = qobject_cast<QComboBox*>(frame->GetCollectiveControl(kCameraParametersSegment));
    ASSERT_NE(segment, nullptr);
    SwitchBasicMode(false);
    ASSERT_TRUE(segment->isVisible()) << "the camera parameters bar shows no segment select in expert mode";
    ASSERT_TRUE(WaitFor([&] { return segment->isEnabled() && segment->count() == 4; }, std::chrono::seconds(10)))
        << segment->count();
  }
};

// In expert mode the segment select of the camera parameters bar switches the camera's memory
// segment, and the camera list bar then holds a row for the segment left; a click on that row
// switches back, and the window follows: its segment select shows the segment now current and
// its slider that segment's recording; the rows keep each segment's own recording.
TEST_F(JdSegmentedCameraRoad, SegmentRowOfTheCameraListSwitchesTheSegmentAndTheWindowFollows) {
  CZeloDoc* doc = nullptr;
  QComboBox* segment = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenRecordedInExpertMode(doc, segment));
  EXPECT_EQ(segment->currentText().toStdString(), "1");

  segment->setFocus();
  QTest::keyClick(segment, Qt::Key_Down);
  ASSERT_TRUE(WaitFor([&] { return camera->Commands().Values("G_CURSEG") == std::vector<std::string>{"2"}; },
                      kCameraWait))
      << Joined(camera->Commands().Values("G_CURSEG")) << BoxTexts(boxes);
  ASSERT_TRUE(WaitFor([&] { return doc->GetCurrentSegment() == 2 && SegmentRow(*doc, 1) >= 0; }, kCameraWait))
      << doc->GetCurrentSegment();
  EXPECT_TRUE(WaitFor([] { return SliderFrames() == kJdFrames + kSegmentFramesStep; }, std::chrono::seconds(10)))
      << SliderFrames();
  ScreenshotOfProgram("jd_road_segment_rows.png");

  ASSERT_TRUE(ClickSegmentRow(*doc, 1));
  ASSERT_TRUE(WaitFor([&] { return camera->Commands().Values("G_CURSEG") == std::vector<std::string>{"1"}; },
                      kCameraWait))
      << Joined(camera->Commands().Values("G_CURSEG")) << BoxTexts(boxes);
  EXPECT_EQ(doc->GetCurrentSegment(), 1);
  EXPECT_EQ(segment->currentText().toStdString(), "1");
  EXPECT_TRUE(WaitFor([] { return SliderFrames() == kJdFrames; }, std::chrono::seconds(10))) << SliderFrames();
  EXPECT_LT(SegmentRow(*doc, 1), 0);
  EXPECT_GE(SegmentRow(*doc, 2), 0);

  // The camera's own row follows the switch too: moving on to segment 2 again with the select
  // leaves a row for segment 1 that holds segment 1's recording (the rows a download of every
  // segment takes), not the recording of the segment the row was clicked away from.
  QTest::keyClick(segment, Qt::Key_Down);
  ASSERT_TRUE(WaitFor([&] { return doc->GetCurrentSegment() == 2 && SegmentRow(*doc, 1) >= 0; }, kCameraWait))
      << doc->GetCurrentSegment() << BoxTexts(boxes);
  std::vector<std::pair<int, SBILIST>> rows;
  ASSERT_TRUE(dynamic_cast<CCamCtrl*>(Frame().CamCtrl())->GetSegmentRows(*doc, rows));
  std::map<int, int> framesOfSegment;
  for (const auto& [number, blocks] : rows) {
    std::int32_t first = 0, last = -1;
    if (blocks.GetFrameBounds(first, last)) framesOfSegment[number] = last - first + 1;
  }
  EXPECT_EQ(framesOfSegment, (std::map<int, int>{{1, kJdFrames}, {2, kJdFrames + kSegmentFramesStep}}));
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

// A double click on the camera's row of the camera list bar brings the camera's window to the
// front and opens no editor on the row; a double click on a segment row switches the camera to
// that segment once, and the window stays.
TEST_F(JdSegmentedCameraRoad, ADoubleClickOnTheCamerasRowsOpensNoEditorAndSwitchesTheSegmentOnce) {
  CZeloDoc* doc = nullptr;
  QComboBox* segment = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenRecordedInExpertMode(doc, segment));
  segment->setFocus();
  QTest::keyClick(segment, Qt::Key_Down);
  ASSERT_TRUE(WaitFor([&] { return doc->GetCurrentSegment() == 2 && SegmentRow(*doc, 1) >= 0; }, kCameraWait))
      << doc->GetCurrentSegment() << BoxTexts(boxes);
  const auto segmentChanges = [&] {
    const std::vector<std::string> lines = camera->ReceivedCommands();
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("\"G_CURSEG\"") != std::string::npos; });
  };
  const auto before = segmentChanges();
  const std::string name = dynamic_cast<CCamCtrl*>(Frame().CamCtrl())->List()->GetItemText(SegmentRow(*doc, 0), 0);

  ASSERT_TRUE(ClickSegmentRow(*doc, 0, true));
  QTest::qWait(500);
  EXPECT_FALSE(CameraListEditorOpen()) << "a double click opened an editor on the camera's row";
  ScreenshotOfProgram("jd_road_camera_row_double_clicked.png");
  EXPECT_EQ(dynamic_cast<CCamCtrl*>(Frame().CamCtrl())->List()->GetItemText(SegmentRow(*doc, 0), 0), name);
  EXPECT_EQ(Frame().GetActiveDoc(), doc);
  EXPECT_EQ(segmentChanges(), before);

  ASSERT_TRUE(ClickSegmentRow(*doc, 1, true));
  ASSERT_TRUE(WaitFor([&] { return doc->GetCurrentSegment() == 1 && SegmentRow(*doc, 2) >= 0; }, kCameraWait))
      << doc->GetCurrentSegment() << BoxTexts(boxes);
  QTest::qWait(1000);
  EXPECT_FALSE(CameraListEditorOpen());
  EXPECT_EQ(doc->GetCurrentSegment(), 1) << "the second click switched the camera again";
  EXPECT_EQ(segmentChanges(), before + 1);
  EXPECT_EQ(Frame().GetActiveDoc(), doc);
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts(boxes);
}

}  // namespace
}  // namespace pelmora::road

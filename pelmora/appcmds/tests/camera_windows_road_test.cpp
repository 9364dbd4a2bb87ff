// The windows of a QV, a WK and a VOKA Eye camera, opened together through File > Open Camera
// from their stand-ins on loopback: each is a visible window of the main area, titled with its
// camera's name, and in VIEW the live picture of the camera in front is drawn inside it; a
// change of time display rewrites the playback bar for the camera window in front; the setting
// windows a camera window opens open over the program.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>

#include <sstream>
#include <string>
#include <vector>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/camgrid/DlgDispSet.h"
#include "pelmora/camdocs/voka/V4ChildFrame.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/FrameSlider.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/ReticleView.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/setdlg/CustomAEAreaSetDlg.h"
#include "pelmora/shell/ControlBars.h"

namespace pelmora::road {
namespace {

constexpr int kViewArmCommand = 1042;
constexpr auto kStepLimit = std::chrono::seconds(30);
// View > Frame Display: frame numbers and relative time.
constexpr int kFrameNumbersCommand = 32919;
constexpr int kRelativeTimeCommand = 32920;
// Control > Detail Setting (with several cameras: the camera grid) and the custom area of the
// auto exposure (Control > AOI > Custom).
constexpr int kDetailCommand = 1090;
constexpr int kCustomAoiCommand = 32993;
// Control > AOI: FULL, CENTER, ... RIGHT, then CUSTOM; the camera bar's AOI box.
constexpr int kAoiFullCommand = 32987;
constexpr int kBarAoiBox = 1780;
// Control > Reticule: the camera-alignment mark over the live picture.
constexpr int kReticuleCommand = 32978;

// The one visible top-level window of a kind, or null.
template <class T>
T* ShownWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<T*>(w); window && window->isVisible()) return window;
  return nullptr;
}

// An edit of the playback bar read back as the bar reads a typed value: "+00000029" as a frame
// number, "+0000.029000" as a time in seconds; a text of the other unit reads as "not <unit>".
std::string EditFrame(const CToolBarjd& bar, const std::string& text, bool seconds) {
  static const QRegularExpression framesForm(QStringLiteral("^[+-]\\d{8}$"));
  static const QRegularExpression secondsForm(QStringLiteral("^[+-]\\d{4}\\.\\d{6}$"));
  if (!(seconds ? secondsForm : framesForm).match(QString::fromStdString(text)).hasMatch())
    return std::string(seconds ? "not seconds: " : "not frames: ") + text;
  return std::to_string(bar.ParseFrameText(text));
}

// What the playback bar shows: the recording's frames, the slider's span, the current, start
// and end edits as frames and the unit labels.
std::string BarReading(bool seconds) {
  auto* bar = dynamic_cast<CToolBarjd*>(Frame().ToolBar());
  if (!bar || !bar->Slider()) return "no playback bar";
  std::string reading = "blocks " + std::to_string(bar->Blocks().GetCount());
  if (bar->Blocks().GetCount() > 0)
    reading += " frames " + std::to_string(bar->Blocks().GetBlock(0).recStart) + ".." +
               std::to_string(bar->Blocks().GetBlock(0).recEnd);
  int32_t low = 0, high = 0;
  bar->Slider()->GetRange(low, high);
  reading += " span " + std::to_string(high - low) + " edits";
  for (int id : {CToolBarjd::IDC_CURRENT_FRAME, CToolBarjd::IDC_START_FRAME, CToolBarjd::IDC_END_FRAME})
    reading += " " + EditFrame(*bar, bar->GetControlText(id), seconds);
  for (int id = 1529; id <= 1531; ++id) {
    auto* label = bar->findChild<QLabel*>(QStringLiteral("id%1").arg(id));
    reading += " " + (label ? label->text().toStdString() : std::string("no label"));
  }
  return reading;
}

// The same for the camera's document: its recording, its current position and the whole
// recording as the range.
std::string DocReading(CDevCtlDoc& doc, bool seconds) {
  const SBIITEM& block = doc.GetBlockList().GetBlock(0);
  const std::string unit = seconds ? "[sec]" : "[F]";
  return "blocks " + std::to_string(doc.GetBlockList().GetCount()) + " frames " + std::to_string(block.recStart) +
         ".." + std::to_string(block.recEnd) + " span " +
         std::to_string(doc.GetLastPos().frame - doc.GetFirstPos().frame) + " edits " +
         std::to_string(doc.GetCurrentPos().frame) + " " + std::to_string(doc.GetFirstPos().frame) + " " +
         std::to_string(doc.GetLastPos().frame) + " " + unit + " " + unit + " " + unit;
}

class CameraWindowsRoad : public ThreeCameraRoad {
 protected:
  CameraWindowsRoad() : ThreeCameraRoad("CameraWindowsRoad", 0x63) {}
};

TEST_F(CameraWindowsRoad, EachCameraWindowIsShownInTheMainAreaWithItsLivePicture) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
  // The end of the connection set up every camera's window.
  for (CDevCtlDoc* doc : {qvDoc, wkDoc}) {
    auto* v5 = dynamic_cast<CZeloV5Doc*>(doc);
    ASSERT_NE(v5, nullptr);
    EXPECT_TRUE(v5->IsSetUpComplete()) << doc->GetDisplayName();
  }
  auto* vokaWindow = dynamic_cast<CV4ChildFrame*>(vokaDoc->GetViewFrame());
  ASSERT_NE(vokaWindow, nullptr);
  EXPECT_TRUE(vokaWindow->IsAttached());
  QMdiArea* area = Frame().MdiArea();
  // VIEW of the WK camera's window puts every camera into VIEW.
  area->setActiveSubWindow(wkDoc->GetViewFrame());
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == wkDoc; }, kStepLimit));
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kViewArmCommand));
  ASSERT_TRUE(WaitFor([&] {
    for (CDevCtlDoc* doc : {qvDoc, wkDoc, vokaDoc})
      if (!doc->IsStateView()) return false;
    return true;
  }, kStepLimit)) << qvDoc->m_strState << " " << wkDoc->m_strState << " " << vokaDoc->m_strState;
  for (CDevCtlDoc* doc : {qvDoc, wkDoc, vokaDoc}) {
    SCOPED_TRACE(doc->GetDisplayName());
    CLuvexChildFrame* window = doc->GetViewFrame();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(area->subWindowList().contains(window));
    EXPECT_EQ(window->windowTitle().indexOf(QString::fromStdString(doc->GetDisplayName())), 0)
        << window->windowTitle().toStdString();
    // Brought to the front as a click in the camera list brings it: it fills the main area.
    area->setActiveSubWindow(window);
    ASSERT_TRUE(WaitFor([&] { return area->activeSubWindow() == window && window->isVisible(); }, kStepLimit));
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->geometry().contains(area->viewport()->rect().center()))
        << window->geometry().width() << "x" << window->geometry().height();
    // The camera in front is asked for its live images, also the one whose window did not
    // start VIEW, and its live picture lies inside its window as the main area is drawn.
    if (v6cam::V6Camera* standIn = doc == qvDoc ? qv.get() : doc == wkDoc ? wk.get() : nullptr) {
      const int before = standIn->live.images;
      EXPECT_TRUE(WaitFor([&] { return standIn->live.images > before + 2; }, kStepLimit))
          << "no live images asked of the camera in front";
    }
    EXPECT_TRUE(WaitFor([&] {
      const QImage shown = area->viewport()->grab().toImage();
      return ColoursIn(shown, window->geometry()) > 32;
    }, kStepLimit)) << "no live picture in the window";
    ScreenshotOfProgram("camera_windows_" + doc->GetBaseName() + ".png");
  }
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
}

// The three cameras hold recordings of different lengths. Whichever window is in front, a
// change of time display leaves the playback bar showing that window's recording, position and
// range, the edits in seconds after Relative Time and in frame numbers after Frame; a window
// behind neither writes the bar last nor empties it.
TEST_F(CameraWindowsRoad, AChangeOfTimeDisplayRewritesThePlaybackBarForTheCameraWindowInFront) {
  qv->tt.Record(30);
  wk->tt.Record(20);
  voka.model().SetMemoryHoldsRecording(true);
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  ASSERT_TRUE(WaitFor([&] {
    for (CDevCtlDoc* doc : {qvDoc, wkDoc, vokaDoc})
      if (doc->IsMemoryEmpty() || doc->GetBlockList().GetCount() == 0) return false;
    return true;
  }, kStepLimit)) << States();
  ASSERT_NE(qvDoc->GetLastPos().frame, wkDoc->GetLastPos().frame);
  QMdiArea* area = Frame().MdiArea();
  for (CDevCtlDoc* front : {qvDoc, wkDoc, vokaDoc}) {
    SCOPED_TRACE(front->GetDisplayName());
    area->setActiveSubWindow(front->GetViewFrame());
    ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == front; }, kStepLimit));
    for (int command : {kRelativeTimeCommand, kFrameNumbersCommand}) {
      const bool seconds = command == kRelativeTimeCommand;
      ASSERT_TRUE(ClickMenuItemOnceEnabled(command)) << command;
      EXPECT_TRUE(WaitFor([&] { return BarReading(seconds) == DocReading(*front, seconds); }, kStepLimit));
      EXPECT_EQ(BarReading(seconds), DocReading(*front, seconds)) << command;
    }
  }

  // In VIEW the QV window, brought to the front, leaves the slider off: a change of time display
  // rewrites the unit of the edits and nothing else of the bar.
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kViewArmCommand));
  ASSERT_TRUE(WaitFor([&] { return qvDoc->IsStateView(); }, kStepLimit)) << States();
  for (CDevCtlDoc* front : {wkDoc, qvDoc}) {
    area->setActiveSubWindow(front->GetViewFrame());
    ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == front; }, kStepLimit));
  }
  auto* bar = dynamic_cast<CToolBarjd*>(Frame().ToolBar());
  ASSERT_TRUE(bar && bar->Slider());
  const int edits[] = {CToolBarjd::IDC_CURRENT_FRAME, CToolBarjd::IDC_START_FRAME, CToolBarjd::IDC_END_FRAME};
  const auto controls = [&] {
    std::string state = bar->Slider()->GetSliderEnable() ? "slider on" : "slider off";
    for (int id : edits) {
      auto* edit = qobject_cast<QLineEdit*>(bar->Control(id));
      state += !edit ? " no edit" : edit->isReadOnly() ? " read-only" : " writable";
    }
    return state;
  };
  const std::string activated = controls();
  EXPECT_EQ(activated.rfind("slider off", 0), 0u) << activated;
  const bool held = bar->Blocks().GetCount() > 0;
  std::vector<std::string> frames;
  for (int id : edits) frames.push_back(EditFrame(*bar, bar->GetControlText(id), false));
  for (int command : {kRelativeTimeCommand, kFrameNumbersCommand}) {
    SCOPED_TRACE(command);
    const bool seconds = command == kRelativeTimeCommand && held;
    ASSERT_TRUE(ClickMenuItemOnceEnabled(command));
    EXPECT_TRUE(WaitFor([&] { return bar->DocNumber() == (seconds ? qvDoc->GetFrameRate() : 0); }, kStepLimit))
        << bar->DocNumber();
    EXPECT_EQ(controls(), activated);
    for (size_t i = 0; i < frames.size(); ++i)
      EXPECT_EQ(EditFrame(*bar, bar->GetControlText(edits[i]), seconds), frames[i]) << edits[i];
    auto* label = bar->findChild<QLabel*>(QStringLiteral("id1529"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), seconds ? "[sec]" : "[F]");
  }
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts();
}

// The setting windows that a camera window opens belong to the program: the custom AOI window of
// the QV camera has the main window as its parent, the camera grid that Detail Setting opens with
// several cameras the control bar; each opens as a window of its own over the program.
TEST_F(CameraWindowsRoad, TheSettingWindowsOfACameraWindowOpenOverTheProgram) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  QMdiArea* area = Frame().MdiArea();
  area->setActiveSubWindow(qvDoc->GetViewFrame());
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == qvDoc; }, kStepLimit));
  Manager().UpdateCommandElements(&Frame());
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kCustomAoiCommand, "Custom AOI with the camera's window in front", kStepLimit));
  CCustomAEAreaSetDlg* aoi = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (aoi = ShownWindow<CCustomAEAreaSetDlg>()) != nullptr; }, kStepLimit))
      << "no Custom AOI window";
  EXPECT_EQ(aoi->parentWidget(), &Frame());
  EXPECT_TRUE(aoi->isWindow());
  ScreenshotOfProgram("camera_windows_custom_aoi.png");
  ASSERT_TRUE(ClickButton(aoi, 2));  // Cancel
  ASSERT_TRUE(WaitFor([] { return ShownWindow<CCustomAEAreaSetDlg>() == nullptr; }, kStepLimit));

  ASSERT_TRUE(ClickMenuItemOnceEnabled(kDetailCommand, "Detail Setting with the camera's window in front", kStepLimit));
  CDlgDispSet* grid = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (grid = ShownWindow<CDlgDispSet>()) != nullptr; }, kStepLimit))
      << "no camera grid";
  EXPECT_EQ(grid->parentWidget(), Frame().ZeloBar());
  EXPECT_TRUE(grid->isWindow());
  grid->close();
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts();
}

// Control > Reticule in a QV camera's window draws the camera-alignment mark, a crosshair whose
// lines cross the picture at the optical centre the camera reports; unticked, it goes again.
TEST_F(CameraWindowsRoad, ReticuleDrawsTheAlignmentCrosshairOverTheQvLivePicture) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  qv->live.mark = false;  // still pictures: what changes is the mark
  QMdiArea* area = Frame().MdiArea();
  area->setActiveSubWindow(qvDoc->GetViewFrame());
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == qvDoc; }, kStepLimit));
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kViewArmCommand));
  ASSERT_TRUE(WaitFor([&] { return qvDoc->IsStateView(); }, kStepLimit)) << qvDoc->m_strState;
  auto* view = dynamic_cast<CReticleView*>(qvDoc->GetLuvexView());
  ASSERT_NE(view, nullptr);
  QWidget* widget = view->GetWidget();
  const auto grab = [&] {
    const int before = qv->live.images;
    WaitFor([&] { return qv->live.images > before + 2; }, kStepLimit);
    QApplication::processEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const QImage plain = grab();
  ASSERT_TRUE(ClickCommand(kReticuleCommand, "the QV camera connected"));
  // The rows and columns that changed along most of the picture: the crosshair's lines.
  std::vector<int> rows, columns;
  const auto lines = [&](const QImage& marked) {
    rows.clear();
    columns.clear();
    if (marked.size() != plain.size()) return false;
    std::vector<int> perRow(marked.height()), perColumn(marked.width());
    for (int y = 0; y < marked.height(); ++y)
      for (int x = 0; x < marked.width(); ++x)
        if (marked.pixel(x, y) != plain.pixel(x, y)) ++perRow[y], ++perColumn[x];
    for (int y = 0; y < marked.height(); ++y)
      if (perRow[y] > marked.width() / 3) rows.push_back(y);
    for (int x = 0; x < marked.width(); ++x)
      if (perColumn[x] > marked.height() / 3) columns.push_back(x);
    return !rows.empty() && !columns.empty();
  };
  QImage marked;
  EXPECT_TRUE(WaitFor([&] { return lines(marked = grab()); }, kStepLimit))
      << "no crosshair: " << rows.size() << " rows and " << columns.size() << " columns changed";
  Screenshot(*widget, "qv_reticule.png");
  EXPECT_TRUE(qvDoc->GetViewFrame() && MenuItem(kReticuleCommand)->isChecked());
  if (!rows.empty() && !columns.empty()) {
    const POINT crossing{columns[columns.size() / 2], rows[rows.size() / 2]};
    const DPOINT at = view->ClientToDocument(crossing);
    const DPOINT image = view->DocumentToImage(at.x, at.y);
    const int width = qv->live.width, height = qv->live.height;
    EXPECT_NEAR(image.x, width / 2, 1.5) << "crosshair at client " << crossing.x << "," << crossing.y;
    EXPECT_NEAR(image.y, height / 2, 1.5) << "crosshair at client " << crossing.x << "," << crossing.y;
  }
  ASSERT_TRUE(ClickCommand(kReticuleCommand, "the QV camera connected"));
  EXPECT_TRUE(WaitFor([&] { return !lines(grab()); }, kStepLimit)) << "the crosshair stays after Reticule is unticked";
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
}

// Control > AOI > CENTER in a QV camera's window: the camera is told the centre area, the item
// is ticked in place of FULL and the camera bar's AOI box reads CENTER; a preset area draws
// nothing over the live picture (only a custom area has its outline drawn).
TEST_F(CameraWindowsRoad, AoiCenterIsSentTickedAndShownInTheBarWithNothingDrawnOverTheQvPicture) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  qv->live.mark = false;  // still pictures: a change would be an overlay
  QMdiArea* area = Frame().MdiArea();
  area->setActiveSubWindow(qvDoc->GetViewFrame());
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == qvDoc; }, kStepLimit));
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kViewArmCommand));
  ASSERT_TRUE(WaitFor([&] { return qvDoc->IsStateView(); }, kStepLimit)) << qvDoc->m_strState;
  const auto ticked = [] {
    Manager().UpdateCommandElements(&Frame());
    std::string items;
    for (int id = kAoiFullCommand; id <= kCustomAoiCommand; ++id)
      if (QAction* item = MenuItem(id); item && item->isChecked()) items += item->text().toStdString() + " ";
    return items;
  };
  EXPECT_EQ(ticked(), "FULL ") << "the camera's area before the change";
  auto* view = dynamic_cast<CReticleView*>(qvDoc->GetLuvexView());
  ASSERT_NE(view, nullptr);
  QWidget* widget = view->GetWidget();
  const auto grab = [&] {
    const int before = qv->live.images;
    WaitFor([&] { return qv->live.images > before + 2; }, kStepLimit);
    QApplication::processEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const QImage plain = grab();

  ASSERT_TRUE(ClickMenuItemOnceEnabled(kAoiFullCommand + 1, "AOI with the QV camera in VIEW", kStepLimit));
  const auto cameraArea = [&] {
    std::istringstream fields(qv->tt.Value("R_AUTOEXP"));
    std::string on, aoi;
    fields >> on >> aoi;
    return aoi;
  };
  EXPECT_TRUE(WaitFor([&] { return cameraArea() == "CENTER"; }, kStepLimit)) << qv->tt.Value("R_AUTOEXP");
  EXPECT_TRUE(WaitFor([&] { return ticked() == "CENTER "; }, kStepLimit)) << ticked();
  QComboBox* aoiBox = Frame().findChild<QComboBox*>(QStringLiteral("id%1").arg(kBarAoiBox));
  ASSERT_NE(aoiBox, nullptr);
  EXPECT_EQ(aoiBox->currentText().toStdString(), "CENTER");
  const QImage after = grab();
  EXPECT_EQ(after, plain) << "something was drawn over the picture for a preset area";
  Screenshot(*widget, "qv_aoi_center.png");
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text;
}

}  // namespace
}  // namespace pelmora::road

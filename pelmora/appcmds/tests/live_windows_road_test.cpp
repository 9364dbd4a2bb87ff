// The camera windows of a QV camera of two heads, a WK and a VOKA Eye camera from their
// stand-ins on loopback, opened together through File > Open Camera: tiled side by side in VIEW
// every window's live picture changes as its camera's pictures change; a click on a row of the
// camera list brings that camera's window to the front and the camera list's setting selects
// show its settings; a stand-in that goes away while connected is told in the Warning window,
// in front of the program's window, and in the error log, and the other cameras go on.
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/setdlg/ItemListCtrl.h"
#include "pelmora/setdlg/WarningDisp.h"

namespace pelmora::road {
namespace {

constexpr int kViewArmCommand = 1042;
constexpr int kTileCommand = 57651;
constexpr auto kStepLimit = std::chrono::seconds(30);
// The QV and WK stand-ins send colour bitmaps; switched to 8 bits their pictures turn grey.
constexpr int kLiveBitmap = 1;
// The camera list's rate, size and shutter selects with the camera items they show: the
// recording's in VIEW, those of the recording in memory otherwise.
struct SettingSelect {
  int control, viewItem, readyItem;
};
constexpr SettingSelect kSettingSelects[] = {{1362, 2, 3}, {1363, 4, 5}, {1365, 6, 7}};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the camera's window shows of its picture.
QImage Picture(CDevCtlDoc* doc) {
  for (CView* view : doc->Views())
    if (QWidget* w = view ? view->GetWidget() : nullptr; w && w->isVisible()) return w->grab().toImage();
  return {};
}

class LiveWindowsRoad : public ThreeCameraRoad {
 protected:
  LiveWindowsRoad() : ThreeCameraRoad("LiveWindowsRoad", 0x67, {2, 0, 0, 0, 4}) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ThreeCameraRoad::SetUp());
    for (v6cam::V6Camera* camera : {qv.get(), wk.get()}) camera->live.mode = kLiveBitmap;
  }

  std::vector<CDevCtlDoc*> Windows() const {
    std::vector<CDevCtlDoc*> all = qvHeadDocs;
    all.push_back(wkDoc);
    all.push_back(vokaDoc);
    return all;
  }

  // Window > Tile, then VIEW / ARM of the window in front: every camera in VIEW, the windows
  // side by side.
  void TileAndView() {
    ASSERT_TRUE(ClickMenuItemOnceEnabled(kTileCommand));
    ASSERT_TRUE(ClickMenuItemOnceEnabled(kViewArmCommand));
    ASSERT_TRUE(WaitFor([&] {
      for (CDevCtlDoc* doc : Windows())
        if (!doc->IsStateView()) return false;
      return true;
    }, kStepLimit)) << States();
    for (CDevCtlDoc* doc : Windows()) ASSERT_FALSE(doc->GetViewFrame()->isMaximized()) << doc->GetDisplayName();
  }

  // The picture of every window changes while its camera's pictures change: the QV and WK
  // stand-ins switch to the other depth, the VOKA Eye's bars move by themselves.
  void EveryPictureChanges(const std::vector<CDevCtlDoc*>& windows) {
    std::vector<QImage> before;
    for (CDevCtlDoc* doc : windows) {
      EXPECT_TRUE(WaitFor([&] { return ColoursIn(Picture(doc), Picture(doc).rect()) > 32; }, kStepLimit))
          << doc->GetDisplayName() << ": no live picture";
      before.push_back(Picture(doc));
    }
    for (v6cam::V6Camera* camera : {qv.get(), wk.get()}) camera->live.bits = camera->live.bits == 8 ? 24 : 8;
    for (size_t i = 0; i < windows.size(); ++i)
      EXPECT_TRUE(WaitFor([&] { return Picture(windows[i]) != before[i]; }, kStepLimit))
          << windows[i]->GetDisplayName() << ": the picture stays as it was";
  }

  // A left click on the row's name in the camera list.
  void ClickRowOf(CDevCtlDoc* doc) {
    auto* bar = dynamic_cast<CCamCtrl*>(Frame().CamCtrl());
    ASSERT_NE(bar, nullptr);
    CItemListCtrl* list = bar->List();
    const int row = bar->FindDocumentRow(doc, 0);
    ASSERT_GE(row, 0) << doc->GetDisplayName();
    const QRect name = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(name.left() + CItemListCtrl::kCheckAreaWidth + 12, name.center().y()));
  }

  CWarningDisp* WarningWindow() const { return Frame().findChild<CWarningDisp*>(); }
};

TEST_F(LiveWindowsRoad, TiledCameraWindowsInViewAllShowTheirCamerasLivePictures) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  ASSERT_EQ(qvHeadDocs.size(), 2u);
  // The windows of the two heads are told apart by their titles.
  for (CDevCtlDoc* head : qvHeadDocs) {
    const std::string title = head->GetViewFrame()->windowTitle().toStdString();
    EXPECT_EQ(title.rfind(head->GetDisplayName(), 0), 0u) << title;
    EXPECT_NE(title.find(" CAMERA " + head->m_tableEntry.camNoText + " "), std::string::npos) << title;
  }
  EXPECT_NE(qvHeadDocs[0]->GetViewFrame()->windowTitle(), qvHeadDocs[1]->GetViewFrame()->windowTitle());
  ASSERT_NO_FATAL_FAILURE(TileAndView());
  ASSERT_NO_FATAL_FAILURE(EveryPictureChanges(Windows()));
  ScreenshotOfProgram("live_windows_tiled.png");
  // Another window in front: the others keep showing their cameras live.
  Frame().MdiArea()->setActiveSubWindow(vokaDoc->GetViewFrame());
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == vokaDoc; }, kStepLimit));
  ASSERT_NO_FATAL_FAILURE(EveryPictureChanges(Windows()));
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts();
}

// View > Live Time Display in the WK window: its live picture (320x240 here) gets the time in a
// black box along the top, from 215 to 15 pixels left of the picture's right edge and 24 pixels
// high, the time centred in it in magenta (the camera is in VIEW); left of the box the picture
// stays the camera's. Unticked again, the box goes.
TEST_F(LiveWindowsRoad, LiveTimeDisplayWritesTheTimeInItsBoxByThePicturesRightEdge) {
  constexpr int kLiveTimeDisplay = 33066;
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  ASSERT_NO_FATAL_FAILURE(TileAndView());
  Frame().MdiArea()->setActiveSubWindow(wkDoc->GetViewFrame());
  ASSERT_TRUE(WaitFor([&] { return Frame().GetActiveDoc() == wkDoc; }, kStepLimit));
  struct Box {
    bool black = false;     // every pixel of the box black or of the time's colour
    int textLeft = -1, textRight = -1;
    bool leftOfBoxDrawn = false;  // a pixel left of the box in its rows is neither
  };
  const auto measure = [&]() -> Box {
    Box box;
    const platform::gdi::HBITMAP bitmap = wkDoc->GetFrameBitmap();
    if (bitmap == nullptr) return box;
    const platform::gdi::Dib& dib = bitmap->dib();
    const int w = dib.width(), left = w - 215, right = w - 15;
    if (left < 1 || dib.height() < 24) return box;
    box.black = true;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < right + 15; ++x) {
        const platform::gdi::COLORREF c = dib.pixel(x, y);
        const bool ofTime = (c & 0x0000FF00) == 0;  // black or magenta shades
        if (x < left || x >= right) {
          box.leftOfBoxDrawn = box.leftOfBoxDrawn || (x < left && !ofTime);
          continue;
        }
        if (!ofTime) box.black = false;
        if (c != 0) {
          if (box.textLeft < 0 || x < box.textLeft) box.textLeft = x;
          box.textRight = std::max(box.textRight, x);
        }
      }
    return box;
  };
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kLiveTimeDisplay));
  Box shown;
  const bool drawn = WaitFor([&] {
    shown = measure();
    return shown.black && shown.textLeft >= 0;
  }, kStepLimit);
  ScreenshotOfProgram("live_time_display.png");
  ASSERT_TRUE(ClickMenuItemOnceEnabled(kLiveTimeDisplay));
  ASSERT_TRUE(drawn) << "no time in its box; text " << shown.textLeft << ".." << shown.textRight;
  const int width = wkDoc->GetFrameBitmap()->dib().width();
  EXPECT_TRUE(shown.leftOfBoxDrawn) << "the picture left of the box is gone";
  EXPECT_GT(shown.textLeft, width - 215);
  EXPECT_LT(shown.textRight, width - 16);
  EXPECT_LE(std::abs(shown.textLeft + shown.textRight + 1 - (2 * width - 230)), 4)
      << "not centred: " << shown.textLeft << ".." << shown.textRight;
  EXPECT_TRUE(WaitFor([&] { return !measure().black; }, kStepLimit)) << "the box stays after the untick";
}

TEST_F(LiveWindowsRoad, ACameraListRowBringsItsWindowAndTheSelectsShowItsSettings) {
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  QMdiArea* area = Frame().MdiArea();
  // Round the rows in READY, then in VIEW, each row clicked with another camera's window in
  // front.
  for (int round = 0; round < 2; ++round) {
    if (round == 0) ASSERT_TRUE(ClickMenuItemOnceEnabled(kTileCommand));
    else ASSERT_NO_FATAL_FAILURE(TileAndView());
    for (CDevCtlDoc* doc : Windows()) {
      SCOPED_TRACE(doc->GetDisplayName());
      const QRect tiled = doc->GetViewFrame()->geometry();
      ASSERT_NO_FATAL_FAILURE(ClickRowOf(doc));
      ASSERT_TRUE(WaitFor([&] { return area->activeSubWindow() == doc->GetViewFrame() && Frame().isEnabled(); },
                          kStepLimit))
          << "in front: " << (Frame().GetActiveDoc() ? Frame().GetActiveDoc()->GetTitle() : "none");
      EXPECT_TRUE(doc->GetViewFrame()->isVisible());
      // Forward as it stands: the tiled window stays in its tile (the click maximized it).
      EXPECT_FALSE(doc->GetViewFrame()->isMaximized());
      EXPECT_EQ(doc->GetViewFrame()->geometry(), tiled);
      for (const SettingSelect& select : kSettingSelects) {
        auto* combo = Frame().findChild<QComboBox*>(QStringLiteral("id%1").arg(select.control));
        ASSERT_NE(combo, nullptr) << select.control;
        const std::string wanted = doc->GetItemText(doc->IsStateView() ? select.viewItem : select.readyItem);
        EXPECT_TRUE(WaitFor([&] { return combo->currentText().toStdString() == wanted && combo->count() > 0; },
                            kStepLimit))
            << select.control << " shows \"" << combo->currentText().toStdString() << "\" of " << combo->count()
            << ", the camera \"" << wanted << "\"";
      }
    }
  }
  ScreenshotOfProgram("live_windows_row_clicked.png");
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts();
}

TEST_F(LiveWindowsRoad, ACameraGoneWhileConnectedIsToldAndTheOthersGoOn) {
  const fs::path log = ProgramRoot() / "prog" / "PelmoraError.log";
  ASSERT_NO_FATAL_FAILURE(OpenAllCameras());
  ASSERT_NO_FATAL_FAILURE(TileAndView());
  const std::string logged = ReadAll(log);
  const std::string name = wkDoc->GetDisplayName();
  wk->Stop();
  // The Warning window comes up in front of the program's window and says which camera went
  // and why; the error log has the same.
  const std::string told = "[" + name + "]The connection to the camera was lost.";
  ASSERT_TRUE(WaitFor([&] {
    CWarningDisp* window = WarningWindow();
    return window && window->isVisible() && window->LogText().find(told) != std::string::npos;
  }, kStepLimit)) << (WarningWindow() ? WarningWindow()->LogText() : "no Warning window");
  CWarningDisp* window = WarningWindow();
  EXPECT_EQ(window->parentWidget(), &Frame());
  EXPECT_TRUE(window->isWindow());
  EXPECT_NE(window->LogText().find(told + " The camera closed its connection."), std::string::npos)
      << window->LogText();
  auto* text = window->findChild<QPlainTextEdit*>();
  ASSERT_NE(text, nullptr);
  QApplication::processEvents();
  // Wide enough for the line, or as wide as the screen.
  EXPECT_TRUE(text->horizontalScrollBar()->maximum() == 0 ||
              window->width() >= window->screen()->availableGeometry().width())
      << "the line does not fit the window, " << window->width();
  Screenshot(*window, "live_windows_camera_lost_warning.png");
  const std::string now = ReadAll(log);
  ASSERT_GT(now.size(), logged.size());
  EXPECT_NE(now.substr(logged.size()).find(told), std::string::npos) << now.substr(logged.size());
  EXPECT_EQ(wkDoc->m_strState, "Detached");

  // The other cameras go on, live, and the program stays usable.
  std::vector<CDevCtlDoc*> others = qvHeadDocs;
  others.push_back(vokaDoc);
  for (CDevCtlDoc* doc : others) EXPECT_TRUE(doc->IsCameraConnected() && doc->IsStateView()) << States();
  ASSERT_NO_FATAL_FAILURE(EveryPictureChanges(others));
  ASSERT_NO_FATAL_FAILURE(ClickRowOf(qvHeadDocs.back()));
  EXPECT_TRUE(WaitFor([&] { return Frame().MdiArea()->activeSubWindow() == qvHeadDocs.back()->GetViewFrame(); },
                      kStepLimit))
      << "in front: " << (Frame().GetActiveDoc() ? Frame().GetActiveDoc()->GetTitle() : "none");
  EXPECT_TRUE(Frame().isEnabled());
  ScreenshotOfProgram("live_windows_camera_lost.png");
  EXPECT_TRUE(boxes.calls().empty()) << BoxTexts();
}

}  // namespace
}  // namespace pelmora::road

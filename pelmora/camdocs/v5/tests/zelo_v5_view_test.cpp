// What the QV camera view reads from the live information: the fields of a camera mounted at
// 270 degrees read upright, and the AE area text computed from a frame drawn on the image for
// the display rotations and flips, with the dialog's limits.
#include <gtest/gtest.h>

#include <string>

#include "pelmora/camdocs/v5/Qv5Doc.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/ZeloV5View.h"
#include "pelmora/camdocs/v5/ZeloV5ViewLiveData.h"
#include "pelmora/camdocs/v5/tests/ScriptedV5Ctl.h"
#include "pelmora/shapes/SquareFrame.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace pelmora {
namespace {

TEST(ZeloV5ViewLiveData, CameraAt270IsReadUpright) {
  const std::string info = "0,1,2,00:01,640,480,10,20,65536,32768,100,50,x";
  const CLiveDataVRot upright(false, 240, 320, info);
  const CLiveDataVRot turned(true, 240, 320, info);
  const std::pair<int, const char*> rows[] = {
      {4, "480"}, {5, "640"},
      {6, "-20"},  // 480 - 20 - (240 x 65536 / 32768 + 0.5)
      {7, "10"},  {8, "32768"}, {9, "65536"}, {10, "190"}, {11, "100"}, {3, "00:01"}};
  for (const auto& [field, expected] : rows) {
    EXPECT_EQ(turned.GetField(field), expected) << field;
    EXPECT_EQ(upright.GetField(field), CLiveData{[&] { CLiveData d; d.text = info; return d; }()}.GetField(field));
  }
  // No scale yet: nothing to divide by.
  const CLiveDataVRot empty(true, 240, 320, "0,0,0,0,640,480,10,20,0,0,-1,-1");
  EXPECT_EQ(empty.GetField(6), "460");
}

TEST(ZeloV5ViewLiveData, AeAreaUndoesRotationAndFlips) {
  // Scale 2 on both axes; no centre mark, so the origin is the frame's middle (8, 6).
  const CLiveDataVRot live(false, 8, 6, "0,0,0,0,16,12,0,0,32768,32768,-1,-1");
  AeAreaLimits limits{-100, 100, -100, 100, 2, 100, 2, 100};
  struct Row {
    PixelRect frame;
    int rotation;
    bool flipLR;
    bool flipTB;
    const char* expected;
  };
  // A side at the dialog's smallest size (2) is sent as it is, a larger one scaled.
  const Row rows[] = {
      {{1, 1, 5, 4}, 0, false, false, "-4 -2 6 2"},
      {{1, 1, 5, 4}, 90, false, false, "-4 -6 2 6"},
      {{1, 1, 5, 4}, 270, false, false, "-4 -4 2 6"},
      {{1, 1, 5, 4}, 0, true, false, "-2 -2 6 2"},
      {{1, 0, 5, 3}, 0, false, false, "-4 0 6 2"},
      {{1, 0, 5, 3}, 0, false, true, "-4 -4 6 2"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(ComputeAeAreaText(r.frame, r.rotation, r.flipLR, r.flipTB, 8, 6, live, limits), r.expected)
        << r.rotation << " " << r.flipLR << r.flipTB;

  // The camera's centre mark gives the origin instead; the limits hold.
  const CLiveDataVRot marked(false, 8, 6, "0,0,0,0,16,12,0,0,32768,32768,5,4");
  limits.widthMax = 4;
  limits.xMax = -5;
  EXPECT_EQ(ComputeAeAreaText({1, 1, 5, 4}, 0, false, false, 8, 6, marked, limits), "-6 0 4 2");
  EXPECT_EQ(ComputeAeAreaText({1, 1, 5, 4}, 0, false, false, 8, 6, CLiveDataVRot(false, 8, 6, "0,0,0,0,16,12,0,0,0,0,-1,-1"), limits), "");
}

// The AE area dialog as the view sees it: it only reloads.
class CountingAeDialog : public IAeAreaDialog {
 public:
  explicit CountingAeDialog(int& reloads) : reloads(reloads) {}
  void Show() override {}
  void Hide() override {}
  void Reload() override { ++reloads; }
  void SetValue(int) override {}
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}
  int& reloads;
};

// Pixels in the AE frame's colour (yellow) that lie off the rectangle its outline draws: the
// handles.
int AeFramePixelsOffOutline(const QImage& shot) {
  // The outline's box: the rows and columns with a run of at least 8 frame pixels.
  int left = shot.width(), top = shot.height(), right = -1, bottom = -1;
  auto yellow = [&](int x, int y) { return (shot.pixel(x, y) & 0xFFFFFF) == 0xFFFF00; };
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0, run = 0; x < shot.width(); ++x) {
      run = yellow(x, y) ? run + 1 : 0;
      if (run >= 8) { top = std::min(top, y); bottom = std::max(bottom, y); }
    }
  for (int x = 0; x < shot.width(); ++x)
    for (int y = 0, run = 0; y < shot.height(); ++y) {
      run = yellow(x, y) ? run + 1 : 0;
      if (run >= 8) { left = std::min(left, x); right = std::max(right, x); }
    }
  int off = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (yellow(x, y) && x != left && x != right && y != top && y != bottom) ++off;
  return off;
}

// A QV document in VIEW with a 64 x 48 live image (camera scale 2) shown in a view, and the AE
// area dialog open.
class AeDrag : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nNode = 1;
    doc.BindController(nullptr, &ctl);
    ctl.camera->values[1502] = "VIEW";
    ctl.camera->values[1107] = "0";
    ctl.camera->values[v5id::kPhotoArea] = "0 0 8 8";
    doc.m_strState = "VIEW";
    doc.m_strLiveInfo = "0,0,0,0,128,96,0,0,32768,32768,-1,-1,x,VIEW,0";
    doc.SetFrameBitmap(std::make_unique<platform::gdi::Bitmap>(platform::gdi::Dib(64, 48, 24)));
    doc.m_bAeAreaDlgShown = 1;
    doc.m_pAeAreaDlg = std::make_unique<CountingAeDialog>(reloads);
    NewView();
    CZeloV5View::BeepHook() = [this] { ++beeps; };
    ctl.camera->sets.clear();
  }
  void TearDown() override {
    CZeloV5View::BeepHook() = nullptr;
    CZeloV5View::MultiChipBitmapHook() = nullptr;
    CZeloV5View::AeLimitsHook() = nullptr;
    doc.m_pAeAreaDlg.reset();
    delete view;
  }
  // A fresh view, without an AE frame from an earlier drag.
  void NewView() {
    if (view != nullptr) {
      doc.RemoveView(view);
      delete view;
    }
    view = new CZeloV5View();
    view->resize(200, 150);
    doc.AddView(view);
    view->SetImage(doc.GetFrameBitmap());
  }
  POINT Client(int x, int y) const { return view->control.ImageToClient(POINT{x, y}, true); }
  // Drags from image point (10, 10) to (30, 20) and answers the area text sent, if any.
  std::string Drag() {
    ctl.camera->sets.clear();
    view->OnLButtonDown(1, Client(10, 10));
    view->OnMouseMove(1, Client(20, 15));
    view->OnMouseMove(1, Client(30, 20));
    view->OnLButtonUp(0, Client(30, 20));
    for (const auto& [id, text] : ctl.camera->sets)
      if (id == v5id::kPhotoArea) return text;
    return {};
  }

  camdocs_test::ScriptedV5Ctl ctl;
  CZeloV5Doc doc;
  CZeloV5View* view = nullptr;
  int reloads = 0;
  int beeps = 0;
};

TEST_F(AeDrag, DraggedAreaIsSentForRotationsAndFlips) {
  struct Row {
    int rotation;
    bool flipLR;
    bool flipTB;
    const char* expected;
  };
  const Row rows[] = {
      {0, false, false, "-42 8 38 18"},  {90, false, false, "-42 -58 18 38"},
      {270, false, false, "-8 -12 18 38"}, {0, true, false, "4 8 38 18"},
      {0, false, true, "-42 -26 38 18"},
  };
  for (const Row& r : rows) {
    doc.m_nRotation = static_cast<int16_t>(r.rotation);
    doc.flipLeftRight = r.flipLR ? 1 : 0;
    doc.flipTopBottom = r.flipTB ? 1 : 0;
    NewView();
    EXPECT_EQ(Drag(), r.expected) << r.rotation << " " << r.flipLR << r.flipTB;
  }
  EXPECT_EQ(reloads, 5);
  EXPECT_EQ(beeps, 0);
}

TEST_F(AeDrag, SmallestWidthIsSentUnscaledAndClicksOutsideBeep) {
  CZeloV5View::AeLimitsHook() = [](CZeloV5Doc&) { return AeAreaLimits{-1000, 1000, -1000, 1000, 19, 200, 2, 200}; };
  EXPECT_EQ(Drag(), "-42 8 19 18");
  ctl.camera->sets.clear();
  const POINT outside = Client(-5, -5);
  view->OnLButtonDown(1, outside);
  view->OnLButtonUp(0, outside);
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(ctl.camera->sets.empty());
  EXPECT_FALSE(view->m_bDragging);
}

TEST_F(AeDrag, CursorShowsThePartUnderThePointer) {
  Drag();  // a frame over (10, 10) to (30, 20)
  const std::pair<POINT, Qt::CursorShape> rows[] = {{Client(20, 15), Qt::SizeAllCursor},
                                                     {Client(55, 40), Qt::ArrowCursor}};
  for (const auto& [point, shape] : rows) {
    view->OnMouseMove(0, point);
    EXPECT_EQ(view->viewport()->cursor().shape(), shape) << point.x << "," << point.y;
  }
}

TEST_F(AeDrag, CursorIsForbiddenWhileTheFrameRefusesThePoint) {
  Drag();
  ASSERT_TRUE(view->AeFrame());
  view->AeFrame()->pendingInvalid = 1;
  EXPECT_TRUE(view->OnSetCursor());
  EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ForbiddenCursor);
  view->AeFrame()->pendingInvalid = 0;
  view->OnMouseMove(0, Client(20, 15));
  EXPECT_EQ(view->viewport()->cursor().shape(), Qt::SizeAllCursor);
}

TEST_F(AeDrag, UpdateShowsTheFrameOrTheComposedChipsAndResetsScrollOnANewSize) {
  // One chip: the document's frame.
  view->OnUpdate(nullptr, 0);
  EXPECT_EQ(view->control.Bitmap(), doc.GetFrameBitmap());
  EXPECT_EQ(view->lastFrameWidth, 64);
  EXPECT_EQ(view->lastFrameHeight, 48);

  // Several chips: the bar's composed picture, whose size is its own.
  auto composed = std::make_shared<platform::gdi::Bitmap>(platform::gdi::Dib(96, 32, 24));
  int asked = 0;
  CZeloV5View::MultiChipBitmapHook() = [&](CZeloV5Doc& d) {
    ++asked;
    EXPECT_EQ(&d, &doc);
    return composed;
  };
  doc.m_chpSel.chips = {1, 2};
  view->control.scrollX = 7;
  view->control.scrollY = 5;
  view->OnUpdate(nullptr, 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(view->control.Bitmap(), composed.get());
  EXPECT_EQ(view->lastFrameWidth, 96);
  EXPECT_EQ(view->lastFrameHeight, 32);
  EXPECT_EQ(view->control.scrollX, 0);
  EXPECT_EQ(view->control.scrollY, 0);

  // No composed picture yet: the update ends and the last picture stays.
  CZeloV5View::MultiChipBitmapHook() = [&](CZeloV5Doc&) { return std::shared_ptr<platform::gdi::Bitmap>(); };
  view->OnUpdate(nullptr, 0);
  EXPECT_EQ(view->control.Bitmap(), composed.get());
  CZeloV5View::MultiChipBitmapHook() = nullptr;
  view->OnUpdate(nullptr, 0);
  EXPECT_EQ(view->control.Bitmap(), composed.get());
  doc.m_chpSel.chips = {1};
}

TEST_F(AeDrag, WithoutTheDialogTheClickIsTheDisplays) {
  doc.m_bAeAreaDlgShown = 0;
  EXPECT_EQ(Drag(), "");
  EXPECT_EQ(beeps, 0);
  EXPECT_FALSE(view->AeFrame());
}

TEST_F(AeDrag, DraggedAreaIsDottedAndHandlesWaitForTheRelease) {
  ctl.camera->values[v5id::kPhotoArea] = "-20 10 40 20";
  view->OnLButtonDown(1, Client(10, 10));
  view->OnMouseMove(1, Client(30, 20));
  ASSERT_TRUE(view->AeFrame());
  ASSERT_TRUE(view->AeFrame()->IsDragging());
  // The drag may have scrolled the image: a picture large enough for wherever it is now.
  const POINT far = Client(64, 48);
  QImage shot(std::max(200, far.x + 20), std::max(150, far.y + 20), QImage::Format_RGB32);
  shot.fill(0x202020);
  {
    platform::gdi::DC dc(shot);
    view->DrawOverlays(dc);
    dc.Flush();
  }
  int dotted = 0;
  int shadows = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      dotted += (shot.pixel(x, y) & 0xFFFFFF) == 0xFF00FF ? 1 : 0;
      shadows += (shot.pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
    }
  EXPECT_GT(dotted, 5);     // the area being dragged, in the setting colour
  EXPECT_EQ(shadows, 0);    // no handles (nor their black shadows) while dragging
  view->OnLButtonUp(0, Client(30, 20));
}

TEST_F(AeDrag, ScreenshotOfTheOverlays) {
  doc.m_bShowReticle = 1;
  doc.m_strLiveInfo = "0,0,0,0,128,96,0,0,32768,32768,32,24,x,VIEW,0";
  ctl.camera->values[v5id::kPhotoArea] = "-20 10 40 20";
  QImage shot(200, 150, QImage::Format_RGB32);
  shot.fill(0x202020);
  platform::gdi::DC dc(shot);
  view->DrawOverlays(dc);
  dc.Flush();
  ASSERT_TRUE(view->AeFrame());  // the editable frame appears with the dialog open
  int framed = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) framed += (shot.pixel(x, y) & 0xFFFFFF) == 0xB4B4B4 ? 1 : 0;
  EXPECT_GT(framed, 100);  // the image frame in grey
  // The AE frame's handles: pixels of its colour off its outline.
  EXPECT_GT(AeFramePixelsOffOutline(shot), 50);
  if (const char* dir = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(dir);
    shot.save(QString::fromStdString(std::string(dir) + "/qv-view-overlays.png"));
  }
}

// A DE-5 whose channels and version the test chooses.
class SplitQv5Doc : public CQV5Doc {
 public:
  void GetP1V1Channels(std::vector<int32_t>& out) override { out = p1v1; }
  void GetB1S4Channels(std::vector<int32_t>& out) override { out = b1s4; }
  void GetActiveChannels(std::vector<int32_t>& out) override { out = active; }
  std::string GetDeviceVersionText() override { return version; }
  std::vector<int32_t> p1v1, b1s4, active;
  std::string version = "1.24";
};

// The Split Display entries as shown: texts, with "*" for the ticked one, and the sub-menu's
// enabled state.
struct SplitMenu {
  std::vector<std::string> items;
  bool enabled = false;
};

SplitMenu ShowSplit(SplitQv5Doc& doc) {
  CZeloV5View view;
  QWidget owner;
  QMenu* popup = view.BuildContextPopup(CDevCtrlView::kPopupDe5LiveImage, &owner);
  ApplySplitDisplayRules(doc, popup);
  SplitMenu out;
  QAction* holder = popup->actions().at(11);
  out.enabled = holder->isEnabled();
  for (QAction* a : holder->menu()->actions())
    out.items.push_back(a->text().toStdString() + (a->isChecked() ? "*" : ""));
  return out;
}

TEST(ZeloV5ViewSplit, FourP1V1ChannelsByCameraVersion) {
  SplitQv5Doc doc;
  doc.p1v1 = {1, 2, 3, 4};
  doc.active = {1, 2, 3, 4};
  doc.m_chpSel.mode = 4;
  doc.m_chpSel.chips = {1, 2, 3, 4};
  doc.version = "1.23";
  SplitMenu menu = ShowSplit(doc);
  EXPECT_EQ(menu.items, (std::vector<std::string>{"OFF", "Split ( ALL )*"}));
  EXPECT_TRUE(menu.enabled);
  doc.version = "1.24";
  menu = ShowSplit(doc);
  EXPECT_EQ(menu.items, (std::vector<std::string>{"OFF", "Split ( ALL )*"}));
  doc.version = "1.3";  // minor 3 is below 24
  EXPECT_EQ(ShowSplit(doc).items.size(), 2u);
}

TEST(ZeloV5ViewSplit, EightChannelsAndSingleChannel) {
  SplitQv5Doc doc;
  doc.p1v1 = {1, 2, 3, 4, 5, 6, 7, 8};
  doc.active = doc.p1v1;
  doc.m_chpSel.mode = 1;
  doc.m_chpSel.chips = {6};
  SplitMenu menu = ShowSplit(doc);
  EXPECT_EQ(menu.items, (std::vector<std::string>{"OFF*", "Split ( 1 , 2 , 3 , 4 )",
                                                  "Split ( 5 , 6 , 7 , 8 )", "Split ( ALL )"}));
  EXPECT_TRUE(menu.enabled);
  doc.m_chpSel.mode = 8;
  EXPECT_EQ(ShowSplit(doc).items.back(), "Split ( ALL )*");
  // One active channel: the sub-menu is greyed while nothing selects several chips.
  doc.p1v1 = {1};
  doc.active = {1};
  doc.m_chpSel.mode = 1;
  menu = ShowSplit(doc);
  EXPECT_FALSE(menu.enabled);
}

}  // namespace
}  // namespace pelmora

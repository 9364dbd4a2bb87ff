// The framework in an offscreen main frame: templates and opening files, a synthetic document
// that plays, stops, steps and seeks with the playback tool bar filled for it, a playback
// thread sending to a busy view, and reticle clicks landing in the point data.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QTimer>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "pelmora/docview/FrameSlider.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/PlayThread.h"
#include "pelmora/docview/PointListDlg.h"
#include "pelmora/docview/Sliveron.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/docview/tests/TestFolder.h"
#include "pelmora/shell/MainFrame.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
namespace pw = platform::window;
using testkit::DocViewWorld;
using testkit::SyntheticDoc;
using testkit::WaitFor;

// The frame slider control from the build folder, registered into a registry of this test.
class RealSlider {
 public:
  RealSlider() {
    const char* bin = std::getenv("TORMAVEX_BIN_DIR");
    registry_ = fs::path(testing::TempDir()) / ("slider_registry_" + std::to_string(::getpid()));
    fs::create_directories(registry_);
    const char* old = std::getenv("TORMAVEX_REGISTRY_DIR");
    if (old) oldRegistry_ = old;
    ::setenv("TORMAVEX_REGISTRY_DIR", registry_.c_str(), 1);
    if (bin) UseSliveronControl(fs::canonical(bin).string() + "/");
  }
  ~RealSlider() {
    frameSliderFactory() = nullptr;
    if (oldRegistry_.empty()) ::unsetenv("TORMAVEX_REGISTRY_DIR");
    else ::setenv("TORMAVEX_REGISTRY_DIR", oldRegistry_.c_str(), 1);
    fs::remove_all(registry_);
  }

 private:
  fs::path registry_;
  std::string oldRegistry_;
};

class FrameTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = testkit::FreshTestFolder("docview");
    world_ = std::make_unique<DocViewWorld>(dir_.string());
  }
  void TearDown() override {
    world_.reset();
    fs::remove_all(dir_);
  }
  CToolBarjd* Bar() const { return dynamic_cast<CToolBarjd*>(world_->frame->ToolBar()); }
  CLuvexChildFrame* FrameOf(CLuvexDoc* doc) const { return doc->GetViewFrame(); }

  fs::path dir_;
  std::unique_ptr<DocViewWorld> world_;
  pw::MessageBoxScript boxes_;
};

TEST_F(FrameTest, TemplatesMatchAndOpenFiles) {
  CDocManager& m = *world_->manager;
  ASSERT_EQ(m.GetTemplateCount(), 14);
  const int ids[14] = {1393, 126, 126, 126, 126, 126, 125, 127, 124, 128, 121, 122, 123, 430};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(m.GetTemplate(i)->GetResourceId(), ids[i]) << i;
  EXPECT_EQ(m.GetTemplate(40), m.GetTemplate(13));
  std::vector<std::string> extensions;
  m.GetSupportedExtensions(extensions);
  EXPECT_EQ(extensions, (std::vector<std::string>{".pkv", ".cif", ".avi", ".bmp", ".jpg", ".tif", ".vwf"}));
  // Each filter names its patterns once, in the form the dialog reads them.
  const std::vector<std::string> filters = m.FileOpenFilters();
  EXPECT_EQ(filters.back(), "image file(*.pkv *.cif *.avi *.bmp *.jpg *.tif *.vwf)");
  for (const std::string& filter : filters) EXPECT_EQ(std::count(filter.begin(), filter.end(), '('), 1) << filter;

  CDocument* match = nullptr;
  CDocTemplate* pkvd = m.GetTemplate(kTmplPkvd);
  EXPECT_EQ(pkvd->MatchDocType("/x/a.PKV", match), CDocTemplate::yesAttemptNative);
  EXPECT_EQ(pkvd->MatchDocType("/x/a.cif", match), CDocTemplate::yesAttemptNative);
  EXPECT_EQ(pkvd->MatchDocType("/x/a.bmp", match), CDocTemplate::yesAttemptForeign);
  EXPECT_EQ(m.GetTemplate(kTmplBmp)->MatchDocType("/x/a.BMP", match), CDocTemplate::yesAttemptNative);

  // Names the program cannot open are refused with their message; nothing changes.
  struct Case {
    const char* name;
    const char* message;
  } refused[] = {{"/x/noext", "Can not open file name for the invalid.\n\"/x/noext\""},
                 {"/x/a.xyz", "Files for extension is not supported, can not be opened\n\"/x/a.xyz\""}};
  for (const auto& c : refused) {
    boxes_.clear();
    EXPECT_EQ(m.OpenDocument(c.name), nullptr);
    ASSERT_EQ(boxes_.calls().size(), 1u) << c.name;
    EXPECT_EQ(boxes_.calls()[0].text, c.message);
    EXPECT_EQ(m.OpenNesting(), -1);
  }

  SyntheticDoc* doc = world_->Open("rec.PKV", 50);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(m.IsPkvdDocOpen());
  EXPECT_EQ(doc->GetTitle(), "rec.PKV");
  EXPECT_EQ(world_->Open("rec.PKV", 50), doc) << "an open file is activated, not opened again";
  EXPECT_EQ(pkvd->Documents().size(), 1u);
  EXPECT_EQ(m.ActiveDocument(), doc);
  // A kind that is not part of this build opens nothing.
  std::ofstream(dir_ / "a.bmp") << "x";
  EXPECT_EQ(m.OpenDocument((dir_ / "a.bmp").string()), nullptr);
  EXPECT_FALSE(m.IsBmpDocOpen());

  EXPECT_TRUE(m.ClosePkvdDocs());
  QApplication::processEvents();
  EXPECT_FALSE(m.IsPkvdDocOpen());
  EXPECT_FALSE(m.ClosePkvdDocs());
}

TEST_F(FrameTest, BatchOfFilesEndsOnceAndRemembersTheFolder) {
  CDocManager& m = *world_->manager;
  world_->options.option.convertType = 2;
  world_->options.option.saveSelectFolderPath = 1;
  fs::create_directories(dir_ / "rec");
  const std::string a = (dir_ / "rec" / "a.pkv").string();
  const std::string b = (dir_ / "rec" / "b.pkv").string();
  std::ofstream(a) << "frames=5\n";
  std::ofstream(b) << "frames=5\n";
  m.AddOpenErrorMessage("first failure");
  m.AddOpenErrorMessage("");
  m.AddOpenErrorMessage("second failure");
  m.OpenFiles({a, "", b});
  EXPECT_EQ(m.OpenNesting(), -1);
  ASSERT_EQ(boxes_.calls().size(), 1u) << "the collected failures are shown once";
  EXPECT_EQ(boxes_.calls()[0].text, "Could not open file in Method B(B1).\nfirst failure\nsecond failure");
  EXPECT_TRUE(m.openErrors.empty());
  EXPECT_EQ(world_->options.option.inputFolder, (dir_ / "rec").string());
  EXPECT_EQ(world_->options.option.rootFolder, (dir_ / "rec").string());
  // A picture of a sequence lives in a folder of its own: its parent is remembered.
  m.RememberInputFolder("/d/seq/img/a0001.bmp");
  EXPECT_EQ(world_->options.option.inputFolder, "/d/seq");
  m.RememberInputFolder("/d/rec/a.");
  EXPECT_EQ(world_->options.option.inputFolder, "/d/seq");
  EXPECT_EQ(m.GetTemplate(kTmplPkvd)->Documents().size(), 2u);

  m.OnCloseAll();
  QApplication::processEvents();
  EXPECT_FALSE(m.AnyDocumentOpen());
}

// Windows open maximised; restoring one gives it the size its image wants at the area's cascade
// position, and in an area smaller than that the area's size, never a few pixels in the corner.
TEST_F(FrameTest, ARestoredWindowKeepsTheSizeItsImageWants) {
  QMdiArea* area = world_->frame->MdiArea();
  auto restored = [&](const char* name) {
    SyntheticDoc* doc = world_->Open(name, 5);
    CLuvexChildFrame* frame = doc ? FrameOf(doc) : nullptr;
    if (!frame) return frame;
    QApplication::processEvents();
    EXPECT_TRUE(frame->isMaximized()) << name;
    frame->showNormal();
    QApplication::processEvents();
    return frame;
  };

  CLuvexChildFrame* first = restored("a.PKV");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->pos(), QPoint(0, 0));
  // The whole image shows.
  const QWidget* image = first->GetLuvexView()->viewport();
  EXPECT_GE(image->width(), SyntheticDoc::kWidth);
  EXPECT_GE(image->height(), SyntheticDoc::kHeight);
  EXPECT_LE(first->width(), area->viewport()->width());

  CLuvexChildFrame* second = restored("b.PKV");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->size(), first->size());
  EXPECT_GT(second->x(), 0) << "cascaded below the first window";
  EXPECT_EQ(second->x(), second->y());

  // An area lower than the image: the window takes the area's height (and its own width), and
  // starts in the corner again since the cascade position would leave the area.
  world_->frame->resize(world_->frame->width(), 400);
  QApplication::processEvents();
  const int roomHeight = area->viewport()->height();
  ASSERT_LT(roomHeight, first->height());
  CLuvexChildFrame* low = restored("c.PKV");
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(low->geometry(), QRect(0, 0, first->width(), roomHeight));
}

// A title the document rebuilds later reaches its window at once, while another window is active.
TEST_F(FrameTest, TheWindowTitleFollowsTheDocument) {
  SyntheticDoc* doc = world_->Open("a.PKV", 5);
  SyntheticDoc* other = world_->Open("b.PKV", 5);
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(other, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(FrameOf(doc)->windowTitle(), "a.PKV");
  ASSERT_EQ(world_->manager->ActiveDocument(), other);
  doc->SetTitle("a.PKV (renamed)");
  EXPECT_EQ(FrameOf(doc)->windowTitle(), "a.PKV (renamed)");
  EXPECT_EQ(FrameOf(other)->windowTitle(), "b.PKV");
  EXPECT_EQ(world_->manager->ActiveDocument(), other);
}

TEST_F(FrameTest, PlaysStepsAndSeeksWithTheBarFilled) {
  // The bar of this test holds the frame slider control itself.
  RealSlider control;
  world_.reset();
  world_ = std::make_unique<DocViewWorld>(dir_.string());
  ASSERT_NE(dynamic_cast<CSliveron*>(Bar()->Slider()), nullptr);
  world_->options.program.playRate = "60";
  SyntheticDoc* doc = world_->Open("play.pkv", 300);
  ASSERT_NE(doc, nullptr);
  CToolBarjd* bar = Bar();
  ASSERT_NE(bar, nullptr);
  QApplication::processEvents();
  int32_t begin = -1, end = -1;
  bar->Slider()->GetRange(begin, end);
  EXPECT_EQ(begin, 0);
  EXPECT_EQ(end, 299);
  EXPECT_EQ(bar->Slider()->GetSamplingTime(), 200);
  EXPECT_TRUE(bar->Slider()->GetSliderEnable());
  // The controls the bar starts with off are on for a recording once its window filled the bar
  // and the commands' rules ran.
  world_->manager->UpdateCommandElements(world_->frame.get());
  for (int id : {CToolBarjd::IDC_CURRENT_FRAME, CToolBarjd::IDC_START_FRAME, CToolBarjd::IDC_END_FRAME,
                 CToolBarjd::IDC_RATE, CToolBarjd::IDC_ZOOM, CToolBarjd::IDC_ZOOM_SPIN, CToolBarjd::IDC_ZOOM_TOOL,
                 CToolBarjd::IDC_HAND, CToolBarjd::IDC_MEASURE, CToolBarjd::IDC_FIT, CToolBarjd::IDC_ZOOM_RECT})
    EXPECT_TRUE(bar->IsControlEnabled(id)) << id;
  EXPECT_FALSE(bar->IsControlEnabled(CToolBarjd::IDC_BLOCK_CURRENT)) << "one block";
  auto* rates = qobject_cast<QComboBox*>(bar->Control(CToolBarjd::IDC_RATE));
  ASSERT_NE(rates, nullptr);
  EXPECT_EQ(rates->count(), 26);
  EXPECT_EQ(bar->SelectedRateText(), "60");
  EXPECT_EQ(doc->GetPlayRateText(), "60");
  EXPECT_EQ(bar->GetControlText(CToolBarjd::IDC_ZOOM), "100");

  // Play: the bar and the view follow every tick.
  doc->Play();
  ASSERT_TRUE(WaitFor([&] { return doc->GetCurrentPos().frame >= 30; }));
  EXPECT_NE(bar->GetControlText(CToolBarjd::IDC_CURRENT_FRAME), "+00000000");
  EXPECT_GT(doc->drawMs.load() + doc->reads.load(), 0u);

  // A screenshot of the main frame with the playing document and its bar.
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  const fs::path folder = out ? fs::path(out) : dir_;
  fs::create_directories(folder);
  const fs::path shot = folder / "main_frame_playing.png";
  ASSERT_TRUE(world_->frame->grab().save(QString::fromStdString(shot.string())));
  EXPECT_GT(fs::file_size(shot), 1000u);

  doc->Stop();
  EXPECT_FALSE(doc->IsPlayActive());
  const FramePos stopped = doc->GetCurrentPos();
  WaitFor([] { return false; }, 150);
  EXPECT_EQ(doc->GetCurrentPos(), stopped) << "stopped within one tick";

  // Seek through the bar: the slider moves the document after its event, the view shows the frame.
  bar->MoveTo({0, 123});
  QApplication::processEvents();
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{0, 123}));
  EXPECT_EQ(bar->Slider()->GetCurrentFrame(), 123);
  // A step: the frame shows the next frame and the bar follows.
  CLuvexChildFrame* frame = FrameOf(doc);
  ASSERT_NE(frame, nullptr);
  frame->ShowFrameAt(doc, {0, 124});
  EXPECT_EQ(bar->GetControlText(CToolBarjd::IDC_CURRENT_FRAME), "+00000124");
  // A position outside the recording is not taken from the slider.
  bar->MoveTo({0, 1000});
  QApplication::processEvents();
  EXPECT_EQ(doc->GetCurrentPos().frame, 299) << "the slider clamps into its range";

  // Zoom through the frame shows the percentage on the bar.
  frame->ZoomIn();
  EXPECT_EQ(bar->GetControlText(CToolBarjd::IDC_ZOOM), "200");
  frame->ActualSize();
  EXPECT_EQ(bar->GetControlText(CToolBarjd::IDC_ZOOM), "100");
}

// The window of a recording can take the shared bar while its player thread starts (that wait
// keeps the windows alive): the bar shows the stored rate, and playback goes forward at it.
TEST_F(FrameTest, AWindowActivatedWhileThePlayerStartsShowsTheStoredRate) {
  world_->options.program.playRate = "60";
  SyntheticDoc::lateThreadStart = true;
  bool activated = false;
  QMetaObject::invokeMethod(
      qApp,
      [this, &activated] {
        // Through the window area, as the program activates a window: the activation that
        // follows the opening then finds it active already and fills nothing again.
        QMdiArea* area = world_->manager->MdiArea();
        for (QMdiSubWindow* window : area->subWindowList()) {
          window->show();
          area->setActiveSubWindow(window);
          activated = area->activeSubWindow() == window;
        }
      },
      Qt::QueuedConnection);
  SyntheticDoc* doc = world_->Open("late.pkv", 300);
  SyntheticDoc::lateThreadStart = false;
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(activated) << "the window took the bar before its player had started";
  QApplication::processEvents();
  EXPECT_EQ(Bar()->SelectedRateText(), "60");
  EXPECT_EQ(doc->GetPlayRateText(), "60");
  doc->Play();
  EXPECT_TRUE(WaitFor([&] { return doc->GetCurrentPos().frame >= 30; })) << doc->GetCurrentPos().frame;
  doc->Stop();
}

// A recording that opens without its window (as a download does) starts its player while
// another window is in front: the shared bar stays with the front window and its rate.
TEST_F(FrameTest, APlayerStartingBehindTheFrontWindowLeavesTheBarToIt) {
  world_->options.program.playRate = "60";
  SyntheticDoc* front = world_->Open("front.pkv", 300);
  ASSERT_NE(front, nullptr);
  ASSERT_TRUE(front->IsActiveInFrame());
  ASSERT_EQ(Bar()->SelectedRateText(), "60");
  world_->options.program.playRate = "120";
  const std::string path = world_->folder + "/behind.pkv";
  std::ofstream(path) << "frames=300\n";
  auto* behind = dynamic_cast<SyntheticDoc*>(world_->manager->GetTemplate(kTmplPkvd)->OpenDocumentFile(path, false));
  ASSERT_NE(behind, nullptr);
  QApplication::processEvents();
  EXPECT_FALSE(behind->IsActiveInFrame());
  EXPECT_EQ(behind->GetPlayRateText(), "120");
  EXPECT_EQ(Bar()->SelectedRateText(), "60");
  EXPECT_EQ(front->GetPlayRateText(), "60");
}

// A view that takes its time to draw.
class BusyView : public CLuvexView {
 public:
  uint32_t DrawCurrentFrame() override {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    return CLuvexView::DrawCurrentFrame();
  }
};

TEST_F(FrameTest, TheUserInterfaceNeverWaitsForTheBusyPlayerWithoutRunning) {
  DocKind kind = testkit::SyntheticKind();
  kind.createView = [] { return new BusyView(); };
  world_->manager->SetDocumentKind(kTmplPkvd, kind);
  SyntheticDoc* doc = world_->Open("busy.pkv", 1000);
  ASSERT_NE(doc, nullptr);
  doc->SetPlayRateText(">>>>>>");  // the player always waits for the view
  doc->SetPlayRateText("1920");
  doc->Play();
  ASSERT_TRUE(WaitFor([&] { return doc->GetCurrentPos().frame >= 3; }));
  // While the player is blocked in its redraw, the stop waits with the event loop running.
  bool timerRan = false;
  QTimer::singleShot(0, [&] { timerRan = true; });
  const auto start = std::chrono::steady_clock::now();
  doc->Stop();
  EXPECT_TRUE(timerRan) << "events ran while the stop waited";
  EXPECT_FALSE(doc->IsPlayActive());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  // Closing the window of a playing document stops it first.
  doc->Play();
  ASSERT_TRUE(WaitFor([&] { return doc->playing.load() == 1; }));
  FrameOf(doc)->close();
  QApplication::processEvents();
  EXPECT_FALSE(world_->manager->IsPkvdDocOpen());
}

class PointFileDoc : public SyntheticDoc {
 public:
  bool SelectPointFile(std::string* path, bool) override {
    *path = chosen;
    return !chosen.empty();
  }
  std::string chosen;
};

TEST_F(FrameTest, ReticleClicksLandInThePointDataAndTheFileRoundTrips) {
  DocKind kind = testkit::SyntheticKind();
  kind.createDocument = [] { return std::make_unique<PointFileDoc>(); };
  world_->manager->SetDocumentKind(kTmplPkvd, kind);
  auto* doc = dynamic_cast<PointFileDoc*>(world_->Open("measure.pkv", 20));
  ASSERT_NE(doc, nullptr);
  CLuvexView* view = doc->GetLuvexView();
  ASSERT_NE(view, nullptr);
  QApplication::processEvents();
  view->SetZoom(1, 1, false);
  const FramePos at{0, 5};
  doc->SetCurrentPos(at);
  ASSERT_TRUE(doc->StartMeasurement(&at));
  ASSERT_TRUE(doc->IsMeasuring());
  CPointListDlg* list = doc->PointList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetSelectedRow(), 0);

  RECT s, d;
  ASSERT_TRUE(view->control.GetDrawRects(s, d));
  // Two clicks fill rows 0 and 1; the selection moves on to the next free row.
  view->OnLButtonDown(CPosInView::MK_LBUTTON, POINT{d.left + 100, d.bottom - 50});
  view->OnLButtonDown(CPosInView::MK_LBUTTON, POINT{d.left + 10, d.bottom});
  EXPECT_EQ(list->GetSelectedRow(), 2);
  CPointData p0, p1;
  ASSERT_TRUE(list->CurrentFrame().GetPoint(0, p0));
  ASSERT_TRUE(list->CurrentFrame().GetPoint(1, p1));
  EXPECT_EQ(p0.GetStatus(), CPointData::kValid);
  EXPECT_DOUBLE_EQ(p0.GetX(), 100.0);
  EXPECT_DOUBLE_EQ(p0.GetY(), 50.0);
  EXPECT_DOUBLE_EQ(p1.GetY(), 0.0) << "the bottom row is Y = 0";

  // Another frame shows its own (empty) points; coming back shows the stored ones.
  doc->SetCurrentPos({0, 6});
  CPointData other;
  list->CurrentFrame().GetPoint(0, other);
  EXPECT_EQ(other.GetStatus(), CPointData::kNoData);
  doc->SetCurrentPos(at);
  list->CurrentFrame().GetPoint(0, other);
  EXPECT_EQ(other.GetStatus(), CPointData::kValid);

  // Saved, then loaded into a fresh measurement: the same points.
  doc->chosen = (dir_ / "points.csv").string();
  ASSERT_TRUE(doc->SavePointDataAs());
  EXPECT_EQ(list->FilePath(), doc->chosen);
  EXPECT_EQ(doc->EndMeasurement(true), 1) << "saved data asks nothing";
  EXPECT_FALSE(doc->IsMeasuring());
  ASSERT_TRUE(doc->StartMeasurement(&at));
  ASSERT_TRUE(doc->OpenMeasurementFile(doc->chosen.c_str()));
  CFrameData loaded;
  ASSERT_TRUE(doc->PointData()->GetFrame(at, loaded));
  CPointData back;
  ASSERT_TRUE(loaded.GetPoint(0, back));
  EXPECT_DOUBLE_EQ(back.GetX(), 100.0);
  EXPECT_DOUBLE_EQ(back.GetY(), 50.0);

  // A file written for another item asks before it is used.
  boxes_.clear();
  boxes_.answer(pw::IDNO);
  std::ofstream(dir_ / "other.csv")
      << "Frame No.,Time,X,Y,X0,Y0,Block No.,Point No.,Status,2026/01/01,00:00:00,else,640,480,0.00,0.00,R,G,B\n";
  EXPECT_FALSE(doc->OpenMeasurementFile((dir_ / "other.csv").string().c_str()));
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_NE(boxes_.calls()[0].text.find("The name of image is different"), std::string::npos);
  doc->EndMeasurement(false);
}

TEST(FrameSliderControl, TheBarDrivesTheRealControl) {
  namespace fs = std::filesystem;
  RealSlider control;
  const fs::path dir = fs::path(testing::TempDir()) / ("slider_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    testkit::DocViewWorld world(dir.string());
    auto* bar = dynamic_cast<CToolBarjd*>(world.frame->ToolBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(dynamic_cast<CSliveron*>(bar->Slider()), nullptr) << "the control registered and loaded";
    testkit::SyntheticDoc* doc = world.Open("slider.pkv", 200);
    ASSERT_NE(doc, nullptr);
    int32_t begin = -1, end = -1;
    ASSERT_TRUE(bar->Slider()->GetRange(begin, end));
    EXPECT_EQ(begin, 0);
    EXPECT_EQ(end, 199);
    EXPECT_EQ(bar->Slider()->GetSamplingTime(), 200);
    // The trigger offset reaches the control: a recording from frame 0 names positions as they are.
    EXPECT_EQ(bar->Slider()->GetRangeOffset(), 0);
    bar->Slider()->PutRangeOffset(-5);
    EXPECT_EQ(bar->Slider()->GetRangeOffset(), -5);
    bar->Slider()->PutRangeOffset(0);
    EXPECT_TRUE(bar->Slider()->SetTrigger(0));
    // The control reports the new position and the document follows (the bar handles the
    // report after the control's event, once the event loop has come round).
    bar->MoveTo({0, 77});
    EXPECT_TRUE(testkit::WaitFor([&] { return doc->GetCurrentPos() == FramePos{0, 77}; }, 5000))
        << "the document is at " << doc->GetCurrentPos().frame;
    EXPECT_EQ(bar->Slider()->GetCurrentFrame(), 77);
    doc->Play();
    EXPECT_TRUE(testkit::WaitFor([&] { return bar->Slider()->GetCurrentFrame() > 80; }))
        << "the control shows " << bar->Slider()->GetCurrentFrame() << ", the document is at "
        << doc->GetCurrentPos().frame;
    doc->Stop();
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pelmora

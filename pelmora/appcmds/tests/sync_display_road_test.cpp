// The sync display through the program as main() builds it: View > Sync Display of the ticked
// rows of the camera list, first of two recordings whose frames differ, then of the two heads of
// a QV camera (DE-5) from its stand-in, with Step Forward and Play clicked on the playback bar.
// Every pane's picture is compared by its pixels before and after and read as the frame the
// stand-ins recorded at the sync display's position (the recorded mark's counter), and each
// member is seen to stand at the sync display's time (the recordings at their frame, the camera
// at its playback position).
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/appcmds/tests/CameraStandIns.h"
#include "pelmora/appcmds/tests/De5HeadsRoad.h"
#include "pelmora/appcmds/tests/MarkShown.h"
#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/appcmds/tests/ThreeCameraRoad.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/camsel/CameraSelect.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/setdlg/CamCtrl.h"
#include "pelmora/syncdisplay/ThumbnailDoc.h"
#include "platform/gdi/Dib.h"
#include "platform/window/MessageBox.h"
#include "testpeers/v3cam/V3Camera.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora::road {
namespace {

constexpr int kSyncDisplayCommand = 1126, kViewArmCommand = 1042, kTriggerCommand = 1044;
constexpr auto kStepLimit = std::chrono::seconds(30);
// The rows at a pane's foot that its label takes.
constexpr int kLabelRows = 12;

CToolBarjd* PlayBar() { return dynamic_cast<CToolBarjd*>(Frame().ToolBar()); }
CCamCtrl* CameraList() { return dynamic_cast<CCamCtrl*>(Frame().CamCtrl()); }
CThumbnailDoc* SyncInFront() { return dynamic_cast<CThumbnailDoc*>(Manager().ActiveDocument()); }
size_t OpenSyncDisplays() { return Manager().GetTemplate(kTmplThumbnail)->Documents().size(); }

// The pixels of a part of the sync display's picture (the rows `fromBottom` above the part's
// foot only, when given).
std::vector<platform::gdi::COLORREF> Pixels(CThumbnailDoc& sync, const CLuvexDoc* member, int fromBottom = 0) {
  std::vector<platform::gdi::COLORREF> pixels;
  const std::shared_ptr<platform::gdi::Bitmap> picture = sync.GetFrameBitmapShared();
  platform::gdi::RECT cell{};
  if (!picture || !sync.GetMemberRect(member, &cell)) return pixels;
  const platform::gdi::Dib& dib = picture->dib();
  const int top = fromBottom > 0 ? cell.bottom - fromBottom : cell.top;
  for (int y = std::max(0, top); y < std::min(cell.bottom, dib.height()); ++y)
    for (int x = std::max(0, static_cast<int>(cell.left)); x < std::min(cell.right, dib.width()); ++x)
      pixels.push_back(dib.pixel(x, y));
  return pixels;
}

// The frame number the picture in a member's pane shows: the counter of the recorded mark,
// read where the member's picture lies in its pane (scaled to fit, centred).
uint32_t PaneMark(CThumbnailDoc& sync, CLuvexDoc& member) {
  const std::shared_ptr<platform::gdi::Bitmap> picture = sync.GetFrameBitmapShared();
  const std::shared_ptr<platform::gdi::Bitmap> source = member.GetFrameBitmapShared();
  platform::gdi::RECT cell{};
  if (!picture || !source || source->width() <= 0 || source->height() <= 0 || !sync.GetMemberRect(&member, &cell))
    return ~0u;
  const int width = cell.right - cell.left, height = cell.bottom - cell.top;
  const float scale = std::min(static_cast<float>(width) / source->width(), static_cast<float>(height) / source->height());
  const int w = static_cast<int>(source->width() * scale), h = static_cast<int>(source->height() * scale);
  const int left = cell.left + (width - w) / 2, top = cell.top + (height - h) / 2;
  return CountedMark(picture->dib(), platform::gdi::RECT{left, top, left + w, top + h});
}

// Each member's pane shows the recorded frame of the sync display's frame number.
void ExpectPanesShowFrame(CThumbnailDoc& sync, const std::vector<CLuvexDoc*>& members, int frame) {
  for (size_t i = 0; i < members.size(); ++i)
    EXPECT_EQ(PaneMark(sync, *members[i]), static_cast<uint32_t>(frame)) << "pane " << i + 1 << " at frame " << frame;
}

// A JD recording of `frames` frames of width x height pixels as the JD stand-in records it
// (frame f shows the mark of f), written to `path`.
std::string WriteStandInRecording(const fs::path& path, int width, int height, int frames) {
  v3cam::Options options;
  options.jdWidth = width;
  options.jdHeight = height;
  options.jdFramesPerBlock = frames;
  const std::vector<std::uint8_t> bytes = v3cam::JdRecording(options);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// A JD burst recording whose blocks hold `blockFrames` frames each, as the JD stand-in records
// it (the recording's frames carry their marks counted over all blocks).
std::string WriteStandInBurst(const fs::path& path, int width, int height, const std::vector<int>& blockFrames) {
  v3cam::Options options;
  options.jdWidth = width;
  options.jdHeight = height;
  options.jdMode = v3cam::JdMode::kBurst;
  options.jdBlocks = static_cast<int>(blockFrames.size());
  options.jdBlockFrames = blockFrames;
  const std::vector<std::uint8_t> bytes = v3cam::JdRecording(options);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// How the main window's windows lie: maximised or not, and where.
struct WindowPlace {
  bool maximized = false;
  QRect geometry;
  bool operator==(const WindowPlace&) const = default;
};
WindowPlace PlaceOf(const CLuvexDoc* doc) {
  QMdiSubWindow* window = doc->GetViewFrame();
  if (!window) return {};
  return WindowPlace{window->isMaximized(), window->isMaximized() ? window->normalGeometry() : window->geometry()};
}

// Clicks a button of the playback bar once it can be clicked.
bool ClickBarButton(int id) {
  return WaitFor([id] {
    QWidget* button = PlayBar() ? PlayBar()->Control(id) : nullptr;
    if (!button || !button->isEnabled() || !button->isVisible()) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
  }, kStepLimit);
}

std::string CurrentFrameText() {
  auto* edit = qobject_cast<QLineEdit*>(PlayBar()->Control(CToolBarjd::IDC_CURRENT_FRAME));
  return edit ? edit->text().toStdString() : "no edit";
}

// View > Sync Display: the sync display opens in front, with every ticked document a pane.
CThumbnailDoc* OpenSyncDisplayFromMenu(size_t members) {
  EXPECT_TRUE(ClickMenuItemOnceEnabled(kSyncDisplayCommand));
  CThumbnailDoc* sync = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    sync = SyncInFront();
    return sync && Frame().isEnabled() && !sync->busy.load();
  }, kStepLimit)) << "the sync display is not the window in front (" << OpenSyncDisplays() << " open)";
  if (sync) EXPECT_EQ(sync->Members().size(), members);
  return sync;
}

class SyncDisplayRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The playback bar counts frames; the sync display shows times all the same.
    keptFrameDisplay_ = App().options.option.frameDisp;
    App().options.option.frameDisp = 0;
  }
  void TearDown() override {
    Manager().runOpenFileDialog = nullptr;
    Manager().OnCloseAll();
    QApplication::processEvents();
    App().options.option.frameDisp = keptFrameDisplay_;
  }
  CLuvexDoc* OpenThroughMenu(const std::string& path) {
    Manager().runOpenFileDialog = [path](std::vector<std::string>& chosen) {
      chosen = {path};
      return true;
    };
    EXPECT_TRUE(ClickMenuItemOnceEnabled(57601));
    EXPECT_TRUE(WaitFor([&] {
      return Manager().ActiveDocument() && Manager().ActiveDocument()->GetFullPath() == path;
    }));
    return Manager().ActiveDocument();
  }

  platform::window::MessageBoxScript boxes;
  fs::path folder;

 private:
  int keptFrameDisplay_ = 0;
};

// Two recordings of different pictures: the sync display comes in front and lists nothing of
// its own in the camera list; Step Forward and Play move both panes' pictures with the members,
// and the position edit gives the sync display's time. The command again ends it, also when
// another window is in front, so no second sync display takes the first one in.
TEST_F(SyncDisplayRoad, TwoRecordingsStepAndPlayInEveryPane) {
  const std::string first = WriteStandInRecording(folder / "ramp.pkv", 128, 96, 20);
  const std::string second = WriteStandInRecording(folder / "wide.pkv", 192, 64, 20);
  CLuvexDoc* a = OpenThroughMenu(first);
  CLuvexDoc* b = OpenThroughMenu(second);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(CameraList()->RowCount(), 2);

  // The panes are labelled with the recordings' names, not their windows' titles.
  EXPECT_EQ(a->GetDisplayName(), "ramp");
  EXPECT_EQ(b->GetDisplayName(), "wide");
  QApplication::processEvents();
  const WindowPlace placeA = PlaceOf(a), placeB = PlaceOf(b);
  ASSERT_TRUE(CameraList()->isEnabled() && Frame().ZeloBar()->isEnabled());

  CThumbnailDoc* sync = OpenSyncDisplayFromMenu(2);
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(CameraList()->RowCount(), 2) << "the sync display took a row of the camera list";
  EXPECT_EQ(CameraList()->CheckedCount(), 2);
  // The camera list bar and the multi-camera control bar rest while it is in front.
  EXPECT_FALSE(CameraList()->isEnabled());
  EXPECT_FALSE(Frame().ZeloBar()->isEnabled());
  const int rate = sync->GetRecordRate();
  ASSERT_GT(rate, 0);

  const auto panes = [&] { return std::pair{Pixels(*sync, a), Pixels(*sync, b)}; };
  const auto before = panes();
  ASSERT_FALSE(before.first.empty());
  EXPECT_NE(before.first, before.second);
  ExpectPanesShowFrame(*sync, {a, b}, 0);
  ASSERT_TRUE(ClickBarButton(CToolBarjd::IDC_STEP_FORWARD));
  ASSERT_TRUE(WaitFor([&] { return sync->GetCurrentPos().frame == 1 && !sync->busy.load(); }, kStepLimit));
  QApplication::processEvents();
  const auto stepped = panes();
  EXPECT_NE(stepped.first, before.first) << "the first pane stayed as it was";
  EXPECT_NE(stepped.second, before.second) << "the second pane stayed as it was";
  EXPECT_EQ(a->GetCurrentPos().frame, 1);
  EXPECT_EQ(b->GetCurrentPos().frame, 1);
  ExpectPanesShowFrame(*sync, {a, b}, 1);
  // The edit gives the time of frame 1 in seconds, not the frame number.
  EXPECT_DOUBLE_EQ(std::stod(CurrentFrameText()), 1.0 / rate) << CurrentFrameText();
  Screenshot(Frame(), "road_sync_display_recordings.png");

  ASSERT_TRUE(ClickBarButton(CToolBarjd::IDC_PLAY));
  ASSERT_TRUE(WaitFor([&] { return sync->GetCurrentPos().frame >= 5; }, kStepLimit)) << sync->GetCurrentPos().frame;
  ASSERT_TRUE(ClickBarButton(CToolBarjd::IDC_STOP));
  ASSERT_TRUE(WaitFor([&] { return !sync->IsPlayActive() && !sync->busy.load(); }, kStepLimit));
  const auto played = panes();
  EXPECT_NE(played.first, stepped.first);
  EXPECT_NE(played.second, stepped.second);
  EXPECT_EQ(a->GetCurrentPos().frame, sync->GetCurrentPos().frame);
  EXPECT_EQ(b->GetCurrentPos().frame, sync->GetCurrentPos().frame);
  ExpectPanesShowFrame(*sync, {a, b}, sync->GetCurrentPos().frame);

  // A recording's window brought to the front: the command ends the sync display from there
  // too, rather than opening a second one.
  Frame().MdiArea()->setActiveSubWindow(a->GetViewFrame());
  ASSERT_TRUE(WaitFor([&] { return Manager().ActiveDocument() == a; }, kStepLimit));
  EXPECT_TRUE(CameraList()->isEnabled());
  EXPECT_TRUE(Frame().ZeloBar()->isEnabled());
  // Ctrl+Y, as a user ends it.
  TypeKey(Qt::Key_Y);
  ASSERT_TRUE(WaitFor([] { return OpenSyncDisplays() == 0 && Frame().isEnabled(); }, kStepLimit));
  EXPECT_EQ(CameraList()->RowCount(), 2);
  QApplication::processEvents();
  // The recordings' windows lie as they did before.
  EXPECT_EQ(PlaceOf(a), placeA) << "maximised " << PlaceOf(a).maximized;
  EXPECT_EQ(PlaceOf(b), placeB) << "maximised " << PlaceOf(b).maximized;
  EXPECT_TRUE(CameraList()->isEnabled());
  EXPECT_TRUE(Frame().ZeloBar()->isEnabled());
  ASSERT_NE(OpenSyncDisplayFromMenu(2), nullptr);
  EXPECT_TRUE(boxes.calls().empty());
}

// A burst recording whose second block is twice as long as its first beside a plain one: at
// every Step Forward, through the first block and into the second, each pane shows the frame of
// the display's time in its recording's block (the burst's blocks each timed from their own
// start), or the placeholder where the recording has no frame then; the pixels of every pane
// change with each Step while it has frames.
TEST_F(SyncDisplayRoad, ABurstOfUnequalBlocksBesideAPlainRecordingStepsInEveryPane) {
  const std::string burst = WriteStandInBurst(folder / "burst.pkv", 128, 96, {4, 8});
  const std::string plain = WriteStandInRecording(folder / "plain.pkv", 128, 96, 6);
  CLuvexDoc* b = OpenThroughMenu(burst);
  CLuvexDoc* p = OpenThroughMenu(plain);
  ASSERT_TRUE(b && p);
  ASSERT_EQ(b->GetBlockList().kind, SBILIST::kBurst);
  CThumbnailDoc* sync = OpenSyncDisplayFromMenu(2);
  ASSERT_NE(sync, nullptr);
  ASSERT_EQ(sync->GetBlockList().GetCount(), 2);

  // What each pane shows at each of the display's positions: the recorded frame's mark, or -1
  // for the placeholder. Block 0: the burst's 4 frames (marks 0..3) and the plain recording's 6;
  // block 1: the burst's 8 frames (marks 4..11), the plain recording has none.
  struct Step {
    FramePos at;
    int burstMark, plainMark;
  };
  std::vector<Step> steps;
  for (int f = 0; f < 6; ++f) steps.push_back({FramePos{0, f}, f < 4 ? f : -1, f});
  for (int f = 0; f < 8; ++f) steps.push_back({FramePos{1, f}, 4 + f, -1});

  // Each pane's placeholder as first seen (the labels differ): later ones must be the same.
  std::map<const CLuvexDoc*, std::vector<platform::gdi::COLORREF>> placeholders;
  std::pair<std::vector<platform::gdi::COLORREF>, std::vector<platform::gdi::COLORREF>> last;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    if (i > 0) {
      ASSERT_TRUE(ClickBarButton(CToolBarjd::IDC_STEP_FORWARD)) << "step " << i;
      ASSERT_TRUE(WaitFor([&] { return sync->GetCurrentPos() == step.at && !sync->busy.load(); }, kStepLimit))
          << "step " << i << " stands at " << sync->GetCurrentPos().block << "/" << sync->GetCurrentPos().frame;
    }
    QApplication::processEvents();
    ASSERT_EQ(sync->GetCurrentPos(), step.at) << "step " << i;
    const auto now = std::pair{Pixels(*sync, b), Pixels(*sync, p)};
    const auto expectPane = [&](CLuvexDoc* member, int mark, const std::vector<platform::gdi::COLORREF>& pixels,
                                const std::vector<platform::gdi::COLORREF>& before, const char* name) {
      if (mark < 0) {
        auto [seen, first] = placeholders.emplace(member, pixels);
        if (!first) EXPECT_EQ(pixels, seen->second) << name << " shows no placeholder at step " << i;
        else if (i > 0) EXPECT_NE(pixels, before) << name << " kept its last picture at step " << i;
        return;
      }
      EXPECT_EQ(PaneMark(*sync, *member), static_cast<uint32_t>(mark)) << name << " at step " << i;
      if (i > 0) EXPECT_NE(pixels, before) << name << "'s pane stayed as it was at step " << i;
      if (placeholders.count(member)) EXPECT_NE(pixels, placeholders[member]) << name << " at step " << i;
    };
    expectPane(b, step.burstMark, now.first, last.first, "the burst");
    expectPane(p, step.plainMark, now.second, last.second, "the plain recording");
    last = now;
    if (i == 9) Screenshot(Frame(), "road_sync_display_burst.png");
  }

  ASSERT_TRUE(ClickMenuItemOnceEnabled(kSyncDisplayCommand));
  ASSERT_TRUE(WaitFor([] { return OpenSyncDisplays() == 0 && Frame().isEnabled(); }, kStepLimit));
  EXPECT_TRUE(boxes.calls().empty());
}

// The two heads of a QV camera that has recorded: each head a pane labelled with its camera
// number; Step Forward and Play move the camera to the sync display's frame and both panes show
// new pictures.
class SyncCameraRoad : public SyncDisplayRoad {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SyncDisplayRoad::SetUp());
    ASSERT_NO_FATAL_FAILURE(de5.Start());
    qv = de5.qv.get();
  }
  void TearDown() override {
    SyncDisplayRoad::TearDown();
    de5.End();
  }
  void OpenHeads() {
    ASSERT_NO_FATAL_FAILURE(de5.Open());
    heads = de5.heads;
  }

  // VIEW, ARM and the trigger from the camera's window: both heads record.
  void Record() {
    auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(ClickMenuItemOnceEnabled(kViewArmCommand));
    ASSERT_TRUE(WaitFor([&] { return bar->AllDocsInState("VIEW", -1) && Frame().isEnabled(); }, kStepLimit));
    ASSERT_TRUE(ClickMenuItemOnceEnabled(kViewArmCommand));
    ASSERT_TRUE(WaitFor([&] { return bar->AllDocsInState("ARM", -1); }, kStepLimit));
    ASSERT_TRUE(ClickMenuItemOnceEnabled(kTriggerCommand));
    ASSERT_TRUE(WaitFor([&] {
      for (CDevCtlDoc* doc : heads)
        if (!doc->IsStateReady() || doc->IsMemoryEmpty()) return false;
      return Frame().isEnabled();
    }, kStepLimit));
  }

  De5Heads de5;
  v6cam::V6Camera* qv = nullptr;
  std::vector<CDevCtlDoc*> heads;
};

TEST_F(SyncCameraRoad, TwoHeadsStepAndPlayInEveryPane) {
  ASSERT_NO_FATAL_FAILURE(OpenHeads());
  ASSERT_NO_FATAL_FAILURE(Record());
  CThumbnailDoc* sync = OpenSyncDisplayFromMenu(2);
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(CameraList()->RowCount(), 2);
  ASSERT_FALSE(sync->GetBlockList().blocks.empty()) << "the recording of the READY heads gives no range";
  // The labels tell the heads apart.
  EXPECT_NE(Pixels(*sync, heads[0], kLabelRows), Pixels(*sync, heads[1], kLabelRows));

  const auto panes = [&] { return std::pair{Pixels(*sync, heads[0]), Pixels(*sync, heads[1])}; };
  const auto before = panes();
  ASSERT_FALSE(before.first.empty());
  const std::vector<CLuvexDoc*> members(heads.begin(), heads.end());
  ExpectPanesShowFrame(*sync, members, 0);
  ASSERT_TRUE(ClickBarButton(CToolBarjd::IDC_STEP_FORWARD));
  ASSERT_TRUE(WaitFor([&] { return sync->GetCurrentPos().frame == 1 && !sync->busy.load(); }, kStepLimit));
  QApplication::processEvents();
  const auto stepped = panes();
  EXPECT_NE(stepped.first, before.first) << "the first head's pane stayed as it was";
  EXPECT_NE(stepped.second, before.second) << "the second head's pane stayed as it was";
  ExpectPanesShowFrame(*sync, members, 1);
  for (int head : {1, 5})
    EXPECT_TRUE(WaitFor([&] { return qv->tt.Value(head, "P_CURFN") == "0 1"; }, kStepLimit))
        << "head " << head << " was not moved to the step's frame: " << qv->tt.Value(head, "P_CURFN");
  Screenshot(Frame(), "road_sync_display_cameras.png");

  ASSERT_TRUE(ClickBarButton(CToolBarjd::IDC_PLAY));
  ASSERT_TRUE(WaitFor([&] { return sync->GetCurrentPos().frame >= 4; }, kStepLimit)) << sync->GetCurrentPos().frame;
  ASSERT_TRUE(ClickBarButton(CToolBarjd::IDC_STOP));
  ASSERT_TRUE(WaitFor([&] { return !sync->IsPlayActive() && !sync->busy.load(); }, kStepLimit));
  const auto played = panes();
  EXPECT_NE(played.first, stepped.first);
  EXPECT_NE(played.second, stepped.second);
  ExpectPanesShowFrame(*sync, members, sync->GetCurrentPos().frame);
  const std::string shown = "0 " + std::to_string(sync->GetCurrentPos().frame);
  for (int head : {1, 5})
    EXPECT_TRUE(WaitFor([&] { return qv->tt.Value(head, "P_CURFN") == shown; }, kStepLimit))
        << "head " << head << " shows " << qv->tt.Value(head, "P_CURFN") << ", the display " << shown;

  ASSERT_TRUE(ClickMenuItemOnceEnabled(kSyncDisplayCommand));
  ASSERT_TRUE(WaitFor([] { return OpenSyncDisplays() == 0 && Frame().isEnabled(); }, kStepLimit));
  for (const auto& call : boxes.calls()) ADD_FAILURE() << "a box: " << call.text;
}

// A head that refuses to move keeps showing the frame before: its pane shows the placeholder,
// never that picture as the frame asked for, and the program's error log names the head and
// the frame.
TEST_F(SyncCameraRoad, AHeadThatDoesNotShowTheFrameIsToldInTheErrorLog) {
  ASSERT_NO_FATAL_FAILURE(OpenHeads());
  ASSERT_NO_FATAL_FAILURE(Record());
  CThumbnailDoc* sync = OpenSyncDisplayFromMenu(2);
  ASSERT_NE(sync, nullptr);
  const fs::path errorLog = ProgramRoot() / "prog" / "PelmoraError.log";
  const auto logText = [&] {
    std::ifstream in(errorLog);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string logBefore = logText();
  const auto before = Pixels(*sync, heads[0]);
  ASSERT_FALSE(before.empty());

  qv->faults.refuse = true;
  ASSERT_TRUE(ClickBarButton(CToolBarjd::IDC_STEP_FORWARD));
  // Each head waits its live time-out for the frame that does not come, one after the other.
  const auto stepLimit = kStepLimit + heads.size() * std::chrono::milliseconds(ZeloV5DocOptions{}.liveTimeoutMs);
  ASSERT_TRUE(WaitFor([&] { return sync->GetCurrentPos().frame == 1 && !sync->busy.load(); }, stepLimit));
  qv->faults.refuse = false;
  QApplication::processEvents();
  EXPECT_NE(Pixels(*sync, heads[0]), before) << "the head's old picture passed for the frame";
  EXPECT_NE(PaneMark(*sync, *heads[0]), 0u);
  const std::string written = logText().substr(std::min(logBefore.size(), logText().size()));
  for (CDevCtlDoc* head : heads) {
    const std::string line = "CAMERA, CThumbnailDoc, " + head->GetDisplayName() +
                             ": the camera did not show frame 1 of block 0; its cell shows the placeholder";
    EXPECT_NE(written.find(line), std::string::npos) << line << "\nin:\n" << written;
  }

  ASSERT_TRUE(ClickMenuItemOnceEnabled(kSyncDisplayCommand));
  ASSERT_TRUE(WaitFor([] { return OpenSyncDisplays() == 0 && Frame().isEnabled(); }, kStepLimit));
}

}  // namespace
}  // namespace pelmora::road


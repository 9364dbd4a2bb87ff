#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QRadioButton>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <thread>
#include <vector>

#include "pelmora/docview/CmdTarget.h"
#include "pelmora/docview/DocTemplate.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/WaveLink.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/syncdisplay/SyncDisplay.h"
#include "pelmora/syncdisplay/ThmbLayoutSetDlg.h"
#include "pelmora/syncdisplay/ThumbnailChildFrame.h"
#include "pelmora/syncdisplay/ThumbnailDoc.h"
#include "pelmora/syncdisplay/ThumbnailView.h"
#include "pelmora/timezero/tests/BlockDoc.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
namespace pg = platform::gdi;
namespace pw = platform::window;
using testkit::BlockDoc;

// A camera member: a recording with a camera state, counting its live switches.
class CameraBlockDoc : public BlockDoc, public ISyncDisplayCamera {
 public:
  bool IsCameraConnected() override { return true; }
  std::string GetStateString() override { return state; }
  bool IsPlaybackUnavailable() override { return false; }
  // The camera shows the frame: the document stands at it.
  int ShowRecordedFrame(const FramePos& pos) override {
    if (!showsFrames) return 0;
    ReadFrameAt(pos);
    return 1;
  }
  int SetPkvdLive(bool on, bool) override {
    (on ? liveOn : liveOff)++;
    if (on && refreshing) ++liveOnWhileRefreshing;
    if (onLive) onLive();
    return 1;
  }
  bool NeedsLiveThinning() override { return thinning; }
  void DiscardLiveFrames(int, int count) override { discarded += count; }
  bool IsTickMaster() override { return tickMaster; }
  void SetSyncRefreshing(bool on) override { refreshing = on; }

  std::string state = "VIEW";
  bool showsFrames = true;  // false: the camera does not move (it answers 0)
  std::function<void()> onLive;
  bool thinning = false;
  bool tickMaster = true;
  bool refreshing = false;
  int liveOn = 0, liveOff = 0, discarded = 0, liveOnWhileRefreshing = 0;
};

// A waveform link that notes where its time cursor was put.
class CursorLink : public IWaveLink {
 public:
  std::string GetName() const override { return "cursor.vwf"; }
  int Attach(CLuvexDoc*) override { return ++users; }
  int Detach(CLuvexDoc*) override { return --users; }
  void SetTime(double ms) override { times.push_back(ms); }
  void SetTimeOriginSample(std::int32_t) override {}
  void Reset() override { ++resets; }
  int ApplyGraphSetting(const GraphConfig&) override { return 0; }
  int users = 0;
  int resets = 0;
  std::vector<double> times;
};

class SyncDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("syncdisplay_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    world_ = std::make_unique<testkit::DocViewWorld>(dir_.string());
    world_->manager->SetDocumentKind(kTmplPkvd, testkit::BlockDocKind());
    InstallSyncDisplay(*world_->manager);
  }
  void TearDown() override {
    world_.reset();
    fs::remove_all(dir_);
  }
  BlockDoc* OpenDoc(const std::string& name, int rate, int32_t start, int32_t end) {
    auto* doc = static_cast<BlockDoc*>(world_->Open(name, 100));
    EXPECT_NE(doc, nullptr);
    doc->SetBlocks(SBILIST::kSingle, {{0, start, end}}, rate);
    return doc;
  }
  // A camera document (kind 6) of frames 0 .. 99 at 1000 fps, opened after the file documents.
  CameraBlockDoc* OpenCameraDoc() {
    DocKind cameras = testkit::BlockDocKind();
    cameras.createDocument = [] { return std::make_unique<CameraBlockDoc>(); };
    world_->manager->SetDocumentKind(kTmplPkvd, cameras);
    auto* camera = dynamic_cast<CameraBlockDoc*>(OpenDoc("camera.pkv", 1000, 0, 99));
    EXPECT_NE(camera, nullptr);
    if (camera) camera->docType = 6;
    return camera;
  }
  void Activate(CLuvexDoc* doc) {
    world_->frame->MdiArea()->setActiveSubWindow(doc->GetViewFrame());
    QApplication::processEvents();
  }
  fs::path OutputFolder() const {
    const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
    const fs::path folder = out ? fs::path(out) : dir_ / "out";
    fs::create_directories(folder);
    return folder;
  }

  fs::path dir_;
  std::unique_ptr<testkit::DocViewWorld> world_;
};

TEST_F(SyncDisplayTest, ThreeDocumentsAtDifferentRatesStepOnOneTimeAxis) {
  // 1000, 500 and 250 frames per second; the third starts 100 ms after the others' zero.
  BlockDoc* fast = OpenDoc("fast.pkv", 1000, -200, 799);
  BlockDoc* middle = OpenDoc("middle.pkv", 500, -100, 399);
  BlockDoc* slow = OpenDoc("slow.pkv", 250, 25, 199);
  Activate(fast);
  fast->SetCurrentPos({0, 0});
  CThumbnailDoc* sync = OpenSyncDisplay(*world_->manager, ChooseSyncGrid(3, 0, 4, 4, 16), {fast, middle, slow});
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(sync->GetDocType(), 9);
  EXPECT_EQ(sync->GetTitle(), "Sync Display");
  EXPECT_EQ(world_->manager->ActiveDocument(), sync);
  EXPECT_EQ(sync->GetColumns(), 2);
  EXPECT_EQ(sync->GetRows(), 2);
  ASSERT_EQ(sync->Members().size(), 3u);
  // The time axis runs at the active document's rate over the union of the members' times.
  EXPECT_EQ(sync->GetRecordRate(), 1000);
  EXPECT_EQ(sync->GetFirstPos(), (FramePos{0, -200}));
  EXPECT_EQ(sync->GetLastPos(), (FramePos{0, 799}));

  // 300 ms: frame 300, 150 and 75.
  ASSERT_EQ(sync->Seek({0, 300}), 1);
  EXPECT_EQ(sync->GetCurrentPos(), (FramePos{0, 300}));
  EXPECT_EQ(fast->GetCurrentPos(), (FramePos{0, 300}));
  EXPECT_EQ(middle->GetCurrentPos(), (FramePos{0, 150}));
  EXPECT_EQ(slow->GetCurrentPos(), (FramePos{0, 75}));

  // 40 ms: the slow recording has no frame yet and keeps its frame; the others follow.
  const int slowReads = slow->reads.load();
  ASSERT_EQ(sync->Seek({0, 40}), 1);
  EXPECT_EQ(middle->GetCurrentPos(), (FramePos{0, 20}));
  EXPECT_EQ(slow->reads.load(), slowReads);
  EXPECT_EQ(slow->GetCurrentPos(), (FramePos{0, 75}));

  // The composite holds the three cells and an empty fourth one.
  std::shared_ptr<pg::Bitmap> composite = sync->GetFrameBitmapShared();
  ASSERT_TRUE(composite);
  pg::RECT fourth{};
  EXPECT_FALSE(sync->GetMemberRect(nullptr, &fourth));
  pg::RECT cell{};
  ASSERT_TRUE(sync->GetMemberRect(middle, &cell));
  EXPECT_EQ(sync->MemberAt(pg::POINT{cell.left + 2, cell.top + 2}), middle);
  EXPECT_EQ(composite->dib().pixel(composite->width() - 3, composite->height() - 3), CThumbnailDoc::kBackground);

  // Playing moves every member through the multi-document player.
  fast->SetCurrentPos({0, 0});
  ASSERT_EQ(sync->Seek({0, 0}), 1);
  sync->SetPlayRateValue(120);
  ASSERT_EQ(sync->Play(), 0);
  ASSERT_TRUE(testkit::WaitFor([&] { return sync->GetCurrentPos().frame >= 110; }));
  sync->Stop();
  const FramePos reached = sync->GetCurrentPos();
  const double ms = sync->FrameToTime(reached.frame, 1000);
  EXPECT_EQ(middle->GetCurrentPos().frame, middle->TimeToFrame(ms, 500));
  EXPECT_EQ(slow->GetCurrentPos().frame, slow->TimeToFrame(ms, 250));
  EXPECT_GT(slow->GetCurrentPos().frame, 25);

  // A screenshot of the sync display at 300 ms.
  ASSERT_EQ(sync->Seek({0, 300}), 1);
  QApplication::processEvents();
  world_->frame->grab().save(QString::fromStdString((OutputFolder() / "sync-display.png").string()));

  // Ending it puts the members back where they were, except the one brought up.
  sync->memberToRestore = middle;
  ASSERT_TRUE(EndSyncDisplay(*world_->manager));
  QApplication::processEvents();
  EXPECT_EQ(fast->GetCurrentPos(), (FramePos{0, 0}));
  EXPECT_EQ(slow->GetCurrentPos(), (FramePos{0, 25}));
  EXPECT_EQ(middle->GetCurrentPos(), (FramePos{0, 150}));
  EXPECT_EQ(world_->manager->ActiveDocument(), middle);
  EXPECT_FALSE(world_->manager->IsThumbnailDocOpen());
}

TEST_F(SyncDisplayTest, BlockLimitsOfAFasterMemberAreRoundedToTheSyncRate) {
  BlockDoc* slow = OpenDoc("a.pkv", 500, -101, 299);
  BlockDoc* fast = OpenDoc("b.pkv", 1000, -201, 601);
  Activate(slow);
  CThumbnailDoc* sync = OpenSyncDisplay(*world_->manager, ChooseSyncGrid(2, 0, 4, 4, 16), {slow, fast});
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(sync->GetColumns(), 2);
  EXPECT_EQ(sync->GetRows(), 1);
  EXPECT_EQ(sync->GetRecordRate(), 500);
  // The faster member's -201..601 becomes -202..600 (multiples of 2): -202 ms .. 600 ms.
  EXPECT_EQ(sync->GetFirstPos(), (FramePos{0, -101}));
  EXPECT_EQ(sync->GetLastPos(), (FramePos{0, 300}));
}

TEST_F(SyncDisplayTest, TheGridTakesAtMostItsCellsAndBlocksLineUpByNumber) {
  std::vector<CLuvexDoc*> docs;
  for (int i = 0; i < 5; ++i) {
    auto* doc = static_cast<BlockDoc*>(world_->Open("d" + std::to_string(i) + ".pkv", 100));
    // Every document's first valid block is its block 1: sync block 0 shows member block 1.
    doc->SetBlocks(SBILIST::kMultiTrigger, {{0, 0, -1}, {1, 0, 99}, {2, 0, 49}}, 1000);
    docs.push_back(doc);
  }
  CThumbnailDoc* sync = OpenSyncDisplay(*world_->manager, SyncGrid{2, 2}, docs);
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(sync->Members().size(), 4u);
  EXPECT_EQ(sync->BlockOffset(docs[0]), 1);
  EXPECT_EQ(sync->GetBlockList().kind, SBILIST::kMultiTrigger);
  ASSERT_EQ(sync->GetBlockList().GetCount(), 2);
  ASSERT_EQ(sync->Seek({1, 20}), 1);
  EXPECT_EQ(docs[3]->GetCurrentPos(), (FramePos{2, 20}));
  EXPECT_EQ(docs[4]->GetCurrentPos(), (FramePos{0, 0}));  // not a member: not moved

  // The cells follow each other row by row, one pixel apart.
  pg::RECT a{}, b{}, c{};
  ASSERT_TRUE(sync->GetMemberRect(docs[0], &a));
  ASSERT_TRUE(sync->GetMemberRect(docs[1], &b));
  ASSERT_TRUE(sync->GetMemberRect(docs[2], &c));
  EXPECT_EQ(a.left, 1);
  EXPECT_EQ(a.top, 1);
  EXPECT_EQ(b.left, a.right + 1);
  EXPECT_EQ(c.top, a.bottom + 1);
  EXPECT_EQ(sync->MemberAt(pg::POINT{0, 0}), nullptr);
}

// The sync display's frame as the player steps it, noting the position displays and redraws.
class PlayedFrameProbe : public CThumbnailChildFrame {
 public:
  void PlayTickUpdate(CLuvexDoc* document, double timeMs) override {
    times.push_back(timeMs);
    CThumbnailChildFrame::PlayTickUpdate(document, timeMs);
  }
  void RefreshDocument(CLuvexDoc* document) override {
    ++redraws;
    CThumbnailChildFrame::RefreshDocument(document);
  }
  std::vector<double> times;
  int redraws = 0;
};

// A played frame of block 0 moves the members and shows the position with its time in ms (the
// position display follows it, then the redraw); a frame of another block moves them and only
// redraws; without a document nothing is shown.
TEST_F(SyncDisplayTest, APlayedFrameOfBlockZeroShowsThePositionAndItsTime) {
  DocKind kind = ThumbnailKind(*world_->manager);
  kind.createFrame = [] { return new PlayedFrameProbe(); };
  world_->manager->SetDocumentKind(kTmplThumbnail, kind);
  auto* doc = static_cast<BlockDoc*>(world_->Open("two-blocks.pkv", 100));
  doc->SetBlocks(SBILIST::kMultiTrigger, {{0, 0, 499}, {1, 0, 99}}, 500);
  CThumbnailDoc* sync = OpenSyncDisplay(*world_->manager, SyncGrid{1, 1}, {doc});
  ASSERT_NE(sync, nullptr);
  auto* frame = dynamic_cast<PlayedFrameProbe*>(sync->GetViewFrame());
  ASSERT_NE(frame, nullptr);
  frame->times.clear();
  frame->redraws = 0;

  EXPECT_EQ(frame->ShowPlayedFrame({0, 150}, sync), 1);
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{0, 150}));
  ASSERT_EQ(frame->times.size(), 1u);
  EXPECT_NEAR(frame->times[0], 300.0, 1e-6);  // frame 150 at 500 fps
  EXPECT_EQ(frame->redraws, 1);

  EXPECT_EQ(frame->ShowPlayedFrame({1, 20}, sync), 1);
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{1, 20}));
  EXPECT_EQ(frame->times.size(), 1u);
  EXPECT_EQ(frame->redraws, 2);

  EXPECT_EQ(frame->ShowPlayedFrame({0, 10}, nullptr), 0);
  EXPECT_EQ(frame->redraws, 2);
}

// Opening the sync display stops a member whose playback another source drives (its
// tick-master flag clear) and clears its loop flag; a member playing by its own tick plays on.
// A camera's flag is the camera's own.
TEST_F(SyncDisplayTest, OpeningStopsOnlyMembersThatDoNotPlayByTheirOwnTick) {
  BlockDoc* driven = OpenDoc("driven.pkv", 1000, 0, 99);
  BlockDoc* ticking = OpenDoc("ticking.pkv", 1000, 0, 99);
  CameraBlockDoc* camera = OpenCameraDoc();
  ASSERT_NE(camera, nullptr);
  camera->state = "READY";
  // The window in front is one the sync display stops anyway (a window that goes behind may
  // stop its own playback).
  Activate(driven);
  driven->frameDriven.store(0);
  for (CLuvexDoc* doc : std::vector<CLuvexDoc*>{driven, ticking, camera}) doc->SetLoopPlaying(true);
  ASSERT_TRUE(driven->IsPlayActive() && ticking->IsPlayActive() && camera->IsPlayActive());
  CThumbnailDoc* sync = OpenSyncDisplay(*world_->manager, SyncGrid{3, 1}, {driven, ticking, camera});
  ASSERT_NE(sync, nullptr);
  EXPECT_FALSE(driven->IsPlayActive());
  EXPECT_EQ(driven->playRequested.load(), 0);
  EXPECT_TRUE(ticking->IsPlayActive());
  for (CLuvexDoc* doc : std::vector<CLuvexDoc*>{ticking, camera}) doc->SetLoopPlaying(false);
  ASSERT_TRUE(EndSyncDisplay(*world_->manager));
  // A camera played by the computer (its flag clear) is stopped too.
  camera->tickMaster = false;
  Activate(driven);
  camera->SetLoopPlaying(true);
  ASSERT_NE(OpenSyncDisplay(*world_->manager, SyncGrid{3, 1}, {driven, ticking, camera}), nullptr);
  EXPECT_FALSE(camera->IsPlayActive());
}

// A T=0 change moves the members' block lists: the sync display merges them again and puts the
// waveforms' cursors at the position it shows, rather than taking them away.
TEST_F(SyncDisplayTest, ATimeZeroChangePutsTheWaveformCursorsAtTheShownPosition) {
  BlockDoc* wave = OpenDoc("wave.pkv", 1000, 0, 99);
  BlockDoc* plain = OpenDoc("plain.pkv", 1000, 0, 99);
  CursorLink link;
  wave->CLuvexDoc::waveLink = &link;
  CThumbnailDoc* sync = OpenSyncDisplay(*world_->manager, SyncGrid{2, 1}, {wave, plain});
  ASSERT_NE(sync, nullptr);
  ASSERT_TRUE(sync->HasWaveData());
  ASSERT_EQ(sync->Seek({0, 40}), 1);
  link.times.clear();
  link.resets = 0;
  sync->RefreshRange();
  EXPECT_EQ(link.resets, 0);
  ASSERT_EQ(link.times.size(), 1u);
  EXPECT_DOUBLE_EQ(link.times[0], sync->FrameToTime(sync->GetCurrentPos().frame, sync->GetRecordRate()));
  ASSERT_TRUE(EndSyncDisplay(*world_->manager));
  QApplication::processEvents();
  wave->CLuvexDoc::waveLink = nullptr;
}

// Each pane is labelled with its document's name and base name: a recording's label carries
// the file's name, not the window title with its orientation marks.
TEST_F(SyncDisplayTest, APaneIsLabelledWithTheFileNameNotTheWindowTitle) {
  BlockDoc* doc = OpenDoc("head5.pkv", 1000, 0, 99);
  doc->UpdateTitle();
  ASSERT_NE(doc->GetTitle().find("] - ["), std::string::npos) << doc->GetTitle();
  EXPECT_EQ(doc->GetDisplayName(), "head5");
}

TEST_F(SyncDisplayTest, RequestsDuringAMoveAreAskedAgainAndTheLastOneWins) {
  BlockDoc* a = OpenDoc("a.pkv", 1000, 0, 999);
  BlockDoc* b = OpenDoc("b.pkv", 1000, 0, 999);
  CThumbnailDoc* sync = OpenSyncDisplay(*world_->manager, SyncGrid{2, 1}, {a, b});
  ASSERT_NE(sync, nullptr);
  std::vector<FramePos> asked;
  sync->askPosition = [&](const FramePos& pos) { asked.push_back(pos); };
  // While busy a request only becomes the pending one.
  sync->busy.store(true);
  EXPECT_EQ(sync->SetCurrentPos({0, 500}), 0);
  EXPECT_EQ(a->GetCurrentPos().frame, 0);
  sync->busy.store(false);
  // A member that moves asks for a newer position meanwhile: the move ends by asking for it.
  a->readDelayMs.store(1);
  b->readDelayMs.store(1);
  sync->SetCurrentPos({0, 100});
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(b->GetCurrentPos().frame, 100);
  // Double-clicking outside every cell does nothing.
  auto* view = dynamic_cast<CThumbnailView*>(sync->GetLuvexView());
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->OnLButtonDblClk(0, pg::POINT{-50, -50}));
  EXPECT_EQ(sync->memberToRestore, nullptr);
}

TEST_F(SyncDisplayTest, PlayButtonsAreLockedWhileTheMembersMove) {
  BlockDoc* file = OpenDoc("file.pkv", 1000, 0, 99);
  CameraBlockDoc* camera = OpenCameraDoc();
  ASSERT_NE(camera, nullptr);
  camera->state = "READY";
  CThumbnailDoc* sync = OpenSyncDisplay(*world_->manager, SyncGrid{2, 1}, {file, camera});
  ASSERT_NE(sync, nullptr);
  auto* bar = dynamic_cast<CToolBarjd*>(world_->frame->ToolBar());
  ASSERT_NE(bar, nullptr);
  const int locked[] = {CToolBarjd::IDC_JUMP_START, CToolBarjd::IDC_STEP_BACK,    CToolBarjd::IDC_STOP,
                        CToolBarjd::IDC_PLAY,       CToolBarjd::IDC_STEP_FORWARD, CToolBarjd::IDC_JUMP_END,
                        CToolBarjd::IDC_VIEW_ARM,   CToolBarjd::IDC_JUMP_TRIGGER, CToolBarjd::IDC_SET_START,
                        CToolBarjd::IDC_SET_END};
  for (int id : locked) bar->EnableControl(id, true);
  // One button was disabled before the move: it must stay so afterwards.
  bar->EnableControl(CToolBarjd::IDC_JUMP_END, false);
  // The camera member waits for its live image and pumps messages meanwhile; among them may be
  // the idle update of the command elements (every 200 ms), which runs here on every switch.
  std::vector<int> enabledDuringMove;
  int moves = 0;
  camera->onLive = [&] {
    ++moves;
    QApplication::processEvents();
    world_->manager->UpdateCommandElements(world_->frame.get());
    for (int id : locked) {
      if (bar->IsControlEnabled(id)) enabledDuringMove.push_back(id);
    }
  };
  sync->SetCurrentPos({0, 40});
  EXPECT_GT(moves, 0);
  EXPECT_TRUE(enabledDuringMove.empty()) << "first button left enabled: " << enabledDuringMove.front();
  EXPECT_EQ(camera->GetCurrentPos().frame, 40);
  for (int id : locked) EXPECT_EQ(bar->IsControlEnabled(id), id != CToolBarjd::IDC_JUMP_END) << id;
  // A request turned away while busy locks nothing.
  camera->onLive = nullptr;
  sync->busy.store(true);
  bar->EnableControl(CToolBarjd::IDC_PLAY, true);
  sync->SetCurrentPos({0, 50});
  EXPECT_TRUE(bar->IsControlEnabled(CToolBarjd::IDC_PLAY));
  sync->busy.store(false);
}

TEST_F(SyncDisplayTest, CameraMembersMustBeReadyBeforePlaying) {
  BlockDoc* file = OpenDoc("file.pkv", 1000, 0, 99);
  CameraBlockDoc* camera = OpenCameraDoc();
  ASSERT_NE(camera, nullptr);
  CThumbnailDoc* sync = OpenSyncDisplay(*world_->manager, SyncGrid{2, 1}, {file, camera});
  ASSERT_NE(sync, nullptr);
  auto* frame = dynamic_cast<CThumbnailChildFrame*>(sync->GetViewFrame());
  ASSERT_NE(frame, nullptr);
  CCmdUI play(1037), step(1038), close(57602), sync1126(1126);
  frame->OnCmdMsg(1037, &play);
  frame->OnCmdMsg(1038, &step);
  frame->OnCmdMsg(57602, &close);
  frame->OnCmdMsg(1126, &sync1126);
  EXPECT_FALSE(play.IsEnabled());
  EXPECT_FALSE(step.IsEnabled());
  EXPECT_FALSE(close.IsEnabled());
  EXPECT_EQ(sync1126.GetCheck(), 1);
  EXPECT_TRUE(sync1126.IsEnabled());
  // A live camera's cell follows its live image: switched on (awaited), drawn and off again;
  // a split-display camera's stale images are dropped first.
  camera->thinning = true;
  camera->liveOn = camera->liveOff = 0;
  ASSERT_NE(world_->manager->Options(), nullptr);
  world_->manager->Options()->zelo.qv5LiveThrowFrame = 2;
  EXPECT_TRUE(frame->RefreshCameraMembers());
  EXPECT_EQ(camera->liveOn, 1);
  EXPECT_EQ(camera->liveOff, 1);
  EXPECT_EQ(camera->discarded, 2);
  // The camera carries the refreshing mark while its live image is switched on, and only then.
  EXPECT_EQ(camera->liveOnWhileRefreshing, 1);
  EXPECT_FALSE(camera->refreshing);
  camera->state = "READY";
  // A camera that is READY shows its recording: the refresh leaves it alone.
  EXPECT_TRUE(frame->RefreshCameraMembers());
  EXPECT_EQ(camera->liveOn, 1);
  CCmdUI playNow(1037), stepNow(1038);
  frame->OnCmdMsg(1037, &playNow);
  frame->OnCmdMsg(1038, &stepNow);
  EXPECT_TRUE(playNow.IsEnabled());
  EXPECT_TRUE(stepNow.IsEnabled());
  // The refresh timer runs only while the window is the active one.
  EXPECT_TRUE(frame->IsRefreshTimerRunning());
  Activate(file);
  EXPECT_FALSE(frame->IsRefreshTimerRunning());
}

// What the sync display writes to the error log.
class ErrorLines : public ISyncErrorLog {
 public:
  void Write(const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

// The pixels of a member's cell in the composite.
std::vector<pg::COLORREF> CellPixels(CThumbnailDoc& sync, CLuvexDoc* member) {
  std::vector<pg::COLORREF> pixels;
  pg::RECT cell{};
  std::shared_ptr<pg::Bitmap> composite = sync.GetFrameBitmapShared();
  if (!composite || !sync.GetMemberRect(member, &cell)) return pixels;
  for (int y = cell.top; y < cell.bottom; ++y)
    for (int x = cell.left; x < cell.right; ++x) pixels.push_back(composite->dib().pixel(x, y));
  return pixels;
}

// A camera member that does not move to the frame asked for keeps its old picture: its cell
// shows the placeholder, as for a time outside its recording, never that picture, and the
// error log says so once for a run of such frames.
TEST_F(SyncDisplayTest, ACameraMemberThatDidNotMoveShowsThePlaceholderAndIsLogged) {
  auto log = std::make_shared<ErrorLines>();
  world_->manager->SetDocumentKind(kTmplThumbnail, ThumbnailKind(*world_->manager, log));
  BlockDoc* file = OpenDoc("file.pkv", 1000, 0, 299);
  CameraBlockDoc* camera = OpenCameraDoc();
  ASSERT_NE(camera, nullptr);
  camera->state = "READY";
  CThumbnailDoc* sync = OpenSyncDisplay(*world_->manager, SyncGrid{2, 1}, {file, camera});
  ASSERT_NE(sync, nullptr);
  // 200 ms lies after the camera's 0 .. 99: the placeholder.
  ASSERT_EQ(sync->Seek({0, 200}), 1);
  const std::vector<pg::COLORREF> placeholder = CellPixels(*sync, camera);
  ASSERT_FALSE(placeholder.empty());
  ASSERT_EQ(sync->Seek({0, 40}), 1);
  ASSERT_NE(CellPixels(*sync, camera), placeholder);
  EXPECT_TRUE(log->lines.empty());

  camera->showsFrames = false;
  ASSERT_EQ(sync->Seek({0, 60}), 1);
  EXPECT_EQ(file->GetCurrentPos().frame, 60);
  EXPECT_EQ(camera->GetCurrentPos().frame, 40);
  EXPECT_EQ(CellPixels(*sync, camera), placeholder);
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_NE(log->lines[0].find(camera->GetDisplayName()), std::string::npos);
  EXPECT_NE(log->lines[0].find("did not show frame 60 of block 0"), std::string::npos);
  ASSERT_EQ(sync->Seek({0, 61}), 1);
  EXPECT_EQ(log->lines.size(), 1u);

  // Once it moves again its picture is back, and a later failure is told again.
  camera->showsFrames = true;
  ASSERT_EQ(sync->Seek({0, 70}), 1);
  EXPECT_NE(CellPixels(*sync, camera), placeholder);
  camera->showsFrames = false;
  ASSERT_EQ(sync->Seek({0, 80}), 1);
  EXPECT_EQ(log->lines.size(), 2u);
}

// A camera member waits for its picture with the event loop running, on the user-interface
// thread also while the player moves the members: a Stop clicked meanwhile must not wait there
// for the player, which waits for that picture.
TEST_F(SyncDisplayTest, AStopWhileACameraMemberWaitsForItsPictureEndsPlayback) {
  BlockDoc* file = OpenDoc("file.pkv", 1000, 0, 99);
  CameraBlockDoc* camera = OpenCameraDoc();
  ASSERT_NE(camera, nullptr);
  camera->state = "READY";
  CThumbnailDoc* sync = OpenSyncDisplay(*world_->manager, SyncGrid{2, 1}, {file, camera});
  ASSERT_NE(sync, nullptr);
  bool stopped = false;
  std::thread::id waitedOn;
  camera->onLive = [&] {
    if (stopped || !sync->IsPlayActive()) return;
    stopped = true;
    waitedOn = std::this_thread::get_id();
    sync->Stop();
  };
  sync->Play();
  QElapsedTimer timer;
  timer.start();
  while ((!stopped || sync->IsPlayActive()) && timer.elapsed() < 10000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(sync->IsPlayActive());
  EXPECT_EQ(waitedOn, std::this_thread::get_id()) << "the camera was asked from the player's thread";
}

TEST(SyncLayoutDialog, SpinsStayWithinTheirLimitsAndOkValidates) {
  CThmbLayoutSetDlg dialog;
  dialog.custom = 1;
  dialog.columns = 16;
  dialog.rows = 1;
  dialog.maximum = 16;
  dialog.OnInitDialog();
  auto* columns = dialog.findChild<QLineEdit*>("id1807");
  auto* rows = dialog.findChild<QLineEdit*>("id1765");
  ASSERT_TRUE(columns && rows);
  // Up (a delta of -1) at the maximum keeps it; down at 1 keeps 1.
  dialog.OnDeltaPos(CThmbLayoutSetDlg::kColumnsSpin, -1);
  EXPECT_EQ(columns->text(), "16");
  dialog.OnDeltaPos(CThmbLayoutSetDlg::kRowsSpin, 1);
  EXPECT_EQ(rows->text(), "1");
  dialog.OnDeltaPos(CThmbLayoutSetDlg::kRowsSpin, -1);
  EXPECT_EQ(rows->text(), "2");
  columns->setText("");
  dialog.OnDeltaPos(CThmbLayoutSetDlg::kColumnsSpin, 1);
  EXPECT_EQ(columns->text(), "1");
  // The arrow buttons report their deltas.
  dialog.findChild<QWidget*>("id1922")->findChild<QToolButton*>("up")->click();
  EXPECT_EQ(rows->text(), "3");

  // Auto disables the custom controls; OK takes the choice.
  dialog.findChild<QRadioButton*>("id1821")->click();
  EXPECT_FALSE(columns->isEnabled());
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.custom, 0);
  EXPECT_EQ(dialog.columns, 1);
  EXPECT_EQ(dialog.rows, 3);

  // A number beyond the maximum keeps the dialog open.
  CThmbLayoutSetDlg other;
  other.OnInitDialog();
  other.findChild<QLineEdit*>("id1807")->setText("17");
  pw::MessageBoxScript script;
  other.accept();
  EXPECT_NE(other.result(), QDialog::Accepted);
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(other.columns, 4);
}

}  // namespace
}  // namespace pelmora

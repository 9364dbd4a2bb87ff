#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QMdiArea>
#include <QWidget>

#include <climits>
#include <filesystem>

#include "pelmora/docview/CmdTarget.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/WaveLink.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/timezero/FailureList.h"
#include "pelmora/timezero/TimeZeroSetting.h"
#include "pelmora/timezero/tests/BlockDoc.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
namespace pw = platform::window;
using testkit::BlockDoc;

// A T=0 window that only records what the main frame tells it.
class FakeWindow : public ITimeZeroWindow {
 public:
  explicit FakeWindow(int kind) : kind(kind) {}
  QWidget* Widget() override { return &widget; }
  void SetFrameText(int64_t frame) override { frameText = frame; }
  void UpdateForDocument(CLuvexDoc*, bool) override { ++updates; }
  void UpdateAllFilesButton(CLuvexDoc*, bool) override { ++allFilesUpdates; }
  int kind;
  QWidget widget;
  int64_t frameText = -1;
  int updates = 0;
  int allFilesUpdates = 0;
};

class TimeZeroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("timezero_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    world_ = std::make_unique<testkit::DocViewWorld>(dir_.string());
    world_->manager->SetDocumentKind(kTmplPkvd, testkit::BlockDocKind());
    setting_ = std::make_unique<CTimeZeroSetting>(*world_->manager, world_->frame.get());
  }
  void TearDown() override {
    setting_.reset();
    world_.reset();
    fs::remove_all(dir_);
  }
  // A recording of three blocks at `rate` frames per second, current frame (1, 30).
  BlockDoc* OpenThreeBlocks(const std::string& name, int rate = 1000) {
    auto* doc = static_cast<BlockDoc*>(world_->Open(name, 300));
    EXPECT_NE(doc, nullptr);
    doc->SetBlocks(SBILIST::kMultiTrigger, {{0, -100, 99}, {1, -50, 149}, {2, 0, 299}}, rate);
    doc->SetCurrentPos({1, 30});
    return doc;
  }
  void Activate(CLuvexDoc* doc) {
    world_->frame->MdiArea()->setActiveSubWindow(doc->GetViewFrame());
    QApplication::processEvents();
    ASSERT_EQ(world_->manager->ActiveDocument(), doc);
  }
  static TimeZeroRequest Request(int kind, int scope, int64_t value = 0) {
    TimeZeroRequest r;
    r.kind = kind;
    r.scope = scope;
    r.value = value;
    return r;
  }

  fs::path dir_;
  std::unique_ptr<testkit::DocViewWorld> world_;
  std::unique_ptr<CTimeZeroSetting> setting_;
};

TEST_F(TimeZeroTest, SettingTimeZeroOnOneBlockAllBlocksAndARefusal) {
  BlockDoc* doc = OpenThreeBlocks("three.pkv");
  Activate(doc);
  pw::MessageBoxScript script;

  // Current block: frame 30 of block 1 becomes frame 0; the other blocks keep their numbers.
  ASSERT_TRUE(setting_->ApplyTimeZero(Request(kTimeZeroSetting, kScopeCurrentBlock)));
  EXPECT_EQ(doc->GetBlockShift(1), -30);
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{1, 0}));
  EXPECT_EQ(doc->blockList.GetBlock(1).recStart, -80);
  EXPECT_EQ(doc->blockList.GetBlock(1).recEnd, 119);
  EXPECT_EQ(doc->blockList.GetBlock(0).recStart, -100);
  EXPECT_EQ(doc->blockList.GetBlock(2).recStart, 0);

  // All blocks: frame 10 of block 1 gets the number 1000 and every block moves with it.
  doc->SetCurrentPos({1, 10});
  ASSERT_TRUE(setting_->ApplyTimeZero(Request(kFrameNumberSetting, kScopeAllBlocks, 1000)));
  EXPECT_EQ(doc->GetCurrentPos(), (FramePos{1, 1000}));
  EXPECT_EQ(doc->GetBlockShift(1), -30 + 990);
  EXPECT_EQ(doc->GetBlockShift(0), 960);
  EXPECT_EQ(doc->GetBlockShift(2), 960);
  EXPECT_EQ(doc->blockList.GetBlock(2).recStart, 960);

  // A number that would move the block's last frame past the 32-bit range is refused.
  const SBILIST before = doc->blockList;
  EXPECT_FALSE(setting_->ApplyTimeZero(Request(kFrameNumberSetting, kScopeCurrentBlock, INT32_MAX - 10)));
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].text, "The frame number that you input is not able to set.\nit is out of effective range.");
  EXPECT_EQ(doc->GetBlockShift(1), 960);
  EXPECT_EQ(doc->blockList.GetBlock(1).recEnd, before.GetBlock(1).recEnd);

  // Reset: the current block goes back to its recorded numbering.
  ASSERT_TRUE(setting_->ApplyTimeZero(Request(kTimeZeroReset, kScopeResetAllBlocks)));
  EXPECT_EQ(doc->blockList.GetBlock(1).recStart, -50);
  EXPECT_EQ(doc->blockList.GetBlock(0).recStart, -100);
  EXPECT_EQ(script.calls().size(), 1u);
}

// A waveform link that records where its zero was put.
class ZeroLink : public IWaveLink {
 public:
  std::string GetName() const override { return "zero.vwf"; }
  int Attach(CLuvexDoc*) override { return ++count; }
  int Detach(CLuvexDoc*) override { return --count; }
  void SetTime(double ms) override { moves.push_back("time " + std::to_string(ms)); }
  void SetTimeOriginSample(std::int32_t sample) override { moves.push_back("sample " + std::to_string(sample)); }
  void Reset() override { moves.push_back("reset"); }
  int ApplyGraphSetting(const GraphConfig&) override { return 1; }
  int count = 0;
  std::vector<std::string> moves;
};

// T=0 on a block moves a linked waveform's zero to where the block's zero now stands: to the
// sample of that frame for a recording on an external sync, else to its time; a second T=0
// counts from the first.
TEST_F(TimeZeroTest, TimeZeroMovesTheLinkedWaveformsZeroWithTheBlock) {
  struct Case {
    int est;
    int rate;
    std::vector<std::string> moves;
  };
  const Case cases[] = {
      {0, 1000, {"time -30.000000", "time -80.000000", "reset"}},
      {0, 500, {"time -60.000000", "time -160.000000", "reset"}},
      {1, 1000, {"sample -30", "sample -80", "reset"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("EST mode " + std::to_string(c.est) + ", rate " + std::to_string(c.rate));
    ZeroLink link;
    BlockDoc* doc = OpenThreeBlocks("wave" + std::to_string(c.est) + std::to_string(c.rate) + ".pkv", c.rate);
    doc->est = c.est;
    doc->AttachWaveLink(&link);
    Activate(doc);
    ASSERT_TRUE(setting_->ApplyTimeZero(Request(kTimeZeroSetting, kScopeCurrentBlock)));
    doc->SetCurrentPos({1, 50});  // frame 80 as recorded
    ASSERT_TRUE(setting_->ApplyTimeZero(Request(kTimeZeroSetting, kScopeCurrentBlock)));
    ASSERT_TRUE(setting_->ApplyTimeZero(Request(kTimeZeroReset, kScopeResetCurrentBlock)));
    EXPECT_EQ(link.moves, c.moves);
    doc->DetachWaveLink();
    doc->OnCloseDocument();
    QApplication::processEvents();
  }
}

TEST_F(TimeZeroTest, RangeChecksUseTheBlockOrEveryBlock) {
  SBILIST list;
  list.kind = SBILIST::kMultiTrigger;
  for (auto [n, s, e] : {std::tuple<int16_t, int32_t, int32_t>{0, -10, 10}, {1, 0, 100}}) {
    SBIITEM item;
    item.blockNo = n;
    item.recStart = s;
    item.recEnd = e;
    list.blocks.push_back(item);
  }
  list.declaredCount = 2;
  // Frame 0 of block 0 numbered INT32_MAX - 10 keeps block 0 in range, but not block 1.
  EXPECT_TRUE(CTimeZeroSetting::CheckFrameRange(list, {0, 0}, INT32_MAX - 10, false));
  EXPECT_FALSE(CTimeZeroSetting::CheckFrameRange(list, {0, 0}, INT32_MAX - 10, true));
  EXPECT_FALSE(CTimeZeroSetting::CheckFrameRange(list, {0, 0}, INT32_MAX - 9, false));
  EXPECT_TRUE(CTimeZeroSetting::CheckFrameRange(list, {0, 0}, int64_t{INT32_MIN} + 10, false));
  EXPECT_FALSE(CTimeZeroSetting::CheckFrameRange(list, {0, 0}, int64_t{INT32_MIN} + 9, false));
  // A block the list does not hold is checked as the first one.
  EXPECT_TRUE(CTimeZeroSetting::CheckFrameRange(list, {7, 0}, INT32_MAX - 10, false));
}

TEST_F(TimeZeroTest, BurstAndOldFormatRecordingsAreRefused) {
  struct Case {
    int kind;
    int scope;
    bool burst;
    const char* text;
  } cases[] = {
      {kTimeZeroSetting, kScopeCurrentBlock, true, "T=0 cannot be set to the BURST recorded image."},
      {kTimeZeroReset, kScopeResetCurrentBlock, true, "T=0 cannot be reset to the BURST recorded image."},
      {kFrameNumberSetting, kScopeCurrentBlock, true,
       "Frame Number Setting cannot be set to the BURST recorded image."},
      {kTimeZeroSetting, kScopeRefused, false, "T=0 cannot be set to the BURST recorded image."},
      {kTimeZeroSetting, kScopeCurrentBlock, false, "T=0 cannot be set to the image made by an old format."},
      {kTimeZeroReset, kScopeResetAllBlocks, false, "T=0 cannot be reset to the image made by an old format."},
  };
  BlockDoc* doc = static_cast<BlockDoc*>(world_->Open("burst.pkv", 100));
  Activate(doc);
  for (const Case& c : cases) {
    doc->SetBlocks(c.burst ? SBILIST::kBurst : SBILIST::kMultiTrigger, {{0, 0, 49}, {1, 0, 49}}, 500);
    doc->SetCurrentPos({0, 20});
    doc->sourceReady = c.burst || c.scope == kScopeRefused ? 1 : 0;
    pw::MessageBoxScript script;
    EXPECT_FALSE(setting_->ApplyTimeZero(Request(c.kind, c.scope)));
    ASSERT_EQ(script.calls().size(), 1u) << c.text;
    EXPECT_EQ(script.calls()[0].text, c.text);
    EXPECT_EQ(doc->GetBlockShift(0), 0);
    EXPECT_EQ(doc->GetCurrentPos(), (FramePos{0, 20}));
  }
}

TEST_F(TimeZeroTest, AllFilesFailTogetherWhenOneLacksTheBlockAndResetTogether) {
  BlockDoc* a = OpenThreeBlocks("a.pkv", 1000);
  BlockDoc* b = OpenThreeBlocks("b.pkv", 500);
  BlockDoc* single = static_cast<BlockDoc*>(world_->Open("single.pkv", 100));
  single->SetBlocks(SBILIST::kSingle, {{0, 0, 99}}, 1000);
  Activate(a);
  pw::MessageBoxScript script;
  // Block 1 is the current one: the single-block recording cannot follow, so nothing changes.
  EXPECT_FALSE(setting_->ApplyTimeZero(Request(kTimeZeroSetting, kScopeAllDocuments)));
  ASSERT_EQ(script.calls().size(), 1u);
  const std::string text = script.calls()[0].text;
  EXPECT_EQ(text.rfind("There is a specified no frame or nor block in the following files.", 0), 0u);
  EXPECT_NE(text.find("single.pkv"), std::string::npos);
  EXPECT_EQ(text.find("a.pkv"), std::string::npos);
  EXPECT_EQ(a->GetBlockShift(1), 0);
  EXPECT_EQ(b->GetBlockShift(1), 0);

  // Without it, every file takes the active file's time 30 ms as its zero: frame 30 of a, 15 of b.
  single->OnCloseDocument();
  Activate(a);
  script.clear();
  ASSERT_TRUE(setting_->ApplyTimeZero(Request(kTimeZeroSetting, kScopeAllDocuments)));
  EXPECT_TRUE(script.calls().empty());
  EXPECT_EQ(a->GetBlockShift(1), -30);
  EXPECT_EQ(b->GetBlockShift(1), -15);
  EXPECT_EQ(b->blockList.GetBlock(1).recStart, -65);

  // T=0 Reset of all files resets every eligible recording.
  ASSERT_TRUE(setting_->ApplyTimeZero(Request(kTimeZeroReset, kScopeResetAllDocuments)));
  EXPECT_EQ(a->blockList.GetBlock(1).recStart, -50);
  EXPECT_EQ(b->blockList.GetBlock(1).recStart, -50);
}

TEST_F(TimeZeroTest, AllFilesAskFirstWhenTheWindowFoundBurstRecordings) {
  BlockDoc* a = OpenThreeBlocks("a.pkv");
  BlockDoc* burst = static_cast<BlockDoc*>(world_->Open("burst.pkv", 100));
  burst->SetBlocks(SBILIST::kBurst, {{0, 0, 49}, {1, 50, 99}}, 1000);
  Activate(a);
  TimeZeroRequest request = Request(kTimeZeroSetting, kScopeAllDocuments);
  request.confirmBurst = true;
  pw::MessageBoxScript script;
  script.answer(pw::IDCANCEL);
  EXPECT_FALSE(setting_->ApplyTimeZero(request));
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].style & pw::MB_TYPEMASK, pw::MB_OKCANCEL);
  EXPECT_EQ(script.calls()[0].text.rfind("T=0 cannot be set to the BURST recorded image.\n\nClick [OK] to", 0), 0u);
  EXPECT_EQ(a->GetBlockShift(1), 0);
  // OK: the BURST recording is skipped, the others follow.
  script.answer(pw::IDOK);
  EXPECT_TRUE(setting_->ApplyTimeZero(request));
  EXPECT_EQ(a->GetBlockShift(1), -30);
  EXPECT_EQ(burst->GetBlockShift(1), 0);
}

TEST_F(TimeZeroTest, TheWindowIsMadeOnceThenShownAndHidden) {
  BlockDoc* doc = OpenThreeBlocks("w.pkv");
  Activate(doc);
  int made = 0;
  FakeWindow* window = nullptr;
  setting_->createWindow = [&](int kind, CMainFrame*) {
    ++made;
    auto w = std::make_unique<FakeWindow>(kind);
    window = w.get();
    return w;
  };
  EXPECT_EQ(CTimeZeroSetting::KindOfCommand(32971), kTimeZeroSetting);
  EXPECT_EQ(CTimeZeroSetting::KindOfCommand(32972), kTimeZeroReset);
  EXPECT_EQ(CTimeZeroSetting::KindOfCommand(33097), kFrameNumberSetting);
  CCmdUI ui(32971);
  setting_->UpdateTimeZeroCommand(kTimeZeroSetting, ui);
  EXPECT_TRUE(ui.IsEnabled());
  EXPECT_EQ(ui.GetCheck(), 0);

  setting_->ToggleTimeZeroWindow(kTimeZeroSetting);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->widget.isVisible());
  EXPECT_EQ(window->frameText, 30);
  EXPECT_GT(window->updates, 0);
  CCmdUI ticked(32971);
  setting_->UpdateTimeZeroCommand(kTimeZeroSetting, ticked);
  EXPECT_EQ(ticked.GetCheck(), 1);

  setting_->ToggleTimeZeroWindow(kTimeZeroSetting);
  EXPECT_FALSE(window->widget.isVisible());
  EXPECT_EQ(made, 1);

  // No command while the document plays or without a document.
  doc->playing.store(1);
  CCmdUI playing(32971);
  setting_->UpdateTimeZeroCommand(kTimeZeroSetting, playing);
  EXPECT_FALSE(playing.IsEnabled());
  doc->playing.store(0);
}

TEST(FailureList, CollectedFailuresAreShownOnceUnderTheHeading) {
  CFailureList list;
  pw::MessageBoxScript script;
  EXPECT_FALSE(list.Report("It failed in the T=0 setting."));
  list.Add("a.pkv: no block");
  list.Add("b.pkv: no frame");
  EXPECT_TRUE(list.Report("It failed in the T=0 setting."));
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].text, "It failed in the T=0 setting.\na.pkv: no block\nb.pkv: no frame");
  EXPECT_TRUE(list.Empty());
}

}  // namespace
}  // namespace pelmora

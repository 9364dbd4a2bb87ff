// Commands by id on an offscreen main frame with two synthetic documents: the child frame's
// playback, navigation, typed positions and view tools, and the main frame's bars, superimpose
// settings, sync display, dropped files and close sequence, each with its update rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "pelmora/docview/FrameSlider.h"
#include "pelmora/docview/LuvexChildFrame.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/WaveLink.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/docview/tests/TestFolder.h"
#include "pelmora/framecmds/MainFrameCommands.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "sliveron/src/SliderEx.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
namespace pw = platform::window;
using testkit::DocViewWorld;
using testkit::SyntheticDoc;
using testkit::WaitFor;
using Bar = CToolBarjd;

class CommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = testkit::FreshTestFolder("commands");
    world_ = std::make_unique<DocViewWorld>(dir_.string());
    a_ = world_->Open("a.pkv", 300);
    b_ = world_->Open("b.pkv", 100);
    ASSERT_NE(a_, nullptr);
    ASSERT_NE(b_, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(M().ActiveDocument(), b_);
  }
  void TearDown() override {
    world_.reset();
    fs::remove_all(dir_);
  }
  CDocManager& M() const { return *world_->manager; }
  AppOptions& O() const { return world_->options; }
  CMainFrameCommands& Commands() const { return *dynamic_cast<CMainFrameCommands*>(M().MainFrameCommands()); }
  Bar& B() const { return *dynamic_cast<Bar*>(world_->frame->ToolBar()); }
  CCmdUI Update(int id) const {
    CCmdUI ui(id);
    EXPECT_TRUE(M().UpdateCommand(id, ui)) << "no rule for " << id;
    return ui;
  }
  void Run(int id) const {
    EXPECT_TRUE(M().RouteCommand(id)) << "nobody took " << id;
    QApplication::processEvents();
  }
  // The bar's slider to a position; the document follows once the slider's event is handled.
  void MoveBarTo(const FramePos& pos) const {
    B().MoveTo(pos);
    QApplication::processEvents();
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const auto& call : boxes_.calls()) out.push_back(call.text);
    return out;
  }

  fs::path dir_;
  std::unique_ptr<DocViewWorld> world_;
  SyntheticDoc* a_ = nullptr;
  SyntheticDoc* b_ = nullptr;
  pw::MessageBoxScript boxes_;
};

TEST_F(CommandsTest, PlaybackAndNavigationFollowTheirRules) {
  SyntheticDoc* doc = b_;
  EXPECT_TRUE(Update(Bar::IDC_PLAY).IsEnabled());
  EXPECT_FALSE(Update(Bar::IDC_STOP).IsEnabled()) << "nothing plays";

  Run(Bar::IDC_STEP_FORWARD);
  EXPECT_EQ(doc->GetCurrentPos().frame, 1);
  Run(Bar::IDC_JUMP_END);
  EXPECT_EQ(doc->GetCurrentPos().frame, 99);
  Run(Bar::IDC_STEP_FORWARD);
  EXPECT_EQ(doc->GetCurrentPos().frame, 99) << "a step stops at the last frame";
  Run(Bar::IDC_JUMP_START);
  EXPECT_EQ(doc->GetCurrentPos().frame, 0);

  // Start and end of the range at the current position, each only on its side of the other.
  MoveBarTo(FramePos{0, 40});
  Run(Bar::IDC_SET_START);
  EXPECT_EQ(doc->GetRangeStart().frame, 40);
  MoveBarTo(FramePos{0, 30});
  EXPECT_FALSE(Update(Bar::IDC_SET_END).IsEnabled()) << "an end before the start";
  EXPECT_TRUE(Update(Bar::IDC_SET_START).IsEnabled()) << "a start before the end";
  MoveBarTo(FramePos{0, 60});
  Run(Bar::IDC_SET_END);
  EXPECT_EQ(doc->GetRangeEnd().frame, 60);
  MoveBarTo(FramePos{0, 70});
  EXPECT_FALSE(Update(Bar::IDC_SET_START).IsEnabled()) << "a start after the end";
  MoveBarTo(FramePos{0, 60});

  // Typed positions outside what is allowed are refused and the field restored.
  CLuvexChildFrame* child = doc->GetViewFrame();
  ASSERT_NE(child, nullptr);
  const std::string shown = B().GetControlText(Bar::IDC_CURRENT_FRAME);
  child->ApplyBarEdit(Bar::IDC_CURRENT_FRAME, "5000");
  EXPECT_EQ(doc->GetCurrentPos().frame, 60);
  EXPECT_EQ(B().GetControlText(Bar::IDC_CURRENT_FRAME), shown);
  const std::string start = B().GetControlText(Bar::IDC_START_FRAME);
  child->ApplyBarEdit(Bar::IDC_START_FRAME, "80");
  EXPECT_EQ(doc->GetRangeStart().frame, 40) << "a start after the range end";
  EXPECT_EQ(B().GetControlText(Bar::IDC_START_FRAME), start);
  child->ApplyBarEdit(Bar::IDC_ZOOM, "0");
  EXPECT_EQ(B().GetControlText(Bar::IDC_ZOOM), "100") << "a refused zoom shows the actual one";

  // The keyboard commands follow the shortcut switch.
  for (int value : {0, 1}) {
    O().option.shortcutKey = value;
    for (int id : {1965, 1966, 1967, 1968, 1969, 1970, 33178, 33180, 33181}) {
      EXPECT_EQ(Update(id).IsEnabled(), value == 1) << id << " with SHORTCUTKEY " << value;
    }
  }
}

TEST_F(CommandsTest, PlayLoopsStepsTheRateAndStops) {
  SyntheticDoc* doc = b_;
  O().program.playRate = "30";
  doc->SetPlayRateText("30");
  Run(Bar::IDC_PLAY);
  ASSERT_TRUE(WaitFor([&] { return doc->playing.load() == 1; }));
  EXPECT_TRUE(Update(Bar::IDC_STOP).IsEnabled());
  EXPECT_FALSE(Update(32902).IsEnabled()) << "superimpose settings wait for the stop";
  EXPECT_FALSE(Update(33073).IsEnabled());
  EXPECT_FALSE(Update(33008).IsEnabled());

  // Play while playing switches to the loop.
  Run(Bar::IDC_PLAY);
  EXPECT_EQ(doc->playRequested.load(), 1);
  EXPECT_EQ(B().ControlIcon(Bar::IDC_PLAY), 1349);
  EXPECT_TRUE(doc->IsPlayActive());

  // A step while playing takes the next faster rate and keeps it as the option.
  const std::string before = doc->GetPlayRateText();
  Run(Bar::IDC_STEP_FORWARD);
  EXPECT_NE(doc->GetPlayRateText(), before);
  EXPECT_EQ(O().program.playRate, doc->GetPlayRateText());
  EXPECT_EQ(B().SelectedRateText(), doc->GetPlayRateText());

  Run(Bar::IDC_STOP);
  ASSERT_TRUE(WaitFor([&] { return !doc->IsPlayActive(); }));
  EXPECT_EQ(B().ControlIcon(Bar::IDC_PLAY), 199);
  EXPECT_TRUE(Update(32902).IsEnabled());
}

// A click on the bar's reverse play button reaches the active frame: the document plays, the
// button shows the playing icon until the stop.
TEST_F(CommandsTest, TheReversePlayButtonPlaysTheActiveDocument) {
  SyntheticDoc* doc = b_;
  QWidget* button = B().Control(Bar::IDC_REVERSE_PLAY);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return doc->playing.load() == 1; }));
  EXPECT_EQ(B().ControlIcon(Bar::IDC_REVERSE_PLAY), 216);
  EXPECT_EQ(doc->playRequested.load(), 0) << "a short click plays once";
  Run(Bar::IDC_STOP);
  ASSERT_TRUE(WaitFor([&] { return !doc->IsPlayActive(); }));
  EXPECT_EQ(B().ControlIcon(Bar::IDC_REVERSE_PLAY), 209);
}

TEST_F(CommandsTest, ViewToolsAndMeasurement) {
  SyntheticDoc* doc = b_;
  CLuvexView* view = doc->GetLuvexView();
  ASSERT_NE(view, nullptr);
  Run(Bar::IDC_HAND);
  EXPECT_EQ(Update(Bar::IDC_HAND).GetCheck(), 1);
  Run(Bar::IDC_ZOOM_TOOL);
  EXPECT_EQ(view->toolMode, CPosInView::kToolZoom);
  EXPECT_EQ(Update(Bar::IDC_HAND).GetCheck(), 0);
  Run(Bar::IDC_ZOOM_TOOL);
  EXPECT_EQ(view->toolMode, CPosInView::kToolPointer);

  Run(Bar::IDC_FIT);
  EXPECT_EQ(Update(Bar::IDC_FIT).GetCheck(), 1);
  EXPECT_EQ(O().program.fitOnOff, 1);
  EXPECT_FALSE(Update(Bar::IDC_ZOOM_RECT).IsEnabled()) << "no zoom rectangle on a fitted image";
  Run(Bar::IDC_FIT);
  EXPECT_EQ(Update(Bar::IDC_FIT).GetCheck(), 0);

  // While measuring the zoom and hand tools refuse with their messages.
  const FramePos at = doc->GetCurrentPos();
  ASSERT_TRUE(doc->StartMeasurement(&at));
  boxes_.clear();
  Run(Bar::IDC_ZOOM_TOOL);
  Run(Bar::IDC_HAND);
  EXPECT_EQ(view->toolMode, CPosInView::kToolPointer);
  const auto texts = BoxTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].rfind("A zoom tool cannot be used during Measurement.", 0), 0u) << texts[0];
  EXPECT_EQ(texts[1].rfind("A hand tool cannot be used during Measurement.", 0), 0u) << texts[1];
  EXPECT_EQ(Update(Bar::IDC_MEASURE).GetCheck(), 1);
  doc->EndMeasurement(false);
}

TEST_F(CommandsTest, DisplaySwitchesReachEveryDocument) {
  // The event mark switch of the child frame redraws through the main frame's settings.
  const int marks = O().program.dspEvtMk;
  Run(33073);
  EXPECT_EQ(O().program.dspEvtMk, marks ? 0 : 1);
  EXPECT_EQ(Update(33073).GetCheck(), marks ? 0 : 1);
  EXPECT_EQ(a_->displayFlags, kApplyOthers);

  // Frame-number display: the main frame's command, the child frame's tick.
  Run(32920);
  EXPECT_EQ(a_->GetFrameDisplayMode(), 1);
  EXPECT_EQ(b_->GetFrameDisplayMode(), 1);
  EXPECT_EQ(Update(32920).GetCheck(), 1);
  EXPECT_EQ(Update(32919).GetCheck(), 0);
  Run(32919);
  EXPECT_EQ(b_->GetFrameDisplayMode(), 0);
  EXPECT_EQ(Update(32919).GetCheck(), 1);
}

// A waveform link that deletes itself when its last document lets go, and a graph pane that
// counts the redraws asked of it.
class CountedLink : public IWaveLink {
 public:
  std::string GetName() const override { return "counted.vwf"; }
  int Attach(CLuvexDoc*) override { return ++count_; }
  int Detach(CLuvexDoc*) override {
    const int left = --count_;
    if (left == 0) delete this;
    return left;
  }
  void SetTime(double) override {}
  void SetTimeOriginSample(std::int32_t) override {}
  void Reset() override {}
  int ApplyGraphSetting(const GraphConfig&) override { return 1; }

 private:
  int count_ = 0;
};

class CountingPane : public IWaveGraphPane {
 public:
  CountingPane(QWidget* host, int& redraws) : widget_(new QWidget(host)), redraws_(redraws) {}
  QWidget* Widget() override { return widget_; }
  void ShowLink(IWaveLink*) override {}
  bool GetCursorTime(double&) const override { return false; }
  void ShowPosition(const FramePos&) override {}
  void MoveToTime(double) override {}
  void BeginPlay() override {}
  void EndPlay() override {}
  void UpdateGraph() override { ++redraws_; }
  void Redraw() override {}
  bool ZoomToRange(double, double) override { return false; }
  void ResetZoom() override {}
  void SetCursorStyle(int) override {}
  void SetLegend(bool) override {}
  void SetTimeInNanoseconds(bool) override {}
  bool SaveList(const std::string&, char, std::string&) override { return false; }
  bool PrintGraph() override { return false; }
  int GraphCount() const override { return 1; }
  void ShowDisplaySettings() override {}
  WaveExportView* ExportView() override { return nullptr; }
  void SetFrameTimeTexts(std::map<int, std::string>) override {}
  void Refresh(int) override {}
  void ShowLinks(const std::vector<std::pair<IWaveLink*, std::uint32_t>>&) override {}

 private:
  QWidget* widget_;
  int& redraws_;
};

// A change of time display redraws the waveform graph of every document with an open file; a
// camera document (no file) keeps its graph as it is.
TEST_F(CommandsTest, TheTimeDisplayRedrawsTheWaveformGraphOfEveryOpenFile) {
  std::map<CLuvexChildFrame*, int> redraws;
  const auto createPane = waveLinkServices().createPane;
  waveLinkServices().createPane = [&redraws](CLuvexChildFrame& frame, QWidget* host) -> IWaveGraphPane* {
    auto* pane = new CountingPane(host, redraws[&frame]);
    QObject::connect(host, &QObject::destroyed, [pane] { delete pane; });
    return pane;
  };
  for (SyntheticDoc* doc : {a_, b_}) doc->LinkWaveToFrame(new CountedLink);
  waveLinkServices().createPane = createPane;
  ASSERT_NE(a_->GetWavePane(), nullptr);
  ASSERT_NE(b_->GetWavePane(), nullptr);
  // b as a camera document in front.
  b_->docType = 5;
  b_->fileOpened = 0;
  int& file = redraws[a_->GetViewFrame()];
  int& camera = redraws[b_->GetViewFrame()];
  file = camera = 0;

  for (int command : {32920, 32919, 32920}) {
    const int before = file;
    Run(command);
    EXPECT_EQ(file - before, 1) << "the open file's graph after " << command;
  }
  EXPECT_EQ(camera, 0) << "the camera document's graph";
}

TEST_F(CommandsTest, FramesAfterTimesLeaveNoTimeBaseForACameraInFrontWithoutARecording) {
  // b as a camera document whose window filled the bar in Relative Time, with an empty memory.
  Run(32920);
  b_->docType = 5;
  b_->SetBlockList(SBILIST{});
  a_->GetViewFrame()->ActivateFrame();
  b_->GetViewFrame()->ActivateFrame();
  QApplication::processEvents();
  ASSERT_EQ(M().ActiveDocument(), b_);
  ASSERT_EQ(B().Blocks().GetCount(), 0);
  ASSERT_EQ(B().DocNumber(), b_->GetFrameRate());
  auto label = [&] { return B().findChild<QLabel*>(QStringLiteral("id1529"))->text().toStdString(); };

  Run(32919);
  EXPECT_EQ(B().DocNumber(), 0);
  EXPECT_EQ(label(), LoadString(855));
}

// Two recorded blocks of 150 frames, the range over both.
SBILIST TwoRecordedBlocks(int32_t triggerFrame) {
  SBILIST two;
  two.kind = SBILIST::kMultiTrigger;
  for (int16_t number : {0, 1}) {
    SBIITEM item;
    item.blockNo = number;
    item.recStart = 0;
    item.recEnd = 149;
    item.triggerFrame = triggerFrame;
    two.blocks.push_back(item);
  }
  two.declaredCount = 2;
  two.firstRangeBlock = 0;
  two.lastRangeBlock = 1;
  return two;
}

TEST_F(CommandsTest, ActivationAndTheTimeDisplayFillTheBlockSelectorsFromTheBlockList) {
  // a: two recorded blocks, the range from the first block into the second.
  const SBILIST two = TwoRecordedBlocks(0);
  a_->SetBlockList(two);
  a_->SetLastPos({1, 149});
  a_->SetRangeStart({0, 10});
  a_->SetRangeEnd({1, 100});
  // b: the same kind of list with one block only.
  SBILIST one = two;
  one.blocks.resize(1);
  one.declaredCount = 1;
  one.lastRangeBlock = 0;
  b_->SetBlockList(one);

  auto selector = [&](int id) { return qobject_cast<QComboBox*>(B().Control(id)); };
  const int ids[] = {Bar::IDC_BLOCK_CURRENT, Bar::IDC_BLOCK_START, Bar::IDC_BLOCK_END};
  a_->GetViewFrame()->ActivateFrame();
  QApplication::processEvents();
  ASSERT_EQ(M().ActiveDocument(), a_);
  for (int id : ids) {
    ASSERT_NE(selector(id), nullptr) << id;
    EXPECT_EQ(selector(id)->count(), 2) << id;
    EXPECT_TRUE(selector(id)->isEnabled()) << id;
  }
  EXPECT_EQ(selector(Bar::IDC_BLOCK_START)->currentText(), "1");
  EXPECT_EQ(selector(Bar::IDC_BLOCK_END)->currentText(), "2");
  EXPECT_EQ(B().GetControlText(Bar::IDC_START_FRAME), "+00000010");
  EXPECT_EQ(B().GetControlText(Bar::IDC_END_FRAME), "+00000100");

  // The time display: the range edits are rewritten in seconds, the selections stay.
  Run(32920);
  EXPECT_EQ(B().GetControlText(Bar::IDC_START_FRAME), "+0000.010000");
  EXPECT_EQ(B().GetControlText(Bar::IDC_END_FRAME), "+0000.100000");
  EXPECT_EQ(selector(Bar::IDC_BLOCK_START)->currentText(), "1");
  EXPECT_EQ(selector(Bar::IDC_BLOCK_END)->currentText(), "2");
  Run(32919);
  EXPECT_EQ(B().GetControlText(Bar::IDC_START_FRAME), "+00000010");

  // A recording of one block leaves all three selectors off.
  b_->GetViewFrame()->ActivateFrame();
  QApplication::processEvents();
  ASSERT_EQ(M().ActiveDocument(), b_);
  for (int id : ids) {
    EXPECT_EQ(selector(id)->count(), 1) << id;
    EXPECT_FALSE(selector(id)->isEnabled()) << id;
  }
}

// A camera window hands its block list to the main frame, which gives it to the bar as the bar's
// own block list: the selectors take the list's range blocks, a single block leaves them off, and
// the event frames kept for the earlier list are dropped.
TEST_F(CommandsTest, TheMainFrameHandsABlockListToTheBarAsItsBlockList) {
  auto selector = [&](int id) { return qobject_cast<QComboBox*>(B().Control(id)); };
  const int ids[] = {Bar::IDC_BLOCK_CURRENT, Bar::IDC_BLOCK_START, Bar::IDC_BLOCK_END};
  world_->frame->SetSliderEventText("5 10");
  ASSERT_FALSE(B().GetEventFrameText().empty());
  const SBILIST two = TwoRecordedBlocks(0);
  world_->frame->SetSliderBlocks(two.kind, two);
  for (int id : ids) {
    ASSERT_NE(selector(id), nullptr) << id;
    EXPECT_EQ(selector(id)->count(), 2) << id;
  }
  EXPECT_EQ(selector(Bar::IDC_BLOCK_START)->currentText(), "1");
  EXPECT_EQ(selector(Bar::IDC_BLOCK_END)->currentText(), "2");
  EXPECT_EQ(B().GetEventFrameText(), "");
  EXPECT_EQ(B().Blocks().GetCount(), 2);

  SBILIST one = two;
  one.blocks.resize(1);
  one.declaredCount = 1;
  one.lastRangeBlock = 0;
  world_->frame->SetSliderBlocks(one.kind, one);
  for (int id : ids) {
    EXPECT_EQ(selector(id)->count(), 1) << id;
    EXPECT_FALSE(selector(id)->isEnabled()) << id;
  }
}

// The stand-in slider with its marks kept by the slider control's own list rules: a block list
// drops the event marks, plain event frames drop the blocks, block:frame pairs keep them.
class MarkingSlider : public CFrameSliderStandIn {
 public:
  using CFrameSliderStandIn::CFrameSliderStandIn;
  bool SetEventFrameList(const std::string& list) override {
    marks.SetEventFrameList(list);
    return CFrameSliderStandIn::SetEventFrameList(list);
  }
  bool SetEventFrameList2(const std::string& list) override {
    marks.SetEventFrameList2(list);
    return CFrameSliderStandIn::SetEventFrameList2(list);
  }
  bool SetBlockInfo(int16_t type, const std::string& info) override {
    marks.SetBlockInfo(type, info);
    return CFrameSliderStandIn::SetBlockInfo(type, info);
  }
  sliveron::CSliderEx marks;
};

class CommandsWithSliderMarks : public CommandsTest {
 protected:
  void SetUp() override {
    frameSliderFactory() = [this](QWidget* parent) -> std::unique_ptr<IFrameSlider> {
      auto made = std::make_unique<MarkingSlider>(parent);
      slider_ = made.get();
      return made;
    };
    CommandsTest::SetUp();
  }
  void TearDown() override {
    CommandsTest::TearDown();
    frameSliderFactory() = nullptr;
  }
  MarkingSlider* slider_ = nullptr;
};

TEST_F(CommandsWithSliderMarks, TheTimeDisplayKeepsTheSlidersBlocksAndEventMarks) {
  // a: two recorded blocks whose trigger offsets are marked as block:frame pairs.
  a_->SetBlockList(TwoRecordedBlocks(20));
  a_->SetLastPos({1, 149});
  a_->fileT0Offsets = {{0, 5}, {1, 7}};
  // b: one block with plain event marks.
  b_->eventMarks = {FramePos{0, 30}, FramePos{0, 60}};

  using Marks = std::vector<sliveron::EventMark>;
  const struct {
    const char* name;
    SyntheticDoc* doc;
    int blocks;
    Marks events;
  } cases[] = {
      {"offsets of two blocks", a_, 2, Marks{{0, 25}, {1, 27}}},
      {"event frames of one block", b_, 0, Marks{{0, 30}, {0, 60}}},
  };
  ASSERT_NE(slider_, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.doc->GetViewFrame()->ActivateFrame();
    QApplication::processEvents();
    ASSERT_EQ(M().ActiveDocument(), c.doc);
    ASSERT_EQ(slider_->marks.Blocks().GetCount(), c.blocks);
    ASSERT_EQ(slider_->marks.Events(), c.events);
    for (int command : {32920, 32919}) {
      Run(command);
      EXPECT_EQ(slider_->marks.Blocks().GetCount(), c.blocks) << command;
      EXPECT_EQ(slider_->marks.Events(), c.events) << command;
    }
  }
}

TEST_F(CommandsTest, TheFramesPositionOperationsReachTheActiveDocumentThroughTheCommandSet) {
  CMainFrame& frame = *world_->frame;
  const FramePos other = a_->GetCurrentPos();
  frame.MoveActiveDocTo(FramePos{0, 7});
  EXPECT_EQ(b_->GetCurrentPos().frame, 7);
  EXPECT_EQ(frame.lastCurrentFrame, 7);
  frame.NoteActivePos(FramePos{0, 9});
  EXPECT_EQ(b_->GetCurrentPos().frame, 7) << "noting a position moves no document";
  EXPECT_EQ(frame.lastCurrentFrame, 9);
  frame.SetActiveDocumentPos(0, 11);
  EXPECT_EQ(b_->GetCurrentPos().frame, 11);
  frame.SetActiveRangeStart(FramePos{0, 2});
  frame.SetActiveRangeEnd(FramePos{0, 50});
  EXPECT_EQ(b_->GetRangeStart().frame, 2);
  EXPECT_EQ(b_->GetRangeEnd().frame, 50);
  EXPECT_EQ(a_->GetCurrentPos(), other) << "only the active document moves";

  // A frame that no document framework joined has nobody to carry them out.
  CMainFrame lone(O());
  EXPECT_THROW(lone.MoveActiveDocTo(FramePos{0, 1}), std::logic_error);
}

// A download asked for while the playback bar commits a range edit waits for the commit; the
// bar hands it back to the main frame afterwards, and it starts once.
TEST_F(CommandsTest, TheDownloadWaitsForTheRangeEditBeingCommitted) {
  int downloads = 0;
  const auto run = Commands().runCameraCommand;
  Commands().runCameraCommand = [&](int id) { downloads += id == 32824; };
  const auto toFrame = B().onSetActiveRangeStart;
  int duringCommit = -1;
  // The document's range change turns the event loop, so the download reaches the main frame's
  // handler in the middle of the commit.
  B().onSetActiveRangeStart = [&](const FramePos& pos) {
    Commands().PostFrameMessage(static_cast<int>(kMsgStartDownload));
    QApplication::processEvents();
    duringCommit = downloads;
    toFrame(pos);
  };
  B().SetControlText(Bar::IDC_START_FRAME, "20");
  B().OnEditFocusOut(Bar::IDC_START_FRAME);
  EXPECT_EQ(duringCommit, 0);
  EXPECT_EQ(b_->GetRangeStart().frame, 20);
  EXPECT_TRUE(WaitFor([&] { return downloads > 0; }));
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_EQ(downloads, 1);
  EXPECT_EQ(B().PendingFrameMessage(), 0);

  // Outside a commit it starts at once.
  B().onSetActiveRangeStart = toFrame;
  Commands().PostFrameMessage(static_cast<int>(kMsgStartDownload));
  QApplication::processEvents();
  EXPECT_EQ(downloads, 2);
  Commands().runCameraCommand = run;
}

TEST_F(CommandsTest, SuperimposeSettingsAndTheirTicks) {
  auto& c = O().conversion;
  for (int id = 32902; id <= 32904; ++id) {
    Run(id);
    EXPECT_EQ(c.siType, id - 32902);
    for (int other = 32902; other <= 32905; ++other) EXPECT_EQ(Update(other).GetCheck(), other == id) << other;
    EXPECT_EQ(a_->displayFlags, kApplySuperimposeType);
  }
  // The custom type stays only when its dialog is confirmed.
  Commands().editCustomSuperimpose = [](CSpiParam&) { return false; };
  Run(32905);
  EXPECT_EQ(c.siType, 2);
  Commands().editCustomSuperimpose = [](CSpiParam& p) {
    p.values[0] = 0;
    return true;
  };
  Run(32905);
  EXPECT_EQ(c.siType, 3);
  EXPECT_EQ(c.spi.values[0], 0);

  const struct {
    int id, stored;
  } frameTypes[] = {{32907, 0}, {32908, 1}, {32909, 3}, {32910, 2}};
  for (const auto& f : frameTypes) {
    Run(f.id);
    EXPECT_EQ(c.siFrameType, f.stored) << f.id;
    for (const auto& g : frameTypes) EXPECT_EQ(Update(g.id).GetCheck(), g.id == f.id) << g.id;
    EXPECT_EQ(b_->displayFlags, kApplyFrameType);
  }

  // Superimpose on and off sets the four switches together.
  c.siCheck = 0;
  Run(1320);
  EXPECT_EQ(c.siCheck, 1);
  EXPECT_EQ(c.siType, 2);
  EXPECT_EQ(c.siRecComment, 1);
  EXPECT_EQ(c.spiImgSet, 1);
  EXPECT_EQ(b_->displayFlags, kApplySuperimposeType | kApplyFrameType | kApplyComment | kApplyImage);
  Run(1320);
  EXPECT_EQ(c.siCheck + c.siType + c.siRecComment + c.spiImgSet, 0);

  // The comment switch flips the active recording's own switch when it has one.
  b_->commentSwitch = 1;
  c.siRecComment = 1;
  Run(32906);
  EXPECT_EQ(c.siRecComment, 0);
  b_->commentSwitch = 0;
  Run(32906);
  EXPECT_EQ(c.siRecComment, 1);
  b_->commentSwitch = -1;
  Run(32906);
  EXPECT_EQ(c.siRecComment, 0);
  EXPECT_EQ(b_->displayFlags, kApplyComment);
}

TEST_F(CommandsTest, SuperimposedImageFileIsCheckedBeforeItIsTaken) {
  auto& c = O().conversion;
  c.spiImgFilename.clear();
  EXPECT_FALSE(Update(33037).IsEnabled()) << "no image chosen";
  EXPECT_FALSE(Update(33041).IsEnabled());
  EXPECT_TRUE(Update(33038).IsEnabled());

  std::string answer;
  std::string filter;
  int loads = 0;
  Commands().chooseFile = [&](const std::string& f, const std::string&, std::string& path) {
    filter = f;
    path = answer;
    return true;
  };
  Commands().loadSuperimposeImage = [&] { ++loads; };
  std::ofstream(dir_ / "logo.png") << "x";
  std::ofstream(dir_ / "logo.bmp") << "x";
  const struct {
    std::string path;
    const char* message;
  } refused[] = {{(dir_ / "missing.bmp").string(), "This file doesn't exist. "},
                 {(dir_ / "logo.png").string(), "This file format cannot be set."}};
  for (const auto& r : refused) {
    boxes_.clear();
    answer = r.path;
    Run(33038);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{r.message});
    EXPECT_TRUE(c.spiImgFilename.empty());
  }
  EXPECT_EQ(filter, "BMP JPEG(*.bmp;*.jpg)|*.bmp;*.jpg||");
  answer = (dir_ / "logo.bmp").string();
  Run(33038);
  EXPECT_EQ(c.spiImgFilename, answer);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(b_->displayFlags, kApplyImage);

  ASSERT_TRUE(Update(33041).IsEnabled());
  Run(33041);
  EXPECT_EQ(c.spiImgSize, 2);
  EXPECT_EQ(Update(33041).GetCheck(), 1);
  EXPECT_EQ(Update(33039).GetCheck(), 0);
  Run(33046);
  EXPECT_EQ(c.spiImgPosition, 4);
  Run(33101);
  EXPECT_EQ(c.spiCommentPosition, 2);
  EXPECT_EQ(Update(33101).GetCheck(), 1);
  EXPECT_EQ(b_->displayFlags, kApplyComment);
}

TEST_F(CommandsTest, BarsToggleAndTheirButtonsLockAndRestore) {
  QDockWidget* dock = world_->frame->BarDock(kBarPlayback);
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(Update(59394).GetCheck(), 1);
  Run(59394);
  EXPECT_TRUE(dock->isHidden());
  EXPECT_EQ(Update(59394).GetCheck(), 0);
  Run(59394);
  EXPECT_FALSE(dock->isHidden());

  O().option.basicMode = 1;
  EXPECT_FALSE(Update(32884).IsEnabled()) << "the parameter list waits for the full mode";
  O().option.basicMode = 0;
  EXPECT_TRUE(Update(32884).IsEnabled());
  EXPECT_EQ(Update(32826).GetText(), "Co&nnect");

  const int ids[] = {1033, 1035, 1036, 1037, 1038, 1039, 1044, 1111, 1113};
  B().EnableControl(1111, false);
  B().EnableControl(1037, true);
  std::map<int, bool> before;
  for (int id : ids) before[id] = B().IsControlEnabled(id);
  std::vector<bool> states;
  Commands().LockToolBarControls(false, states);
  EXPECT_FALSE(states.empty());
  for (int id : ids) EXPECT_FALSE(B().IsControlEnabled(id)) << id;
  Commands().LockToolBarControls(true, states);
  for (int id : ids) EXPECT_EQ(B().IsControlEnabled(id), before[id]) << id;
  // Without saved states every button comes back enabled.
  std::vector<bool> none;
  Commands().LockToolBarControls(true, none);
  EXPECT_TRUE(B().IsControlEnabled(1111));
}

TEST(SyncGridTest, ChoosesTheGridForTheDocuments) {
  const struct {
    int documents, custom, columns, rows, maximum;
    SyncGrid expected;
  } cases[] = {
      {1, 0, 4, 4, 16, {2, 2}}, {2, 0, 4, 4, 16, {2, 1}}, {5, 0, 4, 4, 16, {3, 3}},
      {10, 0, 4, 4, 3, {3, 3}}, {10, 0, 4, 4, 2, {2, 2}}, {3, 0, 4, 4, 2, {2, 2}},
      {17, 0, 4, 4, 16, {5, 5}}, {5, 1, 4, 1, 16, {4, 1}},
  };
  for (const auto& c : cases) {
    const SyncGrid g = ChooseSyncGrid(c.documents, c.custom, c.columns, c.rows, c.maximum);
    EXPECT_EQ(g.columns, c.expected.columns) << c.documents << " documents, maximum " << c.maximum;
    EXPECT_EQ(g.rows, c.expected.rows) << c.documents << " documents, maximum " << c.maximum;
  }
}

TEST_F(CommandsTest, SyncDisplayOpensForTickedDocumentsAndRefusesEstWaveforms) {
  std::vector<CLuvexDoc*> ticked{a_, b_};
  std::vector<SyncGrid> opened;
  Commands().tickedDocuments = [&] { return ticked; };
  Commands().checkedRowCount = [&] { return static_cast<int>(ticked.size()); };
  Commands().openSyncDisplay = [&](const SyncGrid& g, const std::vector<CLuvexDoc*>& docs) {
    EXPECT_EQ(docs, ticked);
    opened.push_back(g);
  };
  EXPECT_TRUE(Update(1126).IsEnabled());
  a_->estMode = 3;
  a_->waveLink = true;
  Run(1126);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                            "Sync Display cannot be done because there is a item which has the wave data and "
                            "which was EST recording."});
  a_->waveLink = false;
  Run(1126);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].columns, 2);
  EXPECT_EQ(opened[0].rows, 1);
  EXPECT_TRUE(world_->frame->isEnabled());

  ticked = {a_};
  EXPECT_FALSE(Update(1126).IsEnabled()) << "one ticked row is not enough";
}

TEST_F(CommandsTest, DroppedFilesAreRefusedWhileSomethingRuns) {
  const std::string c = (dir_ / "c.pkv").string();
  std::ofstream(c) << "frames=10\n";
  b_->docType = 9;  // the sync display
  Commands().OnDropFiles({c});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The file cannot be opened while Sync Display it. "});
  b_->docType = 7;
  const struct {
    std::function<void()> arrange;
    const char* message;
  } refusals[] = {
      {[&] { Commands().oneShotControlRunning = [] { return true; }; },
       "The file cannot be opened while One-shot Control . "},
      {[&] {
         Commands().oneShotControlRunning = nullptr;
         Commands().autoSequenceRunning = [] { return true; };
       },
       "The file cannot be opened while Auto Sequence."},
      {[&] {
         Commands().autoSequenceRunning = nullptr;
         Commands().anyCameraArmed = [] { return true; };
       },
       "The file cannot be opened while the mode of the camera ARM."},
  };
  for (const auto& r : refusals) {
    boxes_.clear();
    r.arrange();
    Commands().OnDropFiles({c});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{r.message});
  }
  EXPECT_EQ(M().GetTemplate(kTmplPkvd)->Documents().size(), 2u);
  // Armed cameras do not matter when the camera selection is off.
  O().zelo.rCamSelDisabled = true;
  boxes_.clear();
  Commands().OnDropFiles({c});
  EXPECT_TRUE(boxes_.calls().empty());
  EXPECT_EQ(M().GetTemplate(kTmplPkvd)->Documents().size(), 3u);
}

// An OK to Close All's question covers that Close All only: a later close asks again about the
// data unsaved then. The frame's close asks once, for itself and the Close All inside it.
TEST_F(CommandsTest, AnOkToCloseAllCoversThatCloseAllOnly) {
  Commands().unsavedCameraSegments = [] { return std::vector<std::string>{"cam1,1 2"}; };
  O().option.imgProtect = 1;
  M().checkUnsavedCameraData = [this] { return Commands().CheckUnsavedCameraData() != 0; };
  int closes = 0;
  M().closeCameraDocuments = [&closes] { ++closes; };
  boxes_.answer(pw::IDOK);
  M().OnCloseAll();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(boxes_.calls().size(), 1u);
  EXPECT_FALSE(world_->frame->closeCheckAcknowledged);
  boxes_.answer(pw::IDCANCEL);
  EXPECT_EQ(Commands().CheckUnsavedCameraData(), 1) << "a later close asks again";
  EXPECT_EQ(boxes_.calls().size(), 2u);

  boxes_.answer(pw::IDOK);
  EXPECT_TRUE(Commands().OnClose());
  EXPECT_EQ(boxes_.calls().size(), 3u) << "the frame's close and its Close All: one question";
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(world_->frame->closeCheckAcknowledged);
}

TEST_F(CommandsTest, UnsavedCameraDataIsAskedOnceAndTheTitleShowsTheLock) {
  Commands().unsavedCameraSegments = [] { return std::vector<std::string>{"cam1,1 2"}; };
  EXPECT_EQ(Commands().CheckUnsavedCameraData(), 0) << "without image protection nothing is asked";
  EXPECT_TRUE(boxes_.calls().empty());
  O().option.imgProtect = 1;
  boxes_.answer(pw::IDCANCEL);
  EXPECT_EQ(Commands().CheckUnsavedCameraData(), 1);
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_EQ(boxes_.calls()[0].text,
            "There is data not preserved in the camera.\nSegmentNo\ncam1,1 2\nPlease click the CANCEL button when "
            "saving data. May I detach the camera?");
  boxes_.answer(pw::IDOK);
  EXPECT_EQ(Commands().CheckUnsavedCameraData(), 0);
  EXPECT_TRUE(world_->frame->closeCheckAcknowledged);
  EXPECT_EQ(Commands().CheckUnsavedCameraData(), 0) << "acknowledged once";
  EXPECT_FALSE(world_->frame->closeCheckAcknowledged);
  EXPECT_EQ(boxes_.calls().size(), 2u);

  Commands().UpdateTitle(true);
  // The window system adds the maximised child's title behind the caption.
  auto caption = [&] {
    const std::string title = world_->frame->windowTitle().toStdString();
    return title.substr(0, title.find(" - ["));
  };
  EXPECT_EQ(caption(), "TORMAVEX Pelmora");
  Commands().cameraLockedByPc = [] { return true; };
  Commands().UpdateTitle(true);
  EXPECT_EQ(caption(), "TORMAVEX Pelmora [ PC is being locked.] ");
  Commands().UpdateTitle(false);
  EXPECT_EQ(caption(), "TORMAVEX Pelmora");
}

TEST_F(CommandsTest, ClosingDuringTheSyncDisplayEndsItFirst) {
  int ended = 0;
  b_->docType = 9;
  Commands().endSyncDisplay = [&] {
    ++ended;
    b_->docType = 7;
    return true;
  };
  world_->frame->close();
  EXPECT_TRUE(world_->frame->isVisible()) << "the sync display ends first";
  EXPECT_TRUE(world_->frame->closeAfterSyncDisplay);
  ASSERT_TRUE(WaitFor([&] { return !world_->frame->isVisible(); }));
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(world_->frame->closeAfterSyncDisplay);
  EXPECT_TRUE(boxes_.calls().empty()) << "closed without asking again";
  QApplication::processEvents();
  EXPECT_FALSE(M().AnyDocumentOpen());
}

TEST_F(CommandsTest, ConversionClassClosesTheRecordingsThatRefuseIt) {
  // A document that refuses reports why; the others keep going.
  struct Refusing : SyntheticDoc {
    bool SetConversionClass(int, std::string& failure) override {
      failure = "b.pkv: not for this class";
      return false;
    }
  };
  DocKind kind = testkit::SyntheticKind();
  kind.createDocument = [] { return std::make_unique<Refusing>(); };
  M().SetDocumentKind(kTmplPkvd, kind);
  std::ofstream(dir_ / "r.pkv") << "frames=5\n";
  ASSERT_NE(M().OpenDocument((dir_ / "r.pkv").string()), nullptr);
  EXPECT_EQ(Commands().ApplyConversionClass(2), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Failed to set the conversion algorithm.\nb.pkv: not for this class\n"});
  QApplication::processEvents();
  EXPECT_EQ(M().GetTemplate(kTmplPkvd)->Documents().size(), 2u);
  boxes_.clear();
  EXPECT_EQ(Commands().ApplyConversionClass(2), 1);
  EXPECT_TRUE(boxes_.calls().empty());
}

}  // namespace
}  // namespace pelmora

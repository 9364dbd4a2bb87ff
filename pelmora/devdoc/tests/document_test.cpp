// The document base's own bookkeeping: a fresh document, the step word, rotation texts,
// trigger spans, unsaved segments, the state wait and the camera lock.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/LuvexView.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"

namespace pelmora {
namespace {

using testing::FakeCamDoc;
using testing::RecordingHosts;

// A document whose message dispatching runs a hook (what a re-entering handler would do).
class DispatchingDoc : public FakeCamDoc {
 public:
  std::function<void()> onDispatch;
  int segment = 1;
  int GetCurrentSegment() override { return segment; }

 protected:
  void DispatchMessages() override {
    auto hook = onDispatch;  // the hook may replace itself
    if (hook) hook();
  }
};

TEST(DevCtlDocBase, FreshDocument) {
  FakeCamDoc doc;
  EXPECT_EQ(doc.m_nNode, 0);
  EXPECT_EQ(doc.GetStateString(), "Detached");
  EXPECT_EQ(doc.m_strSaveStatus, "Unsaved");
  EXPECT_EQ(doc.m_nModeSteps, 128);
  EXPECT_FALSE(doc.IsIdle());
  EXPECT_EQ(doc.GetDocType(), 5);
  EXPECT_EQ(doc.GetDownloadRangeEnd(), (FramePos{0, -1}));
  EXPECT_EQ(doc.GetTimeUnitText(), "ns");
  EXPECT_EQ(doc.m_recParam.ItemCount(), 25);
  EXPECT_EQ(doc.m_playParam.ItemCount(), 17);
  EXPECT_EQ(doc.GetNoteText(), "");
  doc.SetNoteText("north gate");
  EXPECT_EQ(doc.GetNoteText(), "north gate");
}

TEST(DevCtlDocBase, StepWordWalksTheRecordingSequence) {
  RecordingHosts hosts;
  FakeCamDoc doc;
  doc.SetMemoryEmpty(false);
  doc.NoteModeStep(0x10);  // not accepted while idle
  EXPECT_EQ(doc.m_nModeSteps & 0xFC, 0x80);
  const struct {
    uint16_t request;
    unsigned step;
  } walk[] = {{0x40, 0x40}, {0x10, 0x10}, {0x08, 0x08}, {0x04, 0x04}};
  for (const auto& s : walk) {
    doc.NoteModeStep(s.request);
    EXPECT_EQ(doc.m_nModeSteps & 0xFC, s.step) << "request " << s.request;
  }
  EXPECT_EQ(doc.m_bStepWaiting, 0);
  doc.NoteModeStep(0x40);  // after the end only the waiting flag
  EXPECT_EQ(doc.m_nModeSteps & 0xFC, 0x04);
  EXPECT_EQ(doc.m_bStepWaiting, 1);
  EXPECT_EQ(hosts.events, std::vector<std::string>{"restart"});
  doc.SetMemoryEmpty(true);
  doc.NoteModeStep(0x40);
  EXPECT_EQ(doc.m_nModeSteps & 0x02, 0x02);  // memory-empty bit follows every request
  doc.NoteModeStep(0);
  EXPECT_EQ(doc.m_nModeSteps, 0);
}

TEST(DevCtlDocBase, RotationTextsBothWays) {
  FakeCamDoc doc;
  const struct {
    const char* text;
    int angle;
    bool topBottom, leftRight;
  } cases[] = {{"90 V", 90, true, false}, {"90 B", 90, true, true}, {"270 H", 270, false, true},
               {"180 N", 180, false, false}};
  for (const auto& c : cases) {
    bool tb = false, lr = false;
    EXPECT_EQ(doc.ParseRotationText(c.text, tb, lr), c.angle) << c.text;
    EXPECT_EQ(tb, c.topBottom) << c.text;
    EXPECT_EQ(lr, c.leftRight) << c.text;
    EXPECT_EQ(doc.FormatRotationText(c.angle, tb, lr), c.text);
  }
  bool tb = true, lr = true;
  EXPECT_EQ(doc.ParseRotationText("0 X", tb, lr), 0);
  EXPECT_FALSE(tb || lr);
}

// A connected document whose camera reports a rotation text.
class RotatingDoc : public FakeCamDoc {
 public:
  std::string recRotation;
  std::string GetParamText(int id) override { return id == 2072 ? recRotation : std::string(); }
};

TEST(DevCtlDocBase, RefreshRotationSwapsQuarterTurnsWithOneFlip) {
  for (auto [text, applied] : {std::pair{"90 V", 270}, {"90 B", 90}}) {
    RotatingDoc doc;
    doc.SetConnected(true);
    doc.SetMemoryEmpty(true);
    doc.SetStateText("READY");
    doc.recRotation = text;
    EXPECT_TRUE(doc.RefreshRotation()) << text;
    EXPECT_EQ(doc.GetRotation(), applied) << text;
  }
  RotatingDoc waiting;
  waiting.SetStateText("WAIT");
  EXPECT_TRUE(waiting.RefreshRotation());
  EXPECT_EQ(waiting.m_nRotation, 0);
}

// The recording a download opens is given the angle and mirrors the camera's rotation text
// holds, which is what the camera records with the file and what the file opened on its own
// reads back: the quarter turn the document shows under one mirror is turned back, once.
TEST(DevCtlDocBase, ADownloadedRecordingIsGivenTheRotationTheCameraRecords) {
  struct Case {
    const char* text;
    const char* asked;
  } cases[] = {
      {"90 V", "/d/a.pkv 90 TB-"},   {"270 H", "/d/a.pkv 270 -LR"}, {"90 B", "/d/a.pkv 90 TBLR"},
      {"270 N", "/d/a.pkv 270 --"}, {"180 V", "/d/a.pkv 180 TB-"},
  };
  for (const Case& c : cases) {
    RecordingHosts hosts;
    hosts.openAfterDownload = true;
    FakeCamDoc opened;
    hosts.recordedFile = &opened;
    RotatingDoc doc;
    doc.SetConnected(true);
    doc.SetMemoryEmpty(true);
    doc.SetStateText("READY");
    doc.recRotation = c.text;
    doc.RefreshRotation();
    EXPECT_EQ(doc.OpenDownloadedFile("/d/a.pkv", true), &opened) << c.text;
    EXPECT_EQ(hosts.recordedOpens, std::vector<std::string>{c.asked}) << c.text;
  }
}

class SpanDoc : public FakeCamDoc {
 public:
  std::string method = "NORMAL";
  int32_t frames = 1000;
  std::string GetRecMethodText() override { return method; }
  int32_t GetRecFrameCount() override { return frames; }
  int32_t GetTriggerValue() override { return 123; }
};

TEST(DevCtlDocBase, RecordFrameSpanByTriggerSelection) {
  SpanDoc doc;
  doc.SetConnected(true);
  const struct {
    const char* select;
    int first, last;
  } cases[] = {{"START", -50, 949}, {"CENTER", -500, 499}, {"END", -950, 49},
               {"CUSTOM", -123, 876}, {"BURST", 0, 999}};
  for (const auto& c : cases) {
    doc.Answer("GetRecTriggerSelectText", std::string(c.select));
    int32_t first = 1, last = 1;
    ASSERT_TRUE(doc.GetRecordFrameSpan(first, last, true)) << c.select;
    EXPECT_EQ(first, c.first) << c.select;
    EXPECT_EQ(last, c.last) << c.select;
  }
  doc.Answer("GetRecTriggerSelectText", std::string("OTHER"));
  int32_t first = 1, last = 1;
  EXPECT_FALSE(doc.GetRecordFrameSpan(first, last, true));
  doc.method = "BURST";
  EXPECT_TRUE(doc.GetRecordFrameSpan(first, last, true));
  EXPECT_EQ(first, 0);
  doc.frames = 0;
  EXPECT_FALSE(doc.GetRecordFrameSpan(first, last, true));
  doc.SetConnected(false);
  EXPECT_FALSE(doc.GetRecordFrameSpan(first, last, false));
}

TEST(DevCtlDocBase, UnsavedSegmentsText) {
  DispatchingDoc doc;
  for (int s : {3, 1, 2}) {
    doc.segment = s;
    doc.SetSegmentUnsaved(s != 2);
  }
  EXPECT_EQ(doc.GetUnsavedSegmentsText(), "1,3,");
  doc.segment = 2;
  EXPECT_EQ(doc.IsSegmentUnsaved(), 0);
  doc.ClearUnsavedSegments();
  EXPECT_EQ(doc.GetUnsavedSegmentsText(), "");
}

TEST(DevCtlDocBase, WaitForStateTextEndsWhenTheCameraGoes) {
  DispatchingDoc doc;
  doc.SetConnected(true);
  doc.SetStateText("VIEW");
  doc.onDispatch = [&] { doc.SetConnected(false); };
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(doc.WaitForStateText("READY", 60000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  doc.SetConnected(true);
  doc.onDispatch = [&] { doc.SetStateText("READY"); };
  EXPECT_TRUE(doc.WaitForStateText("READY", 60000));
}

TEST(DevCtlDocBase, NestedLockIsRefusedAndTheOuterWriteCompletes) {
  DispatchingDoc doc;
  int value = 0;
  bool nestedLocked = true;
  // A read-modify-write under the lock; the dispatching in the middle re-enters the document.
  auto update = [&](int add) {
    if (!doc.LockCamera()) return false;
    const int read = value;
    doc.WaitForStateText(doc.GetStateString(), 0);  // dispatches
    value = read + add;
    return doc.UnlockCamera();
  };
  doc.onDispatch = [&] {
    doc.onDispatch = nullptr;
    const auto start = std::chrono::steady_clock::now();
    nestedLocked = update(100);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  };
  EXPECT_TRUE(update(1));
  EXPECT_FALSE(nestedLocked);
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(doc.UnlockCamera());  // nothing held any more
  EXPECT_TRUE(doc.LockCamera());
  EXPECT_TRUE(doc.UnlockCamera());
}

TEST(DevCtlDocBase, SavePathAndMarks) {
  FakeCamDoc doc;
  doc.SetSaveFolder("/data/rec/NICK_1.pkv");
  EXPECT_EQ(doc.GetSavePath(), "/data/rec/NICK_1.pkv");
  std::string folder, name;
  doc.GetSavePathParts(folder, name);
  EXPECT_EQ(folder, "/data/rec/");
  EXPECT_EQ(name, "NICK_1.pkv");

  doc.SetConvertStartTime(kRangeOpenStart, 2);
  doc.SetConvertEndTime(kRangeOpenEnd, 3);
  EXPECT_EQ(doc.GetConvertStartPos(1000, true), (FramePos{2, INT32_MIN}));
  EXPECT_EQ(doc.GetConvertEndPos(1000, true), (FramePos{3, INT32_MAX}));
  doc.SetDownloadRangeStart({2, 100});
  EXPECT_EQ(doc.GetDownloadRangeStart(), (FramePos{2, 100}));
  doc.SetTableEntryValue(9);
  EXPECT_EQ(doc.m_tableEntry.headKind, 5);
}

TEST(DevCtlDocBase, CloseFollowsTheCloseAllRule) {
  FakeCamDoc doc;
  CDocManager manager;  // no document open: Close All is not offered
  manager.MakeCurrent();
  CCmdUI ui(CLuvexDoc::kCommandFileClose);
  ASSERT_TRUE(doc.OnCmdMsg(CLuvexDoc::kCommandFileClose, &ui));
  EXPECT_TRUE(ui.IsEnableChanged());
  EXPECT_FALSE(ui.IsEnabled());
}

// A camera that reports its video display setting.
class VideoDoc : public FakeCamDoc {
 public:
  std::string setting;
  std::string GetVideoDisplayText(bool) override { return setting; }
};

TEST(DevCtlDocBase, VideoSettingRecreatesTheFrameBitmapAtItsSize) {
  VideoDoc doc;
  doc.setting = "0 0 320 240 2 2";
  ASSERT_EQ(doc.ReloadVideoSetting(), 1);
  ASSERT_NE(doc.GetFrameBitmap(), nullptr);
  EXPECT_EQ(doc.GetFrameBitmap()->bitCount(), 24);
  EXPECT_EQ(doc.GetFrameBitmap()->dib().width(), 320);
  EXPECT_EQ(doc.GetFrameBitmap()->dib().height(), 240);
  for (const char* refused : {"", "---", "0 0 0 240 2 2", "0 0 100000 100000 2 2"}) {
    doc.setting = refused;
    EXPECT_EQ(doc.ReloadVideoSetting(), 0) << refused;
  }
  EXPECT_EQ(doc.GetFrameBitmap()->dib().width(), 320);  // kept
}

TEST(DevCtlDocBase, ViewRangeGoesToTheSliderWhenTheDocumentsWindowIsInFront) {
  RecordingHosts hosts;
  FakeCamDoc doc;
  doc.blockList.blocks.resize(2);
  EXPECT_EQ(doc.SetViewRange({1, -50}, {2, 49}), 1);
  EXPECT_EQ(doc.GetFirstPos(), (FramePos{1, -50}));
  EXPECT_EQ(doc.GetLastPos(), (FramePos{2, 49}));
  EXPECT_TRUE(hosts.events.empty());  // no view: nothing shows the range
  CLuvexView view;
  doc.AddView(&view);
  doc.frameRate = 1000;
  doc.blockList.declaredCount = 2;
  EXPECT_EQ(doc.SetViewRange({1, -50}, {2, 49}), 1);
  EXPECT_TRUE(hosts.events.empty());  // a window behind another: the slider is the other's
  doc.SetActiveInFrame(true);
  EXPECT_EQ(doc.SetViewRange({1, -50}, {2, 49}), 1);
  ASSERT_EQ(hosts.events.size(), 3u);
  EXPECT_EQ(hosts.events[0], "sliderBlocks:2");
  std::string first, last;
  doc.GetPositionTimeText({1, -50}, 1000, first);
  doc.GetPositionTimeText({2, 49}, 1000, last);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(hosts.events[1], "sliderTimes:" + first + "," + last);
  EXPECT_EQ(hosts.events[2], "sliderRange:1/-50-2/49");
}

// The waveform pane follows a new position of a document with a view, stepping while the camera
// is not playing.
TEST(DevCtlDocBase, WaveViewFollowsAChangedPosition) {
  struct Pane : IDevDocWaveView {
    std::vector<std::string> moves;
    void MoveToPosition(const FramePos& pos, double seconds, bool step) override {
      moves.push_back(std::to_string(pos.frame) + "@" + std::to_string(seconds) + (step ? " step" : " follow"));
    }
  } pane;
  FakeCamDoc doc;
  doc.frameRate = 100;
  doc.blockList.blocks.resize(1);
  doc.SyncWaveView({0, 50});  // no pane
  doc.SetWaveView(&pane);
  doc.SyncWaveView({0, 50});  // no view
  EXPECT_TRUE(pane.moves.empty());
  CLuvexView view;
  doc.AddView(&view);
  doc.SetCurrentPos({0, 10});
  doc.SyncWaveView({0, 10});  // where it is already
  EXPECT_TRUE(pane.moves.empty());
  doc.SyncWaveView({0, 50});
  doc.m_bTickMaster = 1;
  doc.SetStateText("PLAY");
  doc.SyncWaveView({0, 60});
  EXPECT_EQ(pane.moves, (std::vector<std::string>{"50@0.500000 step", "60@0.600000 follow"}));
}

// Computer playback (tick-master off): the base's playing flag is the playback, its repeat
// request the loop; the camera state tests follow them only in READY.
TEST(DevCtlDocBase, ComputerPlaybackAndLoopFlags) {
  const struct {
    const char* state;
    int tickMaster, playing, repeat;
    bool isPlaying, isLooping, idle;
  } cases[] = {
      {"READY", 0, 0, 0, false, false, true},  {"READY", 0, 1, 0, true, false, false},
      {"READY", 0, 1, 1, true, true, false},   {"READY", 0, 0, 1, false, true, false},
      {"VIEW", 0, 1, 1, false, false, false},  {"LOOP", 1, 0, 0, false, true, false},
      {"PLAY", 1, 0, 1, true, false, false},   {"READY", 1, 1, 1, false, false, true},
  };
  for (const auto& c : cases) {
    FakeCamDoc doc;
    doc.SetStateText(c.state);
    doc.m_bTickMaster = c.tickMaster;
    doc.playing.store(c.playing);
    doc.playRequested.store(c.repeat);
    const std::string label = std::string(c.state) + " tick " + std::to_string(c.tickMaster) + " play " +
                              std::to_string(c.playing) + " repeat " + std::to_string(c.repeat);
    EXPECT_EQ(doc.IsCameraPlaying(), c.isPlaying) << label;
    EXPECT_EQ(doc.IsCameraLooping(), c.isLooping) << label;
    EXPECT_EQ(doc.IsIdle(), c.idle) << label;
    EXPECT_EQ(doc.IsPlayActive(), c.isPlaying || c.isLooping) << label;
  }
}

TEST(DevCtlDocBase, NewDocumentTakesTheApplicationsFontSize) {
  RecordingHosts hosts;
  hosts.fontSize = 2;
  FakeCamDoc doc;
  EXPECT_EQ(doc.GetSuperimposeFontSize(), 2);
}

TEST(DevCtlDocBase, CameraNoticeIsLoggedOncePerText) {
  RecordingHosts hosts;
  FakeCamDoc doc;
  doc.m_tableEntry.name = "NICK";
  doc.ShowCameraNotice("Battery low");
  doc.ShowCameraNotice("Battery low");
  EXPECT_EQ(hosts.events, std::vector<std::string>{"notice:[NICK]Battery low\n"});
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

TEST(DevCtlDocBase, DocumentEventWaitDispatchesUntilSignalled) {
  DispatchingDoc doc;
  int dispatches = 0;
  doc.onDispatch = [&] {
    if (++dispatches == 3) doc.SignalDoneEvent();
  };
  EXPECT_TRUE(doc.WaitDoneEvent(60000));
  EXPECT_EQ(dispatches, 3);
  EXPECT_TRUE(doc.WaitDoneEvent(0));  // manual reset: stays signalled
  doc.ResetDoneEvent();
  doc.onDispatch = nullptr;
  EXPECT_FALSE(doc.WaitDoneEvent(30));
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

class LiveDoc : public DispatchingDoc {
 public:
  std::vector<int32_t> intervals;
  int segments = 3;
  bool empty = false;
  int SetLiveInterval(int32_t interval) override {
    intervals.push_back(interval);
    return 1;
  }
  int32_t GetLiveIntervalOption() override { return 5; }
  int GetSegmentCount() override { return segments; }
  bool IsMemoryEmpty() override { return empty; }
};

TEST(DevCtlDocBase, LiveIntervalAdaptsToTheMeasuredArrivals) {
  RecordingHosts hosts;
  hosts.liveSamples = 3;
  hosts.livePercent = 150;
  hosts.liveAdapt = true;
  LiveDoc doc;
  for (int i = 0; i < 2; ++i) doc.SetLiveArrival(1000 + 100 * i + 20, doc.AddLiveRequest(1000 + 100 * i));
  EXPECT_FALSE(doc.AdaptLiveInterval());  // not the sample count yet
  doc.SetLiveArrival(1220, doc.AddLiveRequest(1200));
  EXPECT_TRUE(doc.AdaptLiveInterval());
  // Arrivals 1020, 1120, 1220 after the first request at 1000: 73 ms apart on average, at
  // 150 % 109 ms.
  EXPECT_EQ(doc.intervals, std::vector<int32_t>{109});
  EXPECT_EQ(doc.m_liveTiming.Count(), 0u);  // measurement restarted
  hosts.liveSamples = 0;
  EXPECT_TRUE(doc.AdaptLiveInterval());  // an empty round: the minimum option
  EXPECT_EQ(doc.intervals.back(), 5);
}

TEST(DevCtlDocBase, SegmentSelection) {
  RecordingHosts hosts;
  LiveDoc doc;
  doc.segment = 1;
  EXPECT_EQ(doc.SelectSegmentNumber(1), 1);  // already current
  EXPECT_EQ(doc.SelectSegmentNumber(4), 0);  // beyond the segment count
  hosts.busy = true;
  EXPECT_EQ(doc.SelectSegmentNumber(2), 0);
  hosts.busy = false;
  doc.m_bPrevMemoryEmpty = 0;  // the old segment held data: it keeps a row of its own
  doc.segment = 2;             // the camera reports the new segment afterwards
  EXPECT_EQ(doc.SelectSegmentNumber(2), 1);
  EXPECT_EQ(hosts.events, (std::vector<std::string>{"noteSegment", "removeRow:2", "addRow:1"}));
  EXPECT_EQ(doc.m_nCurSegment, 2);
  EXPECT_EQ(doc.m_bSegmentChanging, 0);
}

}  // namespace
}  // namespace pelmora

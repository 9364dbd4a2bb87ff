// The JD document's access layer over the V3 controller: the connection test, typed getters
// that show the controller's failure text, setters and commands that answer the camera's
// result, the mode texts, the mirror code, the wait for the document event, the single pending
// command shared by two documents, and the block control.

#include <QTimer>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/tests/ScriptedAx3.h"
#include "platform/window/MessageBox.h"

namespace jd_test {
namespace {

using pelmora::CZeloDoc;
namespace jdid = pelmora::jdid;

TEST_F(JdFixture, NodeZeroIsNeverConnectedAndSendsNothing) {
  doc.m_nNode = 0;
  EXPECT_FALSE(doc.IsCameraConnected());
  EXPECT_EQ(doc.SetParamLong(jdid::kRecScene, 3), 0);
  EXPECT_EQ(doc.SetParamText(jdid::kRecComment, "x"), 0);
  EXPECT_EQ(doc.ViewAndWait(), 0);
  EXPECT_EQ(doc.SetGammaText("OFF"), 0);  // the camera is not even asked
  EXPECT_TRUE(camera->sets.empty());
  EXPECT_TRUE(camera->commands.empty());
}

TEST_F(JdFixture, AFailedGetterShowsTheControllersTextAndAnswersZero) {
  platform::window::MessageBoxScript boxes;
  for (int i = 0; i < 3; ++i) boxes.answer(platform::window::IDOK);
  camera->unreadable = {jdid::kRecGain, jdid::kRecGamma, jdid::kMemoryEmpty};
  camera->numbers[jdid::kRecGain] = 6;
  EXPECT_EQ(doc.GetParamLong(jdid::kRecGain), 0);
  EXPECT_EQ(doc.GetParamShort(jdid::kRecGamma), 0);
  EXPECT_FALSE(doc.GetParamBool(jdid::kMemoryEmpty));
  const auto calls = boxes.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].text, "GetLong(1 , 2010)\n");
  EXPECT_EQ(calls[1].text, "GetShort(1 , 2011)\n");
  EXPECT_EQ(calls[2].text, "GetBoolean(1 , 3021)\n");
  // Getters still ask while the node is not active; text getters answer empty on failure.
  Disconnect();
  camera->numbers[jdid::kRecScene] = 12;
  EXPECT_EQ(doc.GetParamLong(jdid::kRecScene), 12);
  camera->unreadable.insert(jdid::kRecComment);
  EXPECT_EQ(doc.GetParamText(jdid::kRecComment), "");
}

TEST_F(JdFixture, SettersAnswerTheCamerasResult) {
  camera->refused = {jdid::kRecScene};
  EXPECT_EQ(doc.SetParamLong(jdid::kRecTriggerValue, 40), 1);
  EXPECT_EQ(doc.SetParamShort(jdid::kRecGain, -3), 1);
  EXPECT_EQ(doc.SetParamBool(jdid::kEventFrameEnable, true), 1);
  EXPECT_EQ(doc.SetParamText(jdid::kRecComment, "run 7"), 1);
  EXPECT_EQ(doc.SetParamRange(jdid::kPlayFrameRange, 5, 9), 1);
  EXPECT_EQ(doc.SetParamLong(jdid::kRecScene, 2), 0);
  EXPECT_EQ(camera->sets, (std::vector<std::string>{"2021=40", "2010=-3", "1060=1", "2003=run 7",
                                                   "3037=5 9", "2017=2"}));
  EXPECT_EQ(doc.GetParamShort(jdid::kRecGain), -3);
  int32_t b = 0, e = 0;
  EXPECT_EQ(doc.GetParamRange(jdid::kPlayFrameRange, b, e), 1);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(e, 9);
  Disconnect();
  EXPECT_EQ(doc.SetParamLong(jdid::kRecTriggerValue, 41), 0);
  EXPECT_EQ(camera->sets.size(), 6u);
}

// The lens-control mode goes out as the serial-port text; only the camera's acceptance confirms
// it, and a refusal or a missing connection leaves the confirmation as it was.
TEST_F(JdFixture, LensModeIsConfirmedByTheCamerasAcceptance) {
  EXPECT_EQ(doc.SetLensMode("W"), 1);
  EXPECT_EQ(camera->sets, std::vector<std::string>{"1011=W"});
  EXPECT_TRUE(doc.IsLensConfirmed());
  camera->refused = {jdid::kSerialPort};
  EXPECT_EQ(doc.SetLensMode("W"), 0);
  EXPECT_TRUE(doc.IsLensConfirmed());
  doc.SetLensConfirmed(false);
  EXPECT_EQ(doc.SetLensMode("W"), 0);
  EXPECT_FALSE(doc.IsLensConfirmed());
  camera->refused.clear();
  Disconnect();
  EXPECT_EQ(doc.SetLensMode("W"), 0);
  EXPECT_FALSE(doc.IsLensConfirmed());
}

TEST_F(JdFixture, CommandsWalkTheModeTextsBackToReady) {
  struct Row {
    int (CZeloDoc::*command)();
    const char* sent;
    const char* state;
  } rows[] = {{&CZeloDoc::ViewAndWait, "View2", "VIEW"},
              {&CZeloDoc::ArmAndWait, "Arm2", "ARM"},
              {&CZeloDoc::RecAndWait, "Rec2", "READY"},
              {&CZeloDoc::PlayAndWait, "Play2", "PLAY"},
              {&CZeloDoc::LoopPlayAndWait, "LPlay2", "LOOP"},
              {&CZeloDoc::StopAndWait, "Stop2", "READY"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sent);
    EXPECT_EQ((doc.*row.command)(), 1);
    EXPECT_EQ(camera->commands.back(), row.sent);
    doc.RefreshStateText();
    EXPECT_EQ(doc.GetStateString(), row.state);
  }
  EXPECT_EQ(doc.InquireParam(jdid::kETime), 1);
  EXPECT_EQ(camera->commands.back(), "Inquiry(1044)");
  Disconnect();
  EXPECT_EQ(doc.StopAndWait(), 0);
  doc.ResetCameraMode();
  EXPECT_EQ(doc.GetStateString(), "Detached");
}

TEST(JdModeTexts, EveryModeHasItsTextAndOthersNone) {
  const std::pair<int, const char*> rows[] = {
      {-1, "UNKNOWN"}, {0, "Detached"}, {1, "Detached"}, {3, "READY"}, {7, "REC"},  {10, "DMENU"},
      {18, "LOOP"},    {21, "REC"},     {22, "CANCEL"},  {23, ""},      {-3, ""}};
  CZeloDoc doc;
  for (const auto& [mode, text] : rows) {
    doc.SetCameraMode(mode);
    EXPECT_EQ(doc.GetStateString(), text) << mode;
    EXPECT_EQ(doc.GetCameraMode(), mode);
  }
  doc.SetCameraMode(23);
  EXPECT_FALSE(doc.IsStateReady() || doc.IsStateView() || doc.IsStateArm() || doc.IsStateRec() ||
               doc.IsStatePlay() || doc.IsStateLoop() || doc.IsStateWait() || doc.IsStateSaveMenu());
}

TEST_F(JdFixture, ApplyMirrorSendsTheCodeOfBothFlips) {
  const struct {
    int topBottom, leftRight;
    const char* sent;
  } rows[] = {{0, 0, "5012=0"}, {1, 0, "5012=1"}, {0, 1, "5012=2"}, {1, 1, "5012=3"}};
  for (const auto& row : rows) {
    doc.flipTopBottom = row.topBottom;
    doc.flipLeftRight = row.leftRight;
    EXPECT_EQ(doc.ApplyMirror(), 1);
    EXPECT_EQ(camera->sets.back(), row.sent);
  }
}

TEST_F(JdFixture, TheControlsCameraNumberIsReadAsTheSixteenBitValueItIs) {
  camera->shortOnly.insert(jdid::kCameraNumber);
  camera->numbers[jdid::kCameraNumber] = 7;
  EXPECT_EQ(doc.GetControlCameraNumberText(), "7");
}

TEST_F(JdFixture, SetAndWaitEventEndsWithTheDocumentEvent) {
  QTimer::singleShot(20, [this] { doc.SignalDoneEvent(); });
  EXPECT_EQ(doc.SetParamLongAndWaitEvent(jdid::kCurrentSegment, 2), 1);
  // The event handled while the set itself still waits (its wait pumps messages) counts too.
  camera->silent = true;
  QTimer::singleShot(20, [this] {
    doc.SignalDoneEvent();
    ctl->Complete(1, jdid::kCurrentSegment, 0);
  });
  EXPECT_EQ(doc.SetParamLongAndWaitEvent(jdid::kCurrentSegment, 3), 1);
  camera->silent = false;
  // A set the camera refuses answers its own result without waiting.
  camera->refused = {jdid::kCurrentSegment};
  EXPECT_EQ(doc.SetParamLongAndWaitEvent(jdid::kCurrentSegment, 4), 0);
}

TEST_F(JdFixture, ASilentCameraEndsTheCommandAndRefusesASecondMeanwhile) {
  CZeloDoc other;
  other.m_nNode = 2;
  ctl->OnNodeState(2, 0);
  other.BindController(ctl.get(), nullptr);
  camera->silent = true;
  doc.SetCommandTimeout(300);
  int second = -1;
  size_t setsDuringWait = 0;
  QTimer::singleShot(50, [&] {
    second = other.SetParamLong(jdid::kRecScene, 4);
    setsDuringWait = camera->sets.size();
  });
  EXPECT_EQ(doc.SetParamLong(jdid::kRecTriggerValue, 9), 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(setsDuringWait, 1u);  // only the first command reached the camera
  EXPECT_EQ(ctl->PendingCode(), 0);
  camera->silent = false;
  EXPECT_EQ(other.SetParamLong(jdid::kRecScene, 4), 1);
  other.BindController(nullptr, nullptr);
}

TEST_F(JdFixture, BlockControlWritesTheRangeOnlyWhenItDiffers) {
  camera->ranges[jdid::kPlayFrameRange] = {10, 20};
  EXPECT_TRUE(doc.BlockControl().SetBlockPlayRange(2, 10, 20));
  EXPECT_EQ(camera->sets, std::vector<std::string>{"3044=2"});
  EXPECT_TRUE(doc.BlockControl().SetBlockPlayRange(2, 11, 20));
  EXPECT_EQ(camera->sets.back(), "3037=11 20");
  // One end goes out as the block's range with the camera's other end (the control ends a
  // write of 3016 or 3017 as one of 3037).
  EXPECT_TRUE(doc.BlockControl().SetBlockPlayEnd(1, 30));
  EXPECT_EQ(camera->sets.back(), "3037=11 30");
  EXPECT_TRUE(doc.BlockControl().SetBlockPlayStart(1, 5));
  EXPECT_EQ(camera->sets.back(), "3037=5 30");
  camera->refused = {jdid::kCurrentBlock};
  EXPECT_FALSE(doc.BlockControl().SetBlockPlayStart(3, 0));
  EXPECT_EQ(camera->sets.back(), "3044=3");
}

}  // namespace
}  // namespace jd_test

// Closing every camera generation: the close steps complete their bit when there is nothing to
// disconnect, and the completion runs once, when the last of the four generations reports.
#include <gtest/gtest.h>

#include <algorithm>

#include "pelmora/cambar/tests/connect_fakes.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;

size_t CloseMessagesShown(const FakeMainFrame& frame) {
  return static_cast<size_t>(std::count(frame.messages.begin(), frame.messages.end(), "<closed>"));
}

TEST(ZeloBarClose, CompletesOnceWhateverTheOrderOfTheGenerations) {
  const std::vector<std::vector<uint8_t>> orders = {{4, 2, 1, 8}, {8, 1, 2, 4}, {1, 8, 4, 2}};
  for (const auto& order : orders) {
    SCOPED_TRACE(::testing::PrintToString(order));
    BarFixture f;
    ConnectDoc& doc = AddConnectDoc(f, kDocTypeWk, 1, "wk3");
    doc.m_nModeSteps = 0x80;  // the activity code a connection gives every document
    f.bar->SetClosingAll(true);
    f.frame.controlsEnabled = false;
    f.frame.alarm = true;
    // The main window's last steps, in order: the state message closed, every nested wait
    // cursor ended (whoever took it), the title set back without the camera-lock notice, the
    // BB/SensorGain window closed.
    int cursorsEnded = 0;
    f.bar->endAllWaitCursors = [&] {
      ++cursorsEnded;
      EXPECT_EQ(CloseMessagesShown(f.frame), 1u);
      EXPECT_TRUE(f.frame.titles.empty());
    };
    int sensorGainClosed = 0;
    f.bar->closeSensorGainWindow = [&] {
      ++sensorGainClosed;
      EXPECT_EQ(f.frame.titles, std::vector<bool>{false});
    };
    for (size_t i = 0; i + 1 < order.size(); ++i) {
      f.bar->CloseStepDone(order[i]);
      EXPECT_EQ(CloseMessagesShown(f.frame), 0u);
      EXPECT_TRUE(f.frame.titles.empty());
      EXPECT_FALSE(f.frame.controlsEnabled);
    }
    EXPECT_EQ(cursorsEnded, 0);
    EXPECT_EQ(sensorGainClosed, 0);
    // A second report of a generation already closed changes nothing.
    f.bar->CloseStepDone(order[0]);
    EXPECT_EQ(CloseMessagesShown(f.frame), 0u);
    f.bar->CloseStepDone(order.back());
    EXPECT_EQ(CloseMessagesShown(f.frame), 1u);
    EXPECT_EQ(cursorsEnded, 1);
    EXPECT_EQ(sensorGainClosed, 1);
    EXPECT_EQ(f.frame.titles, std::vector<bool>{false});
    EXPECT_EQ(f.bar->CloseDoneMask(), 0);
    EXPECT_TRUE(f.frame.controlsEnabled);
    EXPECT_TRUE(f.frame.listEnabled);
    EXPECT_FALSE(f.frame.alarm);  // closing all switches the alarm off
    EXPECT_EQ(doc.m_nModeSteps, 0);  // every document's activity code cleared
  }
}

// Nothing to disconnect: each close step completes its own bit at once; VOKA Eye answers 1.
TEST(ZeloBarClose, StepsWithoutConnectedCamerasCompleteTheirBit) {
  BarFixture f;
  f.bar->SetConnectedCounts(0, 0, 0, 0);
  EXPECT_EQ(f.bar->CloseJd(), 0);
  EXPECT_EQ(f.bar->CloseDoneMask(), 4);
  EXPECT_EQ(f.bar->CloseQv(), 0);
  EXPECT_EQ(f.bar->CloseDoneMask(), 6);
  EXPECT_EQ(f.bar->CloseWk(), 0);
  EXPECT_EQ(f.bar->CloseDoneMask(), 7);
  EXPECT_EQ(f.frame.messages.size(), 0u);
  EXPECT_EQ(f.bar->CloseVoka(), 1);
  EXPECT_EQ(f.bar->CloseDoneMask(), 0);
  EXPECT_EQ(CloseMessagesShown(f.frame), 1u);
}

// A close asked for while the bar is still connecting: the controller counts a camera whose
// connection report the bar has not handled yet. The camera is disconnected all the same and its
// generation's bit waits for its close. Completing the bit at once would start the search asked
// for while that camera still connects, or, once its report came first, end the close with the
// camera connected and no search at all.
TEST(ZeloBarClose, CameraBeingConnectedIsClosedToo) {
  for (const bool qv : {true, false}) {
    SCOPED_TRACE(qv ? "QV" : "WK");
    BarFixture f;
    f.bar->SetConnectedCounts(0, 0, 0, 0);
    f.bar->SetSearchRequest(true);
    (qv ? f.v5 : f.v6)->connected.insert(1);
    f.bar->CloseJd();
    f.bar->CloseVoka();
    EXPECT_EQ(qv ? f.bar->CloseQv() : f.bar->CloseWk(), 1) << "the disconnection is awaited";
    EXPECT_EQ(qv ? f.bar->CloseWk() : f.bar->CloseQv(), 0);
    EXPECT_EQ(f.bar->CloseDoneMask(), qv ? 13 : 14);
    EXPECT_EQ(f.cameraSearches, 0);
    // The camera gone, its generation reports closed and the requested search starts.
    (qv ? f.v5 : f.v6)->connected.clear();
    if (qv) f.bar->OnQvGenerationClosed();
    else f.bar->OnWkGenerationClosed();
    EXPECT_EQ(f.bar->CloseDoneMask(), 0);
    EXPECT_EQ(f.cameraSearches, 1);
  }
}

// With the search after the camera configuration asked for, the close ends with timer 113
// running; the search itself starts only on its tick.
TEST(ZeloBarClose, SearchAfterConfigurationStartsTheDelayTimer) {
  BarFixture f;
  f.options.connectDelayMs = 20;
  std::vector<Posted> seen;
  f.bar->observer = [&](UINT m, WPARAM w, LPARAM l) { seen.push_back({m, w, l}); };
  f.bar->SetSearchAfterConfig(true);
  for (uint8_t bit : {1, 2, 4, 8}) f.bar->CloseStepDone(bit);
  EXPECT_EQ(f.frame.messages.back(), "search a camera.");
  EXPECT_TRUE(f.bar->IsSearchRequested());
  ASSERT_TRUE(PumpUntil([&] { return CountPosted(seen, platform::window::WM_TIMER, kTimerSearchStart) > 0; }));
  EXPECT_FALSE(f.bar->IsSearchRequested());
}

// A search asked for when the cameras have gone (Open Camera with cameras connected) runs once:
// the next close of every camera starts none.
TEST(ZeloBarClose, RequestedSearchRunsOnceAndIsSpent) {
  BarFixture f;
  f.bar->SetSearchRequest(true);
  for (uint8_t bit : {1, 2, 4, 8}) f.bar->CloseStepDone(bit);
  EXPECT_EQ(f.cameraSearches, 1);
  EXPECT_EQ(f.frame.messages.back(), "search a camera.");
  f.frame.messages.clear();
  for (uint8_t bit : {1, 2, 4, 8}) f.bar->CloseStepDone(bit);
  EXPECT_EQ(f.cameraSearches, 1);
  EXPECT_EQ(std::count(f.frame.messages.begin(), f.frame.messages.end(), "search a camera."), 0);
}

// Asked for while the search after the camera configuration is due as well: the one search on
// the delay timer's tick serves both, and the next close of every camera starts none.
TEST(ZeloBarClose, RequestedSearchIsSpentByTheSearchAfterConfiguration) {
  BarFixture f;
  f.options.connectDelayMs = 20;
  f.bar->SetSearchRequest(true);
  f.bar->SetSearchAfterConfig(true);
  for (uint8_t bit : {1, 2, 4, 8}) f.bar->CloseStepDone(bit);
  EXPECT_EQ(f.cameraSearches, 0) << "the search waits for the timer";
  ASSERT_TRUE(PumpUntil([&] { return f.cameraSearches == 1; }));
  for (uint8_t bit : {1, 2, 4, 8}) f.bar->CloseStepDone(bit);
  EXPECT_EQ(f.cameraSearches, 1);
}

// The last WK camera gone: its frame is told, and the WK bit completes.
TEST(ZeloBarClose, GenerationClosedTellsTheFramesAndCompletesItsBit) {
  BarFixture f;
  ConnectDoc& doc = AddConnectDoc(f, kDocTypeWk, 1, "wk3");
  f.bar->OnWkGenerationClosed();
  EXPECT_EQ(f.bar->CloseDoneMask(), 1);
  const auto& calls = ConnectFrameOf(f, doc).calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Gone(1)"), calls.end());
  f.bar->OnJdGenerationClosed();
  // The lens-control link ends with the JD cameras (it tells its program "EXIT").
  EXPECT_EQ(f.auxPort.lines, std::vector<std::string>{"<closed>"});
}

}  // namespace
}  // namespace cambar_test

// The VOKA Eye controller's events as the bar takes them.
#include <gtest/gtest.h>

#include <algorithm>

#include "pelmora/cambar/tests/connect_fakes.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;

bool VokaCallSeen(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(ZeloBarVokaEvents, CommandEndOf1005ReachesTheFrameAndTheDocument) {
  BarFixture f;
  ConnectDoc& doc = AddConnectDoc(f, kDocTypeVoka, 1, "voka");
  // Command id 1005 with status 2 (the status travels above the id).
  const LPARAM value = (LPARAM{2} << 32) | 1005;
  f.bar->OnMessage(App(0x60B), NodeHigh(1), value);
  const auto& posted = ConnectFrameOf(f, doc).posted;
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0], (Posted{App(0x4), 1, 1005}));
  EXPECT_EQ(doc.commandEnds, std::vector<LPARAM>{value});
  // Another command reaches the document only.
  f.bar->OnMessage(App(0x60B), NodeHigh(1), 1001);
  EXPECT_EQ(posted.size(), 1u);
  EXPECT_EQ(doc.commandEnds.size(), 2u);
  // A node without a document: nothing reaches anyone.
  f.bar->OnMessage(App(0x60B), NodeHigh(7), value);
  EXPECT_EQ(doc.commandEnds.size(), 2u);
}

TEST(ZeloBarVokaEvents, ModeChangedReenablesTheCommandWindowAndEndsTheArmWait) {
  struct Row {
    const char* mode;
    bool enables;
    int waitDepth;
  } rows[] = {{"VIEW", true, 0}, {"READY", true, 0}, {"ARM", false, -1}, {"REC", false, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    BarFixture f;
    ConnectDoc& doc = AddConnectDoc(f, kDocTypeVoka, 1, "voka");
    doc.m_strState = row.mode;
    f.bar->OnMessage(App(0x602), NodeHigh(1), 0);
    const ConnectFrame& frame = ConnectFrameOf(f, doc);
    EXPECT_EQ(VokaCallSeen(frame.calls, "EnableCommandWindow"), row.enables);
    EXPECT_EQ(f.frame.waitDepth, row.waitDepth);
    EXPECT_EQ(doc.modeChanges, 1);
    ASSERT_FALSE(frame.posted.empty());
    EXPECT_EQ(frame.posted.back().message, App(0x5));
  }
}

TEST(ZeloBarVokaEvents, DisconnectedCompletesTheVokaCloseBit) {
  BarFixture f;
  ConnectDoc& doc = AddConnectDoc(f, kDocTypeVoka, 1, "voka");
  f.bar->SetConnectedCounts(0, 0, 0, 1);
  f.bar->OnMessage(App(0x601), NodeHigh(1), 0);
  EXPECT_TRUE(f.frame.alarm);  // not closing all: the camera was lost
  EXPECT_TRUE(VokaCallSeen(ConnectFrameOf(f, doc).calls, "Gone(1)"));
  EXPECT_FALSE(f.bar->IsCameraConnected());
  EXPECT_EQ(f.bar->CloseDoneMask(), 8);
}

TEST(ZeloBarVokaEvents, MissingInitialSettingIsReportedOutsideTheLoopOnly) {
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    BarFixture f;
    ConnectDoc& doc = AddConnectDoc(f, kDocTypeVoka, 1, "voka");
    doc.SetConnected(true);
    doc.initialSetting = false;
    f.bar->SetConnectedCounts(0, 0, 0, 1);
    f.bar->SetAutoSequence(loop);
    platform::window::MessageBoxScript boxes;
    f.bar->CheckVokaInitialSetting();
    ASSERT_EQ(boxes.calls().size(), loop ? 0u : 1u);
    if (!loop) {
      EXPECT_EQ(boxes.calls()[0].text.rfind("Initialize the VOKA Eye setting.", 0), 0u);
    }
  }
}

}  // namespace
}  // namespace cambar_test

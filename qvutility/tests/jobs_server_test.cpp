// The camera host and the jobs against the V5 camera server and the QV stand-in on loopback: the
// search and the ready wait, the wait rules of the host (accepted statuses, another command's
// end, a disconnection, a camera that does not answer), factory set on two nodes with the first
// disconnected, erase only on DE-5 nodes, configuration mode AUTO to MANUAL, network and video
// changes with a reboot and an unchanged setting writing nothing, and cameras that stay in INIT
// or never become READY.

#include "qvutility/tests/QvCameraFixture.h"

namespace qvutility {
namespace {

TEST_F(QvJobs, HostReadsWritesAndGuardsItsWait) {
  ASSERT_TRUE(SearchAndConnect());
  EXPECT_EQ(host->DeviceCount(), 1);
  EXPECT_EQ(WaitAllReady(*host), 0);
  ASSERT_TRUE(host->InquireAndWait(ParamId::kCamCfgMode, 1));
  EXPECT_EQ(host->GetString(1, ParamId::kCamCfgMode), "AUTO");
  EXPECT_TRUE(host->SetString(1, ParamId::kCamCfgMode, "MANUAL"));
  EXPECT_EQ(camera->tt.Value("G_CAMCFGMODE"), "MANUAL");
  EXPECT_EQ(host->AwaitedCode(), 0);
  EXPECT_EQ(host->SlotCount(), 0);

  // A camera that does not answer: the wait fails at its limit and the host takes the next call.
  host->SetCommandTimeLimit(600ms);
  camera->tt.LeaveUnanswered("G_VOUT");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(host->InquireAndWait(ParamId::kVout, 1));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 600ms);
  camera->tt.LeaveUnanswered("");
  EXPECT_EQ(host->AwaitedCode(), 0);
  host->SetCommandTimeLimit(CZeloV5Ctl::kCommandTimeLimit);
}

TEST_F(QvJobs, WaitSlotsTakeTheAwaitedCodeAndStatusesZeroThreeNineteen) {
  ASSERT_TRUE(SearchAndConnect());
  struct Case {
    int code;
    int status;
    bool disconnect;
    bool ok;
  } cases[] = {{1502, 1, false, false}, {1502, 0, false, true}, {1502, 3, false, true},
               {1502, 19, false, true}, {1502, 0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.status << (c.disconnect ? " disconnect" : ""));
    host->SetCommandTimeLimit(2000ms);
    // Another command's end first (ignored), then the awaited one, posted while the host waits.
    window->post(kCommandEnd, win::MAKEWPARAM(1048, 1), 0);
    if (c.disconnect) window->post(kDisconnected, 0, 0);
    else window->post(kCommandEnd, win::MAKEWPARAM(static_cast<uint16_t>(c.code), 1), c.status);
    const auto start = std::chrono::steady_clock::now();
    host->WaitCommandEnd(1, c.code);  // always 0; the outcome shows in the last error
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);  // ended by the message
    if (!c.ok && !c.disconnect) EXPECT_EQ(host->LastError(), c.status);
    else EXPECT_EQ(host->LastError(), 1);  // the last rejected status stays
  }
  host->SetCommandTimeLimit(CZeloV5Ctl::kCommandTimeLimit);
}

TEST_F(QvJobs, AWaitOnAllNodesEndsWhenEveryNodeHasReported) {
  ASSERT_TRUE(SearchAndConnect());
  ASSERT_TRUE(ConnectSecond("qv1 "));
  ASSERT_EQ(WaitAllReady(*host), 0);
  struct Case {
    std::vector<std::pair<int, int>> ends;  // node and status, in the order they arrive
    bool endsEarly;
    int lastError;
  } cases[] = {{{{2, 0}}, false, 0}, {{{2, 0}, {1, 0}}, true, 0}, {{{1, 0}, {2, 7}}, true, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ends.size());
    host->SetCommandTimeLimit(1200ms);
    for (auto [node, status] : c.ends)
      window->post(kCommandEnd, win::MAKEWPARAM(1502, static_cast<uint16_t>(node)), status);
    const auto start = std::chrono::steady_clock::now();
    host->WaitCommandEnd(0, 1502);
    const auto took = std::chrono::steady_clock::now() - start;
    if (c.endsEarly) EXPECT_LT(took, 1000ms);
    else EXPECT_GE(took, 1200ms);
    EXPECT_EQ(host->LastError(), c.lastError);
  }
  host->SetCommandTimeLimit(CZeloV5Ctl::kCommandTimeLimit);
  host->Disconnect(0);
  Pump(200ms);
  host->DeleteAllNodes();
}

TEST_F(QvJobs, FactorySetOnTwoNodesWithTheFirstDisconnected) {
  ASSERT_TRUE(SearchAndConnect());
  // A second camera answers on a search port of its own; its node is added after the first.
  ASSERT_TRUE(ConnectSecond("qv1 "));
  ASSERT_EQ(WaitAllReady(*host), 0);
  // Until the host has handled the disconnection's message too (a disconnection it meets while
  // it waits for a command ends that wait).
  const int before = disconnected;
  host->Disconnect(1);
  for (int i = 0; i < 100 && (host->IsConnected(1) || disconnected == before); ++i) Pump(50ms);
  ASSERT_FALSE(host->IsConnected(1));
  ASSERT_GT(disconnected, before);
  win::MessageBoxScript boxes;
  JobContext c{*host, settings, ui};
  JobFactorySet(c);
  const auto calls = boxes.calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].caption, Text(196));
  EXPECT_NE(calls[0].text.find(Text(199)), std::string::npos);  // a DE-5 among them
  EXPECT_EQ(calls[1].text, Text(131));
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(Count("L_RESET"), 0);  // the first camera was not reset
  const auto names = secondPeer->SetNames();  // the second camera: reset, then rebooted
  const auto reset = std::find(names.begin(), names.end(), "L_RESET");
  ASSERT_NE(reset, names.end());
  EXPECT_NE(std::find(reset, names.end(), "L_REBOOT"), names.end());

  // Cancel at the question: nothing is sent.
  boxes.answer(win::IDCANCEL);
  JobFactorySet(c);
  EXPECT_EQ(std::count(names.begin(), names.end(), "L_RESET"), 1);
  EXPECT_EQ(secondPeer->SetNames().size(), names.size());
  host->Disconnect(0);
  Pump(200ms);
  host->DeleteAllNodes();
}

TEST_F(QvJobs, EraseOnlyOnDe5NodesThenReboot) {
  ASSERT_TRUE(SearchAndConnect());
  ASSERT_TRUE(ConnectSecond("qv1 "));
  ASSERT_EQ(WaitAllReady(*host), 0);
  win::MessageBoxScript boxes;
  JobContext c{*host, settings, ui};
  JobErase(c);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].caption, Text(201));
  EXPECT_EQ(Count("L_FORMAT"), 1);
  EXPECT_EQ(Count("L_REBOOT"), 1);
  const auto other = secondPeer->SetNames();  // the QV-1 node is skipped
  EXPECT_EQ(std::count(other.begin(), other.end(), "L_FORMAT"), 0);
  EXPECT_EQ(std::count(other.begin(), other.end(), "L_REBOOT"), 0);
  EXPECT_TRUE(IsDe5Code(" QV5F "));
  EXPECT_FALSE(IsDe5Code("qv1 "));
}

TEST_F(QvJobs, ConfigurationModeAndReboot) {
  ASSERT_TRUE(SearchAndConnect());
  ASSERT_EQ(WaitAllReady(*host), 0);
  win::MessageBoxScript boxes;
  JobContext c{*host, settings, ui};
  JobCamcfgMode(c, 1);
  EXPECT_EQ(ui.presentMode, "AUTO");
  EXPECT_EQ(camera->tt.Value("G_CAMCFGMODE"), "MANUAL");
  const auto sets = peer->Sets();
  ASSERT_GE(sets.size(), 2u);
  EXPECT_EQ(sets[sets.size() - 2].first, "G_CAMCFGMODE");
  EXPECT_EQ(sets.back().first, "L_REBOOT");
  EXPECT_TRUE(boxes.calls().empty());

  // The dialog cancelled: nothing is written.
  ui.result = win::IDCANCEL;
  const size_t before = peer->Sets().size();
  JobCamcfgMode(c, 1);
  EXPECT_EQ(peer->Sets().size(), before);
}

TEST_F(QvJobs, NetworkAndVideoChangesAreWrittenWithAReboot) {
  ASSERT_TRUE(SearchAndConnect());
  ASSERT_EQ(WaitAllReady(*host), 0);
  win::MessageBoxScript boxes;
  JobContext c{*host, settings, ui};
  // Unchanged: nothing written, no reboot.
  ui.answer = {"0011223344AA", "192.168.0.10", "255.255.255.0", "0.0.0.0", "NTSC"};
  size_t before = peer->Sets().size();
  JobNetworkVideo(c, 1);
  EXPECT_EQ(ui.shown, ui.answer);
  EXPECT_EQ(peer->Sets().size(), before);

  ui.answer = {"0011223344AA", "10.1.2.3", "255.255.0.0", "10.1.0.1", "PAL"};
  JobNetworkVideo(c, 1);
  EXPECT_EQ(camera->tt.Value("G_VOUT"), "PAL");
  // The address goes as two words (address/mask and gateway), without the MAC.
  const auto names = peer->SetNames();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[names.size() - 3], "G_ETHCFG");
  EXPECT_EQ(names[names.size() - 2], "G_VOUT");
  EXPECT_EQ(names.back(), "L_REBOOT");
  EXPECT_EQ(peer->Sets()[peer->Sets().size() - 3].second, "10.1.2.3/255.255.0.0 10.1.0.1");
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(QvJobs, ACameraThatStaysInInitOrNeverBecomesReady) {
  ASSERT_TRUE(SearchAndConnect());
  ReadyTiming fast;
  fast.poll = 20ms;
  fast.initLimit = 300ms;
  fast.readyLimit = 300ms;
  peer->ForceMode("INIT");
  ASSERT_TRUE(host->InquireAndWait(ParamId::kMode, 1));
  EXPECT_EQ(WaitAllReady(*host, fast), 121);
  peer->ForceMode("VIEW");
  ASSERT_TRUE(host->InquireAndWait(ParamId::kMode, 1));
  EXPECT_EQ(WaitAllReady(*host, fast), 120);
  peer->ForceMode("");
  EXPECT_EQ(WaitAllReady(*host, fast), 0);
  EXPECT_EQ(host->GetString(1, ParamId::kMode), "READY");
}

}  // namespace
}  // namespace qvutility

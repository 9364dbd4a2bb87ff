// Connecting on fakes: no camera documents, and the retries and questions of the synchronising
// phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "pelmora/cambar/tests/connect_fakes.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;
namespace pw = platform::window;

TEST(ZeloBarConnect, WithoutCameraDocumentsReportsAndDisconnects) {
  BarFixture f;
  pw::MessageBoxScript boxes;
  std::vector<bool> iiToolBar;
  f.bar->showIIToolBar = [&](bool shown) { iiToolBar.push_back(shown); };
  // Every connection reads the camera table again for the heads' names.
  f.cameraTable = [](pelmora::CTormavexJdTbl& table) {
    CTormavexJdtblParam entry;
    entry.name = "CamA";
    table.entries.push_back(entry);
    return true;
  };
  f.bar->CameraTable2().entries.resize(2);
  EXPECT_EQ(f.bar->Connect(1), 0);
  ASSERT_EQ(f.bar->CameraTable2().entries.size(), 1u);
  EXPECT_EQ(f.bar->CameraTable2().entries[0].name, "CamA");
  EXPECT_EQ(iiToolBar, std::vector<bool>{false});  // hidden by the disconnection
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].caption, "Camera Connection Failed");
  EXPECT_NE(std::find(f.frame.messages.begin(), f.frame.messages.end(), "Disconnect..."), f.frame.messages.end());
  EXPECT_TRUE(f.frame.alarm);
  EXPECT_FALSE(f.bar->IsConnectionComplete());
}

// Time stamps that cannot be set: with SINKRETRY 0 the first failure asks at once; with 1 the
// phase is tried once more first. Ignore ends the (re-)synchronisation.
TEST(ZeloBarConnect, TimeStampFailuresAreAskedAfterTheRetries) {
  for (const int sinkRetry : {0, 1}) {
    SCOPED_TRACE(sinkRetry);
    pw::MessageBoxScript boxes;
    boxes.answer(pw::IDIGNORE);
    BarFixture f;
    f.options.sinkRetry = sinkRetry;
    ConnectDoc& doc = AddConnectDoc(f, kDocTypeWk, 1, "wk3");
    doc.SetConnected(true);
    doc.stampAnswer = 0;
    f.bar->SetConnectedCounts(0, 0, 1, 0);
    f.bar->SetConnectionComplete(true);  // a re-synchronisation: the end only closes the message
    std::vector<Posted> seen;
    f.bar->observer = [&](UINT m, WPARAM w, LPARAM l) { seen.push_back({m, w, l}); };
    f.bar->StartSyncPhases(0);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.calls().empty(); }));
    PumpFor(20);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(CountPosted(seen, App(0xB), 0), static_cast<size_t>(sinkRetry + 1));
    EXPECT_EQ(boxes.calls()[0].caption, "Failed to set Time stamp");
    EXPECT_EQ(boxes.calls()[0].style & pw::MB_TYPEMASK, pw::MB_ABORTRETRYIGNORE);
    EXPECT_EQ(boxes.calls()[0].style & pw::MB_DEFMASK, pw::MB_DEFBUTTON2);
    EXPECT_EQ(f.bar->SyncRetryCount(), 0);
    EXPECT_EQ(f.frame.messages.back(), "<closed>");
    if (sinkRetry == 1) {
      EXPECT_NE(std::find(f.frame.messages.begin(), f.frame.messages.end(),
                          "Under a set Time stamp...\nRetry 1/1..."),
                f.frame.messages.end());
    }
  }
}

// A WK camera whose Connected status is 21 (its head detached): recorded for the report, which
// then is no longer all "Attached".
TEST(ZeloBarConnect, ConnectedStatusIsRecordedForTheReport) {
  BarFixture f;
  ConnectDoc& doc = AddConnectDoc(f, kDocTypeWk, 1, "wk3");
  f.bar->OnMessage(App(0x15), NodeHigh(1, 0), 21);
  EXPECT_EQ(doc.statuses, std::vector<int>{21});
  EXPECT_FALSE(doc.IsCameraConnected());
  EXPECT_EQ(f.bar->ConnectResults(kGenWk), (std::map<uint16_t, int>{{1, 21}}));
  std::string report;
  EXPECT_FALSE(f.bar->FormatConnectionReport(report));
  EXPECT_NE(report.find("Camera Head Detached"), std::string::npos);
  const auto& calls = ConnectFrameOf(f, doc).calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Connected(1,21)"), calls.end());
}

// The connecting text names the links: TCP/IP once for the server cameras and JD cameras over
// TCP/IP, the JD link after a comma when it differs.
TEST(ZeloBarConnect, ConnectingTextNamesTheLinksOnce) {
  const std::pair<int, const char*> rows[] = {{0, "Connecting to 'TORMAVEX' (TCP/IP)..."},
                                              {1, "Connecting to 'TORMAVEX' (TCP/IP,FC-AL)..."}};
  for (const auto& [jdType, text] : rows) {
    SCOPED_TRACE(jdType);
    pw::MessageBoxScript boxes;
    BarFixture f(false);
    f.options.connectJdType = jdType;
    AddConnectDoc(f, kDocTypeQv, 1, "qv5");
    AddConnectDoc(f, kDocTypeJd, 1, "jd4");
    f.bar->Connect(1);
    EXPECT_NE(std::find(f.frame.messages.begin(), f.frame.messages.end(), text), f.frame.messages.end());
    f.bar->DisconnectAll();
  }
}

// The JD cameras take the V3 control's numbers, those of their lines in the camera list file
// (JD cameras only, 1, 2 ...), whatever number their documents had among cameras of every kind.
TEST(ZeloBarConnect, JdDocumentsTakeTheNumbersOfTheCameraListFile) {
  pw::MessageBoxScript boxes;
  BarFixture f(false);
  AddConnectDoc(f, kDocTypeQv, 1, "qv5");
  ConnectDoc& first = AddConnectDoc(f, kDocTypeJd, 2, "jd4", "1");
  ConnectDoc& second = AddConnectDoc(f, kDocTypeJd, 3, "jd4", "2");
  f.bar->Connect(1);
  EXPECT_EQ(std::set<int>({first.m_nNode, second.m_nNode}), std::set<int>({1, 2}));
  EXPECT_EQ(f.bar->FindJdDoc(first.m_nNode), &first);
  EXPECT_EQ(f.bar->FindJdDoc(second.m_nNode), &second);
  EXPECT_EQ(f.bar->FindJdDoc(3), nullptr);
  f.bar->DisconnectAll();
}

// Phase messages outside a connection (a synchronisation started elsewhere ending) change
// nothing.
TEST(ZeloBarConnect, PhaseMessagesOutsideAConnectionAreIgnored) {
  pw::MessageBoxScript boxes;
  BarFixture f;
  f.options.sinkRetry = 0;
  f.bar->OnMessage(App(0xC), kDocTypeJd, 1);
  f.bar->OnMessage(App(0xB), 0, 0);
  EXPECT_TRUE(boxes.calls().empty());
  EXPECT_TRUE(f.frame.messages.empty());
}

// VIEW of every camera: a VOKA Eye that refuses makes the answer false like the other
// generations (its window would otherwise wait for a VIEW that never comes).
TEST(ZeloBarConnect, ViewAllAnswersFalseWhenAVokaEyeRefuses) {
  for (const int vokaViews : {1, 0}) {
    SCOPED_TRACE(vokaViews);
    BarFixture f;
    ConnectDoc& doc = AddConnectDoc(f, kDocTypeVoka, 1, "voka");
    doc.SetConnected(true);
    doc.Answer("ViewAndWait", vokaViews);
    EXPECT_EQ(f.bar->ViewAll(), vokaViews == 1);
    EXPECT_EQ(std::count(doc.calls.begin(), doc.calls.end(), "ViewAndWait"), 1);
  }
}

// A camera that went is not asked for VIEW, and its refusal is no failure of the others' VIEW.
TEST(ZeloBarConnect, ViewAllLeavesOutCamerasThatWent) {
  BarFixture f;
  ConnectDoc& voka = AddConnectDoc(f, kDocTypeVoka, 1, "voka");
  voka.Answer("ViewAndWait", 0);
  ConnectDoc& qv = AddConnectDoc(f, kDocTypeQv, 1, "qv5");  // the fake V5 controller never views
  for (ConnectDoc* doc : {&voka, &qv}) doc->SetConnected(false);
  EXPECT_TRUE(f.bar->ViewAll());
  EXPECT_EQ(std::count(voka.calls.begin(), voka.calls.end(), "ViewAndWait"), 0);
}

// The connection set-up warns about a camera whose frame-rate text is not a number, whatever
// rate the document keeps from elsewhere; the camera stays connected.
TEST(ZeloBarConnect, FrameRateTextThatIsNoNumberIsWarnedAbout) {
  pw::MessageBoxScript boxes;
  BarFixture f;
  ConnectDoc& good = AddConnectDoc(f, kDocTypeWk, 1, "wk3");
  ConnectDoc& bad = AddConnectDoc(f, kDocTypeWk, 2, "wk3");
  good.Answer("GetRecRateText", "2000");
  bad.Answer("GetRecRateText", "---");
  for (ConnectDoc* doc : {&good, &bad}) doc->SetConnected(true);
  f.bar->SetConnectedCounts(0, 0, 2, 0);
  f.bar->CompleteConnection();
  std::vector<std::string> warnings;
  for (const auto& box : boxes.calls())
    if (box.text.rfind("frame rate error.", 0) == 0) warnings.push_back(box.text);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("frame rate error.(---)  ", 0), 0u);
  EXPECT_TRUE(bad.IsCameraConnected());
  EXPECT_TRUE(f.bar->IsConnectionComplete());
}

// Only JD cameras and their camera list cannot be written (no V3 control set up here): the
// connection stops without a word, and the camera controls it locked are usable again.
TEST(ZeloBarConnect, StopWithoutCameraListFileUnlocksTheControls) {
  pw::MessageBoxScript boxes;
  BarFixture f(false);
  AddConnectDoc(f, kDocTypeJd, 1, "jd4");
  EXPECT_EQ(f.bar->Connect(1), 0);
  EXPECT_FALSE(f.bar->AreControlsLocked());
  EXPECT_TRUE(f.frame.controlsEnabled);
  EXPECT_FALSE(f.bar->IsConnectionComplete());
}

// The connection set-up opens the main window's BB/SensorGain window for the first connected
// VOKA Eye camera, unless the wide item tool bar carries the sensor gain; without a connected
// VOKA Eye camera it opens nothing.
TEST(ZeloBarConnect, SensorGainWindowOpensForTheFirstConnectedVokaEye) {
  struct Case {
    int itemToolBarSize;
    bool secondVokaConnected;
    int opened;  // the node of the camera the window opened for, 0 none
  };
  for (const Case& c : {Case{0, true, 2}, Case{1, true, 0}, Case{0, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.itemToolBarSize) + (c.secondVokaConnected ? " connected" : " none"));
    pw::MessageBoxScript boxes;
    BarFixture f;
    f.options.itemToolBarSize = c.itemToolBarSize;
    ConnectDoc& wk = AddConnectDoc(f, kDocTypeWk, 1, "wk3");
    AddConnectDoc(f, kDocTypeVoka, 1, "voka");  // registered, not connected
    ConnectDoc& second = AddConnectDoc(f, kDocTypeVoka, 2, "voka");
    wk.SetConnected(true);
    second.SetConnected(c.secondVokaConnected);
    std::vector<int> opened;
    f.bar->openSensorGainWindow = [&opened](CDevCtlDoc& doc) { opened.push_back(doc.m_nNode); };
    f.bar->SetConnectedCounts(0, 0, 1, c.secondVokaConnected ? 1 : 0);
    f.bar->CompleteConnection();
    EXPECT_EQ(opened, c.opened ? std::vector<int>{c.opened} : std::vector<int>{});
  }
}

struct ConnConfigDialog : ICameraConfigRun {
  bool NothingToChange() override { return nothing; }
  int DoModal() override { return 1; }
  int Choice() override { return 1; }
  std::map<std::string, std::string> NewConfigurations() override { return {}; }
  bool nothing = false;
};

// The reconnection after a confirmed camera configuration sends no settings; once it has
// completed, the mark is gone, so that the next connection sends them again.
TEST(ZeloBarConnect, CompletedConnectionClearsTheConfigurationChangedMark) {
  pw::MessageBoxScript boxes;
  BarFixture f;
  ConnectDoc& doc = AddConnectDoc(f, kDocTypeQv, 1, "qv5");
  bool nothing = false;
  f.bar->createCameraConfig = [&](const std::vector<CDevCtlDoc*>&) {
    auto dialog = std::make_unique<ConnConfigDialog>();
    dialog->nothing = nothing;
    return std::unique_ptr<ICameraConfigRun>(std::move(dialog));
  };
  ASSERT_EQ(f.bar->RunCameraConfiguration({&doc}, true), 1);
  ASSERT_TRUE(f.bar->IsConfigChanged());
  nothing = true;  // the reconnected cameras need no change
  f.bar->CompleteConnection();
  EXPECT_FALSE(f.bar->IsConfigChanged());
}

}  // namespace
}  // namespace cambar_test

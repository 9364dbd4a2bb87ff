// The bar's rules across cameras: timing classes and value orders, the reports in English byte
// for byte, settings applied to every camera, the automatic loop's counter and trigger
// override, the checks' texts and the layout labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "pelmora/cambar/CameraCheckTexts.h"
#include "pelmora/cambar/tests/CrossCameraDoc.h"
#include "platform/gdi/BmpFile.h"
#include "platform/window/MessageBox.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;
namespace pw = platform::window;

// A bar over fakes with documents of the checks registered on it.
struct CrossFixture : BarFixture {
  // The documents leave the bar before they end, as a closing camera document does: the bar's
  // queued timers still run while the fixture ends.
  ~CrossFixture() {
    for (const auto& doc : own) bar->UnregisterCameraDoc(doc.get());
  }
  CrossCameraDoc& Doc(int type, uint16_t node, const std::string& devType, const std::string& name) {
    own.push_back(std::make_unique<CrossCameraDoc>(type, node, devType, name));
    bar->RegisterCameraDoc(own.back().get());
    return *own.back();
  }
  std::vector<std::unique_ptr<CrossCameraDoc>> own;
};

TEST(CrossCameraTiming, ClassesOfJdAndQvCameras) {
  struct Case {
    int type;
    const char* devType;
    const char* compat;  // JD: parameter 2064; QV: the exposure mode
    const char* rate;
    const char* est;
    int expected;
  };
  const Case cases[] = {
      {kDocTypeJd, "jdk4", "LEGACY", "500", "OFF", 1},     {kDocTypeJd, "jdk4", "LEGACY", "2000", "OFF", 2},
      {kDocTypeJd, "jdk5", "STANDARD", "500", "OFF", 3},   {kDocTypeJd, "jdp5", "LEGACY2", "500", "OFF", 3},
      {kDocTypeJd, "jhp5", "", "500", "OFF", 9},           {kDocTypeJd, "jdx1", "LEGACY2", "60", "OFF", 3},
      {kDocTypeQv, "qv8", "LEGACY2", "250", "OFF", 13},    {kDocTypeQv, "qv8", "LEGACY2", "3000", "OFF", 12},
      {kDocTypeQv, "qv8", "LEGACY2", "3500", "OFF", 5},    {kDocTypeQv, "qv8", "LEGACY2", "7000", "OFF", 15},
      {kDocTypeQv, "qv8", "LEGACY1", "500", "OFF", 11},    {kDocTypeQv, "qv8", "STANDARD", "500", "OFF", 7},
      {kDocTypeQv, "qv8", "STANDARD", "2000", "EST2", 8},  {kDocTypeJd, "jdk4", "LEGACY", "500", "EST1", 1},
      {kDocTypeVoka, "voka", "", "500", "OFF", -1},
  };
  CrossFixture f;
  uint16_t node = 1;
  for (const Case& c : cases) {
    CrossCameraDoc& doc = f.Doc(c.type, node++, c.devType, "cam");
    doc.values["EstMode"] = c.est;
    doc.values["ExpMode"] = c.compat;
    doc.Answer("GetRecRateText", std::string(c.rate));
    if (c.type == kDocTypeJd) doc.paramTexts[2064] = c.compat;
    EXPECT_EQ(f.bar->GetTimingClass(&doc), c.expected) << c.devType << " " << c.compat << " " << c.rate << " " << c.est;
  }
}

TEST(CrossCameraTiming, OrdersSortRatesSizesAndShutters) {
  std::vector<std::string> shutters{"10us", "1k", "CUSTOM", "60", "OPEN", "2k", "20us", "125"};
  std::sort(shutters.begin(), shutters.end(), CZeloBar::LessShutterText);
  // "CUSTOM" has no unit and no number: it sorts with the plain numbers as 0.
  EXPECT_EQ(shutters, (std::vector<std::string>{"OPEN", "CUSTOM", "60", "125", "1k", "2k", "10us", "20us"}));

  std::vector<std::string> sizes{"1024x512", "CUSTOM", "1024x1024", "512x512*", "1280x1024"};
  std::sort(sizes.begin(), sizes.end(), CZeloBar::LessSizeText);
  EXPECT_EQ(sizes, (std::vector<std::string>{"1280x1024", "1024x1024", "1024x512", "512x512*", "CUSTOM"}));

  std::vector<std::string> rates{"CUSTOM", "1000*", "2000", "60", "CUSTOM"};
  std::sort(rates.begin(), rates.end(), CZeloBar::LessRateText);
  EXPECT_EQ(rates, (std::vector<std::string>{"60", "2000", "1000*", "CUSTOM", "CUSTOM"}));
  for (auto* less : {CZeloBar::LessRateText, CZeloBar::LessSizeText, CZeloBar::LessShutterText}) {
    EXPECT_FALSE(less("CUSTOM", "CUSTOM"));
    EXPECT_FALSE(less("OPEN", "OPEN")) << "irreflexive, as std::sort needs";
  }
  EXPECT_TRUE(CZeloBar::LessAfterX("4x2", "1x16"));
  EXPECT_TRUE(CZeloBar::LessAfterX("abc", "abd"));
  EXPECT_EQ(GetParamNumber(""), -1);
  EXPECT_EQ(GetParamNumber("0"), 0);
}

TEST(CrossCameraTiming, CompatibilityOfClassSets) {
  const std::pair<std::vector<int>, bool> cases[] = {
      {{1, 2}, true}, {{1, 3}, false}, {{8, 8}, true}, {{8, 1}, false}, {{4, 5}, true},
      {{4, 2}, false}, {{1, 4}, false}, {{17, 7}, true}, {{7, 1}, false}, {{}, true}};
  for (const auto& [classes, expected] : cases)
    EXPECT_EQ(CZeloBar::AreTimingClassesCompatible(classes), expected) << ::testing::PrintToString(classes);
}

TEST(CrossCameraReports, TimingReportWidensTheNameColumn) {
  CrossFixture f;
  CrossCameraDoc& jd = f.Doc(kDocTypeJd, 1, "jdx9", "CamAB");
  CrossCameraDoc& qv = f.Doc(kDocTypeQv, 2, "qvx9", "Cd");
  jd.Answer("GetRecRateText", std::string("500"));
  qv.Answer("GetRecRateText", std::string("3000 pps"));
  const std::string head = "There are other cameras with different exposure timing. \n";
  EXPECT_EQ(f.bar->FormatTimingReport({&jd, &qv}, {4, 17}),
            head + "\nOr,The Frame Rate that cannot be set with the jd camera is specified. \n" +
                "\n    Camera1  CamAB        \t Type:jdx9   \tFrame Rate:500     pps \tExposure Timing:T3 Compatible*" +
                "\n    Camera2  Cd           \t Type:qvx9   \tFrame Rate:3000    pps \tExposure Timing:QV NATIVE");
  jd.m_tableEntry.name = "Camera-Left1";
  EXPECT_EQ(f.bar->FormatTimingReport({&jd}, {2}),
            head + "\n    Camera1  Camera-Left1        \t Type:jdx9   \tFrame Rate:500     pps \tExposure Timing:T3/T4 Compatible");
  jd.m_tableEntry.name = "A1";
  qv.m_tableEntry.name = "B2";
  EXPECT_EQ(f.bar->FormatTimingReport({&qv, &jd}, {5, 1}),
            head + "\nOr,The Frame Rate that cannot be set with the jd camera is specified. \n" +
                "\n    Camera1  B2        \t Type:qvx9   \tFrame Rate:3000    pps \tExposure Timing:T3/T4 Compatible*" +
                "\n    Camera2  A1        \t Type:jdx9   \tFrame Rate:500     pps \tExposure Timing:T3 Compatible");
}

TEST(CrossCameraReports, ConnectionReportNamesEachCameraAndItsState) {
  CrossFixture f;
  f.Doc(kDocTypeQv, 1, "qvx9", "Left");
  f.Doc(kDocTypeJd, 3, "jdx9", "Top");
  f.bar->RecordConnectStatus(kGenQv, 1, 21);
  f.bar->RecordConnectStatus(kGenJd, 3, 0);
  std::string text;
  EXPECT_FALSE(f.bar->FormatConnectionReport(text));
  EXPECT_EQ(text, "Camera Connection Failed\n\n  Name\t\t\tState\t\n\n"
                  "  Left                     \tCamera Head Detached\t\n"
                  "  Top                      \tAttached\t\n");
  f.bar->RecordConnectStatus(kGenQv, 1, 0);
  EXPECT_TRUE(f.bar->FormatConnectionReport(text));
  EXPECT_EQ(ConnectionStateText(0, 13, 1), "Connection error or Occupied");
  EXPECT_EQ(ConnectionStateText(0, 13, 0), "Connection error");
  EXPECT_EQ(ConnectionStateText(3, -4, 0), "TimeOut");
  EXPECT_EQ(ConnectionStateText(4, 0, 0), "");
}

TEST(CrossCameraReports, DownloadErrorsShowOnlyThePartsListed) {
  CrossFixture f;
  pw::MessageBoxScript boxes;
  f.bar->ReportDownloadErrors();
  EXPECT_TRUE(boxes.calls().empty());
  f.bar->FolderErrors() = {"/media/a", "/media/b"};
  f.bar->ReportDownloadErrors();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "The folder for saving data doesn't exist\n\t/media/a\n\t/media/b\n");
  EXPECT_EQ(boxes.calls()[0].caption, "Download failed.");
  EXPECT_EQ(boxes.calls()[0].style, pw::MB_ICONERROR);
  EXPECT_TRUE(f.bar->FolderErrors().empty());
  f.bar->DownloadErrors() = {"cam1: timeout"};
  f.bar->ReportDownloadErrors();
  EXPECT_EQ(boxes.calls().back().text, "Download failed.\n\tcam1: timeout");
}

TEST(CrossCameraSettings, FrameStraddlingAndCompatibilityModeAcrossCameras) {
  CrossFixture f;
  CrossCameraDoc& a = f.Doc(kDocTypeQv, 1, "qv8", "a");
  CrossCameraDoc& b = f.Doc(kDocTypeQv, 2, "qv8", "b");
  CrossCameraDoc& none = f.Doc(kDocTypeQv, 3, "qv5", "c");  // "---": no frame straddling
  a.values = {{"WFrame", "ON"}, {"WFrameSel", "2nd"}};
  b.values = {{"WFrame", "OFF"}, {"WFrameSel", "2nd"}};
  int onOff = 0, selection = 0;
  EXPECT_EQ(f.bar->GetFrameStraddling(onOff, selection), 1);
  EXPECT_EQ(onOff, -1);
  EXPECT_EQ(selection, 2);
  b.setAnswer = 0;
  EXPECT_FALSE(f.bar->SetFrameStraddling(0, 5)) << "b refused";
  EXPECT_EQ(a.sets, (std::vector<std::string>{"WFrame=ON"}));
  EXPECT_EQ(b.sets, (std::vector<std::string>{"WFrame=ON"}));
  EXPECT_TRUE(none.sets.empty());

  CrossCameraDoc& ready = f.Doc(kDocTypeJd, 4, "jdk4", "ready");
  CrossCameraDoc& armed = f.Doc(kDocTypeJd, 5, "jdk4", "armed");
  armed.m_strState = "ARM";
  EXPECT_FALSE(f.bar->SetCompatibilityMode(3));
  EXPECT_TRUE(ready.sets.empty());
  EXPECT_TRUE(f.bar->SetCompatibilityMode(1));
  EXPECT_EQ(ready.sets, (std::vector<std::string>{"Compat=T3 Compatible"}));
  EXPECT_TRUE(armed.sets.empty());
  ready.values["Compat"] = armed.values["Compat"] = "T4 Compatible";
  std::vector<std::string> modes;
  EXPECT_EQ(f.bar->GetCompatibilityMode(modes), 2);
  armed.values["Compat"] = "T3 Compatible";
  EXPECT_EQ(f.bar->GetCompatibilityMode(modes), -1);
}

TEST(CrossCameraLoop, CountLoopCycleEndsTheLoopAtItsTotal) {
  CrossFixture f;
  f.options.autoSeqCount = 3;
  pw::MessageBoxScript boxes;
  // The log's end line is written while the loop is still on (the log writes nothing else).
  std::vector<bool> toldWhileOn;
  f.loopEnded = [&] { toldWhileOn.push_back(f.bar->IsAutoSequence()); };
  f.bar->SetAutoSequence(true);
  EXPECT_TRUE(f.bar->CountLoopCycle());
  EXPECT_TRUE(f.bar->CountLoopCycle());
  EXPECT_FALSE(f.bar->CountLoopCycle());
  EXPECT_EQ(toldWhileOn, std::vector<bool>{true});
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Auto Record/Download has been completed.");
  EXPECT_EQ(boxes.calls()[0].style, pw::MB_USERICON);
  EXPECT_EQ(f.bar->LoopCount(), 0u);
  EXPECT_FALSE(f.bar->IsAutoSequence());
  EXPECT_FALSE(f.bar->CountLoopCycle()) << "outside the loop";
}

TEST(CrossCameraLoop, OneShotTriggersOverrideAndRestore) {
  CrossFixture f;
  CrossCameraDoc& saved = f.Doc(kDocTypeQv, 1, "qv8", "saved");
  CrossCameraDoc& never = f.Doc(kDocTypeQv, 2, "qv8", "never");
  saved.values = {{"Trigger", "START"}, {"AutoView", "ON"}, {"RecMethod", "BURST"}};
  saved.segments = 4;
  saved.triggerValue = 12;
  saved.frameSizeField = 1000;
  f.bar->SetOneShotTriggers(false);
  EXPECT_TRUE(never.sets.empty()) << "never saved: left alone";
  never.SetConnected(false);  // not connected while the override is put on
  f.bar->SetOneShotTriggers(true);
  EXPECT_TRUE(f.bar->IsOneShotTriggerSet());
  EXPECT_EQ(saved.sets, (std::vector<std::string>{"TriggerValue=999", "Segments=1", "RecMethod=NORMAL",
                                                  "Trigger=CUSTOM", "AutoView=OFF"}));
  saved.sets.clear();
  never.SetConnected(true);
  f.bar->SetOneShotTriggers(false);
  EXPECT_EQ(saved.sets, (std::vector<std::string>{"Segments=4", "RecMethod=BURST", "TriggerValue=12",
                                                  "Trigger=START", "AutoView=ON"}));
  EXPECT_TRUE(never.sets.empty());
}

TEST(CrossCameraChecks, LoopTriggerModesTimeResetAndComments) {
  CrossFixture f;
  CrossCameraDoc& qv = f.Doc(kDocTypeQv, 1, "qv8", "Left");
  qv.values["RecMethod"] = "MULTIS(L)";
  std::string text;
  EXPECT_TRUE(f.bar->CheckLoopTriggerModes(text, 0)) << "outside the loop";
  f.bar->SetAutoSequence(true);
  EXPECT_FALSE(f.bar->CheckLoopTriggerModes(text, 0));
  EXPECT_EQ(text, "The following cameras are changed to the recording trigger mode that automatic recording / "
                  "download is possible.\nDo you change a Trigger Mode?\n\tName\t\tTriggerMode\n\n"
                  "\tLeft                \tMULTIS(L)           \t-> MULTI(A)\n");
  f.bar->SetAutoSequence(false);

  // A DA-8 whose custom frame is not a whole number of 128-pixel areas at 8 bits cannot take a
  // camera time reset by the trigger, so the frame straddling check is not run.
  qv.values["RecMethod"] = "NORMAL";
  qv.trigSync = true;
  qv.customFrame[0] = 1000, qv.customFrame[1] = 100, qv.customFrame[2] = 37;
  qv.values["Depth"] = "8";
  qv.Answer("GetFrameSizeText", std::string("100x37"));
  f.options.qvSyncSignal = 1;
  f.options.qvSyncTime = 4;
  f.options.qvWFrame = 0;
  std::vector<std::string> lines;
  EXPECT_FALSE(f.bar->CheckTimeResetAndStraddling(lines));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "The setting of QV Camera Time was not able to be set to Trigger Reset.(Camera1 Left" +
                          std::string(20, ' ') + "\t Type:" + CDevCtlDoc::GetModelDisplayName("qv8") +
                          "\tFrameSize:100x37)\n");
  f.options.qvSyncTime = 0;
  f.options.qvWFrame = 1;
  lines.clear();
  EXPECT_TRUE(f.bar->CheckTimeResetAndStraddling(lines));

  // The comment question: YES opens the camera grid's comment page and cancels the ARM.
  qv.values["Comment"] = "run 7";
  std::vector<std::string> asked;
  int answer = 2;
  f.customMessage = [&](const std::string& title, const std::string& text, int mode, const std::string& first,
                        const std::string& second) {
    asked.push_back(title + "|" + text + "|" + std::to_string(mode) + "|" + first + "|" + second);
    return answer;
  };
  EXPECT_FALSE(f.bar->AskEditComments()) << "WARN_COMMENTEDIT off";
  EXPECT_TRUE(asked.empty());
  f.options.warnCommentEdit = 1;
  EXPECT_FALSE(f.bar->AskEditComments());
  answer = 1;
  EXPECT_TRUE(f.bar->AskEditComments());
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], "Pelmora|Do you edit comment?\n\nLeft : run 7|2|YES|NO");
}

TEST(CrossCameraChecks, AutoDownloadModesAndWkSyncRoles) {
  CrossFixture f;
  CrossCameraDoc& qv = f.Doc(kDocTypeQv, 1, "qv8", "Left");
  CrossCameraDoc& wk = f.Doc(kDocTypeWk, 2, "wk1", "Right");
  qv.values = {{"RecMethod", "MULTI(C)"}, {"AutoView", "OFF"}};
  wk.values = {{"RecMethod", "BURST(L)"}, {"AutoView", "OFF"}};
  EXPECT_TRUE(f.bar->CheckAutoDownloadModes()) << "WK cameras are not examined";
  EXPECT_EQ(f.bar->ReportAutoDownloadModes(),
            "When you set Rec Trigger Mode besides NORMAL or EVENT or BURST or MULTI(A) or MULTI(C)\nOr, when you set "
            "auto view function AUTO or LOOP , It doesn't Auto Download it.\n\n"
            "\t     Nickname             Rec Trigger Mode AllCamera AutoView\n"
            "\t     Right                BURST(L)        OFF  \n");
  qv.values["RecMethod"] = "BURST(L)";
  EXPECT_FALSE(f.bar->CheckAutoDownloadModes());

  CrossCameraDoc& wk3 = f.Doc(kDocTypeWk, 3, "wk1", "Third");
  CrossCameraDoc& wk4 = f.Doc(kDocTypeWk, 4, "wk1", "Fourth");
  for (CrossCameraDoc* d : {&wk, &wk3, &wk4}) {
    d->values["SyncMode"] = "EXT";
    d->values["IrigSync"] = "OFF";
  }
  EXPECT_TRUE(f.bar->ClassifyWkSyncCameras());
  EXPECT_EQ(f.bar->WkSyncMaster(), 2);
  EXPECT_EQ(f.bar->WkSyncSlaves(), (std::vector<int>{3, 4}));
  wk3.values["SyncMode"] = "INT";
  EXPECT_FALSE(f.bar->ClassifyWkSyncCameras());
  wk3.SetConnected(false);
  EXPECT_TRUE(f.bar->ClassifyWkSyncCameras());
  EXPECT_EQ(f.bar->WkSyncOthers(), (std::vector<int>{3}));
}

TEST(CrossCameraChecks, SyncCompatibilityReportsOnlyMixedTimingsOfSeveralCameras) {
  CrossFixture f;
  std::vector<std::string> shown;
  f.customMessage = [&](const std::string& title, const std::string& text, int, const std::string&,
                        const std::string&) {
    shown.push_back(title + "|" + text);
    return 1;
  };
  CrossCameraDoc& jd = f.Doc(kDocTypeJd, 1, "jdk4", "Top");
  jd.paramTexts[2064] = "LEGACY";
  jd.Answer("GetRecRateText", std::string("500"));  // class 1
  f.bar->CheckSyncCompatibility();
  EXPECT_TRUE(shown.empty()) << "one camera";
  CrossCameraDoc& qv = f.Doc(kDocTypeQv, 2, "qv8", "Left");
  qv.values["ExpMode"] = "STANDARD";
  qv.Answer("GetRecRateText", std::string("2000"));  // class 17
  qv.values["Shutter"] = "1k";
  f.bar->CheckSyncCompatibility();
  ASSERT_EQ(shown.size(), 1u);
  const std::string head = "There are other cameras with different exposure timing. \n";
  EXPECT_EQ(shown[0].rfind("Pelmora|" + head, 0), 0u) << shown[0];

  // The camera windows ask the same question after a setting changes; only the items that
  // enter the timing bring the report up.
  EXPECT_FALSE(f.bar->AreSettingsConsistent());
  EXPECT_EQ(f.bar->GetInconsistencyText(), shown[0].substr(std::string("Pelmora|").size()));
  f.bar->CheckParamConsistency(&qv, 3);
  EXPECT_EQ(shown.size(), 1u) << "item 3 is not a timing item";
  for (int item : {2, 4, 6, 78}) f.bar->CheckParamConsistency(&qv, item);
  EXPECT_EQ(shown.size(), 5u);
  qv.values["Shutter"] = "OPEN";
  jd.values["Shutter"] = "OPEN";
  EXPECT_FALSE(f.bar->AreSettingsConsistent()) << "class 1 takes no open shutter into account";
  jd.Answer("GetRecRateText", std::string("2000"));  // class 2
  EXPECT_TRUE(f.bar->AreSettingsConsistent()) << "all shutters open";
  EXPECT_EQ(f.bar->GetInconsistencyText(), "");
  f.bar->CheckParamConsistency(&qv, 6);
  EXPECT_EQ(shown.size(), 5u);
}

// A JD camera of class 1 and a QV camera of class 17, which cannot record in step; the answers
// asked of the user are counted.
struct MixedTimings : CrossFixture {
  MixedTimings() {
    customMessage = [this](const std::string&, const std::string&, int, const std::string&, const std::string&) {
      return ++asked, 1;
    };
    jd.paramTexts[2064] = "LEGACY";
    jd.Answer("GetRecRateText", std::string("500"));
    qv.values["ExpMode"] = "STANDARD";
    qv.Answer("GetRecRateText", std::string("2000"));
  }
  int asked = 0;
  CrossCameraDoc& jd = Doc(kDocTypeJd, 1, "jdk4", "Top");
  CrossCameraDoc& qv = Doc(kDocTypeQv, 2, "qv8", "Left");
};

// The exposure-timing report as VIEW brings it: a VIEW the user starts shows it in a dialog to
// answer, each time; the automatic loop's VIEW (no answer asked) never waits: a report the user
// has seen is not shown again, a new one opens as a notice.
TEST(CrossCameraChecks, TimingReportNeverHoldsTheAutomaticLoop) {
  MixedTimings f;
  f.bar->CheckSyncCompatibility(true);
  f.bar->CheckSyncCompatibility(true);
  EXPECT_EQ(f.asked, 2) << "every VIEW of the user";
  EXPECT_TRUE(f.notices.empty());

  for (int cycle = 0; cycle < 3; ++cycle) f.bar->CheckSyncCompatibility(false);
  EXPECT_EQ(f.asked, 2) << "the loop's VIEW asks nothing";
  EXPECT_TRUE(f.notices.empty()) << "the user has been shown this report";
  // The camera changes its rate by itself: the new report opens as a notice, once.
  f.jd.Answer("GetRecRateText", std::string("600"));
  f.bar->CheckSyncCompatibility(false);
  f.bar->CheckSyncCompatibility(false);
  ASSERT_EQ(f.notices.size(), 1u);
  EXPECT_EQ(f.notices[0].rfind("Pelmora|There are other cameras with different exposure timing. \n", 0), 0u)
      << f.notices[0];
  EXPECT_NE(f.notices[0].find("600"), std::string::npos) << f.notices[0];
  EXPECT_EQ(f.asked, 2);
}

// The connection's end reports the timing as well: a user who connected answers it; a loop that
// begins with the connection gets it as a notice and goes on, also when the same report was
// answered at an earlier connection.
TEST(CrossCameraChecks, TheConnectionsTimingReportWaitsOnlyWhenNoLoopBegins) {
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "the loop begins" : "a user's connection");
    MixedTimings f;
    f.bar->SetConnectedCounts(1, 1, 0, 0);
    f.bar->CheckSyncCompatibility(true);  // seen at an earlier connection
    f.asked = 0;
    f.bar->SetAutoSequence(loop);
    f.bar->CompleteConnection();
    f.bar->SetAutoSequence(false);  // no cycle runs on these fakes
    EXPECT_EQ(f.asked, loop ? 0 : 1);
    ASSERT_EQ(f.notices.size(), loop ? 1u : 0u);
    if (loop)
      EXPECT_EQ(f.notices[0].rfind("Pelmora|There are other cameras with different exposure timing. \n", 0), 0u)
          << f.notices[0];
  }
}

// ARM's check while automatic download is on: nothing to tell with AUTODLOAD off or when every
// QV camera can download by itself; otherwise the report of the cameras that cannot.
TEST(CrossCameraChecks, ArmChecksTheAutomaticDownloadOnlyWhileItIsOn) {
  CrossFixture f;
  CrossCameraDoc& qv = f.Doc(kDocTypeQv, 1, "qv8", "Left");
  qv.values = {{"RecMethod", "BURST(L)"}, {"AutoView", "OFF"}};
  std::string report;
  EXPECT_TRUE(f.bar->CheckArmAutoDownload(report)) << "AUTODLOAD off";
  EXPECT_EQ(report, "");
  f.options.autoDownload = 1;
  EXPECT_FALSE(f.bar->CheckArmAutoDownload(report));
  EXPECT_EQ(report, f.bar->ReportAutoDownloadModes());
  EXPECT_NE(report.find("Left"), std::string::npos) << report;
  qv.values["RecMethod"] = "NORMAL";
  report.clear();
  EXPECT_TRUE(f.bar->CheckArmAutoDownload(report));
  EXPECT_EQ(report, "");
}

// The heads of one multi-head QV camera at the STANDARD timing take a shared setting through the
// first of them; single-head cameras and JD units each stay.
TEST(CrossCameraChecks, SameSettingsKeepsOneStandardHeadPerCamera) {
  CrossFixture f;
  struct Row {
    const char* devType;
    const char* cid;
    int headKind;
    const char* exposure;
    bool kept;
  };
  const Row rows[] = {
      {"qv5 ", "A", 2, "STANDARD", true}, {"qv5 ", "A", 4, "STANDARD", false}, {"qv5 ", "B", 4, "STANDARD", true},
      {"qv5 ", "C", 2, "LEGACY1", true},  {"qv5 ", "C", 4, "LEGACY1", true},   {"qv8 ", "D", 1, "STANDARD", true},
      {"qv8 ", "D", 1, "STANDARD", true}, {"jdp5", "E", -1, "STANDARD", true}, {"jdp5", "E", -1, "STANDARD", true},
  };
  std::vector<CDevCtlDoc*> docs, expected;
  uint16_t node = 1;
  for (const Row& r : rows) {
    CrossCameraDoc& doc = f.Doc(r.devType[0] == 'q' ? kDocTypeQv : kDocTypeJd, node++, r.devType, "cam");
    doc.m_tableEntry.cid = r.cid;
    doc.m_tableEntry.headKind = r.headKind;
    doc.values["ExpMode"] = r.exposure;
    docs.push_back(&doc);
    if (r.kept) expected.push_back(&doc);
  }
  CZeloBar::CheckSameSettings(docs);
  EXPECT_EQ(docs, expected);
}

TEST(CrossCameraReports, BlackBalanceFollowsTheHeadCheckAndTheDialog) {
  struct Calc : IBBCalcRun {
    void OnBBStatusChanged(CDevCtlDoc*) override {}
    int DoModal() override {
      if (fail) throw std::runtime_error("no camera answered");
      return result;
    }
    std::string ErrorText() const override { return "Camera2 timed out"; }
    int result = 1;
    bool fail = false;
  };
  int heads = 2;
  Calc* last = nullptr;
  int result = 1;
  bool fail = false;
  ZeloBarHosts hosts;
  hosts.cameraHeadCheck = [&](const std::vector<CDevCtlDoc*>&) { return heads; };
  hosts.createBBCalc = [&](const std::vector<CDevCtlDoc*>&, int) {
    auto calc = std::make_unique<Calc>();
    calc->result = result, calc->fail = fail, last = calc.get();
    return std::unique_ptr<IBBCalcRun>(std::move(calc));
  };
  CZeloBar bar(std::move(hosts), ZeloBarControllers{});
  pw::MessageBoxScript boxes;
  EXPECT_EQ(bar.RunBlackBalance({}), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Because the camera head is not connected, a black balance is not calculated. ");
  EXPECT_EQ(last, nullptr);
  heads = 3;
  boxes.answer(pw::IDNO);
  EXPECT_EQ(bar.RunBlackBalance({}), 0) << "some heads missing, No";
  EXPECT_EQ(last, nullptr);
  boxes.clear();
  boxes.answer(pw::IDYES);
  EXPECT_EQ(bar.RunBlackBalance({}), 1);
  EXPECT_EQ(boxes.calls().size(), 1u);
  heads = 1;
  result = 2;
  boxes.clear();
  EXPECT_EQ(bar.RunBlackBalance({}), 2);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "It failed in the BlackBalance calculation. \n\nCamera2 timed out");
  fail = true;
  boxes.clear();
  EXPECT_EQ(bar.RunBlackBalance({}), 0);
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_EQ(boxes.calls()[0].text, "no camera answered");
  EXPECT_EQ(boxes.calls()[1].text, "It failed in the BlackBalance calculation. \n\nCamera2 timed out");
}

TEST(CrossCameraLayout, KeysLabelsAndControlKinds) {
  CrossFixture f;
  CTormavexJdTbl table;
  CTormavexJdtblParam head;
  head.name = "CamA";
  head.camNo = 2;
  table.entries.push_back(head);
  const CChpSelParam layout(std::vector<int32_t>{1, 2});
  f.bar->UpdateLayoutBitmap(" qv8 ", "1", "1.24", layout, table);
  f.bar->UpdateLayoutBitmap("qv8", "1", "1.24", layout, table);
  EXPECT_EQ(f.bar->LayoutBitmapCount(), 1u) << "blanks around the code share one control";
  ASSERT_NE(f.bar->FindLayoutBitmap("qv8", "1"), nullptr);
  EXPECT_NE(dynamic_cast<KelvBmpCtrlVer124*>(f.bar->FindLayoutBitmap("qv8", "1")), nullptr);
  EXPECT_EQ(f.bar->FindLayoutBitmap("QV8", "1"), nullptr) << "keys keep their case";
  f.bar->UpdateLayoutBitmap("QV8", "1", "1.23", layout, table);
  EXPECT_EQ(f.bar->LayoutBitmapCount(), 2u);
  EXPECT_EQ(dynamic_cast<KelvBmpCtrlVer124*>(f.bar->FindLayoutBitmap("QV8", "1")), nullptr);

  EXPECT_EQ(CZeloBar::LayoutHeadLabel("qv8", "1", 2, table), "CamA[2]");
  EXPECT_EQ(CZeloBar::LayoutHeadLabel("qv8", "1", 3, table), "qv8 0001[3]");
  f.bar->ResetLayoutHeads("qv8", "1");
  platform::gdi::Bitmap* picture = f.bar->GetLayoutBitmapHandle("qv8", "1");
  ASSERT_NE(picture, nullptr);
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    EXPECT_EQ(platform::gdi::writeBmpFile(std::string(out) + "/layout-two-heads.bmp", picture->dib()),
              platform::gdi::BmpStatus::Ok);
  }
  f.bar->DeleteLayoutBitmaps();
  EXPECT_EQ(f.bar->GetLayoutBitmapHandle("qv8", "1"), nullptr);
}

}  // namespace
}  // namespace cambar_test

// Camera errors of the four generations reaching the camera's frame and the bar's records.
#include <gtest/gtest.h>

#include <cstring>

#include "pelmora/cambar/tests/CamBarFakes.h"
#include "pelmora/shell/StringTable.h"

namespace cambar_test {
namespace {

using pelmora::CZeloBar;
using pelmora::cambar::JdEvent;
namespace jd_event = pelmora::cambar::jd_event;

constexpr UINT kV5DrpError = App(0x40D);
constexpr UINT kV6DrpError = App(0x429);
constexpr UINT kVokaDrpError = App(0x60A);

std::string SystemText(int number) {
  std::string text = std::strerror(number);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(CambarErrors, ZeloAx3TextsFollowTheTableThenTheSystemThenTheControl) {
  const std::string camera711 = pelmora::LoadString(711);
  ASSERT_FALSE(camera711.empty());
  struct Case {
    int type, number;
    const char* message;
    std::string expected;
  } cases[] = {
      {1, 602, "control text", "ErrorType:0x01 ErrorNo:602 " + camera711},
      {1, 802, "", "ErrorType:0x01 ErrorNo:802 " + camera711},
      {1, 603, "control text", "ErrorType:0x01 ErrorNo:603 control text"},
      {2, 5, "control text", "ErrorType:0x02 ErrorNo:5 " + SystemText(5)},
      // The control's own code for a system error it met: the system has no words for 201.
      {2, 201, "PKVD FRAM CRC Error. The download is kept as /d/a-damaged.pkv ",
       "ErrorType:0x02 ErrorNo:201 PKVD FRAM CRC Error. The download is kept as /d/a-damaged.pkv "},
      {2, 0, "control text", "ErrorType:0x02 ErrorNo:0 "},
      {3, 602, "x", "ErrorType:0x03 ErrorNo:602 x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CZeloBar::FormatZeloAx3ErrorText(c.type, c.number, c.message), c.expected) << c.type << "/" << c.number;
}

TEST(CambarErrors, EachGenerationReachesItsFrameAndTheErrorList) {
  BarFixture f;
  FakeBarDoc& jd = f.Add(pelmora::cambar::kDocTypeJd, 1, "jdk4");
  FakeBarDoc& qv = f.Add(pelmora::cambar::kDocTypeQv, 2, "qv51");
  FakeBarDoc& wk = f.Add(pelmora::cambar::kDocTypeWk, 3, "wk1");
  FakeBarDoc& voka = f.Add(pelmora::cambar::kDocTypeVoka, 4, "voka1");
  for (FakeBarDoc* d : {&jd, &qv, &wk, &voka}) d->m_tableEntry.cid = "K" + std::to_string(d->m_nNode);
  f.Downloading({&jd, &qv, &wk, &voka});

  JdEvent e;
  e.dispid = jd_event::DrpError;
  e.node = 1;
  e.a = 1;
  e.b = 602;
  e.text = "the control's own words";
  f.bar->HandleJdEvent(e);
  f.bar->OnMessage(kV5DrpError, NodeHigh(2, 1), 17);
  f.bar->OnMessage(kV6DrpError, NodeHigh(3, 2), 0);
  f.bar->OnMessage(kVokaDrpError, NodeHigh(4), (7 << 16) | 3);

  const std::string jdText = "ErrorType:0x01 ErrorNo:602 " + pelmora::LoadString(711);
  EXPECT_EQ(f.FrameOf(jd).calls.back(), "OnCameraError(1,1,602," + jdText + ")");
  EXPECT_EQ(f.FrameOf(qv).calls.back(), "OnCameraError(2,1,17,ErrorType:0x01 ErrorNo:17 )");
  EXPECT_EQ(f.FrameOf(wk).calls.back(), "OnCameraError(3,2,0,ErrorType:0x02 ErrorNo:0 )");
  EXPECT_EQ(f.FrameOf(voka).calls.back(), "OnCameraError(4,3,7,ErrorType:0x03 ErrorNo:7 )");
  EXPECT_EQ(f.bar->DownloadErrors(),
            (std::vector<std::string>{"cam1 jdk4 K1 " + jdText, "cam2 qv51 K2 ErrorType:0x01 ErrorNo:17 ",
                                      "cam3 wk1 K3 ErrorType:0x02 ErrorNo:0 ",
                                      "cam4 voka1 K4 ErrorType:0x03 ErrorNo:7 "}));
  EXPECT_TRUE(f.autoSeqLines.empty()) << "the loop is off";
}

TEST(CambarErrors, Error406IsDroppedOnlyDuringADownload) {
  BarFixture f;
  FakeBarDoc& qv = f.Add(pelmora::cambar::kDocTypeQv, 2, "qv51");
  FakeBarDoc& wk = f.Add(pelmora::cambar::kDocTypeWk, 3, "wk1");
  f.Downloading({&qv, &wk});
  f.bar->OnMessage(kV5DrpError, NodeHigh(2, 1), 406);
  f.bar->OnMessage(kV6DrpError, NodeHigh(3, 1), 406);
  EXPECT_TRUE(f.FrameOf(qv).calls.empty());
  EXPECT_TRUE(f.FrameOf(wk).calls.empty());
  EXPECT_TRUE(f.bar->DownloadErrors().empty());
  f.bar->OnMessage(kV6DrpError, NodeHigh(3, 1), 405);
  EXPECT_EQ(f.bar->DownloadErrors().size(), 1u) << "another number during a download";

  f.bar->DownloadParam().planActive = 0;
  f.bar->OnMessage(kV5DrpError, NodeHigh(2, 1), 406);
  EXPECT_EQ(f.FrameOf(qv).calls.back(), "OnCameraError(2,1,406,ErrorType:0x01 ErrorNo:406 )");
}

// An error of a camera that has no part in a running download is told now, in the error log; it
// is not kept for the summary of that download, or of a later one. A download keeps the errors
// of its own cameras.
TEST(CambarErrors, OnlyADownloadOfTheCameraKeepsItsErrorForTheSummary) {
  enum Plan { kNone, kOtherCamera, kUncheckedScene, kCheckedScene, kSceneEnded };
  struct Case {
    Plan plan;
    bool kept;
  } cases[] = {{kNone, false}, {kOtherCamera, false}, {kUncheckedScene, false}, {kCheckedScene, true}, {kSceneEnded, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    BarFixture f;
    FakeBarDoc& qv = f.Add(pelmora::cambar::kDocTypeQv, 2, "qv51");
    FakeBarDoc& wk = f.Add(pelmora::cambar::kDocTypeWk, 3, "wk1");
    qv.m_tableEntry.cid = "K2";
    if (c.plan != kNone) f.Downloading({c.plan == kOtherCamera ? static_cast<CDevCtlDoc*>(&wk) : &qv});
    if (c.plan == kUncheckedScene || c.plan == kSceneEnded) f.bar->DownloadParam().scenes[0].checked = 0;
    if (c.plan == kSceneEnded) f.bar->DownloadParam().scenes[0].status = pelmora::kSceneFailed;
    f.log.clear();
    f.bar->OnMessage(kV5DrpError, NodeHigh(2, 1), 17);
    EXPECT_EQ(f.FrameOf(qv).calls.back(), "OnCameraError(2,1,17,ErrorType:0x01 ErrorNo:17 )");
    if (c.kept) {
      EXPECT_EQ(f.bar->DownloadErrors(), std::vector<std::string>{"cam2 qv51 K2 ErrorType:0x01 ErrorNo:17 "});
    } else {
      EXPECT_TRUE(f.bar->DownloadErrors().empty());
      EXPECT_EQ(f.log, std::vector<std::string>{"[cam2]ErrorType:0x01 ErrorNo:17 "});
    }
  }
}

TEST(CambarErrors, NodeWithoutDocumentAndTheLoopRecords) {
  BarFixture f;
  FakeBarDoc& qv = f.Add(pelmora::cambar::kDocTypeQv, 2, "qv51");
  qv.m_tableEntry.cid = "0042";
  f.Downloading({&qv});
  f.bar->SetAutoSequence(true);
  f.bar->OnMessage(kV5DrpError, NodeHigh(9, 1), 12);  // no camera on node 9
  f.bar->OnMessage(kV5DrpError, NodeHigh(2, 1), 13);
  EXPECT_EQ(f.bar->DownloadErrors(), (std::vector<std::string>{"--- --- --- ErrorType:0x01 ErrorNo:12 ",
                                                               "cam2 qv51 0042 ErrorType:0x01 ErrorNo:13 "}));
  ASSERT_EQ(f.autoSeqLines.size(), 2u);
  // "<date-time> : <device type> <table key> <title> Auto Sequence <text>"
  const std::string& line = f.autoSeqLines[1];
  ASSERT_GT(line.size(), 17u);
  EXPECT_EQ(line.substr(14), " : qv51 0042 cam2 Auto Sequence ErrorType:0x01 ErrorNo:13 ");
  EXPECT_EQ(f.autoSeqLines[0].substr(14), " : --- --- --- Auto Sequence ErrorType:0x01 ErrorNo:12 ");

  // In single-scene downloads the text stands alone.
  f.bar->SetAutoSequence(false);
  f.bar->SetSingleSceneDownload(true);
  f.bar->OnMessage(kV5DrpError, NodeHigh(2, 1), 14);
  EXPECT_EQ(f.bar->DownloadErrors().back(), "ErrorType:0x01 ErrorNo:14 ");
  EXPECT_EQ(f.autoSeqLines.size(), 2u);
}

// The VOKA Eye controller reports a failed camera command as type 4 with the telegram library's
// result, which its message carries in 16 bits: a camera that went away (-300 arrives as 65236)
// reads as the negative result with its reason in words.
TEST(CambarErrors, VokaCommandFailuresReadSignedWithTheirReason) {
  using pelmora::LoadString;
  const auto lost = [](int reasonId) {
    std::string text = LoadString(5940);
    text.replace(text.find("%s"), 2, LoadString(reasonId));
    return text;
  };
  const auto withNumber = [](int id, int number) {
    std::string text = LoadString(id);
    text.replace(text.find("%d"), 2, std::to_string(number));
    return text;
  };
  struct Case {
    int type, highWord, number;
    std::string expected;
  } cases[] = {
      {4, 65236, -300, "ErrorType:0x04 ErrorNo:-300 " + lost(5950)},
      {4, 0xFFFC, -4, "ErrorType:0x04 ErrorNo:-4 " + lost(5942)},
      {4, 0xFFFB, -5, "ErrorType:0x04 ErrorNo:-5 " + LoadString(5951)},
      {4, 0x10000 - 400, -400, "ErrorType:0x04 ErrorNo:-400 " + LoadString(5952)},
      {4, 0xFFFE, -2, "ErrorType:0x04 ErrorNo:-2 " + withNumber(5953, -2)},
      {4, 0x10000 - 100, -100, "ErrorType:0x04 ErrorNo:-100 " + withNumber(5953, -100)},
      // The camera's own refusal codes, grouped below -999 and passed as they are above.
      {4, 0x10000 - 1100, -1100, "ErrorType:0x04 ErrorNo:-1100 " + withNumber(5954, -1100)},
      {4, 12, 12, "ErrorType:0x04 ErrorNo:12 " + withNumber(5954, 12)},
      // An error of the system may be negative too; the other types keep their 16 bits.
      {2, 0xFFFF, -1, "ErrorType:0x02 ErrorNo:-1 " + SystemText(-1)},
      {1, 0xFFFF, 65535, "ErrorType:0x01 ErrorNo:65535 "},
      // The controller's save that does not fit into its folder's volume: told as a full volume.
      {1, 20, 20, "ErrorType:0x01 ErrorNo:20 " + LoadString(5981)},
      {3, 7, 7, "ErrorType:0x03 ErrorNo:7 "},
  };
  for (const Case& c : cases) {
    BarFixture f;
    FakeBarDoc& voka = f.Add(pelmora::cambar::kDocTypeVoka, 4, "voka");
    voka.m_tableEntry.cid = "0";
    f.Downloading({&voka});
    f.bar->OnMessage(kVokaDrpError, NodeHigh(4), (static_cast<LPARAM>(c.highWord) << 16) | c.type);
    EXPECT_EQ(f.FrameOf(voka).calls.back(), "OnCameraError(4," + std::to_string(c.type) + "," +
                                                 std::to_string(c.number) + "," + c.expected + ")")
        << c.type << "/" << c.highWord;
    EXPECT_EQ(f.bar->DownloadErrors(), std::vector<std::string>{"cam4 voka 0 " + c.expected});
  }
}

}  // namespace
}  // namespace cambar_test

// The JD camera's settings as texts and values: gain, white balance and shutter texts, the
// custom shutter, the play rate, memory and segments, playback setters on an empty memory,
// gate texts, exposure timing labels, the frame-time basis, the nearest frame rate for a new
// size, trigger-mode walks, the auto-exposure setting, the hub role, the IRIG mask and the
// trigger time in a requested layout.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

#include "common/datetime.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/JdTexts.h"
#include "pelmora/camdocs/jd/ZeloDocuments.h"
#include "pelmora/camdocs/jd/tests/ScriptedAx3.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"

namespace jd_test {
namespace {

using pelmora::CZeloDoc;
namespace jdid = pelmora::jdid;
using Strings = std::vector<std::string>;

class TriggerTimeDoc : public CZeloDoc {
 public:
  std::string text;
  std::string GetTriggerTimeText() override { return text; }
};

TEST(JdTriggerTime, TheTriggerTimeInARequestedLayout) {
  TriggerTimeDoc doc;
  pelmora::AbsTime reference;
  reference.date = pelmora::YMDhms(26, 12, 18, 1, 9, 3);
  reference.millisecond = 4;
  reference.microsecond = 5;
  reference.nanosecond = 600;
  reference.unit = 1;
  ASSERT_EQ(reference.Format(2), "26/12/18 01:09:03.004005");
  const struct {
    const char* text;
    bool isTime;
  } cases[] = {
      {"2026/12/18 1:9:3;4;5;600", true},
      {"2026/12/18 01:09:03 4 5 600", true},
      {"26/12/18 01:09:03.004005600", false},  // the camera's display form: no such date-time
      {"2026/13/18 1:9:3;4;5;600", false},
      {"---", false},
      {"", false},
  };
  for (int layout : {2, 4}) {
    for (const auto& c : cases) {
      doc.text = c.text;
      EXPECT_EQ(doc.GetTriggerTimeFormatted(layout), c.isTime ? reference.Format(layout) : std::string())
          << c.text << " layout " << layout;
    }
  }
}

TEST_F(JdFixture, GainTextsBothWays) {
  for (const auto& [value, text] : std::vector<std::pair<int, std::string>>{{0, "0db"}, {6, "+6db"}, {-3, "-3db"}}) {
    camera->numbers[jdid::kRecGain] = value;
    EXPECT_EQ(doc.GetRecGainText(), text);
  }
  camera->numbers[jdid::kRecGain] = 0;
  EXPECT_EQ(doc.SetGainText(" +6db "), 1);
  EXPECT_EQ(doc.SetGainText("+6db"), 1);  // equal: nothing sent
  EXPECT_EQ(doc.SetGainText("6"), 1);     // no gain in the text: nothing to set, nothing sent
  EXPECT_EQ(doc.SetGainText("---"), 1);
  EXPECT_EQ(doc.SetPlayGainText("12"), 1);
  EXPECT_EQ(camera->sets, Strings{"2010=6"});
}

TEST_F(JdFixture, WhiteBalanceSetIsARecordingValueOnly) {
  EXPECT_EQ(doc.SetWhiteBalanceText("SET"), 1);
  EXPECT_EQ(doc.SetPlayWhiteBalanceText("SET"), 0);
  EXPECT_EQ(doc.SetPlayWhiteBalanceText("5000K"), 1);
  EXPECT_EQ(camera->sets, (Strings{"2022=5", "3026=2"}));
  doc.m_strColourKind = "BW";
  EXPECT_EQ(doc.SetWhiteBalanceText("AUTO"), 0);
  EXPECT_EQ(camera->sets.size(), 2u);
}

TEST_F(JdFixture, ShutterTextsAndTheCustomShutter) {
  camera->numbers[jdid::kRecShutter] = 500;
  EXPECT_EQ(doc.SetShutterText("2k"), 1);
  EXPECT_EQ(doc.SetShutterText("OPEN"), 1);
  EXPECT_EQ(doc.SetShutterText("1/500"), 0);
  EXPECT_EQ(doc.SetShutterText("10us"), 0);  // no custom-shutter table read yet
  EXPECT_EQ(camera->sets, (Strings{"2019=2000", "2019=0"}));
  camera->texts[jdid::kShutterInfo] = "1 5 10";
  camera->numbers[jdid::kRecCustomShutter] = 1;
  camera->numbers[jdid::kRecCustomShutterDen] = 1000000;
  doc.RefreshShutterInfo();
  camera->sets.clear();
  EXPECT_EQ(doc.SetShutterText("10us"), 1);
  EXPECT_EQ(camera->sets, (Strings{"2030=10", "2019=-1"}));
  EXPECT_EQ(doc.GetRecShutterText(), "10us");
  const struct {
    int32_t value;
    const char* text;
  } rows[] = {{1500, "1k"}, {999, ""}, {0, "OPEN"}};
  for (const auto& row : rows) {
    camera->numbers[jdid::kRecShutter] = row.value;
    EXPECT_EQ(doc.GetRecShutterText(), row.text);
  }
  camera->numbers[jdid::kRecCustomShutter] = 1;
  camera->numbers[jdid::kRecCustomShutterDen] = 3;
  EXPECT_EQ(doc.GetRecCustomShutterText(), "333333us");
  camera->numbers[jdid::kRecCustomShutterDen] = 0;
  EXPECT_EQ(doc.GetRecCustomShutterText(), "0us");
}

TEST_F(JdFixture, PlayRateTexts) {
  const struct {
    uint32_t numerator, denominator;
    const char* display;
    const char* code;
  } rows[] = {{1, 3, "0.3", "1/3"},         {30, 1, "30", "30/1"}, {1, 2, "0.5", "1/2"},
              {2, 0, "", "2/0"},             {0xFFFF, 1, "-1", "-1/1"},  // reverse playback
              {0xFFE2, 1, "-30", "-30/1"},   {0xFFFF, 3, "-0.3", "-1/3"}};
  for (const auto& row : rows) {
    camera->numbers[jdid::kPlayRate] = static_cast<int32_t>(row.numerator << 16 | row.denominator);
    EXPECT_EQ(doc.GetPlayRateText(), row.display);
    EXPECT_EQ(doc.GetPlayRateCode(), row.code);
  }
}

TEST_F(JdFixture, MemoryTextsAndSegmentCounts) {
  const struct {
    int32_t total;
    int segments;
    const char* size;
    const char* partition;
  } rows[] = {{4096, 4, "4.2 GB", "1.0GBx4"}, {512, 2, "536 MB", "268MBx2"}, {16384, 1, "17.1 GB", "17GBx1"}};
  for (const auto& row : rows) {
    camera->numbers[jdid::kMemoryTotal] = row.total;
    camera->numbers[jdid::kSegmentCount] = row.segments;
    EXPECT_EQ(doc.GetMemorySizeText(), row.size);
    EXPECT_EQ(doc.GetMemoryPartitionText(), row.partition);
  }
  camera->numbers[jdid::kMemoryTotal] = 1145;  // 1200 display megabytes
  camera->numbers[jdid::kSegmentCount] = 1;
  EXPECT_EQ(doc.SetSegmentCount(8), 0);  // 150 per segment
  EXPECT_EQ(doc.SetSegmentCount(4), 1);
  EXPECT_EQ(doc.SetSegmentCount(0), 1);
  EXPECT_EQ(camera->sets, Strings{"1025=4"});
  EXPECT_EQ(doc.m_bReloadBlocks, 1);
  Disconnect();
  EXPECT_EQ(doc.GetMemorySizeText(), "---");
  EXPECT_EQ(doc.SetSegmentCount(0), 0);
}

TEST_F(JdFixture, PlaybackSettersRefuseAnEmptyMemory) {
  camera->numbers[jdid::kMemoryEmpty] = 1;
  EXPECT_EQ(doc.SetPlayGainText("+6db"), 0);
  EXPECT_EQ(doc.SetPlayGammaText("LOW"), 0);
  EXPECT_EQ(doc.SetPlayKneeText("ON"), 0);
  EXPECT_EQ(doc.SetPlayEnhanceText("HIGH"), 0);
  EXPECT_EQ(doc.SetPlayWhiteBalanceText("AUTO"), 0);
  EXPECT_EQ(doc.SetPlayRecMessageText("x"), 0);
  EXPECT_EQ(doc.SetPlayChromaText("100%"), 0);
  EXPECT_TRUE(camera->sets.empty());
}

TEST_F(JdFixture, GateTextsOfTheImageIntensifier) {
  EXPECT_FALSE(doc.IsShutterFixed());
  camera->numbers[jdid::kRecIntensifier] = 1;
  EXPECT_TRUE(doc.IsShutterFixed()) << "the intensifier's gate sets the exposure";
  const struct {
    int32_t value;
    const char* text;
  } rows[] = {{999, "999ns"}, {1000, "1us"}, {1999999, "1999us"}, {2000000, "2ms"}, {-1, "CUSTOM"}};
  for (const auto& row : rows) {
    camera->numbers[jdid::kRecGate] = row.value;
    EXPECT_EQ(doc.GetRecTimeValueText(), row.text);
  }
  for (const char* text : {"500ns", "5us", "2ms", "CUSTOM"}) EXPECT_EQ(doc.SetRecListText(text), 1);
  EXPECT_EQ(camera->sets, (Strings{"2050=500", "2050=5000", "2050=2000000", "2050=-1"}));
  camera->numbers[jdid::kRecIntensifier] = 0;
  EXPECT_EQ(doc.GetRecTimeValueText(), "---");
  EXPECT_EQ(doc.SetRecListText("5us"), 0);
}

TEST_F(JdFixture, ExposureTimingLabelsByDeviceType) {
  const struct {
    const char* type;
    const char* value;
    const char* text;
    const char* label;
  } rows[] = {{"jdt4", "", "STANDARD", "T4 Compatible"},
              {"jdt5", "legacy", "LEGACY", "T3 Compatible"},
              {"jhr5", "", "LEGACY", "T3 Compatible"},
              {"jhr5", "LEGACY2", "LEGACY2", "T4 Compatible"}};
  for (const auto& row : rows) {
    camera->texts[jdid::kDeviceType] = row.type;
    camera->texts[jdid::kRecExposureTiming] = row.value;
    EXPECT_EQ(doc.GetRecExposureModeText(), row.text) << row.type;
    EXPECT_EQ(doc.GetRecExposureModeCaption(), row.label) << row.type;
  }
  camera->texts[jdid::kDeviceType] = "jdt5";
  EXPECT_EQ(doc.ExposureTimingCode("T3 Compatible"), "LEGACY");
  camera->texts[jdid::kDeviceType] = "jhr5";
  EXPECT_EQ(doc.ExposureTimingCode("T3 Compatible"), "STANDARD");
  EXPECT_EQ(doc.ExposureTimingCode("QN Native"), "STANDARD");
  EXPECT_EQ(doc.SetExposureModeCaption("T4 Compatible"), 1);
  EXPECT_EQ(camera->sets.back(), "2064=LEGACY2");
}

// The bar puts the options' compatibility mode on every JD camera and reads it back through
// the document: the camera's exposure timing, by its label.
TEST_F(JdFixture, CompatibilityModeOfTheBarIsTheExposureTiming) {
  pelmora::IBarCameraDoc& bar = doc;
  camera->texts[jdid::kDeviceType] = "jdt4";
  camera->texts[jdid::kRecExposureTiming] = "LEGACY";
  EXPECT_EQ(bar.GetCompatibilityModeText(), "T3 Compatible");
  Strings offered;
  EXPECT_EQ(bar.GetCompatibilityModeChoices(offered), 1);
  EXPECT_EQ(offered, (Strings{"T3 Compatible", "T4 Compatible"}));
  EXPECT_EQ(bar.SetCompatibilityModeText("T4 Compatible"), 1);
  EXPECT_EQ(bar.SetCompatibilityModeText("T5 Compatible"), 0);  // no such mode: nothing sent
  EXPECT_EQ(camera->sets, Strings{"2064=STANDARD"});
  Disconnect();
  EXPECT_EQ(bar.GetCompatibilityModeText(), "");
  EXPECT_EQ(bar.SetCompatibilityModeText("T3 Compatible"), 0);
  EXPECT_EQ(camera->sets.size(), 1u);
}

TEST_F(JdFixture, AutoExposureSettingIsSentWhole) {
  camera->texts[jdid::kRecAeSetting] = "OFF FULL";
  EXPECT_EQ(doc.SetAESettingText(" ON  CENTER HIGH 500 "), 1);
  EXPECT_EQ(camera->sets, Strings{"2063=ON CENTER HIGH 500"});
  EXPECT_EQ(doc.m_aeSetting.area, "CENTER");
  camera->texts[jdid::kRecAeSetting] = "ON CENTER HIGH 500";
  EXPECT_EQ(doc.SetAESettingText("ON CENTER HIGH 500"), 1);  // equal: nothing sent
  EXPECT_EQ(camera->sets.size(), 1u);
}

TEST_F(JdFixture, FrameTimeBasisTakesTheDisplayTextOfTheLanguage) {
  pelmora::SetCurrentLanguage(pelmora::kLangJapanese);
  EXPECT_EQ(doc.SetFrameTimeDisplay("露光時刻"), 1);
  EXPECT_EQ(doc.GetFrameTimeText(false), "EXPOSURE");
  EXPECT_EQ(doc.SetFrameTimeDisplay("EXPOSURE"), 0);
  pelmora::SetCurrentLanguage(pelmora::kLangEnglish);
  EXPECT_EQ(doc.GetFrameTimeDisplayText(), "Exposure");
  EXPECT_EQ(camera->sets, Strings{"1086=1"});
}

class JdFrameRateTable : public JdFixture {
 protected:
  JdFrameRateTable() {
    camera->texts[jdid::kFrameRateTable] =
        "1 500 500 640x480 0 480 640 0,2 1000 1000 640x480 0 480 640 0,"
        "3 2000 2000 640x480 0 480 640 0,4 4000 4000 1280x1024 0 1024 1280 0";
    camera->numbers[jdid::kFrameRateTableCount] = 4;
    camera->numbers[jdid::kRecFrameRate] = 4000;
    camera->texts[jdid::kRecFrameRateText] = "1500";
    camera->texts[jdid::kRecFrameSizeText] = "1280x1024";
  }
};

TEST_F(JdFrameRateTable, ANewFrameSizeFirstSendsTheNearestRate) {
  pelmora::CurrentZeloDocOptions().frameRatePriority = 0;
  EXPECT_EQ(doc.SetFrameSizeText(" 640x480 "), 1);
  EXPECT_EQ(camera->sets, (Strings{"2027=1000", "2028=640x480"}));
  EXPECT_EQ(doc.SelectNearestFrameRate("800x600"), 0);
  EXPECT_EQ(doc.SetFrameSizeText("800x600"), 0);  // not offered
  camera->texts[jdid::kRecFrameRateText] = "1000";
  camera->sets.clear();
  pelmora::CurrentZeloDocOptions().frameRatePriority = 1;
  // Rate priority: the sizes of the current rate only, sent with the rate unchanged.
  Strings sizes;
  EXPECT_EQ(doc.GetFrameSizeChoices(sizes), 1);
  EXPECT_EQ(sizes, Strings{"1280x1024"});
  EXPECT_EQ(doc.SetFrameSizeText("1280x1024"), 1);
  EXPECT_EQ(camera->sets, Strings{"2028=1280x1024"});
}

// The program's options are read at each access: a priority switched while the document is open
// (the options sheet, a frame's priority buttons) rules the next frame size.
TEST_F(JdFrameRateTable, ThePriorityFollowsTheProgramsOptionsWhileTheDocumentIsOpen) {
  pelmora::AppOptions options;
  options.option.frameRatePriority = 1;
  options.zelo.lowLightJd = "250pps";
  pelmora::CDocManager manager;
  manager.SetOptions(&options);
  manager.MakeCurrent();
  pelmora::RefreshZeloDocOptions();
  EXPECT_EQ(pelmora::CurrentZeloDocOptions().lowLightJd, "250pps");
  options.option.frameRatePriority = 0;
  options.option.connectJdType = 2;
  EXPECT_EQ(pelmora::CurrentZeloDocOptions().connectJdType, 2);
  EXPECT_EQ(doc.SetFrameSizeText("640x480"), 1);
  EXPECT_EQ(camera->sets, (Strings{"2027=1000", "2028=640x480"})) << "size priority: the nearest rate first";
  pelmora::CurrentZeloDocOptions() = pelmora::ZeloDocOptions{};
}

TEST_F(JdFrameRateTable, ATableOfAnotherCountIsRefused) {
  camera->numbers[jdid::kFrameRateTableCount] = 5;
  Strings rates, sizes;
  EXPECT_EQ(doc.GetRecRateChoices(rates), 0);
  EXPECT_EQ(doc.GetFrameSizeChoices(sizes), 0);
  EXPECT_TRUE(rates.empty() && sizes.empty());
  EXPECT_EQ(doc.RefreshFrameSizeLimit(), 0);
  EXPECT_EQ(doc.SetRecordRateText("1000"), 0);
  camera->numbers[jdid::kFrameRateTableCount] = 4;
  camera->texts[jdid::kFrameRateTable] += ",bad record";
  EXPECT_EQ(doc.GetRecRateChoices(rates), 0);
  EXPECT_TRUE(camera->sets.empty());
}

TEST_F(JdFixture, TriggerModeWalks) {
  // From BURST to EVENT: the trigger select leaves BURST first, then event frames go on.
  camera->numbers[jdid::kRecTriggerSelect] = 4;
  camera->numbers[jdid::kRecBlockCount] = 3;
  EXPECT_EQ(doc.SetRecMethodAndBlocks("EVENT", "1"), 1);
  EXPECT_EQ(camera->sets, (Strings{"2020=1", "1060=1", "2047=1"}));
  EXPECT_EQ(doc.m_nSavedTriggerSelect, 4);
  // Already in BURST with three blocks and no event frames: nothing to send.
  camera->numbers = {{jdid::kRecTriggerSelect, 4}, {jdid::kRecBlockCount, 3}};
  camera->sets.clear();
  EXPECT_EQ(doc.SetRecMethodAndBlocks("BURST", "3"), 1);
  EXPECT_TRUE(camera->sets.empty());
  EXPECT_EQ(doc.GetRecMethodText(), "BURST");
  // A mode the camera does not know is refused and changes nothing.
  EXPECT_EQ(doc.SetRecMethodAndBlocks("FAST", "2"), 0);
  EXPECT_TRUE(camera->sets.empty());
  camera->numbers[jdid::kRecTriggerSelect] = 1;
  EXPECT_EQ(doc.SetRecMethodAndBlocks("MULTI(C)", "4"), 1);
  EXPECT_EQ(camera->sets, (Strings{"2048=1", "2047=4"}));
  EXPECT_EQ(doc.GetRecMethodText(), "MULTI(C)");
}

TEST_F(JdFixture, HubRoleAndTheIrigMask) {
  camera->texts[jdid::kHubMaster] = "M";
  EXPECT_EQ(doc.SetMasterSlave("Slave"), 1);
  EXPECT_EQ(camera->sets, Strings{"1023=S"});
  camera->texts[jdid::kHubMaster] = "N";
  EXPECT_EQ(doc.SetMasterSlave("None"), 1);
  EXPECT_EQ(camera->sets.size(), 1u);

  camera->texts[jdid::kSyncMask] = "10111";
  EXPECT_EQ(doc.GetSyncSourceCaption(), "IRIG");
  EXPECT_EQ(doc.GetTimeSourceCaption(), "IRIG Sync Time");
  EXPECT_EQ(doc.SetTimeSourceCaption("Internal Sync Time"), 1);
  EXPECT_EQ(camera->sets.back(), "1043=00111");
  EXPECT_EQ(doc.SetSyncSourceCaption("anything"), 1);
  EXPECT_EQ(camera->sets.size(), 2u);
}

// The sync source writes the IRIG choice twice, then the hub digits of this camera's own wiring:
// its slave link, either link, and a closing 1. A camera without wiring is missing from the hub
// topology, and both its links count as connected.
TEST_F(JdFixture, SyncSourceMaskTakesTheHubLinksOfTheCamerasWiring) {
  struct Case {
    const char* wiring;
    const char* caption;
    const char* mask;
  };
  for (const Case& c : {Case{"", "IRIG", "11111"}, Case{"M.0001/F.D/F.C;S.0002/F.D", "IRIG", "11011"},
                        Case{"M.0001/F.D;S.0002/F.C", "NONE IRIG", "00111"},
                        Case{"M.0001/F.C;S.0002/F.C", "NONE IRIG", "00111"}}) {
    SCOPED_TRACE(c.wiring);
    camera->texts[jdid::kHubInfo] = c.wiring;
    camera->texts[jdid::kSyncMask] = "00000";
    EXPECT_EQ(doc.SetSyncSourceCaption(c.caption), 1);
    EXPECT_EQ(camera->texts[jdid::kSyncMask], c.mask);
  }
}

}  // namespace
}  // namespace jd_test

namespace jd_test {
namespace {

TEST_F(JdFixture, AddressesFollowTheConnectionType) {
  camera->texts[jdid::kIpAddress] = "10.0.0.5";
  camera->texts[jdid::kMacAddress] = "00:11:22:33:44:55";
  camera->texts[jdid::kFcalPortName] = "port 3";
  camera->texts[jdid::kFcalNodeName] = "20:00:00:01";
  doc.m_tableEntry.ipAddress = "192.168.0.10";
  const struct {
    int type;
    bool connected;
    const char* ip;
    const char* mac;
  } rows[] = {{0, true, "10.0.0.5", "00-11-22-33-44-55"},
              {2, true, "10.0.0.5", "00-11-22-33-44-55"},
              {1, true, "port 3", "20-00-00-01"},
              {0, false, "192.168.0.10", "-----------------"},
              {1, false, "---", "---"}};
  for (const auto& row : rows) {
    if (!row.connected) Disconnect();
    doc.m_nConnectionType = row.type;
    EXPECT_EQ(doc.GetIpAddressText(), row.ip) << row.type << row.connected;
    EXPECT_EQ(doc.GetMacAddressText(), row.mac) << row.type << row.connected;
  }
}

TEST_F(JdFixture, SegmentSwitchWithoutAChange) {
  camera->numbers[jdid::kCurrentSegment] = 2;
  camera->numbers[jdid::kSegmentCount] = 4;
  doc.m_nOptionFlags = 1;
  EXPECT_EQ(doc.SelectSegment(2), 0);  // not READY
  doc.SetCameraMode(3);
  EXPECT_EQ(doc.SelectSegment(2), 1);
  EXPECT_EQ(doc.SelectSegment(5), 0);
  doc.m_nOptionFlags = 0;  // a model without segments takes any number as done
  EXPECT_EQ(doc.SelectSegment(3), 1);
  EXPECT_TRUE(camera->sets.empty());
}

TEST_F(JdFixture, SegmentSwitchSendsTheLiveAreaOfTheNewSegment) {
  camera->numbers[jdid::kCurrentSegment] = 1;
  camera->numbers[jdid::kSegmentCount] = 4;
  camera->texts[CZeloDoc::kParamLiveSettings] = "0 0 1280 1024 1 0";
  camera->numbers[CZeloDoc::kParamPlayFrameSize] = 640 << 16 | 480;
  doc.m_nOptionFlags = 1;
  doc.SetCameraMode(3);
  QTimer::singleShot(20, [this] {
    doc.SignalDoneEvent();
    doc.NoteMemoryReport();
  });
  EXPECT_EQ(doc.SelectSegment(2), 1);
  ASSERT_EQ(camera->sets.size(), 2u);
  EXPECT_EQ(camera->sets[0], "1070=2");
  EXPECT_EQ(camera->sets[1], "1065=0 0 640 480 1 0");
  EXPECT_EQ(doc.m_bSegmentChanging, 0);
}

// Right after a switch the camera reads the new segment's blocks again, and its memory reads as
// empty until it has reported them; the set can end before that reading or inside it. The
// segment left still gets its row when it holds a recording, whether the segment selected had a
// row (a click on that row) or not (the segment select), and the document keeps the new
// segment's state as the camera reports it.
TEST_F(JdFixture, ASwitchBeforeTheCameraReportedTheBlocksKeepsTheRowOfTheSegmentLeft) {
  for (const bool selectedHadARow : {false, true}) {
    SCOPED_TRACE(selectedHadARow ? "row click" : "segment select");
    pelmora::testing::RecordingHosts hosts;
    if (selectedHadARow) hosts.listedRows = {2};
    camera->numbers[jdid::kCurrentSegment] = 1;
    camera->numbers[jdid::kSegmentCount] = 4;
    camera->numbers[jdid::kMemoryEmpty] = 0;
    doc.m_nOptionFlags = 1;
    doc.SetCameraMode(3);
    bool reported = false;
    QTimer::singleShot(20, [this, &reported] {
      camera->numbers[jdid::kMemoryEmpty] = 1;  // segment 2's blocks are being read
      doc.SignalDoneEvent();
      QTimer::singleShot(50, [this, &reported] {
        camera->numbers[jdid::kMemoryEmpty] = 0;
        doc.NoteMemoryReport();
        reported = true;
      });
    });
    const int result = doc.SelectSegment(2);
    QElapsedTimer waited;
    waited.start();
    while (!reported && waited.elapsed() < 2000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(reported);
    ASSERT_EQ(result, 1);
    // The item the row of the segment left carries is the one the control bar noted first.
    const auto noted = std::find(hosts.events.begin(), hosts.events.end(), "noteSegment");
    EXPECT_LT(noted, std::find(hosts.events.begin(), hosts.events.end(), "removeRow:2"));
    EXPECT_EQ(std::count(hosts.events.begin(), hosts.events.end(), "addRow:1"), 1);
    EXPECT_EQ(doc.m_bPrevMemoryEmpty, 0);
    EXPECT_EQ(doc.m_nCurSegment, 2);
  }
}

TEST_F(JdFixture, LowLightLevelsAndTheForwardedOn) {
  camera->numbers[jdid::kLowLight] = 0;
  EXPECT_EQ(doc.GetLowLightRateText(), "OFF");
  EXPECT_EQ(doc.SetLowLightText(" 250pps "), 1);
  EXPECT_EQ(pelmora::CurrentZeloDocOptions().lowLightJd, "250pps");
  EXPECT_EQ(doc.GetLowLightRateText(), "250pps");
  EXPECT_EQ(doc.SetLowLightText("OFF"), 1);
  EXPECT_EQ(doc.SetLowLightText("ON"), 1);  // the last level again
  EXPECT_EQ(doc.SetLowLightText("300pps"), 0);  // not offered
  EXPECT_EQ(camera->sets, (Strings{"1063=250", "1063=0", "1063=250"}));
  camera->numbers[jdid::kLowLight] = -1;  // a camera without low light
  EXPECT_EQ(doc.SetLowLightText("OFF"), 0);
  EXPECT_EQ(camera->sets.size(), 3u);
}

}  // namespace
}  // namespace jd_test

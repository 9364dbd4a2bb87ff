// The QV document's download preparation, download sizes, memory partitions, the save-drive and
// maintenance values and the control bar's jobs that reach the document.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <string>
#include <utility>
#include <vector>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBusyDlg.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/ScriptedV5Ctl.h"
#include "pelmora/camparam/DeviceTypeLimit.h"
#include "pelmora/camparam/PartitionText.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using camdocs_test::ScriptedV5Ctl;
using Sets = std::vector<std::pair<int, std::string>>;

constexpr const char* kThreeBlocks =
    "3/1 240115103000 000 000 0..99/2 240115103001 000 000 0..199/3 240115103002 000 000 0..49";

// A QV-8 camera (model code of the camera information, which the setting texts give later).
class Qv8Doc : public CZeloV5Doc {
 public:
  std::string GetModelCodeText() override { return "qv8"; }
};

// A camera whose picture splits into the channels of its heads.
class SplitDoc : public CZeloV5Doc {
 public:
  bool IsSplitDisplayCamera() override { return true; }
};

class DownloadDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nNode = 1;
    doc.BindController(nullptr, &ctl);
    cam().values[1502] = "READY";
    cam().values[3501] = "0";
    cam().values[3502] = "1000";
    doc.SetBlockListFromText(SBILIST::kSingle, kThreeBlocks);
    ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
    hosts.runBusy = [this](const std::string& text, const std::function<int()>& job) {
      busyTexts.push_back(text);
      return job();
    };
    cam().sets.clear();
  }
  void TearDown() override { CurrentZeloV5DocHosts() = ZeloV5DocHosts{}; }
  camdocs_test::ScriptedV5Manage& cam() { return *ctl.camera; }

  ScriptedV5Ctl ctl;
  Qv8Doc doc;
  std::vector<std::string> busyTexts;
  platform::window::MessageBoxScript boxes;
};

// The rate that turns a recording's seconds into its frames is the recording's (1000 fps), not
// the rate set since (2000 fps), which would double every frame number; without a recording in
// memory it is the rate the camera will record at.
TEST_F(DownloadDoc, TheRecordRateIsTheRecordingsOwn) {
  cam().values[2502] = "2000";
  EXPECT_EQ(doc.GetRecordRateNumber(), 1000);
  cam().values[3501] = "1";  // the memory holds nothing
  EXPECT_EQ(doc.GetRecordRateNumber(), 2000);
}

TEST_F(DownloadDoc, DownloadRangeSetsTheSaveRangeWithTheLiveImageOffThenChecks) {
  cam().live = true;
  cam().values[1900] = "TRUE";
  doc.m_tableEntry.name = "CamA";
  EXPECT_EQ(doc.DownloadRange("/data/a.pkv", {1, 10}, {2, 20}), 1);
  EXPECT_FALSE(cam().live);  // off for the range write, and left off for the download
  EXPECT_EQ(cam().sets, (Sets{{3522, "1 10 99,2 0 20,3 0 -1"}}));
  ASSERT_EQ(busyTexts.size(), 2u);
  EXPECT_NE(busyTexts[0].find("The save range is set as"), std::string::npos);
  EXPECT_NE(busyTexts[1].find("Checking Image Correction Data ["), std::string::npos);
  EXPECT_EQ(doc.m_strDownloadFileName, "/data/a.pkv");

  // The whole-memory request writes its range but is no download range of its own.
  EXPECT_EQ(doc.DownloadRange("/data/b.pkv", {0, 0}, {0, -1}), 0);
  // A refused write turns the live image back on and ends the preparation.
  cam().values[1900] = "";
  cam().live = true;
  cam().refused = {3522};
  busyTexts.clear();
  EXPECT_EQ(doc.DownloadRange("/data/c.pkv", {1, 10}, {2, 20}), 0);
  EXPECT_TRUE(cam().live);
  EXPECT_EQ(busyTexts.size(), 1u);
  EXPECT_EQ(doc.m_strDownloadFileName, "/data/a.pkv");
}

TEST_F(DownloadDoc, SynchronisedDownloadThatRefusesTheDocumentEndsThePreparation) {
  ZeloV5DocHosts& hosts = CurrentZeloV5DocHosts();
  hosts.isSyncDownload = [] { return true; };
  hosts.syncDownloadAccepts = [](CZeloV5Doc&) { return false; };
  EXPECT_EQ(doc.DownloadRange("/data/a.pkv", {1, 10}, {2, 20}), 0);
  EXPECT_EQ(busyTexts.size(), 1u);
}

TEST_F(DownloadDoc, ConversionSaveRangeComesFromTheConversionTimes) {
  // At the document's frame rate (1000 here) 0.05 s is frame 50 of every block, clipped to
  // what it recorded.
  doc.SetConvertStartTime(0.05, 1);
  doc.SetConvertEndTime(0.150, 3);
  cam().version = "1.0.5.7";
  EXPECT_EQ(doc.DownloadWithConversion(doc.m_fcParams, false), 1);
  // Block 3 (0 to 49 ms) lies before the range: it saves nothing.
  EXPECT_EQ(cam().sets, (Sets{{3047, "1 50 99"}, {3047, "2 50 150"}, {3047, "3 0 -1"}}));
  cam().connected = false;
  EXPECT_EQ(doc.PlanConversionSaveRange(doc.m_fcParams, false), 0);
}

TEST_F(DownloadDoc, BurstConversionRangeWithOpenEndsTakesTheRecordedFrames) {
  doc.SetBlockListFromText(SBILIST::kBurst,
                           "2/0 240115103000 000 000 0..49/1 240115103001 000 000 50..99");
  doc.SetConvertStartTime(kRangeOpenStart, 0);
  doc.SetConvertEndTime(kRangeOpenEnd, 0);
  EXPECT_EQ(doc.PlanConversionSaveRange(doc.m_fcParams, false), 1);
  // The running frames 0 to 99 of the burst are the whole of both blocks.
  EXPECT_EQ(cam().sets, (Sets{{3522, "0 0 49,1 50 99"}}));
}

TEST_F(DownloadDoc, DownloadBytesAddTheModelsOverheadIn64Bits) {
  cam().values[3515] = "2/1 240115103000 000 000 0..999/2 240115103001 000 000 0..-1";
  cam().values[3508] = "1048576";
  EXPECT_EQ(doc.GetPlayDownloadBytes(), 1000LL * 1048576 + 5300000);
  cam().values[2508] = "4194304";
  cam().values[2512] = "4000";
  EXPECT_EQ(doc.GetDownloadBytes(true), 4000LL * 4194304 + 5300000);  // beyond 32 bits
  cam().values[3516] = "1/1 240115103000 000 000 10..19";
  EXPECT_EQ(doc.GetDownloadBytes(false), 10LL * 4194304 + 5300000);
  cam().values[3501] = "1";
  EXPECT_EQ(doc.GetDownloadBytes(true), 0);
  EXPECT_EQ(doc.GetPlayDownloadBytes(), 0);

  struct Row {
    const char* code;
    int64_t bytes;
  } rows[] = {{"qv8", 5300000}, {" QV1 ", 5300000}, {"jdt4", 21000000}, {"jdp5", 6000},
              {"jdr6", 270000}, {"voka", 114376},   {"", 0},
              {"qv1f", 5300000},  {"qv5", 1240000},  {"jd3", 1320000}, {"jdu5", 333000},
              {"jd4", 4200000}};
  for (const Row& r : rows) EXPECT_EQ(DeviceTypeLimit(r.code), r.bytes) << r.code;
  // The QV-5's overhead depends on the camera-table entry's connection flag.
  EXPECT_EQ(DeviceTypeLimit("qv5", true), 4915200);
}

TEST_F(DownloadDoc, MemoryPartitionTextWithoutChoicesIsComputed) {
  struct Row {
    int64_t megabytes;
    int count;
    const char* text;
  } rows[] = {{1000, 1, "1.0GBx1"}, {1000, 2, "500MBx2"}, {17179, 1, "17GBx1"},
              {1536, 0, "1.5GBx1"}, {200, 1, "200MBx1"}};
  for (const Row& r : rows) EXPECT_EQ(FormatPartitionText(r.megabytes, r.count), r.text);
  EXPECT_EQ(MemoryTotalMegabytes(954), 1000);

  cam().values[1033] = "954";
  cam().values[1069] = "2";
  EXPECT_EQ(doc.GetMemoryPartitionText(), "500MBx2");
  cam().connected = false;
  EXPECT_EQ(doc.GetMemoryPartitionText(), "---");
}

TEST_F(DownloadDoc, BarJobsSetTheSaveRangeAndCheckTheDrivesCapacity) {
  ZeloBarControllers none;
  CZeloBar bar(ZeloBarHosts{}, std::move(none));
  ASSERT_EQ(doc.GetDocType(), 1);  // a QV camera to the bar
  cam().values[3516] = "1/1 240115103000 000 000 0..499";
  cam().values[1539] = "1 500";
  {
    CZeloBusyDlg dialog("range", bar);
    EXPECT_EQ(dialog.RunSetSaveRange(&doc, {1, 5}, {1, 7}), 1);
  }
  EXPECT_EQ(cam().sets, (Sets{{3522, "1 5 7,2 0 -1,3 0 -1"}}));
  {
    CZeloBusyDlg dialog("check", bar);
    EXPECT_EQ(dialog.RunSavableCheck(&doc), 1);  // 500 free frames for 500
  }
  cam().values[1539] = "1 499";
  {
    CZeloBusyDlg dialog("check", bar);
    EXPECT_EQ(dialog.RunSavableCheck(&doc), 0);
  }
}

TEST_F(DownloadDoc, SaveWithConversionEndsWithItsCompletion7000) {
  doc.SetSaveFolder("/data/out");
  EXPECT_EQ(doc.FCSaveStart(), 1);
  ASSERT_EQ(cam().fcSaves.size(), 1u);
  std::string folder, name;
  doc.GetSavePathParts(folder, name);
  EXPECT_EQ(cam().fcSaves[0], std::make_pair(folder, name));
  cam().refuseCommands = true;
  EXPECT_EQ(doc.FCSaveStart(), 0);
  EXPECT_EQ(doc.GetLastCommandStatus(), 103);
  EXPECT_EQ(ctl.PendingCode(), 0);
}

TEST_F(DownloadDoc, FrameTimeTextAdvancesTheRecordingsDateByTheFrames) {
  class DatedDoc : public Qv8Doc {
   public:
    std::string date = "24/01/15 10:30:59 990;500";
    void GetRecordDateTime(std::string* out) const override { *out = date; }
  } dated;
  dated.m_nNode = 1;
  dated.BindController(nullptr, &ctl);
  // At the document's frame rate (1000 here) frame 30 is 30 ms on, over the minute.
  EXPECT_EQ(dated.FormatFrameTimeText({0, 30}), "24/01/15 10:31:00.020500");
  for (const char* text : {"---", "**/**/** **:**:**.******", ""}) {
    dated.date = text;
    EXPECT_EQ(dated.FormatFrameTimeText({0, 30}), "") << text;
  }
}

TEST_F(DownloadDoc, CameraCommandsAndMaintenanceValues) {
  EXPECT_EQ(doc.StartCameraDownload(), 1);
  EXPECT_EQ(doc.UpdateDriveInfo(), 1);
  EXPECT_EQ(doc.ResetRecordSettings(), 1);
  EXPECT_EQ(cam().sets, (Sets{{1537, ""}, {1562, ""}, {2103, ""}}));
  cam().sets.clear();

  cam().values[1071] = "TRIGGER";
  EXPECT_EQ(doc.GetFrameTimeDisplayText(), "Trigger");
  EXPECT_EQ(doc.SetFrameTimeDisplay("Exposure"), 1);
  EXPECT_EQ(cam().values[1071], "EXPOSURE");
  EXPECT_EQ(doc.SetFrameTimeDisplay("Exposure"), 1);  // unchanged: nothing written
  EXPECT_EQ(cam().sets.size(), 1u);

  cam().values[1055] = "  41.5 C";
  EXPECT_EQ(doc.GetCameraTemperatureText(), "41.5");
  cam().values[1549] = "IDLE";
  EXPECT_EQ(doc.SetPcjpStatus("IDLE"), 1);
  EXPECT_EQ(cam().sets.size(), 1u);

  // Low light: a rate becomes its period and switches the low light on; OFF only switches.
  cam().sets.clear();
  cam().values[1058] = "PAL";
  cam().values[1097] = "OFF";
  EXPECT_EQ(doc.SetLowLightText(" 250pps "), 1);
  EXPECT_EQ(doc.SetLowLightText("OPEN"), 1);
  EXPECT_EQ(doc.SetLowLightText("OFF"), 1);
  EXPECT_EQ(doc.SetLowLightText("CUSTOM"), 1);
  EXPECT_EQ(cam().sets,
            (Sets{{1065, "4000"}, {1097, "ON"}, {1065, "40000"}, {1097, "OFF"}}));
  cam().values[1058] = "SECAM";
  EXPECT_EQ(doc.SetLowLightText("OPEN"), 0);

  EXPECT_FALSE(doc.HasFrameSizeCode());
  cam().values[2054] = "12";
  doc.RefreshFrameSizeCode();
  EXPECT_TRUE(doc.HasFrameSizeCode());

  cam().connected = false;
  EXPECT_EQ(doc.StartCameraDownload(), 0);
  EXPECT_EQ(doc.GetFrameTimeText(true), "---");
  EXPECT_EQ(doc.GetCameraTemperatureText(), "");
}

// After the low-light switch the camera inquires its low-light settings again (attention 13):
// the writer waits for that, or only prepares the wait while the bar applies the setting to
// several cameras and waits for all of them afterwards.
TEST_F(DownloadDoc, LowLightSwitchWaitsForTheCamerasInquiryUnlessTheBarWaits) {
  using Clock = std::chrono::steady_clock;
  const auto millisecondsOf = [](const std::function<void()>& step) {
    const auto start = Clock::now();
    step();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  };
  cam().values[1097] = "OFF";
  ctl.SetLowLightTimeout(5000);
  const auto answered = millisecondsOf([&] { EXPECT_EQ(doc.SetLowLightSwitch("ON"), 1); });
  EXPECT_EQ(cam().lowLightAnswers, 1);
  EXPECT_LT(answered, 2000);
  EXPECT_FALSE(ctl.Attention().IsPrepared());

  // A camera that never answers holds the switch for the low-light time-out; the write stands.
  // The time-out is counted in whole ticks of the millisecond tick count, so it may end up to one
  // millisecond before 150 ms of this clock.
  cam().answersLowLightSwitch = false;
  ctl.SetLowLightTimeout(150);
  const auto silent = millisecondsOf([&] { EXPECT_EQ(doc.SetLowLightSwitch("OFF"), 1); });
  EXPECT_GE(silent, 149);
  EXPECT_FALSE(ctl.Attention().IsPrepared());

  // Batch: prepared only; the bar's wait takes the camera's answer.
  cam().answersLowLightSwitch = true;
  doc.m_bBatchSetting = 1;
  EXPECT_EQ(doc.SetLowLightSwitch("ON"), 1);
  EXPECT_EQ(ctl.Attention().Keys(), (std::vector<std::string>{"0,0", "1,13"}));
  EXPECT_TRUE(ctl.WaitAttentionIfPrepared());
  doc.m_bBatchSetting = 0;

  // Unchanged or refused: nothing to wait for.
  EXPECT_EQ(doc.SetLowLightSwitch("ON"), 1);
  cam().refused.insert(1097);
  EXPECT_EQ(doc.SetLowLightSwitch("OFF"), 0);
  EXPECT_FALSE(ctl.Attention().IsPrepared());
}

// A B1S4 head is seen through the first chip of its four ports: the others of its chips leave the
// selection, whatever ID the head reports; a head on ports 5 to 8 is found as the second B1S4
// head too, and a selection of nothing but such chips stays as it is.
TEST_F(DownloadDoc, ChipSelectionKeepsOnlyTheFirstChipOfEachB1S4HeadByItsPorts) {
  SplitDoc split;
  split.m_nNode = 1;
  split.BindController(nullptr, &ctl);
  const std::string b1s4Low = "1 1 B1S4 101 0,1 2 B1S4 101 0,1 3 B1S4 101 0,1 4 B1S4 101 0,";
  const std::string b1s4High = "5 5 B1S4 105 0,5 6 B1S4 105 0,5 7 B1S4 105 0,5 8 B1S4 105 0,";
  const struct {
    std::string camInfo, selection;
    std::vector<int32_t> chips;
  } cases[] = {
      {"1 1 P1V1 101 0," + b1s4High, "8 11111111", {1, 2, 3, 4, 5}},  // the DE-5 of a P1V1 and a B1S4 head
      {b1s4Low + "5 5 P1V1 105 0,", "5 00011111", {1, 5}},
      {b1s4Low + b1s4High, "8 11111111", {1, 5}},
      // A head ID equal to a port number says nothing of where the head is plugged.
      {"5 5 B1S4 1 0,5 6 B1S4 1 0,5 7 B1S4 1 0,5 8 B1S4 1 0,", "8 11111111", {1, 2, 3, 4, 5}},
      {"1 1 P1V1 5 0,2 2 P1V1 1 0,", "3 00000111", {1, 2, 3}},
      {"1 1 P1V1 101 0," + b1s4High, "2 01100000", {6, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.camInfo + " / " + c.selection);
    cam().values[1100] = c.camInfo;
    cam().values[1070] = c.selection;
    EXPECT_EQ(split.GetChipSelection().chips, c.chips);
  }
}

TEST_F(DownloadDoc, ChipSelectionOfASplitCameraDropsTheB1S4Chips) {
  SplitDoc split;
  split.m_nNode = 1;
  split.BindController(nullptr, &ctl);
  cam().values[1100] = "1 1 B1S4 1 0,1 5 P1V1 5 0,1 6 NONE 6 0,";
  cam().values[1070] = "3 00000111";  // chips 1, 2 and 3
  const CChpSelParam selection = split.GetChipSelection();
  EXPECT_EQ(selection.chips, (std::vector<int32_t>{1}));
  std::vector<int32_t> channels;
  split.GetB1S4Channels(channels);
  EXPECT_EQ(channels.size(), 1u);
  split.GetActiveChannels(channels);
  EXPECT_EQ(channels.size(), 2u);
  split.m_tableEntry.devType = "qv5";
  split.m_tableEntry.cid = "12";
  CTormavexJdTbl table;
  split.BuildChannelTable(table);
  ASSERT_EQ(table.entries.size(), 2u);
  EXPECT_EQ(table.entries[0].name, "qv5 0012");  // the CID padded with zeros
  EXPECT_EQ(table.entries[0].headKind, 4);
  EXPECT_EQ(table.entries[1].camNo, 5);
  EXPECT_EQ(table.entries[1].headKind, 2);
  EXPECT_EQ(table.entries[1].id, "0");
  // A camera that does not split has no channels and takes any selection as it is.
  doc.GetActiveChannels(channels);
  EXPECT_TRUE(channels.empty());
  doc.BuildChannelTable(table);
  EXPECT_TRUE(table.entries.empty());
  EXPECT_TRUE(doc.SetChipSelectionParam(CChpSelParam({1, 2})));
  EXPECT_TRUE(cam().sets.empty());
}

}  // namespace
}  // namespace pelmora

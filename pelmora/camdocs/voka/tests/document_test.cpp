// The VOKA Eye document on a scripted controller: reads and writes by their shapes, the
// converted values, positions and ranges with the newest-frame rule, saving, lists and menu,
// and the live image into the one frame bitmap.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/camdocs/voka/VokaLiveBlock.h"
#include "pelmora/camdocs/voka/tests/ScriptedVokaCtl.h"
#include "pelmora/conversion/FcParam.h"
#include "pelmora/devdoc/SceneParam.h"
#include "ulvolib/image/BitmapUtil.h"

namespace pelmora {
namespace {

using voka_test::ScriptedVokaCtl;
using Sets = std::vector<std::pair<int, std::string>>;

struct V4Fixture : ::testing::Test {
  V4Fixture() {
    doc.m_nNode = 1;
    doc.SetController(&ctl);
    ctl.values = {{3501, "0"}, {3998, "0 999"}, {3001, "1 5"}, {3012, "0 0 999"}, {3047, "0 0 999"},
                  {3046, "1/261218031502"}};
    hosts = CurrentV4DocHosts();
    CurrentV4DocHosts() = {};
  }
  ~V4Fixture() override { CurrentV4DocHosts() = hosts; }
  ScriptedVokaCtl ctl;
  CV4Doc doc;
  V4DocHosts hosts;
};

TEST(V4Document, WithoutControllerNothingIsConnectedOrSent) {
  CV4Doc doc;
  EXPECT_EQ(doc.GetDocType(), 0);
  EXPECT_EQ(doc.GetContextMenuIndex(), 4);
  EXPECT_EQ(doc.GetPlayRateTableType(), 5);
  EXPECT_FALSE(doc.IsCameraConnected());
  EXPECT_TRUE(doc.IsRecordingEmpty());
  for (int r : {doc.StopAndWait(), doc.ViewAndWait(), doc.ArmAndWait(), doc.RecAndWait(), doc.PlayAndWait(),
                doc.SetLive(true), doc.SetGainText("1"), doc.SetGammaText("ON"), doc.SetShutterText("1/1000"),
                doc.SetCustomShutterText("10us"), doc.SetSaveRange({0, 0}, {0, 9})})
    EXPECT_EQ(r, 0);
  EXPECT_EQ(doc.GetCurrentPos().frame, 0);
  EXPECT_EQ(doc.GetLowLightRateText(), "");
  EXPECT_EQ(doc.GetTrigIfPolarity1Text(), "---");
  // The camera entry sets the document kind; the type stays the VOKA Eye's.
  doc.SetCameraEntry(CTormavexJdTblCmpst());
  EXPECT_EQ(doc.GetDocType(), 0);
}

TEST_F(V4Fixture, CommandsPlayLoopsAndLiveFollowsTheSetting) {
  EXPECT_EQ(doc.PlayAndWait(), 1);
  EXPECT_EQ(doc.LoopPlayAndWait(), 1);
  EXPECT_EQ(doc.ViewAndWait(), 1);
  EXPECT_EQ(doc.SetLive(true), 1);
  CurrentV4DocHosts().liveDisplay = [] { return false; };
  EXPECT_EQ(doc.SetLive(true), 1);
  EXPECT_EQ(ctl.commands, (std::vector<std::string>{"LPlay", "LPlay", "View", "LiveStart", "LiveStop"}));
  // A command the camera refuses answers 0.
  ctl.refuseCommands = true;
  EXPECT_EQ(doc.ArmAndWait(), 0);
  EXPECT_TRUE(doc.OnConnected(0));
  EXPECT_FALSE(doc.OnConnected(3));
}

TEST_F(V4Fixture, TheBarsEventsReachTheDocumentAsTheBarCallsThem) {
  int waitEnds = 0, rows = 0;
  V4DocHosts& hosts = CurrentV4DocHosts();
  hosts.endWaitCursor = [&] { ++waitEnds; };
  hosts.refreshListRow = [&](CV4Doc&) { ++rows; };
  // The bar finds these operations on every camera document it connects.
  auto* ops = dynamic_cast<IBarConnectDoc*>(static_cast<CDevCtlDoc*>(&doc));
  ASSERT_NE(ops, nullptr);

  // The application's colour table has VIEW only: VIEW shows its colours, READY the document's.
  const std::array<uint32_t, 5> viewColours{0x800000, 0xFFFFFF, 0xFF, 0, 0};
  hosts.stateColours = [&](const std::string& state, std::array<uint32_t, 5>& colours) {
    if (state != "VIEW") return false;
    colours = viewColours;
    return true;
  };
  // A Connected status other than 0 leaves the state display alone; 0 refreshes it.
  for (int i = 0; i < CV4Doc::kStateColourCount; ++i) doc.listColors[i] = 7;
  doc.SetStateText("READY");
  EXPECT_FALSE(ops->TakeConnection(3));
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(doc.listColors[0], 7u);
  EXPECT_TRUE(ops->TakeConnection(0));
  EXPECT_EQ(rows, 1);
  for (int i = 0; i < CV4Doc::kStateColourCount; ++i) EXPECT_EQ(doc.listColors[i], doc.listColors[i + 5]) << i;
  doc.SetStateText("VIEW");
  ops->TakeModeChange();
  EXPECT_EQ(rows, 2);
  for (int i = 0; i < CV4Doc::kStateColourCount; ++i) EXPECT_EQ(doc.listColors[i], viewColours[i]) << i;

  waitEnds = 0;
  ops->TakeCommandEnd(PackVokaCommandEnd(5002, 0));
  EXPECT_EQ(waitEnds, 1);
  // Without a gain file beside the controller the camera still needs its initial setting.
  ctl.values[1018] = "001B21ABCD0F";
  EXPECT_FALSE(ops->HasInitialSetting());
}

TEST_F(V4Fixture, ReadsAndWritesByTheirShapes) {
  ctl.values[2020] = "HIGH";
  ctl.values[2502] = "10000000pps";
  ctl.values[1048] = "1 10.1.168.192/16 255.255.0.0";
  ctl.values[1018] = "001B21ABCD0F";
  EXPECT_EQ(doc.GetRecGainText(), "HIGH");
  EXPECT_EQ(doc.GetIpAddressText(), "192.168.1.10");
  EXPECT_EQ(doc.GetMacAddressText(), "00-1B-21-AB-CD-0F");
  EXPECT_EQ(doc.GetMacAddressCode(true), "001B21ABCD0F");
  EXPECT_EQ(doc.GetTriggerTimeText(), "1/261218031502");  // fewer than three fields: as it is
  ctl.values[3046] = "1 261218031502 0";
  EXPECT_EQ(doc.GetTriggerTimeText(), "26/12/18 03:15:02");
  EXPECT_EQ(doc.GetDepthText(), "10bit");
  EXPECT_EQ(doc.GetLowLightRateText(), "15pps");

  EXPECT_EQ(doc.SetGammaText("off"), 1);  // only the exact "OFF" turns gamma off
  EXPECT_EQ(doc.SetPlayGammaText("OFF"), 1);
  EXPECT_EQ(doc.SetRecordRateText("10000000pps"), 1);  // equal: nothing sent
  EXPECT_EQ(doc.SetTriggerValue(-5), 1);
  EXPECT_EQ(ctl.sets, (Sets{{2023, "ON"}, {3023, "OFF"}, {2006, "-5"}}));

  // A write the camera refuses answers 0.
  ctl.refused = {2020};
  EXPECT_EQ(doc.SetGainText("LOW"), 0);
  EXPECT_EQ(doc.SetGammaText("ON"), 1);

  ctl.connected = false;
  EXPECT_EQ(doc.GetDepthText(), "---");
  EXPECT_EQ(doc.GetPlayChromaText(), "100%");
  EXPECT_EQ(doc.GetIpAddressText(), "---");
  EXPECT_EQ(doc.GetRecSensorGainText(), "0db");
  EXPECT_EQ(doc.GetPlaySensorGainText(), "0db");
}

TEST_F(V4Fixture, ShutterSensorGainTriggerAndPlayRate) {
  ctl.values[2026] = "CUSTOM";
  ctl.values[2033] = "12500 1000000000 0";
  EXPECT_EQ(doc.GetRecShutterText(), "12.5us");
  EXPECT_EQ(doc.GetShutterUnitPos(), 4);
  ctl.values[2033] = "1 100000 0";
  EXPECT_EQ(doc.GetRecCustomShutterText(), "10us");
  EXPECT_EQ(doc.GetPlayCustomShutterText(), "---");  // until the shutter settings were read
  doc.RefreshShutterInfo();
  ctl.values[3033] = "1 100000 0";
  EXPECT_EQ(doc.GetPlayCustomShutterText(), "10us");

  ctl.sets.clear();
  EXPECT_EQ(doc.SetShutterText("1/1000us"), 1);
  EXPECT_EQ(doc.SetShutterText("50us"), 1);
  EXPECT_EQ(doc.SetShutterText("1/1000"), 1);
  EXPECT_EQ(doc.SetCustomShutterText("0.0015us"), 1);
  EXPECT_EQ(doc.SetCustomShutterText("abc"), 1);
  EXPECT_EQ(ctl.sets, (Sets{{2026, "CUSTOM"}, {2026, "CUSTOM"}, {2026, "1/1000"}, {2033, "1"}, {2033, "0"}}));

  ctl.sets.clear();
  ctl.values[6201] = "1";
  EXPECT_EQ(doc.SetRecSensorGainText("+6db"), 0);
  EXPECT_EQ(doc.SetRecSensorGainText("6db"), 1);  // equal code: nothing sent
  EXPECT_EQ(doc.SetRecSensorGainText("12db"), 1);
  EXPECT_EQ(doc.GetRecSensorGainText(), "12db");

  ctl.values[1066] = "TTL POSI 3";
  EXPECT_EQ(doc.GetTrigIfTypeText(), "TTL");
  EXPECT_EQ(doc.SetTrigIfPolarity1("NEGA"), 1);
  ctl.values[1066] = "TTL";
  EXPECT_EQ(doc.SetTrigIfPolarity1("POSI"), 0);  // nothing to write back whole

  ctl.values[1025] = "0";
  EXPECT_EQ(doc.SetPlayRateIndex(0), 1);
  EXPECT_EQ(doc.SetPlayRateIndex(7), 1);  // the camera has code 0: nothing sent
  EXPECT_EQ(ctl.sets, (Sets{{6201, "2"}, {1066, "TTL NEGA 3"}, {1025, "7"}, {1025, "0"}}));
}

TEST_F(V4Fixture, PlayRateTextsGoBothWays) {
  // The frame plays only after the document took its own rate text back.
  std::vector<std::string> texts;
  ASSERT_EQ(doc.GetPlayRateTexts(texts), 8);
  ctl.values[1025] = "7";
  for (size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(doc.SetPlayRateText(texts[i]), 1) << texts[i];
    EXPECT_EQ(doc.GetPlayRateText(), texts[i]);
    EXPECT_EQ(doc.SetPlayRateText(doc.GetPlayRateText()), 1);
    EXPECT_EQ(ctl.values[1025], std::to_string(7 - static_cast<int>(i)));
  }
  // A rate text from the tool bar selects its entry and sends nothing.
  ctl.sets.clear();
  doc.ApplyPlayRateText(texts[2]);
  EXPECT_EQ(doc.GetPlayRateText(), texts[2]);
  EXPECT_TRUE(ctl.sets.empty());
  EXPECT_EQ(doc.SetPlayRateText("no such rate"), 0);
  // The fastest forward rate, from any current one, becomes the current rate and is sent.
  ASSERT_EQ(doc.SetPlayRateText(texts[0]), 1);
  EXPECT_EQ(doc.ApplyPlayRate(), 1);
  EXPECT_EQ(doc.GetPlayRateText(), texts.back());
  EXPECT_EQ(ctl.values[1025], "0");
}

TEST_F(V4Fixture, SliderStepsWhileARequestWaitsSendOnlyTheNewest) {
  std::vector<int32_t> posted, shown;
  CurrentV4DocHosts().postNewestFrame = [&](int32_t f) { posted.push_back(f); };
  CurrentV4DocHosts().showPosition = [&](CV4Doc&, int32_t f) { shown.push_back(f); };
  // Frames 20 and 30 are asked for while the camera still answers the request for 10.
  bool inside = false;
  ctl.duringSet = [&](int id, const std::string&) {
    if (id != 3001 || inside) return;
    inside = true;
    EXPECT_EQ(doc.SetCurrentPos({0, 20}), 0);
    EXPECT_EQ(doc.SetCurrentPos({0, 30}), 0);
  };
  EXPECT_EQ(doc.SetCurrentPos({0, 10}), 1);
  EXPECT_EQ(ctl.sets, (Sets{{3001, "10"}}));
  EXPECT_EQ(posted, std::vector<int32_t>{30});
  EXPECT_TRUE(shown.empty());
  // The last frame is taken, one past it is refused.
  EXPECT_EQ(doc.SetCurrentPos({0, 999}), 1);
  EXPECT_EQ(doc.SetCurrentPos({0, 1000}), 0);
  EXPECT_EQ(shown, std::vector<int32_t>{999});
  EXPECT_EQ(doc.GetFrameCount({0, 0}, {0, 0}), 1);
}

TEST_F(V4Fixture, RangesReadZeroWhileTheRecordingIsEmpty) {
  ctl.values[3047] = "0 100 199";
  EXPECT_EQ(doc.GetDownloadFrameCount(false), 100);
  EXPECT_EQ(doc.GetSaveStartPos().frame, 100);
  ctl.values[3501] = "1";
  EXPECT_EQ(doc.GetSaveStartPos().frame, 0);
  EXPECT_EQ(doc.GetLastPos().frame, 0);
  EXPECT_EQ(doc.GetDownloadFrameCount(false), 0);
  EXPECT_EQ(doc.SetCurrentPos({0, 1}), 0);  // only frame 0 while empty
}

TEST_F(V4Fixture, AfterARecordingTheRangeCommentAndPositionGoBack) {
  ctl.values[3012] = "0 10 20";
  ctl.values[3014] = "the comment";
  ctl.values[3046] = "1/0 261218031502 0 0";
  ctl.values[3001] = "0 15";
  EXPECT_EQ(doc.RefreshAfterRecording(), 1);
  EXPECT_EQ(ctl.sets, (Sets{{3012, "0 10 20"}, {3001, "15"}, {3014, "the comment"}}));
  EXPECT_EQ(doc.PendingFrame(), 15);
  // The block list holds the recording with the play range as its range.
  const SBILIST& blocks = doc.GetBlockList();
  ASSERT_EQ(blocks.GetCount(), 1);
  EXPECT_EQ(blocks.GetBlock(0).recStart, 0);
  EXPECT_EQ(blocks.GetBlock(0).recEnd, 999);

  CV4Doc unbound;
  EXPECT_EQ(unbound.RefreshAfterRecording(), 0);
}

TEST_F(V4Fixture, SaveFrameRangeSendsTheRangeFirstAndClearsTheAbort) {
  std::vector<std::string> watched;
  CurrentV4DocHosts().watchSaveDrive = [&](const std::string& p) { watched.push_back(p); };
  doc.RequestSaveAbort();
  EXPECT_TRUE(doc.IsSaveAbortRequested());
  EXPECT_EQ(doc.SaveFrameRange("/data/cam/voka-download.pkv", {0, 0}, {0, 999}), 1);
  EXPECT_FALSE(doc.IsSaveAbortRequested());
  EXPECT_EQ(ctl.sets, (Sets{{3047, "0 0 999"}}));
  EXPECT_EQ(ctl.commands, std::vector<std::string>{"Save /data/cam/voka-download.pkv"});
  EXPECT_EQ(watched, std::vector<std::string>{"/data/cam/voka-download.pkv"});
  EXPECT_EQ(doc.SavedLastFrame(), 999);
  EXPECT_EQ(doc.GetSavePath().rfind("/data/cam/", 0), 0u);
}

TEST_F(V4Fixture, SaveSceneBlocksTurnsTheRecordsTimesIntoTheSaveRange) {
  ctl.values[3046] = "1/0 261218031502 0 0";
  doc.RefreshBlockInfo();
  ctl.sets.clear();
  FCParam record;
  record.frameRate = 1000;
  record.outputFolder = "/data/cam";
  record.rangeBeginTime = kRangeOpenStart;
  record.rangeEndTime = kRangeOpenEnd;
  doc.RequestSaveAbort();
  EXPECT_EQ(doc.SaveSceneBlocks(record, 0), 1);
  EXPECT_FALSE(doc.IsSaveAbortRequested());
  EXPECT_EQ(ctl.sets, (Sets{{3047, "0 0 999"}}));
  ASSERT_EQ(ctl.commands.size(), 1u);
  EXPECT_EQ(ctl.commands[0].rfind("Save ", 0), 0u);

  // Without a controller nothing is sent.
  CV4Doc unbound;
  EXPECT_EQ(unbound.SaveSceneBlocks(record, 0), 0);
}

// A scene of the bar's multi-camera download saves the scene's file over the scene's times;
// while the automatic sequence runs, over the times it chooses instead (the common window).
TEST_F(V4Fixture, ASceneOfTheBarsDownloadSavesItsTimesOrTheSequencesWindow) {
  ctl.values[3046] = "1/0 261218031502 0 0";
  doc.RefreshBlockInfo();
  SceneParam scene;
  scene.filePath = "/data/cam/261229101500_voka1.pkv";
  scene.recordRate = 1000;
  scene.saveRange = TimeRange{0.100, 0.200};
  const struct {
    bool sequence;
    const char* range;
  } rows[] = {{false, "0 100 200"}, {true, "0 50 300"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.range);
    CurrentV4DocHosts().sequenceTimes = nullptr;
    if (row.sequence)
      CurrentV4DocHosts().sequenceTimes = [](CV4Doc&, const FCParam&, double& start, double& end) {
        start = 0.050;
        end = 0.300;
      };
    ctl.sets.clear();
    ctl.commands.clear();
    ISceneDownloadDoc& starter = doc;
    EXPECT_EQ(starter.StartSceneDownload(scene), 1);
    EXPECT_EQ(ctl.sets, (Sets{{3047, row.range}}));
    EXPECT_EQ(ctl.commands, std::vector<std::string>{"Save /data/cam/261229101500_voka1.pkv"});
  }
  // A scene without a file saves nothing.
  ctl.commands.clear();
  SceneParam unnamed;
  EXPECT_EQ(doc.StartSceneDownload(unnamed), 0);
  EXPECT_TRUE(ctl.commands.empty());
}

TEST_F(V4Fixture, ListsAndContextMenu) {
  std::vector<std::string> list;
  doc.SetStateText("VIEW");
  doc.GetRecWhiteBalanceChoices(list);
  EXPECT_EQ(list.size(), 5u);
  EXPECT_EQ(list.back(), "SET");
  list.clear();
  doc.GetPlayWhiteBalanceChoices(list);
  EXPECT_EQ(list.size(), 4u);

  ctl.values[1027] = "OPEN 1/1000 1/2000";
  ctl.values[2510] = "0";
  list.clear();
  doc.GetShutterChoices(list);
  EXPECT_EQ(list, (std::vector<std::string>{"1/1000", "1/2000"}));
  ctl.values[2510] = "1";
  list.clear();
  doc.GetShutterChoices(list);
  EXPECT_EQ(list, (std::vector<std::string>{"OPEN", "1/1000", "1/2000"}));
  list.clear();
  doc.GetPlaySpeedList(list);
  EXPECT_EQ(list.front(), "7");
  EXPECT_EQ(list.size(), 8u);
  // The save-range modes are the document's item 82 list.
  list.clear();
  doc.GetItemList(82, list);
  EXPECT_EQ(list, (std::vector<std::string>{"PLAY", "SETTING"}));

  EXPECT_NE(doc.GetPropertyText().find("\n"), std::string::npos);

  std::vector<int> greyed;
  doc.SetStateText("READY");
  doc.GetDisabledMenuItems(greyed);
  EXPECT_TRUE(greyed.empty());
  doc.SetStateText("VIEW");
  doc.GetDisabledMenuItems(greyed);
  EXPECT_EQ(greyed, std::vector<int>{5});
  ctl.connected = false;
  doc.GetDisabledMenuItems(greyed);
  EXPECT_EQ(greyed, (std::vector<int>{3, 4, 5}));
}

std::vector<uint8_t> LiveBlock(int width, int height) {
  std::vector<uint8_t> block(kVokaLiveBlockBytes, 0);
  block[24] = static_cast<uint8_t>(width & 0xFF);
  block[25] = static_cast<uint8_t>(width >> 8);
  block[26] = static_cast<uint8_t>(height & 0xFF);
  block[27] = static_cast<uint8_t>(height >> 8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = block.data() + 96 + (static_cast<size_t>(y) * width + x) * 3;
      p[0] = static_cast<uint8_t>(x * 255 / width);   // red across
      p[1] = static_cast<uint8_t>(y * 255 / height);  // green down
      p[2] = 64;
    }
  return block;
}

TEST_F(V4Fixture, LiveBlocksBecomeTheOneFrameBitmap) {
  doc.LiveBlock() = LiveBlock(360, 412);
  doc.LiveBlock()[96] = 250;  // the top-left pixel's red
  ASSERT_EQ(doc.ShowLiveImage(), 1);
  platform::gdi::HBITMAP frame = doc.GetFrameBitmap();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->width(), 360);
  EXPECT_EQ(frame->height(), 412);
  EXPECT_EQ(frame->dib().scanLine(0)[2], 250);  // red as the third byte

  // Both mirror flags move the top-left pixel to the bottom-right.
  doc.flipTopBottom = doc.flipLeftRight = 1;
  ASSERT_EQ(doc.ShowLiveImage(), 1);
  frame = doc.GetFrameBitmap();
  EXPECT_EQ(frame->dib().scanLine(411)[359 * 3 + 2], 250);
  doc.flipTopBottom = doc.flipLeftRight = 0;

  // 361 columns: padded bitmap rows from unpadded block rows.
  doc.LiveBlock() = LiveBlock(361, 4);
  doc.LiveBlock()[96 + (3 * 361 + 360) * 3] = 77;  // the last pixel's red
  ASSERT_EQ(doc.ShowLiveImage(), 1);
  frame = doc.GetFrameBitmap();
  EXPECT_EQ(frame->width(), 361);
  EXPECT_EQ(frame->dib().scanLine(3)[360 * 3 + 2], 77);

  // Oversized and empty blocks are refused and the last frame stays.
  for (const auto& [w, h] : {std::pair{1000, 1000}, std::pair{0, 412}}) {
    doc.LiveBlock() = LiveBlock(1, 1);
    doc.LiveBlock()[24] = static_cast<uint8_t>(w & 0xFF);
    doc.LiveBlock()[25] = static_cast<uint8_t>(w >> 8);
    doc.LiveBlock()[26] = static_cast<uint8_t>(h & 0xFF);
    doc.LiveBlock()[27] = static_cast<uint8_t>(h >> 8);
    EXPECT_EQ(doc.ShowLiveImage(), 0);
    EXPECT_EQ(doc.GetFrameBitmap(), frame);
  }
  doc.SetStateText("VIEW");
  EXPECT_EQ(doc.RefreshLiveImage(), 0);
  EXPECT_EQ(doc.GetFrameBitmap(), frame);
}

}  // namespace
}  // namespace pelmora

// The JD camera's play range and block list, the recorded segments, and the selection lists
// whose contents depend on the camera.

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/JdRangeList.h"
#include "pelmora/camdocs/jd/tests/ScriptedAx3.h"

namespace jd_test {
namespace {

using pelmora::CZeloDoc;
using pelmora::FramePos;
namespace jdid = pelmora::jdid;
using Strings = std::vector<std::string>;

TEST(JdRangeListText, EntriesAreReadAsFarAsTheCountAndFieldsGo) {
  using Triple = std::tuple<int, int32_t, int32_t>;
  const struct {
    const char* text;
    std::vector<Triple> entries;
  } rows[] = {
      {"3/0 2024/01/02 03:04:05 000 0..99/1 2024/01/02 03:05:06 000 200..299/2 2024/01/03 000 400..499",
       {{0, 0, 99}, {1, 200, 299}, {2, 400, 499}}},
      {"2/0 240115103000 000 000 0..99/1 240115103005 000 000 5..5", {{0, 0, 99}, {1, 5, 5}}},
      {"1/0 a 0..9/1 b 10..19", {{0, 0, 9}}},                  // more entries than announced
      {"5/0 a 0..9", {{0, 0, 9}}},                              // fewer entries than announced
      {"2/0 a 0..99999999999/1 b 3..4", {{1, 3, 4}}},            // a frame beyond 32 bits
      {"2/70000 a 1..2/-1 b 3..4", {}},                          // block numbers out of range
      {"2/0 a ..5/1 b 7..8", {{1, 7, 8}}},
      {"0", {}},
      {"x/0 a 1..2", {}},
      {"", {}},
  };
  for (const auto& row : rows) {
    std::vector<Triple> got;
    for (const auto& e : pelmora::jdrange::Parse(row.text)) got.emplace_back(e.blockNo, e.start, e.end);
    EXPECT_EQ(got, row.entries) << row.text;
  }
}

TEST_F(JdFixture, RangesOfARecordingWithoutBlocks) {
  doc.m_nRecordingKind = 1;
  camera->ranges[jdid::kPlayFrameRange] = {100, 500};
  EXPECT_EQ(doc.SetPlayStart(FramePos{0, 600}, true), 1);
  EXPECT_EQ(camera->sets.back(), "3037=600 600");
  camera->ranges[jdid::kPlayFrameRange] = {100, 500};
  EXPECT_EQ(doc.SetPlayEnd(FramePos{0, 50}, true), 1);
  EXPECT_EQ(camera->sets.back(), "3037=50 50");
  camera->ranges[jdid::kPlayFrameRange] = {100, 500};
  camera->sets.clear();
  EXPECT_EQ(doc.SetPlayRangeAll(FramePos{0, 200}, FramePos{0, 300}, true), 1);
  EXPECT_EQ(camera->sets, (Strings{"3037=200 500", "3037=200 300"}));
  EXPECT_EQ(doc.GetRangeStart(), (FramePos{0, 0}));  // play begin 3016 not set
  EXPECT_FALSE(doc.IsPlayRangeBusy());
  // An empty memory refuses every range write.
  camera->numbers[jdid::kMemoryEmpty] = 1;
  EXPECT_EQ(doc.SetPlayStart(FramePos{0, 1}, true), 0);
  EXPECT_EQ(camera->sets.size(), 2u);
}

TEST_F(JdFixture, EveryBlockIsTriedAndARefusedOneFailsTheRange) {
  doc.m_nRecordingKind = 0;
  pelmora::SBILIST blocks(0, "3/0 240115103000 000 000 0..99/1 240115103005 000 000 0..49/2 240115103009 000 000 10..59", 1);
  ASSERT_EQ(blocks.GetCount(), 3);
  doc.SetBlockList(blocks);
  camera->refused = {jdid::kCurrentBlock};
  EXPECT_EQ(doc.SetPlayRangeAll(FramePos{0, 20}, FramePos{0, 80}, false), 0);
  EXPECT_EQ(camera->sets, (Strings{"3044=0", "3044=1", "3044=2"}));
  camera->refused.clear();
  camera->sets.clear();
  EXPECT_EQ(doc.SetPlayRangeAll(FramePos{0, 20}, FramePos{0, 80}, false), 1);
  EXPECT_EQ(camera->sets, (Strings{"3044=0", "3037=20 80", "3044=1", "3037=20 49", "3044=2",
                                   "3037=20 59"}));
}

TEST_F(JdFixture, ARangeChangeInABlockRecordingMovesTheCameraBackWhereItWas) {
  // The camera stands at block 1, frame 30; the document has shown nothing yet (0, 0).
  const char* list = "2/0 240115103000 000 000 0..99/1 240115103005 000 000 0..49";
  doc.m_nRecordingKind = 2;
  doc.SetBlockList(pelmora::SBILIST(0, list, 1));
  doc.m_nListTextMode = 1;
  camera->texts[jdid::kRangeList] = list;
  const struct {
    const char* name;
    std::function<int()> change;
  } cases[] = {
      {"play start", [this] { return doc.SetPlayStart(FramePos{0, 5}, true); }},
      {"play end", [this] { return doc.SetPlayEnd(FramePos{0, 90}, true); }},
      {"range of every block", [this] { return doc.SetPlayRangeAll(FramePos{0, 5}, FramePos{0, 40}, true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    camera->numbers[jdid::kCurrentBlock] = 1;
    camera->numbers[3004] = 30;
    camera->sets.clear();
    EXPECT_EQ(c.change(), 1);
    EXPECT_EQ(camera->numbers[jdid::kCurrentBlock], 1);
    EXPECT_EQ(camera->numbers[3004], 30);
    EXPECT_EQ(camera->sets.back(), "3004=30");
  }
}

TEST_F(JdFixture, TheBlockListFollowsTheRangeListText) {
  pelmora::SBILIST blocks(0, "2/0 240115103000 000 000 0..99/1 240115103005 000 000 0..49", 1);
  doc.SetBlockList(blocks);
  doc.m_nListTextMode = 1;
  camera->texts[jdid::kRangeList] = "2/0 240115103000 000 000 10..20/1 240115103005 000 000 5..40";
  EXPECT_EQ(doc.RefreshRangeList(), 1);
  EXPECT_EQ(doc.RefreshRangeList(), 0);  // unchanged text
  FramePos start, end;
  ASSERT_TRUE(doc.ReadPlayRange(start, end));
  EXPECT_EQ(start, (FramePos{0, 10}));
  EXPECT_EQ(end, (FramePos{1, 40}));
  EXPECT_EQ(doc.GetBlockList().GetBlock(1).GetEndFrame(), 40);
  Strings choices;
  EXPECT_EQ(doc.GetBlockChoices(choices), 1);
  EXPECT_EQ(choices, (Strings{"1", "2"}));
  // A range list without usable entries gives no range.
  camera->texts[jdid::kRangeList] = "2/0 240115103000 000 000 0..-1/1 240115103005 000 000 0..-1";
  EXPECT_FALSE(doc.ReadPlayRange(start, end));
  EXPECT_EQ(doc.GetRangeEnd(), (FramePos{0, 0}));
}

TEST_F(JdFixture, EventFramesMarkEveryBlockThatHoldsThem) {
  doc.SetBlockList(pelmora::SBILIST(0, "2/0 240115103000 000 000 0..99/1 240115103005 000 000 50..149", 1));
  EXPECT_TRUE(doc.SetEventFramesText("10 60 120"));
  const std::set<FramePos> expected{{0, 10}, {0, 60}, {1, 60}, {1, 120}};
  EXPECT_EQ(doc.eventMarks, expected);
  doc.m_nRecordingKind = 2;
  EXPECT_TRUE(doc.SetEventFramesText("10"));
  EXPECT_EQ(doc.eventMarks, (std::set<FramePos>{{0, 10}}));
}

TEST_F(JdFixture, SegmentFrameTotal) {
  doc.m_nListTextMode = 1;
  const struct {
    const char* text;
    int32_t total;
  } rows[] = {{"2/0 240115103000 000 000 0..99/1 240115103005 000 000 5..5", 101},
              {"0", 0},
              {"", 0},
              {"1/0 240115103000 000 000 9..3", 0}};
  for (const auto& row : rows) {
    camera->texts[jdid::kSegmentInfo] = row.text;
    EXPECT_EQ(doc.GetSegmentFrameTotal(), row.total) << row.text;
  }
}

TEST_F(JdFixture, MemorySegmentListsStopAt160MegabytesPerSegment) {
  camera->numbers[jdid::kMemoryTotal] = 954;  // 1000 display megabytes
  camera->numbers[jdid::kSegmentCount] = 1;
  doc.RefreshOptionFlags();
  Strings sizes, counts;
  EXPECT_EQ(doc.GetMemoryPartitionChoices(sizes), 1);
  EXPECT_TRUE(sizes.empty());  // not attached yet
  doc.m_bCameraAttached = 1;
  EXPECT_EQ(doc.GetMemoryPartitionChoices(sizes), 1);
  EXPECT_EQ(sizes, (Strings{"1.0GBx1", "500MBx2", "250MBx4"}));
  EXPECT_EQ(doc.GetMemoryPartitionCountChoices(counts), 1);
  EXPECT_EQ(counts, (Strings{"x1", "x2", "x4"}));
  // Unit models stop at 32 segments, others at 128.
  camera->numbers[jdid::kMemoryTotal] = 1 << 20;
  camera->texts[jdid::kDeviceType] = "jdp5";
  counts.clear();
  doc.GetMemoryPartitionCountChoices(counts);
  EXPECT_EQ(counts.back(), "x32");
  camera->texts[jdid::kDeviceType] = "jdt4";
  counts.clear();
  doc.GetMemoryPartitionCountChoices(counts);
  EXPECT_EQ(counts.back(), "x128");
}

TEST_F(JdFixture, ShutterListFromTheCamerasText) {
  camera->texts[jdid::kShutterList] = "OPEN 1k 2k OPEN 5k";
  camera->numbers[jdid::kShutterListStart] = 2;
  camera->numbers[jdid::kRecCustomShutter] = -1;
  const struct {
    int keepFirst;
    Strings list;
  } rows[] = {{1, {"OPEN", "2k", "5k"}}, {0, {"2k", "OPEN", "5k"}}};
  for (const auto& row : rows) {
    camera->numbers[jdid::kShutterListKeepFirst] = row.keepFirst;
    Strings list;
    EXPECT_EQ(doc.GetShutterChoices(list), 1);
    EXPECT_EQ(list, row.list);
  }
  // A start index past the end of the camera's list offers only what is kept.
  camera->numbers[jdid::kShutterListStart] = 99;
  camera->numbers[jdid::kShutterListKeepFirst] = 1;
  Strings list;
  EXPECT_EQ(doc.GetShutterChoices(list), 1);
  EXPECT_EQ(list, Strings{"OPEN"});
  camera->texts[jdid::kShutterList] = "";
  list.clear();
  EXPECT_EQ(doc.GetShutterChoices(list), 0);
  EXPECT_TRUE(list.empty());
}

TEST(JdFrameSizeOrder, LargestFirstAndCustomLast) {
  Strings sizes{"640x472", "CUSTOM 1", "640x480", "1280x1024", "1280x88"};
  std::stable_sort(sizes.begin(), sizes.end(), CZeloDoc::FrameSizeGreater);
  EXPECT_EQ(sizes, (Strings{"1280x1024", "1280x88", "640x480", "640x472", "CUSTOM 1"}));
}

TEST_F(JdFixture, ListsOfAMonochromeCameraAndOfTheCameraState) {
  doc.m_strColourKind = "BW";
  Strings chroma, balance;
  EXPECT_EQ(doc.GetRecChromaChoices(chroma), 0);
  EXPECT_EQ(doc.GetRecWhiteBalanceChoices(balance), 0);
  EXPECT_EQ(chroma, Strings{"---"});
  EXPECT_EQ(balance, Strings{"---"});
  doc.m_strColourKind.clear();
  // The camera's own filter text makes it monochrome for the lists, setters and texts alike.
  camera->texts[jdid::kRecColourFilter] = "BW";
  doc.RefreshColourFilters();
  chroma.clear();
  balance.clear();
  EXPECT_EQ(doc.GetRecChromaChoices(chroma), 0);
  EXPECT_EQ(doc.GetRecWhiteBalanceChoices(balance), 0);
  EXPECT_EQ(doc.SetWhiteBalanceText("AUTO"), 0);
  EXPECT_EQ(doc.SetChromaText(" 50%"), 0);
  EXPECT_EQ(doc.GetRecChromaText(), "---");
  EXPECT_TRUE(camera->sets.empty());
  camera->texts[jdid::kRecColourFilter] = "COLOR";
  doc.RefreshColourFilters();
  balance.clear();
  doc.SetCameraMode(5);
  EXPECT_EQ(doc.GetRecWhiteBalanceChoices(balance), 1);
  EXPECT_EQ(balance.back(), "SET");
  chroma.clear();
  doc.GetRecChromaChoices(chroma);
  EXPECT_EQ(chroma, (Strings{"  0%", " 50%", "100%", "150%", "200%"}));
  EXPECT_EQ(doc.SetChromaText(" 50%"), 1);
  EXPECT_EQ(doc.SetChromaText("75%"), 0);
  EXPECT_EQ(camera->sets, Strings{"2002=50"});
  Strings timing;
  camera->texts[jdid::kDeviceType] = "jdt4";
  EXPECT_EQ(doc.GetExposureModeChoices(timing), 1);
  EXPECT_EQ(timing, Strings{"T4 Compatible"});
  Disconnect();
  Strings none;
  EXPECT_EQ(doc.GetExposureModeChoices(none), 0);
  EXPECT_EQ(doc.GetFlipChoices(none), 0);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace jd_test

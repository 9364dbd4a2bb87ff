// The file names of a split recording and the per-file record of the conversion client.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "pelmora/pkvdfiles/FileNameAna.h"
#include "pelmora/pkvdfiles/PkvdFileData.h"

namespace pelmora {
namespace {

TEST(FileNameAna, SplitNamesByTable) {
  struct Case {
    const char* path;
    const char* folder;
    const char* base;
    int version;
  };
  const Case cases[] = {
      {"/data/rec.pkv", "/data", "rec", -1},
      {"/data/rec-V2.pkv", "/data", "rec", 2},
      {"/data/rec-V7.pkv", "/data", "rec", 7},
      {"/data/rec-v7.pkv", "/data", "rec", 7},
      {"/data/rec-V10.pkv", "/data", "rec", 10},
      {"/data/rec-V1.pkv", "/data", "rec-V1", -1},
      {"/data/rec-V0.pkv", "/data", "rec-V0", -1},
      {"/data/rec-V05.pkv", "/data", "rec-V05", -1},
      {"/data/rec-2.pkv", "/data", "rec-2", -1},
      {"/data/rec_V3.pkv", "/data", "rec_V3", -1},
      {"/data/a-b-V3.pkv", "/data", "a-b", 3},
      {"/data/x-recV3.pkv", "/data", "x", 0},
      {"/data/rec-V99999999999.pkv", "/data", "rec-V99999999999", -1},
      {"/data/rec", "/data", "", -1},       // no '.': no base name
      {"/data/.pkv", "/data", "", -1},
      {"rec-V2.pkv", "", "", -1},           // no folder
      {"/rec.pkv", "", "rec", -1},
  };
  for (const Case& c : cases) {
    FileNameAna a(c.path);
    EXPECT_EQ(a.folder, c.folder) << c.path;
    EXPECT_EQ(a.baseName, c.base) << c.path;
    EXPECT_EQ(a.version, c.version) << c.path;
    EXPECT_EQ(a.path, c.path);
  }
  EXPECT_EQ(FileNameAna("rec.pkv").Analyse("rec.pkv"), 0);

  FileNameAna rec("/data/rec-V10.pkv");
  EXPECT_EQ(rec.GetFileName(0), "/data/rec.pkv");
  EXPECT_EQ(rec.GetFileName(1), "/data/rec-V2.pkv");
  EXPECT_EQ(rec.GetFileName(9), "/data/rec-V10.pkv");
  EXPECT_EQ(rec.GetFileName(-1), "");
  EXPECT_EQ(FileNameAna("rec-V2.pkv").GetFileName(0), "");
  EXPECT_EQ(FileNameAna("/data/noext").GetFileName(1), "");
}

// A conversion-server driver with set answers; a missing answer is a failed server call.
class FakeDriver : public PkvdFileDriver {
 public:
  std::optional<std::string> drpType = "jd9000";
  std::optional<int16_t> accuracy = 0;
  std::optional<int16_t> numBlocks = 1;
  std::optional<int16_t> trigger = 0;
  std::optional<std::string> method = "";
  int32_t begin = -100, end = 899;
  std::string recorded = "2009/10/11 12:34:56 789 420 0";
  std::optional<std::string> recordedNs = "";
  std::optional<std::string> blockInfo = "0";
  std::optional<std::string> playRange = "0";

  std::string DrpType() override { return Get(drpType); }
  int16_t JdTimeAccuracy() override { return Get(accuracy); }
  int16_t NumBlocks() override { return Get(numBlocks); }
  int16_t TriggerSelect() override { return Get(trigger); }
  std::string RecMethod() override { return Get(method); }
  int32_t RecordedBegin() override { return begin; }
  int32_t RecordedEnd() override { return end; }
  std::string RecordedTime() override { return recorded; }
  std::string RecordedTime_ns() override { return Get(recordedNs); }
  std::string BlockInfo() override { return Get(blockInfo); }
  std::string BlockPlayRange() override { return Get(playRange); }

 private:
  template <class T>
  static T Get(const std::optional<T>& v) {
    if (!v) throw std::runtime_error("server call failed");
    return *v;
  }
};

TEST(PkvdFileData, TimeAccuracyAndRecordMode) {
  FakeDriver d;
  PkvdFileData f(&d, nullptr, 7);
  EXPECT_EQ(f.state, PkvdFileData::kNotOpen);
  EXPECT_EQ(f.cookie, 7u);
  struct Accuracy {
    std::optional<std::string> type;
    std::optional<int16_t> value;
    int result;
  };
  for (const Accuracy& a : {Accuracy{"jd9000", 0, 0}, {"jd9000", 1, 1}, {"qv5", 0, 1},
                            {"wk1", 0, 1}, {"voka", 0, 1}, {"vokaX", 0, 0}, {"QV5", 0, 0},
                            {"jd", std::nullopt, 0}, {std::nullopt, 1, 1}}) {
    d.drpType = a.type;
    d.accuracy = a.value;
    EXPECT_EQ(f.GetTimeAccuracy(), a.result) << a.type.value_or("(fails)");
  }

  struct Mode {
    std::optional<int16_t> blocks, trigger;
    std::optional<std::string> method;
    const char* text;
  };
  for (const Mode& m : {Mode{1, 0, "", "NORMAL"}, {3, 0, "", "MULTI"}, {3, 4, "", "BURST"},
                        {1, 0, "EVENT(A)", "EVENT(A)"}, {std::nullopt, 4, "X", "NORMAL"},
                        {3, std::nullopt, "X", "NORMAL"}, {3, 0, std::nullopt, "MULTI"}}) {
    d.numBlocks = m.blocks;
    d.trigger = m.trigger;
    d.method = m.method;
    EXPECT_EQ(f.GetRecordModeText(), m.text);
  }
  EXPECT_EQ(PkvdFileData().GetRecordModeText(), "");
}

TEST(PkvdFileData, BlockListsFromTheServer) {
  FakeDriver d;
  PkvdFileData f(&d);
  // No block text: one block over the recorded frames, at the recording time.
  SBILIST list;
  ASSERT_EQ(PkvdFileData::ReadBlockList(&d, 0, "0", list), 1);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.blocks[0].recStart, -100);
  EXPECT_EQ(list.blocks[0].recEnd, 899);
  EXPECT_EQ(list.blocks[0].t0Time.date.day, 11);
  EXPECT_EQ(list.blocks[0].t0Time.millisecond, 789);
  EXPECT_EQ(list.blocks[0].t0Time.tick, 420);

  // Files of the time-stamp families carry microseconds.
  d.drpType = "wk1";
  d.recorded = "2009/10/11 12:34:56 789 250 0";
  ASSERT_EQ(PkvdFileData::ReadBlockList(&d, 1, "", list), 1);
  EXPECT_EQ(list.blocks[0].t0Time.microsecond, 250);

  // A block text with several blocks, given as the server has it.
  d.numBlocks = 2;
  ASSERT_EQ(PkvdFileData::ReadBlockList(
                &d, 0, "2/0 091011123456 789 420 0..99/1 091011123457 000 0 0..49", list),
            1);
  EXPECT_EQ(list.kind, SBILIST::kMultiTrigger);
  EXPECT_EQ(list.GetCount(), 2);

  d.recorded = "2009/13/40 99:00:00 0 0 0";
  EXPECT_THROW(PkvdFileData::ReadBlockList(&d, 0, "0", list), RecordedTimeError);
  try {
    PkvdFileData::ReadBlockList(&d, 0, "", list);
  } catch (const RecordedTimeError& e) {
    EXPECT_STREQ(e.what(), "Invalid ABS Time \nGetRecordedTime()\n2009/13/40 99:00:00 0 0 0");
  }
  EXPECT_EQ(PkvdFileData::ReadBlockList(nullptr, 0, "0", list), 0);

  // Both lists are read; the result tells whether the play-range list was built.
  d.recorded = "2009/10/11 12:34:56 789 420 0";
  d.numBlocks = 1;
  d.blockInfo = "1/0 091011123456 789 420 0..99";
  d.playRange = "1/0 091011123456 789 420 10..90";
  EXPECT_TRUE(f.ReadBlockLists(0));
  EXPECT_EQ(f.blockList.blocks[0].recEnd, 99);
  EXPECT_EQ(f.playRangeList.blocks[0].recStart, 10);
  d.playRange = std::nullopt;  // the server fails: the old list stays
  d.blockInfo = "1/0 091011123456 789 420 0..5";
  EXPECT_FALSE(f.ReadBlockLists(0));
  EXPECT_EQ(f.blockList.blocks[0].recEnd, 5);
  EXPECT_EQ(f.playRangeList.blocks[0].recStart, 10);

  // LoadBlockLists reads the same two lists but tells whether the block list was built.
  d.playRange = "1/0 091011123456 789 420 20..80";
  d.blockInfo = std::nullopt;
  EXPECT_FALSE(f.LoadBlockLists(0));
  EXPECT_EQ(f.blockList.blocks[0].recEnd, 5);
  EXPECT_EQ(f.playRangeList.blocks[0].recStart, 20);
  d.blockInfo = "1/0 091011123456 789 420 0..7";
  d.playRange = std::nullopt;
  EXPECT_TRUE(f.LoadBlockLists(0));
  EXPECT_EQ(f.blockList.blocks[0].recEnd, 7);
  EXPECT_EQ(f.playRangeList.blocks[0].recStart, 20);

  f.path = "/data/rec.pkv";
  f.state = PkvdFileData::kOpen;
  f.Reset();
  EXPECT_EQ(f.driver, nullptr);
  EXPECT_EQ(f.path, "");
  EXPECT_EQ(f.state, PkvdFileData::kNotOpen);
  EXPECT_EQ(f.blockList.GetCount(), 0);
}

// A written recording without block information is one block over the play frames (not the
// recorded ones), at the WK file's nanosecond recording time where it has one.
TEST(PkvdFileData, OutputBlockListOfARecordingWithoutBlocks) {
  FakeDriver d;  // recorded -100..899 at 12:34:56
  struct Case {
    const char* type;
    std::optional<std::string> ns;
    int second;     // of the block's time
    int microsecond;
  };
  for (const Case& c : {Case{"wk1", "2009/10/11 12:35:07 001 002 3", 7, 2},
                        {"wk1", "", 56, 420},  // no nanosecond time: the recording time
                        {"qv5", "2009/10/11 12:35:07 001 002 3", 56, 420},  // only a WK file has it
                        {"jd9000", std::nullopt, 56, 420}}) {  // not asked (a failing read would fail the list)
    d.drpType = c.type;
    d.recordedNs = c.ns;
    SBILIST list;
    ASSERT_EQ(PkvdFileData::ReadOutputBlockList(&d, 1, 10, 90, "0", list), 1) << c.type;
    ASSERT_EQ(list.GetCount(), 1) << c.type;
    EXPECT_EQ(list.blocks[0].recStart, 10) << c.type;
    EXPECT_EQ(list.blocks[0].recEnd, 90) << c.type;
    EXPECT_EQ(list.blocks[0].t0Time.date.second, c.second) << c.type;
    EXPECT_EQ(list.blocks[0].t0Time.microsecond, c.microsecond) << c.type;
  }

  // A block text is taken as the server has it; an unreadable nanosecond time gives no list.
  SBILIST list;
  d.drpType = "wk1";
  ASSERT_EQ(PkvdFileData::ReadOutputBlockList(&d, 1, 10, 90, "1/0 091011123456 789 420 0..99", list), 1);
  EXPECT_EQ(list.blocks[0].recEnd, 99);
  d.recordedNs = std::nullopt;
  EXPECT_EQ(PkvdFileData::ReadOutputBlockList(&d, 1, 10, 90, "", list), 0);
  d.recordedNs = "2009/13/40 99:00:00 0 0 0";
  EXPECT_THROW(PkvdFileData::ReadOutputBlockList(&d, 1, 10, 90, "", list), RecordedTimeError);
}

}  // namespace
}  // namespace pelmora

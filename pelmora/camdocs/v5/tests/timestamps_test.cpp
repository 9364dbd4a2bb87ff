// Time-stamp records from their hexadecimal texts, the gaps between frames, and the phase of a
// W-frame recording's frame pairs decided from them.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "common/BlockList.h"
#include "pelmora/camdocs/v5/TimeStamps.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {
namespace {

// The text of a record whose two time words both hold `micros` within the second, in the
// camera's form: 16 groups of four digits separated by blanks.
std::string StampText(int64_t micros) {
  const uint32_t word = (static_cast<uint32_t>(micros / 1000) << 10) | static_cast<uint32_t>(micros % 1000);
  TimeStampRecord r{};
  for (size_t offset : {size_t{4}, size_t{8}})
    for (int k = 0; k < 4; ++k) r[offset + k] = static_cast<uint8_t>(word >> (24 - 8 * k));
  std::string text;
  for (size_t i = 0; i < r.size(); i += 2) {
    char group[8];
    std::snprintf(group, sizeof group, "%s%02X%02X", i == 0 ? "" : " ", r[i], r[i + 1]);
    text += group;
  }
  return text;
}

TEST(TimeStamps, HexTextDecodesOnlyWhenWhole) {
  struct Row {
    const char* text;
    bool ok;
  } rows[] = {{"", false}, {"abc", false}, {"0a1G", false}, {"0a1B", true}};
  for (const Row& r : rows) {
    TimeStampRecord record{};
    record[0] = 0x77;
    EXPECT_EQ(HexToBytes(r.text, record), r.ok) << r.text;
    if (!r.ok) {
      EXPECT_EQ(record[0], 0x77) << r.text;
    }
  }
  TimeStampRecord record{};
  ASSERT_TRUE(HexToBytes("0a1B", record));
  EXPECT_EQ(record[0], 0x0A);
  EXPECT_EQ(record[1], 0x1B);
  EXPECT_EQ(record[2], 0);
  ASSERT_TRUE(HexToBytes(std::string(80, 'F'), record));  // longer than a record: 32 bytes
  EXPECT_EQ(record[31], 0xFF);
  EXPECT_EQ(NormalizeTimeStampText("XX" + StampText(5)).size(), 64u);
}

TEST(TimeStamps, GapsCountAcrossASecondBoundary) {
  TimeStampRecord a{}, b{};
  ASSERT_TRUE(HexToBytes(NormalizeTimeStampText(StampText(1500)), a));
  ASSERT_TRUE(HexToBytes(NormalizeTimeStampText(StampText(1000)), b));
  EXPECT_EQ(DiffTimeStamps(a, b), 500);
  ASSERT_TRUE(HexToBytes(NormalizeTimeStampText(StampText(50)), a));
  ASSERT_TRUE(HexToBytes(NormalizeTimeStampText(StampText(999900)), b));
  EXPECT_EQ(DiffTimeStamps(a, b), 150);
  // A damaged stamp's fields reach 1023 ms and 1023 us: still no negative gap.
  a = {};
  b = {};
  b[9] = 0x0F;  // second time word 0x000FFFFF: 1023 ms, 1023 us
  b[10] = 0xFF;
  b[11] = 0xFF;
  EXPECT_EQ(DiffTimeStamps(a, b), 2000000 - 1024023);
}

// A W-frame document with time stamps on whose camera answers stamps by block and frame.
class StampedDoc : public CZeloV5Doc {
 public:
  std::map<std::pair<int, int32_t>, std::string> stamps;
  bool IsPlayWFrameOn() override { return true; }
  std::string GetPlayTimeStampEnableText() override { return "ON"; }
  std::string GetTimeStampDataText(int, int block, int32_t frame) override {
    const auto it = stamps.find({block, frame});
    return it == stamps.end() ? std::string() : it->second;
  }
  void Stamp(int block, int32_t first, int64_t t0, int64_t t1, int64_t t2) {
    stamps[{block, first}] = StampText(t0);
    stamps[{block, first + 1}] = StampText(t1);
    stamps[{block, first + 2}] = StampText(t2);
  }
};

TEST(EventFrameOrder, PhaseOfEachBlockFromItsFirstThreeStamps) {
  StampedDoc doc;
  SBILIST list;
  ASSERT_TRUE(list.Parse(SBILIST::kSingle,
                         "6/1 240115103000 000 000 0..99/2 240115103001 000 000 0..99"
                         "/3 240115103002 000 000 1..99/4 240115103003 000 000 0..99"
                         "/5 240115103004 000 000 0..99/6 240115103005 000 000 0..99",
                         1));
  doc.Stamp(1, 0, 0, 100, 150);          // even first frame, the longer gap after it: 1
  doc.Stamp(2, 0, 0, 50, 150);           // even, the shorter gap after it: 0
  doc.Stamp(3, 1, 0, 50, 150);           // odd first frame, the longer gap after the even one: 1
  doc.Stamp(4, 0, 999900, 50, 100);      // over a second boundary: gaps 150 and 50
  doc.Stamp(5, 0, 0, 100, 150);
  doc.stamps[{5, 2}] = "";               // an empty third stamp: undecided
  doc.Stamp(6, 0, 0, 100, 150);
  doc.stamps[{6, 1}] = "0a1G";           // a stamp that does not decode: undecided
  EXPECT_EQ(doc.OrderEventFrames(1, list), 1);
  const int expected[] = {1, 0, 1, 1, 2, 2};
  ASSERT_EQ(list.GetCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(list.blocks[i].attribute, expected[i]) << "block " << i + 1;
}

TEST(EventFrameOrder, WithoutWFramesEveryBlockIsUndecided) {
  CZeloV5Doc doc;
  SBILIST list;
  ASSERT_TRUE(list.Parse(SBILIST::kSingle, "1/1 240115103000 000 000 0..99", 1));
  list.blocks[0].attribute = 0;
  EXPECT_EQ(doc.OrderEventFrames(1, list), 2);
  EXPECT_EQ(list.blocks[0].attribute, 2);
}

}  // namespace
}  // namespace pelmora

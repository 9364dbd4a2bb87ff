// Names, frame lists, the error list and the kind tables of the batch library.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "pkvdconv/ConvErrInfo.h"
#include "pkvdconv/ConvFno.h"
#include "pkvdconv/Dev2Pnam.h"
#include "pkvdconv/FileKinds.h"

namespace pkvdconv {
namespace {

TEST(Dev2Pnam, RulesInOrder) {
  const std::pair<const char*, const char*> cases[] = {
      {"jd3r", "jd-T3R"}, {"jd3", "jd-T3"},    {"jdr3", "jd-ZR3"}, {"jdr4", "jd-ZR4"},  {"jd4", "jd-4000"},
      {"jd6", "jd-6000"}, {"jdr6", "jd-ZR6"},  {"jdr5", "jd-ZR5"}, {"jdq5", "jd-ZR5"},  {"jdp5", "jd-ZR5"},
      {"jhr6", "jd-ZR6G"}, {"jhq5", "jd-ZR5G"}, {"jdt4", "jd-T4"}, {"jdt5", "jd-T5"},   {"qv1f", "QV-1"},
      {"qv3", "QV-3"},    {"qv8", "DA-8"},     {"qv5", "DE-5"},    {"abc", "abc"},       {"", ""},
      {"xjd3rjd6", "jd-T3R"},  // two rules: the earlier one
  };
  for (const auto& [code, name] : cases) {
    std::string out = "old";
    dev2pnam(code, out);
    EXPECT_EQ(out, name) << code;
  }
}

ConvFnoBlock Positions(int32_t from, int32_t to) {
  ConvFnoBlock list;
  list.block = 3;
  for (int32_t p = from; p <= to; ++p) list.records.push_back({p, p, 0, 0});
  return list;
}

TEST(FrameList, SelectRange) {
  const ConvFnoBlock list = Positions(0, 9);
  ConvFnoBlock r;
  ASSERT_TRUE(SelectRange(list, 3, 5, r));
  ASSERT_EQ(r.records.size(), 3u);
  EXPECT_EQ(r.records[0].position, 3);
  EXPECT_EQ(r.records[2].position, 5);
  EXPECT_EQ(r.block, 3);
  r = {};
  ASSERT_TRUE(SelectRange(list, -5, -1, r));
  ASSERT_EQ(r.records.size(), 1u);
  EXPECT_EQ(r.records[0].position, 0);
  r = {};
  ASSERT_TRUE(SelectRange(list, 20, 30, r));
  ASSERT_EQ(r.records.size(), 1u);
  EXPECT_EQ(r.records[0].position, 9);
  EXPECT_EQ(r.records[0].frame, 0);
  r = {};
  EXPECT_FALSE(SelectRange(ConvFnoBlock{}, 0, 5, r));
  int16_t block = 0;
  ConvFno first, last;
  EXPECT_TRUE(GetFirstLast(list, block, first, last));
  EXPECT_EQ(last.position, 9);
  EXPECT_FALSE(GetFirstLast(ConvFnoBlock{}, block, first, last));
}

TEST(FrameList, MarkedFrameText) {
  ConvFnoBlock list;
  list.records = {{0, 0, 1, 0}, {1, 5, 0, 1}, {2, 12, 1, 0}, {3, 40, 1, 0}};
  EXPECT_EQ(GetMarkedFrameText(list), "12 40");
  EXPECT_EQ(GetMarkedFrameText(ConvFnoBlock{}), "");
}

TEST(ErrorList, MessagesSystemErrorsAndLanguage) {
  CConvErrInfo list;
  EXPECT_EQ(list.GetMessage(), "No error");
  list.SetCode(kErrPkvdSize);
  EXPECT_EQ(list.GetMessage(), "Pkvd file size error");
  list.SetCode(999);
  EXPECT_EQ(list.GetMessage(), "");
  errno = ENOENT;
  list.SetSystemError(kErrImageWrite);
  CConvErrInfo::Record r = list.Get();
  EXPECT_EQ(r.code, kErrImageWrite);
  EXPECT_EQ(r.subCode, ENOENT);
  EXPECT_FALSE(r.detail.empty());
  EXPECT_EQ(r.message, "Image file write error");
  const uint64_t before = list.Generation();
  list.Clear();
  r = list.Get();
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.detail, "");
  EXPECT_GT(list.Generation(), before);
  EXPECT_EQ(LoadLibraryString(135, 1041), "PKVDファイルオープンエラー");
  EXPECT_EQ(LoadLibraryString(139, 1041), "PKVDファイルサイズエラー");
  EXPECT_EQ(LoadLibraryString(146, 1033), "device type not support");
}

TEST(FileKinds, TypesPairsAndSelectors) {
  uint8_t s = 0, d = 0;
  KindsOfType(17, s, d);
  EXPECT_EQ(s, 12);
  EXPECT_EQ(d, 15);
  EXPECT_EQ(TypeOfKinds(s, d), 7);  // the lower of the two types of the pair
  EXPECT_TRUE(SelectorMatches(15, 7));
  EXPECT_FALSE(SelectorMatches(17, 7));
  KindsOfType(31, s, d);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(d, 0);
  EXPECT_EQ(TypeOfKinds(11, 11), 30);
  EXPECT_EQ(TypeOfKinds(12, 11), 255);
  EXPECT_EQ(TypeOfKinds(19, 12), 20);
  EXPECT_EQ(TypeOfKinds(14, 19), 0);
  EXPECT_TRUE(SelectorMatches(12, 20));
  EXPECT_TRUE(SelectorMatches(30, 30));
  for (uint8_t type = 0; type <= 30; ++type) {
    KindsOfType(type, s, d);
    EXPECT_NE(TypeOfKinds(s, d), 255) << int(type);  // every type's pair records a type
  }
  EXPECT_EQ(TypeOfKinds(12, 17), 2);  // the AVI icon records type 2
}

}  // namespace
}  // namespace pkvdconv

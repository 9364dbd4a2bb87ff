// The camera information texts (L_POINFO, G_CAMINFO, G_CAMCFGEX, P_CAMINFO): items, mixed flag,
// groups, duplicate head ids, look-ups, and the G_CAMCFGEX text built from the other two.

#include <gtest/gtest.h>

#include "common/camctl/CamInfoParams.h"

namespace pelmora {
namespace {

std::vector<int32_t> Ports(const CQV5CamParam& item) { return item.ports; }

TEST(CamInfoParams, PortLayoutOfAMixedCamera) {
  const std::string text = "1 P1V1 7 0,2 B1S4 9 0,3 B1S4 9 0,4 B1S4 9 0,5 B1S4 9 0,";
  const CPoInfoParam info(text);
  EXPECT_EQ(info.GetCount(), 5);
  EXPECT_EQ(info.IsMixed(), 1);
  EXPECT_EQ(info.GetSourceText(), text);
  std::vector<CQV5CamParam> groups;
  info.GetGroups(groups);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].port, 1);
  EXPECT_TRUE(groups[0].ports.empty());
  EXPECT_EQ(groups[1].port, 2);
  EXPECT_EQ(Ports(groups[1]), (std::vector<int32_t>{2, 3, 4, 5}));
  std::vector<CQV5CamParam> duplicates;
  EXPECT_FALSE(info.FindDuplicateIds(duplicates));
  EXPECT_EQ(info.CountDistinctIds(), 2);
  EXPECT_EQ(info.FindIdByPort(2), 9);
  EXPECT_EQ(info.FindIdByPort(3), -1);  // port 3 is part of the group at port 2
  EXPECT_EQ(info.FindPortById(9, "B1S4"), 2);
  EXPECT_EQ(info.FindPortById(9, "P1V1"), -1);

  // Without the final ',' the last field is no entry.
  EXPECT_EQ(CPoInfoParam(text.substr(0, text.size() - 1)).GetCount(), 4);
  // At most eight entries.
  std::string nine;
  for (int p = 1; p <= 9; ++p) nine += std::to_string(p) + " P1V1 " + std::to_string(p) + " 0,";
  EXPECT_EQ(CPoInfoParam(nine).GetCount(), 8);
}

TEST(CamInfoParams, EntryFormsByRecord) {
  struct Row {
    const char* what;
    std::function<int(const std::string&)> count;
    const char* text;
    int items;
  };
  auto po = [](const std::string& t) { return CPoInfoParam(t).GetCount(); };
  auto cam = [](const std::string& t) { return CCamInfoParam(t).GetCount(); };
  auto cfg = [](const std::string& t) { return CCamcfgExParam(t).GetCount(); };
  const Row rows[] = {
      {"G_CAMINFO drops NONE", cam, "1 1 NONE 0 0,1 2 P1V1 5 3,", 1},
      {"G_CAMCFGEX keeps NONE", cfg, "1 1 NONE 0 0,1 2 P1V1 5 3,", 2},
      {"lower-case head type", cam, "1 1 p1v1 5 3,", 0},
      {"wrong token count", cam, "1 1 P1V1 5,1 1 P1V1 5 3 9,", 0},
      {"L_POINFO NONE accepted", po, "1 NONE 0 0,", 1},
      {"two spaces make an empty token", po, "1  P1V1 7 0,", 0},
      {"empty text", po, "", 0},
      {"a single ','", cfg, ",", 0},
  };
  for (const Row& r : rows) EXPECT_EQ(r.count(r.text), r.items) << r.what;

  const CCamInfoParam info("2 3 P2V2 11 4,");
  ASSERT_EQ(info.GetCount(), 1);
  const CQV5CamParam& item = info.GetAt(0);
  EXPECT_EQ(item.unit, 2);
  EXPECT_EQ(item.port, 3);
  EXPECT_EQ(item.type, "P2V2");
  EXPECT_EQ(item.id, 11);
  EXPECT_EQ(item.value, 4);
  EXPECT_EQ(CCamcfgExParam().GetExtra(), 1);
  EXPECT_EQ(CCamInfoParam("1 1 P1V1 x 3,").GetAt(0).id, 0);  // not a number: 0

  // Base grouping: by unit in ascending order, ports collected.
  std::vector<CQV5CamParam> groups;
  CCamInfoParam("2 1 P1V1 5 0,1 2 P1V1 6 0,2 3 P1V1 7 0,").GetGroups(groups);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].unit, 1);
  EXPECT_EQ(groups[1].unit, 2);
  EXPECT_EQ(Ports(groups[1]), (std::vector<int32_t>{1, 3}));
}

TEST(CamInfoParams, RecordedHeadsInCameraMemory) {
  const CPCamInfoParam info("2/1 P1V1 3 1 240115 12:34:56/2 B1S4 4 2 240115 01:02:03");
  EXPECT_EQ(info.GetEntryCount(), 2);
  ASSERT_EQ(info.GetCount(), 2);
  EXPECT_EQ(info.GetAt(0).timeText, "24/01/15 12:34:56");
  EXPECT_EQ(info.GetAt(1).id, 4);
  EXPECT_EQ(info.GetAt(1).scene, 2);
  EXPECT_EQ(info.IsMixed(), 1);
  std::vector<CQV5CamParam> groups;
  info.GetGroups(groups);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(Ports(groups[0]), (std::vector<int32_t>{1}));
  EXPECT_EQ(Ports(groups[1]), (std::vector<int32_t>{2, 3, 4, 5}));

  EXPECT_EQ(CPCamInfoParam("3/1 P1V1 3 1 240115 1").GetCount(), 1);  // fewer entries than told
  EXPECT_EQ(CPCamInfoParam("1/1 P1V1 3 1 2401 1").GetAt(0).timeText, "// 1");
  EXPECT_EQ(CPCamInfoParam("0/1 P1V1 3 1 240115 1").GetCount(), 0);
  EXPECT_EQ(CPCamInfoParam("1/1 NONE 3 1 240115 1").GetCount(), 0);
}

TEST(CamInfoParams, DuplicateHeadIds) {
  std::vector<CQV5CamParam> out;
  EXPECT_TRUE(CPoInfoParam("1 P1V1 7 0,2 P1V1 7 0,").FindDuplicateIds(out));
  EXPECT_EQ(out.size(), 2u);
  EXPECT_FALSE(CPoInfoParam("1 P1V1 7 0,2 P2V2 7 0,3 P2V2 7 0,").FindDuplicateIds(out));
  EXPECT_TRUE(CPoInfoParam("1 B1S4 9 0,2 B1S4 9 0,3 B1S4 9 0,4 B1S4 9 0,5 B1S4 9 0,")
                  .FindDuplicateIds(out));
  EXPECT_EQ(out.size(), 1u);  // one head seen on five ports, reported once
  EXPECT_FALSE(CPoInfoParam("1 NONE 7 0,2 NONE 7 0,").FindDuplicateIds(out));
}

TEST(CamInfoParams, BuiltCamcfgExTextReadsBackWhole) {
  const std::string built = BuildCamcfgExText("1 2 P1V1 7 0,", "1 NONE 0 0,2 P1V1 7 0,3 NONE 0 0,");
  EXPECT_EQ(built, "1 1 NONE 0 0,1 2 P1V1 7 0,3 3 NONE 0 0,");
  const CCamcfgExParam parsed(built);
  ASSERT_EQ(parsed.GetCount(), 3);  // every entry it holds, the last one too
  EXPECT_EQ(parsed.GetAt(1).type, "P1V1");
  EXPECT_EQ(parsed.GetAt(2).port, 3);

  EXPECT_EQ(BuildCamcfgExText("", "1 NONE 0 0,"), "");
  EXPECT_EQ(BuildCamcfgExText("1 2 P1V1 7 0,", ""), "");
  // A port outside the L_POINFO list replaces nothing.
  EXPECT_EQ(BuildCamcfgExText("1 9 P1V1 7 0,1 0 P1V1 7 0,", "1 NONE 0 0,"), "1 1 NONE 0 0,");
  EXPECT_TRUE(IsKnownHeadType(" B1S4\t"));
  EXPECT_FALSE(IsKnownHeadType("b1s4"));

  CSameDataCheck check;
  EXPECT_TRUE(check.Add(3));
  EXPECT_FALSE(check.Add(3));
  EXPECT_TRUE(check.Add(-1));
}

}  // namespace
}  // namespace pelmora

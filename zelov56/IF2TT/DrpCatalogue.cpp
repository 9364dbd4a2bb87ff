#include "zelov56/IF2TT/DrpCatalogue.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "zelov56/IF2TT/AxTTTable.h"

namespace zelov56 {

namespace {

bool Listed(int32_t id, const std::vector<int32_t>& ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Ids of the WK id table with a prefix, without the listed ones.
std::vector<int32_t> IdsWithPrefix(const char* prefix, const std::vector<int32_t>& without) {
  std::vector<int32_t> ids;
  for (const AxTTRow& row : AxTTRows())
    if (std::strncmp(row.name, prefix, 2) == 0 && !Listed(row.id, without)) ids.push_back(row.id);
  return ids;
}

std::vector<int32_t> Without(const std::vector<int32_t>& ids, const std::vector<int32_t>& out) {
  std::vector<int32_t> kept;
  for (int32_t id : ids)
    if (!Listed(id, out)) kept.push_back(id);
  return kept;
}

std::vector<int32_t> Range(int32_t first, int32_t last) {
  std::vector<int32_t> ids;
  for (int32_t id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

std::vector<int32_t> Join(std::vector<int32_t> a, const std::vector<int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

DrpCatalogue MakeWk() {
  DrpCatalogue c;
  c.general = IdsWithPrefix("G_", {1005, 1056, 1086, 1117});
  c.live = IdsWithPrefix("L_", {1600, 1602, 1623, 4001, 4002, 4005, 4006});
  c.recordImage = {2020, 2021, 2022, 2023, 2024, 2025, 2057, 2061, 2064, 2065, 2071, 2089, 2098, 2101};
  c.record = Without(IdsWithPrefix("R_", {4003, 4004, 2093}), c.recordImage);
  c.playImage = {3020, 3021, 3022, 3023, 3024, 3025, 3057, 3061, 3064, 3065, 3071, 3089, 3098, 3101};
  c.play = Join(Without(IdsWithPrefix("P_", {3070, 3093}), c.playImage),
                {3501, 3502, 3503, 3504, 3506, 3508, 3512, 3514, 3515, 3516, 3517, 3518, 3519, 3520,
                 3521, 3522});
  c.extra = {3070, 4002, 4003, 4004, 4005, 4006, 3093, 2093};
  c.generalOff = {1070, 1099, 1100, 1103, 1104, 1801, 1802, 1803, 1805, 1804, 1123};
  c.generalSettingsOff = {1103, 1104, 1100, 1102, 1017, 1018, 1024, 1025, 1026, 1016, 1032, 1033, 1048, 1051,
                          1052, 1053, 1057, 1058, 1065, 1066, 1069, 1071, 1078, 1079, 1080, 1081, 1083, 1084,
                          1085, 1088, 1089, 1091, 1092, 1093, 1095, 1096, 1097, 1098, 1105, 1107};
  c.liveOff = {1538, 1539, 1540, 1541, 1535, 1536, 1537, 1548, 1551, 1550, 1549, 1555, 1557, 1601,
               1559, 1561, 1562, 4005, 1661, 1662, 4006, 4007, 1564, 1573, 1565, 1566, 1567, 1568,
               1569, 1570, 1571, 1616, 1627, 1628, 1629, 1655, 1626, 1614, 1603, 1604, 1605, 1606,
               1608, 1610, 1611, 1612, 1645, 1646, 1647, 1648, 1649, 1650, 1660, 1656, 1663, 1668,
               1669, 1670, 1672, 1675, 1676, 1681};
  c.liveSettingsOff = {1543, 1552, 1553, 1554, 1556, 1558, 1560, 1564, 1572, 1573};
  c.recordOff = {2502, 2503, 2506, 2508, 2504, 2509, 2513, 2512, 2510, 2514, 2103, 2066, 2067};
  c.playOff = {3066, 3501, 3506, 3508, 3504, 3512, 3502, 3503, 3514, 3012, 3047, 3015, 3515, 3516,
               3096, 3518, 3519, 3046, 3517, 3095, 3520, 3070, 3521, 3522, 3073};
  c.blockCountIds = {3034, 3109, 3111, 3113};
  c.blockStatusIds = {3032, 3035, 1505};
  return c;
}

DrpCatalogue MakeQv() {
  DrpCatalogue c;
  c.general = {1001, 1003, 1016, 1017, 1018, 1021, 1024, 1025, 1026, 1027, 1032, 1033, 1034, 1048, 1051,
               1052, 1053, 1055, 1057, 1058, 1064, 1065, 1066, 1069, 1071, 1078, 1079, 1080, 1081, 1083,
               1084, 1085, 1086, 1087, 1088, 1089, 1090, 1091, 1092, 1093, 1095, 1096, 1097, 1098, 2500,
               3500, 1070, 1099, 1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1116};
  c.live = {1502, 1505, 4007, 1535, 1536, 1537, 1538, 1539, 1540, 1541, 1543, 1544, 1548, 1549,
            1550, 1551, 1552, 1553, 1554, 1555, 1556, 1557, 1558, 1559, 1560, 1561, 1562, 1563,
            1564, 1565, 1566, 1567, 1568, 1569, 1570, 1571, 1572, 1573, 1643, 1644, 1667};
  c.record = {2002, 2004, 2005, 2006, 2008, 2014, 2018, 2026, 2033, 2034, 2036, 2037, 2038, 2052, 2053, 2054,
              2055, 2056, 2058, 2059, 2060, 2062, 2063, 2065, 2066, 2067, 2068, 2072, 2074, 2075, 2076, 2077,
              2078, 2079, 2080, 2081, 2089, 2103, 2502, 2503, 2504, 2506, 2508, 2509, 2510, 2512, 2513, 2514};
  c.recordImage = {2020, 2021, 2022, 2023, 2024, 2025, 2057, 2061, 2064, 2071};
  c.play = {3001, 3002, 3004, 3005, 3006, 3008, 3012, 3014, 3015, 3018, 3019, 3026, 3032, 3033,
            3034, 3035, 3036, 3037, 3038, 3046, 3047, 3052, 3053, 3055, 3056, 3058, 3059, 3060,
            3062, 3063, 3065, 3066, 3072, 3073, 3074, 3075, 3076, 3077, 3078, 3079, 3080, 3081,
            3089, 3501, 3502, 3503, 3504, 3506, 3508, 3512, 3514, 3515, 3516, 3517, 3521, 3522};
  c.playImage = {3020, 3021, 3022, 3023, 3024, 3025, 3057, 3061, 3064, 3071};
  c.extra = {3070, 4002, 4003, 4004, 4005, 4006};
  c.generalOff = {1070, 1099, 1100, 1103, 1104, 1105, 1107, 1086, 1101, 1801, 1802, 1803, 1805, 1804};
  c.generalSettingsOff = {1103, 1104, 1100, 1102, 1101, 1017, 1018, 1024, 1025, 1026, 1016, 1032, 1033, 1048,
                          1051, 1052, 1053, 1057, 1058, 1065, 1066, 1069, 1071, 1078, 1079, 1080, 1081, 1083,
                          1084, 1085, 1086, 1088, 1089, 1091, 1092, 1093, 1095, 1096, 1097, 1098, 1105, 1107};
  c.liveOff = Join({1538, 1539, 1540, 1541, 1535, 1536, 1537, 1548, 1551, 1550, 1549, 1555, 1557,
                    1559, 1561, 1562, 4005, 4006, 4007, 1564, 1573},
                   Range(1565, 1571));
  c.liveSettingsOff = {1543, 1552, 1553, 1554, 1556, 1558, 1560, 1564, 1572, 1573};
  c.recordOff = Join({2502, 2503, 2506, 2508, 2504, 2509, 2513, 2512, 2510, 2514, 2103, 2066, 2067},
                     Range(2074, 2081));
  c.recordClearsOtherSizeId = true;
  c.playOff = Join(Join({3066, 3501, 3506, 3508, 3504, 3512, 3502, 3503, 3514, 3012, 3047, 3015, 3515,
                         3516, 3046, 3517, 3070},
                        Range(3073, 3081)),
                   {3521, 3522});
  c.blockCountIds = {3034};
  c.blockStatusIds = {3032, 3035, 1505};
  c.burstByBurstAlone = true;
  c.fileListPieceClearsMark = true;
  c.extraRecordedStates = {"APOFF", "RPOFF"};
  c.multiBlockByMethod = false;
  c.refreshEntersBlock = true;
  c.nanosecondBlocks = false;
  return c;
}

}  // namespace

size_t DrpCatalogue::EntryCount() const {
  std::set<int32_t> ids = {1801, 1802, 1803, 1804, 1805};
  for (const auto* group : {&general, &live, &record, &recordImage, &play, &playImage, &extra})
    ids.insert(group->begin(), group->end());
  return ids.size();
}

const DrpCatalogue& DrpCatalogue::Wk() {
  static const DrpCatalogue catalogue = MakeWk();
  return catalogue;
}

const DrpCatalogue& DrpCatalogue::Qv() {
  static const DrpCatalogue catalogue = MakeQv();
  return catalogue;
}

}  // namespace zelov56

#include "zeloax3/IF2TT/DrpParam.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "ulvolib/Utility/DebugOutput.h"
#include "zeloax3/Threads/ZeloThManage.h"

namespace zeloax3 {

namespace {

constexpr const char* kSource = "IF2TT/DrpParam";
// Error code of an inquire mark for an id the catalogue does not hold.
constexpr int kInqEnableNotFound = 19;

// Ids a full marking leaves out.
const std::vector<std::int32_t> kFullExceptions = {
    1001, 1002, 1009, 1011, 1012, 1018, 1019, 1020, 1021, 1022, 1031, 1039, 1040, 1046, 1059, 1058,
    1053, 1052, 1054, 1055, 1061, 1069, 1072, 1073, 1074, 1076, 1078, 1079, 1080, 1081, 1083, 5012,
    2009, 2057, 2999, 3016, 3017, 3018, 3019, 3021, 3039, 3044, 3045, 3046, 3056, 3057, 3065, 4001,
    4002, 4003, 4004, 4006, 4008, 4010, 4011, 4012, 5002, 5003, 5001, 5004, 5005, 5006, 7000};
// Ids a play marking leaves out.
const std::vector<std::int32_t> kPlayExceptions = {3016, 3017, 3018, 3019, 3021, 3039,
                                                   3044, 3045, 3046, 3056, 3057, 3065};
// The catalogue's ids lie in this range.
constexpr std::int32_t kIdFirst = 1000;
constexpr std::int32_t kIdLast = 7999;
constexpr std::int32_t kFszChoice = 2029;
constexpr std::int32_t kSegmentCount = 3040;

bool OneOf(std::int32_t id, std::initializer_list<std::int32_t> ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The catalogue's entries by kind and default.
struct Group {
  std::int32_t type;
  std::int64_t value;  // the default of a number kind (a boolean 0 or 1)
  std::vector<std::int32_t> ids;
};

const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = {
      {ZFP_NONE, 0, {1074, 1083, 4008, 5005, 5006}},
      {ZFP_BOOL, 0, {1002, 1004, 1021, 1022, 1024, 1029, 1031, 1032, 1037, 1039, 1060, 1080,
                     2018, 2057, 2060, 2061, 3057, 5002, 5003}},
      {ZFP_BOOL, 1, {1079, 3021}},
      {ZFP_SHORT, 0, {1001, 1047, 1076, 1077, 1078, 2002, 2005, 2010, 2011, 2020, 2022, 2029,
                      3002, 3007, 3011, 3012, 3024, 3026, 3032, 3040, 4010, 4011, 4012, 5008,
                      5012}},
      {ZFP_SHORT, -1, {1005, 1063, 1086, 2012, 2041, 2048, 2058, 2059, 3013, 3041, 3048}},
      {ZFP_SHORT, 78, {1017}},
      {ZFP_SHORT, -9999, {2052, 2053, 2054, 3052, 3053, 3054}},
      {ZFP_LONG, 0, {1003, 1010, 1012, 1020, 1025, 1026, 1028, 1030, 1035, 1040, 1046, 1054,
                     1058, 1069, 1070, 2004, 2006, 2007, 2008, 2013, 2014, 2015, 2016, 2017,
                     2021, 2026, 3004, 3005, 3006, 3008, 3009, 3010, 3014, 3015, 3016, 3017,
                     3018, 3019, 3022, 4003, 4004, 4006, 5001}},
      {ZFP_LONG, -1, {1064, 1082, 1087, 2030, 2062, 3034, 3035, 3036, 3044, 3045}},
      {ZFP_LONG, 1, {2031, 2032, 2047, 3047}},
      {ZFP_LONG, -9999, {2019, 2050, 2051, 3023, 3050, 3051}},
      {ZFP_QUAD, 0, {1049}},
      {ZFP_TEXT, 0, {1008, 1009, 1011, 1013, 1014, 1015, 1016, 1018, 1019, 1023, 1027, 1036,
                     1041, 1042, 1043, 1044, 1045, 1048, 1051, 1052, 1053, 1055, 1059, 1061,
                     1062, 1065, 1072, 1073, 1081, 1084, 1085, 2001, 2003, 2009, 2023, 2024,
                     2027, 2028, 2042, 2043, 2049, 2055, 2063, 2064, 2999, 3001, 3003, 3020,
                     3027, 3028, 3029, 3030, 3033, 3039, 3042, 3043, 3046, 3049, 3055, 3056,
                     3063, 3064, 3065, 4001, 4002, 5004, 7000}},
      {ZFP_RANGE, 0, {3037, 3038}},
  };
  return groups;
}

ZeloFuncParam MakeEntry(std::int32_t type, std::int32_t id, std::int64_t value) {
  switch (type) {
    case ZFP_BOOL: return ZeloFuncParamB(id, static_cast<std::int32_t>(value), kStatusNew, -1);
    case ZFP_SHORT: return ZeloFuncParamW(id, static_cast<std::int32_t>(value), kStatusNew, -1);
    case ZFP_LONG: return ZeloFuncParamL(id, static_cast<std::int32_t>(value), kStatusNew, -1);
    case ZFP_QUAD: return ZeloFuncParamQ(id, value, kStatusNew, -1);
    case ZFP_TEXT: return ZeloFuncParamS(id, "", kStatusNew, -1);
    case ZFP_RANGE: return ZeloFuncParamRange(id, 0, 0, kStatusNew, -1);
    default: return ZeloFuncParamN(id);
  }
}

// The hexadecimal digits of a flag word (at most four); false when there are none or one is
// no hexadecimal digit.
bool ReadFlagWord(const std::string& text, unsigned& word) {
  if (text.empty()) return false;
  word = 0;
  for (std::size_t i = 0; i < text.size() && i < 4; ++i) {
    const char c = text[i];
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    word = word * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                 ? c - '0'
                                                 : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
  }
  return true;
}

}  // namespace

CDrpParameter::CDrpParameter() {
  for (const Group& group : Groups())
    for (std::int32_t id : group.ids) {
      ZeloFuncParam entry = MakeEntry(group.type, id, group.value);
      if (id == 5002 || id == 5003) entry.funcId = 1021;  // the two live switches name 1021
      if (id == 2009) entry.status = 0;
      entries_.emplace(id, entry);
    }
  for (auto& [id, entry] : entries_) entry.timeStamp = 0;  // never received
}

// ---- look-ups ----

ZeloFuncParam& CDrpParameter::Entry(std::int32_t id) {
  const auto it = entries_.find(id);
  if (it == entries_.end()) throw ZeloParamError(kSource, __LINE__);
  return it->second;
}

const ZeloFuncParam& CDrpParameter::Entry(std::int32_t id) const {
  const auto it = entries_.find(id);
  if (it == entries_.end()) throw ZeloParamError(kSource, __LINE__);
  return it->second;
}

// A lookup hands out the entry as a read copies it (CopyFrom), without the range's copy test:
// an entry whose range was turned around (a recorded start set beyond the end) still reads.
ZeloFuncParam CDrpParameter::Find(std::int32_t id) const {
  std::lock_guard guard(lock_);
  const auto it = entries_.find(id);
  if (it == entries_.end()) throw ZeloParamError(kSource, __LINE__);
  ZeloFuncParam copy;
  copy.CopyFrom(it->second);
  return copy;
}

ZeloFuncParam CDrpParameter::Lookup(std::int32_t id) const {
  std::lock_guard guard(lock_);
  const auto it = entries_.find(id);
  if (it == entries_.end()) throw ZeloParamError(kSource, __LINE__);
  ZeloFuncParam copy;
  copy.CopyFrom(it->second);
  return copy;
}

bool CDrpParameter::Get(std::int32_t id, ZeloFuncParam& value) const {
  std::lock_guard guard(lock_);
  const auto it = entries_.find(id);
  if (it == entries_.end()) return false;
  value = it->second;
  return true;
}

bool CDrpParameter::Contains(std::int32_t id) const {
  std::lock_guard guard(lock_);
  return entries_.count(id) != 0;
}

// ---- update ----

void CDrpParameter::Store(const ZeloFuncParam& value) {
  ZeloFuncParam& entry = Entry(value.funcId);
  if (value.status == 0 || value.status == kStatusSet)
    entry = value;
  else
    entry.status = value.status;
}

bool CDrpParameter::Update(const ZeloFuncParam& value) {
  std::lock_guard guard(lock_);
  try {
    if (entries_.count(value.funcId) == 0) return true;
    switch (value.funcId) {
      case 2026:
      case 2999:
      case 2029:
      case 1015:
        UpdateFrameSize(value);
        return true;
      case 3005: {
        const ZeloFuncParam& stored = Entry(3005);
        if (value.GetLong() != stored.longValue && value.status == 0) SelectSegment(value.GetLong());
        break;
      }
      case 3039:
        UpdateSegmentInfo(value);
        return true;
      case 3056:
        if (value.status == 0) UpdateSegmentTime(value);
        return true;
      case 3016:
      case 3017:
      case 3018:
      case 3019:
        UpdateBlockRangeEnd(value);
        return true;
      case 3037:
      case 3038:
        UpdatePlayRange(value);
        return true;
      case 3040:
        if (value.status != 10 && value.status != 4 && value.GetShort() != 0) {
          segments_.clear();
          events_.clear();
          Must(RefreshBlockParams(-1));
        }
        break;
      case 4012:
        if (Entry(1078).shortValue != 0) {
          Entry(1079).boolValue = value.GetShort() == Entry(1078).shortValue;
          Entry(1077).shortValue = value.GetShort();
          return true;
        }
        break;
      case 3044:
        if (IsMultiSegment()) {
          Store(value);
          Must(RefreshBlockParams(value.GetLong()));
          return true;
        }
        break;
      case 3024:
        burst_ = value.GetShort() == 4;
        break;
      case 2049:
        UpdateFlagWord(value, 2057);
        break;
      case 3049:
        UpdateFlagWord(value, 3057);
        break;
      default:
        break;
    }
    Store(value);
    return true;
  } catch (const ulvoException& e) {
    ulvo::DebugOutput("CDrpParameter::Update(%d): %s\n", value.funcId, e.message.c_str());
  } catch (const RangeL::illegal&) {
    ulvo::DebugOutput("CDrpParameter::Update(%d): illegal range\n", value.funcId);
  }
  return false;
}

void CDrpParameter::UpdateFrameSize(const ZeloFuncParam& value) {
  switch (value.funcId) {
    case 2026:
      fszTexts_.clear();
      fsz_.Expect(value.GetLong());
      Store(value);
      break;
    case 2999: {
      const std::string& text = value.GetString();
      ulvo::DebugOutput("Set FSZ-Table[%s]\n", text.c_str());
      const FszRecord row(text);
      fszTexts_[static_cast<std::uint32_t>(row.index)] = text;
      fsz_.Add(row);
      if (static_cast<std::int32_t>(fsz_.RowCount()) == fsz_.expected) {
        std::string joined;
        for (std::size_t i = 0; i < fsz_.RowCount(); ++i) {
          if (i != 0) joined += ',';
          const auto it = fszTexts_.find(static_cast<std::uint32_t>(i));
          if (it != fszTexts_.end()) joined += it->second;
        }
        ZeloFuncParam& table = Entry(2009);
        table.SetString(joined);
        table.status = 0;
        fsz_.Select(Entry(2029).shortValue);
      }
      break;
    }
    case 2029:
      fsz_.Select(value.GetShort());
      Store(value);
      break;
    case 1015:
      fsz_.deviceType = value.GetString();
      Store(value);
      break;
    default:
      break;
  }
}

// ---- inquiry passes ----

void CDrpParameter::SetInqEnable(std::int32_t id, bool on) {
  std::lock_guard guard(lock_);
  const auto it = entries_.find(id);
  if (it == entries_.end())
    throw ulvoException(kSource, __LINE__, kInqEnableNotFound, 0,
                        "InqEnable not found ZeloFuncParam. id = " + std::to_string(id));
  it->second.status = on ? kStatusNew : 0;
}

void CDrpParameter::SetNodeIdentity(const ZeloConnectParam& record) {
  std::lock_guard guard(lock_);
  char text[64];
  const auto& a = record.linkAddress;
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", a[3], a[2], a[1], a[0]);
  Update(ZeloFuncParamS(1052, std::string(text), 0, -1));
  const auto& u = record.linkUla;
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", u[0], u[1], u[2], u[3], u[4], u[5]);
  Update(ZeloFuncParamS(1053, std::string(text), 0, -1));
  Update(ZeloFuncParamL(1054, static_cast<std::int32_t>(record.linkWord), 0, -1));
  const auto& s = record.secondUla;
  std::snprintf(text, sizeof text, "21:00:%02x:%02x:%02x:%02x:%02x:%02x", s[0], s[1], s[2], s[3], s[4], s[5]);
  Update(ZeloFuncParamS(1055, std::string(text), 0, -1));
  std::snprintf(text, sizeof text, "20:00:%02x:%02x:%02x:%02x:%02x:%02x", s[0], s[1], s[2], s[3], s[4], s[5]);
  Update(ZeloFuncParamS(1061, std::string(text), 0, -1));
  Update(ZeloFuncParamW(1078, static_cast<std::int16_t>(record.number1), 0, -1));
}

bool CDrpParameter::PrepareFullInq(std::vector<std::int32_t>& ids) {
  ClearReceivedTables();
  ClearBlockInfo(true);
  ids = HeldIds(kIdFirst, kIdLast, kFullExceptions);
  return true;
}

bool CDrpParameter::PreparePlayInq(std::vector<std::int32_t>& ids) {
  ClearBlockInfo(true);
  ids.clear();
  if (Contains(kFszChoice)) ids.push_back(kFszChoice);
  const std::vector<std::int32_t> play = HeldIds(3001, 3099, kPlayExceptions);
  ids.insert(ids.end(), play.begin(), play.end());
  return true;
}

bool CDrpParameter::PrepareSegmentCountInq(std::vector<std::int32_t>& ids) {
  ClearBlockInfo(true);
  ids.clear();
  if (Contains(kSegmentCount)) ids.push_back(kSegmentCount);
  return true;
}

std::vector<std::int32_t> CDrpParameter::HeldIds(std::int32_t first, std::int32_t last,
                                                 const std::vector<std::int32_t>& left) const {
  std::lock_guard guard(lock_);
  std::vector<std::int32_t> ids;
  for (auto it = entries_.lower_bound(first); it != entries_.end() && it->first <= last; ++it)
    if (std::find(left.begin(), left.end(), it->first) == left.end()) ids.push_back(it->first);
  return ids;
}

void CDrpParameter::SetFlag(std::int32_t id, bool on) {
  std::lock_guard guard(lock_);
  const auto it = entries_.find(id);
  if (it == entries_.end()) return;
  it->second.boolValue = on ? 1 : 0;
  it->second.status = 0;
}

void CDrpParameter::ClearReceivedTables() {
  std::lock_guard guard(lock_);
  fszTexts_.clear();
  fsz_.Expect(0);
}

void CDrpParameter::UpdateFlagWord(const ZeloFuncParam& value, std::int32_t flagId) {
  unsigned word = 0;
  // A word that is empty or not hexadecimal leaves the flag as it is.
  if (!ReadFlagWord(value.GetString(), word)) return;
  ZeloFuncParam& flag = Entry(flagId);
  flag.boolValue = (word & 0x08) != 0;
  flag.status = value.status;
}

// ---- classes of ids ----

bool CDrpParameter::IsRecSetupParam(const ZeloFuncParam& value) {
  return OneOf(value.funcId, {2007, 2008, 2020, 2021, 2027, 2028, 2041, 2047, 2048});
}

bool CDrpParameter::IsRecOrCurrentParam(const ZeloFuncParam& value) {
  return value.funcId >= 2000 && value.funcId <= 3999;
}

bool CDrpParameter::IsCfszParam(const ZeloFuncParam& value) {
  return OneOf(value.funcId, {2007, 2008, 2027, 2028});
}

bool CDrpParameter::IsTriggerParam(const ZeloFuncParam& value) {
  return OneOf(value.funcId, {2020, 2021});
}

// ---- frame sizes ----

std::int32_t CDrpParameter::FrameSizeIndex(std::int32_t width, std::int32_t height) {
  std::lock_guard guard(lock_);
  return fsz_.IndexForSize(width, height);
}

std::int32_t CDrpParameter::FrameRateIndex(std::int32_t rate) {
  std::lock_guard guard(lock_);
  return fsz_.IndexForRate(rate);
}

}  // namespace zeloax3

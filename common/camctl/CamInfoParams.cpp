#include "common/camctl/CamInfoParams.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "ulvolib/Utility/SplitStringEx.h"

namespace pelmora {

namespace {

constexpr size_t kMaxEntries = 8;  // entries taken from a ','-separated information text
constexpr size_t kPoInfoTokens = 4;
constexpr size_t kCamInfoTokens = 5;
constexpr size_t kPCamInfoTokens = 6;
constexpr size_t kDateLength = 6;

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  ulvo::SplitStringEx(fields, text, separator, 0, false);
  return fields;
}

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

int32_t Number(const std::string& text) { return static_cast<int32_t>(std::atol(text.c_str())); }

// The tokens of an entry when it has `count` of them and a known head type at `typeIndex`.
bool Tokens(const std::string& entry, size_t count, size_t typeIndex,
            std::vector<std::string>& tokens) {
  tokens = Split(entry, ' ');
  return tokens.size() == count && IsKnownHeadType(tokens[typeIndex]);
}

}  // namespace

bool IsKnownHeadType(const std::string& text) {
  const std::string t = Trim(text);
  return t == "NONE" || t == "P1V1" || t == "B1S4" || t == "P2V2";
}

bool IsReadableInfoEntry(const std::string& entry, size_t count, size_t typeIndex) {
  std::vector<std::string> tokens;
  return Tokens(Trim(entry), count, typeIndex, tokens);
}

std::string BuildCamcfgExText(const std::string& camInfo, const std::string& poInfo) {
  if (camInfo.empty() || poInfo.empty()) return {};
  const std::vector<std::string> ports = Split(poInfo, ',');
  const size_t n = ports.empty() ? 0 : ports.size() - 1;
  std::vector<std::string> entries(n);
  for (size_t i = 0; i < n; ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "%d %d NONE 0 0", static_cast<int>(i + 1),
                  static_cast<int>(i + 1));
    entries[i] = text;
  }
  const std::vector<std::string> heads = Split(camInfo, ',');
  for (size_t i = 0; i + 1 < heads.size(); ++i) {
    std::vector<std::string> tokens;
    if (!Tokens(heads[i], kCamInfoTokens, 2, tokens)) continue;
    const long port = std::atol(tokens[1].c_str());
    // A port outside the L_POINFO list has no entry to replace.
    if (port >= 1 && static_cast<size_t>(port) <= n) entries[static_cast<size_t>(port) - 1] = heads[i];
  }
  std::string result;
  for (const std::string& e : entries) result += e + ",";
  return result;
}

void CBaseInfoParam::TakeEntries(const std::vector<std::string>& entries, size_t count) {
  bool p1v1 = false;
  bool multiPort = false;
  for (size_t i = 0; i < count && i < entries.size(); ++i) {
    CQV5CamParam item;
    ParseEntry(Trim(entries[i]), item);
    if (!item.valid) continue;
    if (item.type == "P1V1") p1v1 = true;
    if (item.type == "B1S4" || item.type == "P2V2") multiPort = true;
    items_.push_back(std::move(item));
  }
  mixed_ = p1v1 && multiPort ? 1 : 0;
}

void CBaseInfoParam::SetText(const std::string& text) {
  sourceText_ = text;
  items_.clear();
  const std::vector<std::string> fields = Split(text, ',');
  size_t n = fields.empty() ? 0 : fields.size() - 1;
  if (n > kMaxEntries) n = kMaxEntries;
  TakeEntries(fields, n);
}

int CBaseInfoParam::CountDistinctIds() const {
  CSameDataCheck check;
  int count = 0;
  for (const CQV5CamParam& item : items_)
    if (check.Add(item.id)) ++count;
  return count;
}

void CBaseInfoParam::GetGroups(std::vector<CQV5CamParam>& out) const {
  out.clear();
  std::map<int32_t, CQV5CamParam> units;
  for (const CQV5CamParam& item : items_) {
    auto [it, added] = units.try_emplace(item.unit, item);
    if (added) it->second.ports.clear();
    it->second.ports.push_back(item.port);
  }
  for (auto& [unit, group] : units) out.push_back(std::move(group));
}

bool CBaseInfoParam::FindDuplicateIds(std::vector<CQV5CamParam>& out) const {
  out.clear();
  std::vector<CQV5CamParam> groups;
  GetGroups(groups);
  constexpr size_t kB1S4Ports = 4;
  for (size_t g = 0; g < groups.size(); ++g) {
    const CQV5CamParam& group = groups[g];
    if (group.type == "NONE") continue;
    if (group.type == "B1S4" && group.ports.size() > kB1S4Ports) {
      out.push_back(group);
      continue;
    }
    for (size_t o = 0; o < groups.size(); ++o) {
      if (o == g || groups[o].type == "NONE") continue;
      if (groups[o].id == group.id && groups[o].type == group.type) {
        out.push_back(group);
        break;
      }
    }
  }
  return !out.empty();
}

int CBaseInfoParam::FindIdByPort(int port) const {
  std::vector<CQV5CamParam> groups;
  GetGroups(groups);
  for (const CQV5CamParam& g : groups)
    if (g.port == port) return g.id;
  return -1;
}

int CBaseInfoParam::FindPortById(int id, const std::string& type) const {
  std::vector<CQV5CamParam> groups;
  GetGroups(groups);
  for (const CQV5CamParam& g : groups)
    if (g.id == id && g.type == type) return g.port;
  return -1;
}

void CPoInfoParam::ParseEntry(const std::string& entry, CQV5CamParam& item) const {
  std::vector<std::string> t;
  if (!Tokens(entry, kPoInfoTokens, 1, t)) return;
  item.port = Number(t[0]);
  item.type = t[1];
  item.id = Number(t[2]);
  item.value = Number(t[3]);
  item.valid = 1;
}

void CPoInfoParam::GetGroups(std::vector<CQV5CamParam>& out) const {
  out.clear();
  std::map<std::string, size_t> firstOfKey;  // key text -> position in `out`
  std::map<std::string, std::vector<int32_t>> portsOfKey;
  std::vector<std::string> keyOfOut;
  for (const CQV5CamParam& item : items_) {
    if (item.type != "B1S4" && item.type != "P2V2") {
      out.push_back(item);
      keyOfOut.emplace_back();
      continue;
    }
    char key[64];
    std::snprintf(key, sizeof key, "%d,%s", static_cast<int>(item.id), item.type.c_str());
    portsOfKey[key].push_back(item.port);
    if (firstOfKey.emplace(key, out.size()).second) {
      out.push_back(item);
      keyOfOut.emplace_back(key);
    }
  }
  for (size_t i = 0; i < out.size(); ++i)
    if (!keyOfOut[i].empty()) out[i].ports = portsOfKey[keyOfOut[i]];
}

void CCamInfoParam::ParseEntry(const std::string& entry, CQV5CamParam& item) const {
  std::vector<std::string> t;
  if (!Tokens(entry, kCamInfoTokens, 2, t)) return;
  item.type = t[2];
  if (item.type == "NONE") return;
  item.unit = Number(t[0]);
  item.port = Number(t[1]);
  item.id = Number(t[3]);
  item.value = Number(t[4]);
  item.valid = 1;
}

void CCamcfgExParam::ParseEntry(const std::string& entry, CQV5CamParam& item) const {
  std::vector<std::string> t;
  if (!Tokens(entry, kCamInfoTokens, 2, t)) return;
  item.type = t[2];
  item.unit = Number(t[0]);
  item.port = Number(t[1]);
  item.id = Number(t[3]);
  item.value = Number(t[4]);
  item.valid = 1;
}

void CPCamInfoParam::ParseEntry(const std::string& entry, CQV5CamParam& item) const {
  std::vector<std::string> t;
  if (!Tokens(entry, kPCamInfoTokens, 1, t)) return;
  item.type = t[1];
  if (item.type == "NONE") return;
  item.port = Number(t[0]);
  item.id = Number(t[2]);
  item.scene = Number(t[3]);
  const std::string& date = t[4];
  const bool whole = date.size() == kDateLength;
  const std::string yy = whole ? date.substr(0, 2) : "";
  const std::string mm = whole ? date.substr(2, 2) : "";
  const std::string dd = whole ? date.substr(4, 2) : "";
  item.timeText = yy + "/" + mm + "/" + dd + " " + t[5];
  item.valid = 1;
}

void CPCamInfoParam::SetText(const std::string& text) {
  sourceText_ = text;
  items_.clear();
  const std::vector<std::string> fields = Split(text, '/');
  if (fields.empty()) return;
  entryCount_ = Number(fields[0]);
  if (entryCount_ == 0) return;
  // A count beyond the fields that follow takes the fields there are.
  std::vector<std::string> entries;
  for (int32_t i = 1; i <= entryCount_ && static_cast<size_t>(i) < fields.size(); ++i)
    entries.push_back(fields[static_cast<size_t>(i)]);
  TakeEntries(entries, entries.size());
}

void CPCamInfoParam::GetGroups(std::vector<CQV5CamParam>& out) const {
  out.clear();
  for (const CQV5CamParam& item : items_) {
    CQV5CamParam group = item;
    group.ports = {item.port};
    if (item.type == "B1S4")
      for (int32_t extra = 1; extra <= 3; ++extra) group.ports.push_back(item.port + extra);
    out.push_back(std::move(group));
  }
}

}  // namespace pelmora

#include "common/camctl/KHubInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace pelmora {

std::string SplitToken(std::string& text, char separator) {
  const size_t at = text.find(separator);
  if (at == std::string::npos || at == 0) {
    std::string token;
    token.swap(text);
    return token;
  }
  std::string token = text.substr(0, at);
  text.erase(0, at + 1);
  return token;
}

namespace {

// The leading decimal digits of the text as a number; 0 without any. The hub number fits four
// hexadecimal digits; longer numbers are kept to what 32 bits hold.
uint32_t LeadingNumber(const std::string& text) {
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10u + static_cast<uint32_t>(c - '0');
  }
  return value;
}

std::string PortDigit(int32_t index) {
  return std::string(1, static_cast<char>(index < 10 ? '0' + index : index + 55));
}

}  // namespace

void CKHubInfo::ParsePorts(std::string text, bool interfaceOnly) {
  char id[16];
  std::snprintf(id, sizeof id, "%04X", LeadingNumber(SplitToken(text, '/')));
  hubId = id;
  for (int32_t i = 0;; ++i) {
    std::string name = SplitToken(text, '.');
    std::string portState = SplitToken(text, '/');
    if (portState == "C" && (!interfaceOnly || name == "-")) {
      portName = name;
      portIndex = i;
      portDigit = PortDigit(i);
      state = "C";
      connected = true;
      break;
    }
    if (text.empty()) break;
  }
  parsed = true;
}

void CKHubInfo::Parse(std::string text) { ParsePorts(std::move(text), false); }

void CCiKHubInfo::Parse(std::string text) { ParsePorts(std::move(text), true); }

bool CKHubPathInfo::Parse(const std::string& text, const std::string& keyText,
                          const std::string& deviceTypeText, const std::string& table,
                          const std::string& nameText) {
  std::string masterPart = text;
  std::string slavePart = text;
  if (const size_t at = text.find(';'); at != std::string::npos) {
    masterPart = text.substr(0, at);
    slavePart = text.substr(at + 1);
  }
  if (SplitToken(masterPart, '.') == "M") {
    master.Parse(masterPart);
    masterInterface.Parse(masterPart);
  }
  if (SplitToken(slavePart, '.') == "S") slave.Parse(slavePart);
  key = keyText;
  deviceType = deviceTypeText;
  tableText = table;
  name = nameText;
  return true;
}

bool CKHubPathInfo::operator<(const CKHubPathInfo& other) const {
  return master.portDigit + slave.portDigit < other.master.portDigit + other.slave.portDigit;
}

int CKHubConnectInfo::Sort() {
  if (m_paths.empty()) return 0;
  m_sorted = m_paths;
  std::sort(m_sorted.begin(), m_sorted.end());
  return 1;
}

void CKHubConnectInfo::Add(int32_t node, const std::string& text, const std::string& key,
                           const std::string& deviceType, const std::string& tableText,
                           const std::string& name) {
  CKHubPathInfo path;
  path.Parse(text, key, deviceType, tableText, name);
  m_paths.push_back(std::move(path));
  m_nodeKeys.emplace(node, key);
}

void CKHubConnectInfo::Clear() {
  m_paths.clear();
  m_sorted.clear();
}

const CKHubPathInfo* CKHubConnectInfo::PathOf(int32_t node, bool& hasKey) const {
  const auto key = m_nodeKeys.find(node);
  hasKey = key != m_nodeKeys.end();
  if (!hasKey) return nullptr;
  for (const CKHubPathInfo& path : m_paths)
    if (path.key == key->second) return &path;
  return nullptr;
}

int CKHubConnectInfo::IsMasterConnected(int32_t node) const {
  bool hasKey = false;
  const CKHubPathInfo* path = PathOf(node, hasKey);
  if (!hasKey) return -1;
  return path && path->master.IsConnected() ? 1 : 0;
}

int CKHubConnectInfo::IsSlaveConnected(int32_t node) const {
  bool hasKey = false;
  const CKHubPathInfo* path = PathOf(node, hasKey);
  if (!hasKey) return -1;
  return path && path->slave.IsConnected() ? 1 : 0;
}

std::string CKHubConnectInfo::GetMasterHubId(int32_t node) const {
  bool hasKey = false;
  const CKHubPathInfo* path = PathOf(node, hasKey);
  return path ? path->master.hubId : std::string();
}

}  // namespace pelmora

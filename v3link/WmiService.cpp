#include "v3link/WmiService.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace v3link {

namespace {

bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The class of "SELECT * FROM <class>" (words in any case, blanks between them); empty for
// any other form.
std::string QueriedClass(const std::string& query) {
  std::istringstream words(query);
  std::string select, star, from, cls, rest;
  if (!(words >> select >> star >> from >> cls) || (words >> rest)) return {};
  if (!SameText(select, "SELECT") || star != "*" || !SameText(from, "FROM")) return {};
  return cls;
}

// The asked properties that `values` holds, in the asked order.
MapString Pick(const std::vector<std::pair<std::string, std::string>>& values,
               const std::vector<std::string>& properties) {
  MapString row;
  for (const std::string& name : properties)
    for (const auto& [have, value] : values)
      if (have == name) {
        row.emplace(name, value);  // a name asked twice keeps its first value
        break;
      }
  return row;
}

}  // namespace

WMIQueryResult::WMIQueryResult() { Clear(); }

void WMIQueryResult::Clear() {
  rows_.clear();
  rows_.emplace(kEmptyKey, MapString());
}

void WMIQueryResult::SetRow(const std::string& key, const MapString& row) { rows_[key] = row; }

const MapString& WMIQueryResult::GetRow(const std::string& key) const {
  const auto found = rows_.find(key);
  return found != rows_.end() ? found->second : rows_.at(kEmptyKey);
}

std::vector<std::string> WMIQueryResult::GetKeys() const {
  std::vector<std::string> keys;
  keys.reserve(rows_.size());
  for (const auto& row : rows_) keys.push_back(row.first);
  return keys;
}

std::string WMIService::PortalText(const std::string& address, std::uint16_t port) {
  return address + ":" + std::to_string(port);
}

WMIService::WMIService(std::string program, std::string initiatorFile, std::chrono::milliseconds timeout)
    : tool_(std::move(program), timeout), initiatorFile_(std::move(initiatorFile)) {}

bool WMIService::Connect(const std::string& nameSpace) {
  if (IsConnected()) Disconnect();
  if (!SameText(nameSpace, kNamespace)) return false;
  namespace_ = nameSpace;
  return true;
}

void WMIService::Disconnect() { namespace_.clear(); }

bool WMIService::Query(const std::string& query, const std::vector<std::string>& properties,
                       WMIQueryResult& result) {
  result.Clear();
  if (!IsConnected()) return false;
  const std::string cls = QueriedClass(query);
  if (SameText(cls, kInitiatorClass)) {
    const std::string name = platform::iscsi::ReadInitiatorName(initiatorFile_);
    if (!name.empty()) result.SetRow(name, Pick({{"InitiatorName", name}}, properties));
    return true;
  }
  if (SameText(cls, kTargetClass)) {
    std::vector<platform::iscsi::DiscoveredTarget> targets;
    if (!tool_.ListTargets(targets).ok()) return false;
    for (const auto& target : targets) {
      const std::string portal = PortalText(target.address, target.port);
      result.SetRow(portal + " " + target.name,
                    Pick({{"TargetName", target.name}, {"DiscoveryMechanism", portal}}, properties));
    }
    return true;
  }
  if (SameText(cls, kSessionClass)) {
    std::vector<platform::iscsi::Session> sessions;
    if (!tool_.ListSessions(sessions).ok()) return false;
    for (const auto& session : sessions)
      result.SetRow(session.id, Pick({{"SessionId", session.id},
                                      {"TargetName", session.target},
                                      {"TargetPortal", PortalText(session.address, session.port)}},
                                     properties));
    return true;
  }
  return false;
}

}  // namespace v3link

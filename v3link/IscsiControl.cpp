#include "v3link/IscsiControl.h"

#include <algorithm>
#include <cctype>

namespace v3link {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

CiSCSIControl::CiSCSIControl()
    : CiSCSIControl(platform::iscsi::IscsiadmPath(), platform::iscsi::InitiatorNameFile()) {}

CiSCSIControl::CiSCSIControl(std::string program, std::string initiatorFile,
                             std::chrono::milliseconds timeout)
    : wmi_(program, std::move(initiatorFile), timeout), tool_(std::move(program), timeout) {
  wmi_.Connect(WMIService::kNamespace);
}

CiSCSIControl::~CiSCSIControl() {
  wmi_.Disconnect();
  sessions_.clear();
}

std::string CiSCSIControl::GetInitiatorName() {
  WMIQueryResult result;
  if (!wmi_.Query(std::string("SELECT * FROM ") + WMIService::kInitiatorClass, {"InitiatorName"}, result)) {
    failure_ = kQueryFailed;
    return {};
  }
  std::string name;
  for (const std::string& key : result.GetKeys()) {
    const MapString& row = result.GetRow(key);
    if (const auto found = row.find("InitiatorName"); found != row.end()) {
      name = found->second;
      break;
    }
  }
  if (name.empty()) failure_ = kNoInitiator;
  return name;
}

bool CiSCSIControl::FindSession(const std::string& address, std::string& cameraAddress,
                               std::string& targetName, std::string& sessionId) {
  failure_.clear();
  const auto found = sessions_.find(address);
  if (found == sessions_.end()) {
    failure_ = kNoRecord;
    return false;
  }
  cameraAddress = found->second.address;
  targetName = found->second.targetName;
  sessionId = found->second.sessionId;
  return true;
}

bool CiSCSIControl::LoginTarget(const std::string& address) {
  failure_.clear();
  if (GetInitiatorName().empty()) return false;
  std::vector<platform::iscsi::DiscoveredTarget> discovered;
  if (!tool_.Discover(address, discovered).ok()) {
    failure_ = kAddPortalFailed;
    return false;
  }
  const std::string portal = WMIService::PortalText(address, platform::iscsi::kPortalPort);
  WMIQueryResult targets;
  if (!wmi_.Query(std::string("SELECT * FROM ") + WMIService::kTargetClass, {"DiscoveryMechanism", "TargetName"},
                  targets)) {
    failure_ = kQueryFailed;  // the portal stays
    return false;
  }
  std::string targetName;
  for (const std::string& key : targets.GetKeys()) {
    const MapString& row = targets.GetRow(key);
    const auto through = row.find("DiscoveryMechanism");
    if (through == row.end() || through->second != portal) continue;
    if (const auto name = row.find("TargetName"); name != row.end()) targetName = name->second;
    break;
  }
  if (targetName.empty()) {
    LogoutTarget(address);
    failure_ = kNoTarget;
    return false;
  }
  if (!tool_.Login(targetName, address).ok()) {
    LogoutTarget(address);
    failure_ = kLoginFailed;
    return false;
  }
  WMIQueryResult sessions;
  if (!wmi_.Query(std::string("SELECT * FROM ") + WMIService::kSessionClass,
                  {"TargetName", "SessionId", "TargetPortal"}, sessions)) {
    LogoutTarget(address);
    failure_ = kQueryFailed;
    return false;
  }
  std::string sessionId;
  const std::string wanted = Lower(targetName);
  for (const std::string& key : sessions.GetKeys()) {
    const MapString& row = sessions.GetRow(key);
    const auto target = row.find("TargetName"), over = row.find("TargetPortal"), id = row.find("SessionId");
    if (target == row.end() || over == row.end() || id == row.end()) continue;
    if (Lower(target->second) == wanted && over->second == portal && !id->second.empty()) {
      sessionId = id->second;
      break;
    }
  }
  if (sessionId.empty()) {
    LogoutTarget(address);
    failure_ = kLoginFailed;
    return false;
  }
  sessions_.try_emplace(address, Record{address, targetName, sessionId});  // an earlier record stays
  return true;
}

bool CiSCSIControl::LogoutTarget(const std::string& address) {
  failure_.clear();
  if (GetInitiatorName().empty()) return false;
  std::string cameraAddress, targetName, sessionId;
  if (FindSession(address, cameraAddress, targetName, sessionId)) {
    if (!tool_.Logout(sessionId).ok()) {
      failure_ = kLogoutFailed;
      return false;
    }
    sessions_.erase(address);  // the session has ended, whatever becomes of the portal
  }
  failure_.clear();
  if (!tool_.DeletePortal(address).ok()) {
    failure_ = kRemovePortalFailed;
    return false;
  }
  return true;
}

}  // namespace v3link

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
    : tool_(std::move(program), timeout), initiatorFile_(std::move(initiatorFile)) {}

std::string CiSCSIControl::GetInitiatorName() {
  std::string name = platform::iscsi::ReadInitiatorName(initiatorFile_);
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
  std::vector<platform::iscsi::DiscoveredTarget> targets;
  if (!tool_.ListTargets(targets).ok()) {
    failure_ = kQueryFailed;  // the portal stays
    return false;
  }
  std::string targetName;
  for (const auto& target : targets)
    if (target.address == address && target.port == platform::iscsi::kPortalPort) {
      targetName = target.name;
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
  std::vector<platform::iscsi::Session> sessions;
  if (!tool_.ListSessions(sessions).ok()) {
    LogoutTarget(address);
    failure_ = kQueryFailed;
    return false;
  }
  std::string sessionId;
  const std::string wanted = Lower(targetName);
  for (const auto& session : sessions)
    if (Lower(session.target) == wanted && session.address == address && !session.id.empty()) {
      sessionId = session.id;
      break;
    }
  if (sessionId.empty()) {
    LogoutTarget(address);
    failure_ = kLoginFailed;
    return false;
  }
  sessions_.insert_or_assign(address, Record{address, targetName, sessionId});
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

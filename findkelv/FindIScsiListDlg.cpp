#include "findkelv/FindIScsiListDlg.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

#include "ulvolib/Utility/DebugOutput.h"

namespace findkelv {

namespace {

std::string TrimmedPortalText(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

CFindIScsiListDlg::CFindIScsiListDlg(CFindOwner& owner, CEchoService& echo)
    : CFindTcpListDlg(owner, echo, kControlPort, kConnectionKind) {}

CFindIScsiListDlg::~CFindIScsiListDlg() { RemoveTargetPortals(); }

void CFindIScsiListDlg::Search() {
  if (!SweepAddresses()) return;  // stopped
  if (TableFormOf() != kExtendedTable) {
    // An answer is all a simple table asks for.
    for (FindEntry& entry : Entries())
      if (entry.state == -1) entry.state = 1;
    Finish();
    return;
  }
  AddTargetPortals();
  const bool scanned = scan_.ScanPorts(*this, kIdStart);
  // The portals go again whether or not the scan was stopped.
  RemoveTargetPortals();
  if (!scanned) return;
  Finish();
}

int16_t CFindIScsiListDlg::CheckDevice(void* record, int32_t targetId) {
  return IdentifyScsiCamera(scan_, *static_cast<FindDeviceEx*>(record), targetId, true);
}

bool CFindIScsiListDlg::ListKnownPortals(std::vector<std::string>& known) {
  known.clear();
  std::vector<platform::iscsi::DiscoveredTarget> targets;
  const platform::iscsi::RunResult listed = tool_.ListTargets(targets);
  if (!listed.ok()) {
    ulvo::DebugOutput("CFindIScsiListDlg: targets not listed: %s\n", platform::iscsi::Describe(listed).c_str());
    return false;
  }
  std::vector<platform::iscsi::Session> sessions;
  const platform::iscsi::RunResult sessionsListed = tool_.ListSessions(sessions);
  if (!sessionsListed.ok()) {
    ulvo::DebugOutput("CFindIScsiListDlg: sessions not listed: %s\n",
                      platform::iscsi::Describe(sessionsListed).c_str());
    return false;
  }
  for (const auto& target : targets) known.push_back(target.address);
  for (const auto& session : sessions) known.push_back(session.address);
  return true;
}

void CFindIScsiListDlg::AddTargetPortals() {
  const uint32_t delayMs = scan_.ReadIscsiRegDelay();
  std::vector<std::string> known;
  // Without knowing which portals exist, none is registered: the search could not tell its own
  // from the others when it removes them.
  bool listed = false;
  for (const auto& [address, position] : BuildAddressMap()) {
    if (Entries()[position].state != -1) continue;
    const std::string portal = TrimmedPortalText(address);
    if (portal.empty()) continue;
    // Only dotted IPv4 addresses go to the initiator tool.
    if (!platform::iscsi::IsIpv4Address(portal)) continue;
    if (!listed) {
      if (!ListKnownPortals(known)) return;
      listed = true;
    }
    if (std::find(known.begin(), known.end(), portal) != known.end()) continue;
    added_.push_back(portal);
    if (!iscsi_.LoginTarget(portal))
      ulvo::DebugOutput("CFindIScsiListDlg: portal %s not registered: %s\n", portal.c_str(),
                        iscsi_.LastFailure().c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
  }
}

void CFindIScsiListDlg::RemoveTargetPortals() {
  for (const std::string& portal : added_)
    if (!iscsi_.LogoutTarget(portal))
      ulvo::DebugOutput("CFindIScsiListDlg: portal %s not removed: %s\n", portal.c_str(),
                        iscsi_.LastFailure().c_str());
  added_.clear();
}

}  // namespace findkelv

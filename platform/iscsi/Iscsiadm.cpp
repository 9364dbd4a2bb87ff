#include "platform/iscsi/Iscsiadm.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/services/RunTool.h"

namespace platform::iscsi {

namespace {

constexpr std::size_t kMaxInitiatorFile = 64 * 1024;

std::string Portal(const std::string& address) { return address + ":" + std::to_string(kPortalPort); }

RunResult Refused() {
  RunResult result;
  result.error = RunError::kInvalidItem;
  return result;
}

}  // namespace

std::string InitiatorNameFile() {
  const char* named = std::getenv("TORMAVEX_ISCSI_INITIATOR_FILE");
  return named != nullptr && *named != '\0' ? named : "/etc/iscsi/initiatorname.iscsi";
}

std::string ReadInitiatorName(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string text(kMaxInitiatorFile, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return ParseInitiatorName(text);
}

std::string IscsiadmPath() {
  return platform::services::FindTool("TORMAVEX_ISCSIADM",
                                      {"/usr/sbin/iscsiadm", "/sbin/iscsiadm", "/usr/bin/iscsiadm"});
}

std::vector<std::string> DiscoveryArguments(const std::string& address) {
  return {"-m", "discovery", "-t", "sendtargets", "-p", Portal(address)};
}
std::vector<std::string> ListTargetsArguments() { return {"-m", "node"}; }
std::vector<std::string> LoginArguments(const std::string& target, const std::string& address) {
  return {"-m", "node", "-T", target, "-p", Portal(address), "--login"};
}
std::vector<std::string> ListSessionsArguments() { return {"-m", "session"}; }
std::vector<std::string> LogoutArguments(const std::string& sessionId) {
  return {"-m", "session", "-r", sessionId, "-u"};
}
std::vector<std::string> DeletePortalArguments(const std::string& address) {
  return {"-m", "discoverydb", "-t", "sendtargets", "-p", Portal(address), "-o", "delete"};
}

std::string Describe(const RunResult& result) {
  switch (result.error) {
    case RunError::kNone:
      return "iscsiadm succeeded";
    case RunError::kInvalidItem:
      return "iscsiadm not run: an address, target name or session id is not valid";
    case RunError::kNoProgram:
      return "iscsiadm is not installed";
    case RunError::kNotStarted:
      return "iscsiadm could not be started";
    case RunError::kTimedOut:
      return "iscsiadm did not end in time";
    case RunError::kExitStatus:
      return "iscsiadm ended with status " + std::to_string(result.exitStatus);
  }
  return "iscsiadm failed";
}

Iscsiadm::Iscsiadm(std::string program, std::chrono::milliseconds timeout)
    : program(std::move(program)), timeout(timeout) {}

RunResult Iscsiadm::Run(const std::vector<std::string>& arguments, bool listing) {
  RunResult result;
  if (program.empty() || program.front() != '/') {
    result.error = RunError::kNoProgram;
    return result;
  }
  const platform::services::ToolResult run = platform::services::RunTool(program, arguments, timeout);
  result.exitStatus = run.exitStatus;
  result.output = run.output;
  if (!run.started)
    result.error = RunError::kNotStarted;
  else if (run.timedOut)
    result.error = RunError::kTimedOut;
  else if (run.exitStatus != 0 && !(listing && run.exitStatus == kExitNothingFound))
    result.error = RunError::kExitStatus;
  return result;
}

RunResult Iscsiadm::Discover(const std::string& address, std::vector<DiscoveredTarget>& found) {
  found.clear();
  if (!IsIpv4Address(address)) return Refused();
  RunResult result = Run(DiscoveryArguments(address), false);
  if (result.ok()) found = ParseTargetList(result.output);
  return result;
}

RunResult Iscsiadm::ListTargets(std::vector<DiscoveredTarget>& found) {
  found.clear();
  RunResult result = Run(ListTargetsArguments(), true);
  if (result.ok() && result.exitStatus == 0) found = ParseTargetList(result.output);
  return result;
}

RunResult Iscsiadm::Login(const std::string& target, const std::string& address) {
  if (!IsIqnName(target) || !IsIpv4Address(address)) return Refused();
  return Run(LoginArguments(target, address), false);
}

RunResult Iscsiadm::ListSessions(std::vector<Session>& sessions) {
  sessions.clear();
  RunResult result = Run(ListSessionsArguments(), true);
  if (result.ok() && result.exitStatus == 0) sessions = ParseSessionList(result.output);
  return result;
}

RunResult Iscsiadm::Logout(const std::string& sessionId) {
  if (!IsSessionId(sessionId)) return Refused();
  return Run(LogoutArguments(sessionId), false);
}

RunResult Iscsiadm::DeletePortal(const std::string& address) {
  if (!IsIpv4Address(address)) return Refused();
  return Run(DeletePortalArguments(address), false);
}

}  // namespace platform::iscsi

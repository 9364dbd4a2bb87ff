#include "platform/services/services.h"

#include <cctype>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/services/RunTool.h"

namespace platform::services {

bool IsValidServiceName(std::string_view name) {
  if (name.empty() || name.size() > kMaxServiceName || name.front() == '-') return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || !(std::isalnum(u) || c == ':' || c == '_' || c == '.' || c == '@' || c == '-'))
      return false;
  }
  return true;
}

std::string SystemctlPath() {
  return FindTool("TORMAVEX_SYSTEMCTL", {"/usr/bin/systemctl", "/bin/systemctl"});
}

bool QueryService(const std::string& name, ServiceState& state) {
  if (!IsValidServiceName(name)) return false;
  const std::string tool = SystemctlPath();
  if (tool.empty()) return false;
  const ToolResult r =
      RunTool(tool, {"show", "--property=LoadState", "--property=ActiveState", "--", name});
  if (!r.succeeded()) return false;
  std::string load, active;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("LoadState=", 0) == 0) load = line.substr(10);
    if (line.rfind("ActiveState=", 0) == 0) active = line.substr(12);
  }
  if (load.empty() || active.empty() || load == "not-found" || load == "bad-setting" ||
      load == "error")
    return false;
  if (active == "active")
    state = ServiceState::Running;
  else if (active == "inactive" || active == "failed")
    state = ServiceState::Stopped;
  else
    state = ServiceState::Other;
  return true;
}

bool RequestStop(const std::string& name) {
  if (!IsValidServiceName(name)) return false;
  const std::string tool = SystemctlPath();
  if (tool.empty()) return false;
  return RunTool(tool, {"stop", "--no-block", "--", name}).succeeded();
}

int IsServiceRunning(const std::string& name) {
  ServiceState state;
  if (!QueryService(name, state)) return -1;
  return state == ServiceState::Running ? 1 : 0;
}

int StopService(const std::string& name, const SleepFunction& sleep) {
  if (!RequestStop(name)) return -1;
  for (int i = 0; i < kStopPolls; ++i) {
    ServiceState state;
    if (QueryService(name, state) && state == ServiceState::Stopped) return 0;
    if (sleep)
      sleep(kStopPollInterval);
    else
      std::this_thread::sleep_for(kStopPollInterval);
  }
  return -1;
}

}  // namespace platform::services

#include "netconfig/nyvanet/InterfaceMtu.h"

#include <cctype>

#include "platform/services/RunTool.h"

namespace nyvanet {

bool IsValidInterfaceName(std::string_view name) {
  if (name.empty() || name.size() > kMaxInterfaceName || name.front() == '-' || name == "." ||
      name == "..")
    return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || !(std::isalnum(u) || c == '_' || c == '.' || c == '@' || c == '-')) return false;
  }
  return true;
}

std::string IpToolPath() {
  return platform::services::FindTool("TORMAVEX_IP", {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"});
}

MtuResult SetInterfaceMtu(const std::string& name, int mtu, std::string& message) {
  if (!IsValidInterfaceName(name)) return MtuResult::NameRefused;
  const std::string tool = IpToolPath();
  if (tool.empty()) return MtuResult::ToolMissing;
  const auto r = platform::services::RunTool(
      tool, {"link", "set", "dev", name, "mtu", std::to_string(mtu)});
  if (r.succeeded()) return MtuResult::Set;
  if (!r.started) return MtuResult::ToolMissing;
  message = r.errors.empty() ? r.output : r.errors;
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  if (message.empty())
    message = r.timedOut ? "ip did not finish" : "ip ended with status " + std::to_string(r.exitStatus);
  return MtuResult::ToolFailed;
}

}  // namespace nyvanet

#pragma once
// Setting an adapter's MTU with `ip link set dev <name> mtu <n>`, ip started by absolute path
// (TORMAVEX_IP, else the system's) after the name has been checked. The change lasts until the
// system's own network configuration sets the MTU again, and needs the network-administration
// right.

#include <string>
#include <string_view>

namespace nyvanet {

inline constexpr std::size_t kMaxInterfaceName = 15;

// 1 to 15 bytes of letters, digits and "_.@-", not beginning with '-', not "." or "..".
bool IsValidInterfaceName(std::string_view name);
std::string IpToolPath();

enum class MtuResult { Set, NameRefused, ToolMissing, ToolFailed };
// Sets the MTU; on ToolFailed `message` holds the tool's own message (or its exit status).
MtuResult SetInterfaceMtu(const std::string& name, int mtu, std::string& message);

}  // namespace nyvanet

// The machine's adapters: names, hardware and IPv4 addresses from platform/net, the driver and
// MTU from sysfs, the default gateway from the kernel's route table. The loopback interface is no
// network adapter and is left out.
#include <arpa/inet.h>
#include <net/if.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "netconfig/adapters/AdapterMap.h"
#include "platform/net/Adapters.h"

namespace netconfig {
namespace {

constexpr std::size_t kMaxRouteLines = 4096;
constexpr std::size_t kMaxRouteLine = 512;

std::string Dotted(uint32_t hostOrder) {
  in_addr a{};
  a.s_addr = htonl(hostOrder);
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &a, text, sizeof text);
  return text;
}

std::string DriverOf(const std::string& name) {
  char target[512];
  const std::string link = "/sys/class/net/" + name + "/device/driver";
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  if (n <= 0) return {};
  target[n] = 0;
  const std::string path(target);
  return path.substr(path.rfind('/') + 1);
}

bool IsLoopback(const std::string& name) {
  std::ifstream in("/sys/class/net/" + name + "/flags");
  unsigned long flags = 0;
  return (in >> std::hex >> flags) && (flags & IFF_LOOPBACK) != 0;
}

int32_t MtuOf(const std::string& name) {
  std::ifstream in("/sys/class/net/" + name + "/mtu");
  long mtu = -1;
  if (!(in >> mtu) || mtu <= 0 || mtu > 0x7fffffff) return -1;
  return static_cast<int32_t>(mtu);
}

// Default gateway of `name` from /proc/net/route (destination 0, gateway flag), or empty.
std::string GatewayOf(const std::string& name) {
  std::ifstream in("/proc/net/route");
  std::string line;
  std::size_t lines = 0;
  while (std::getline(in, line) && ++lines <= kMaxRouteLines) {
    if (line.size() > kMaxRouteLine) continue;
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags;
    if (!(fields >> iface >> destination >> gateway >> flags) || iface != name) continue;
    char* end = nullptr;
    const unsigned long dest = std::strtoul(destination.c_str(), &end, 16);
    if (*end || dest != 0) continue;
    const unsigned long gw = std::strtoul(gateway.c_str(), &end, 16);
    if (*end || gw == 0 || gw > 0xffffffffUL) continue;
    const unsigned long f = std::strtoul(flags.c_str(), &end, 16);
    if (*end || !(f & 0x2)) continue;  // RTF_GATEWAY
    in_addr a{};
    a.s_addr = static_cast<uint32_t>(gw);  // the table holds network byte order as host hex
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
  }
  return {};
}

}  // namespace

std::optional<std::vector<AdapterRecord>> ReadLiveAdapters() {
  std::vector<AdapterRecord> out;
  for (const auto& a : platform::net::ListAdapters()) {
    if (IsLoopback(a.name)) continue;
    AdapterRecord r;
    r.name = a.name;
    const std::string driver = DriverOf(a.name);
    r.description = driver.empty() ? a.name : a.name + " (" + driver + ")";
    r.hardware = a.hardware;
    for (const auto& address : a.addresses) r.ipAddresses.push_back(Dotted(address.address));
    if (!a.addresses.empty()) r.subnetMask = Dotted(a.addresses.front().mask);
    r.gateway = GatewayOf(a.name);
    r.mtu = MtuOf(a.name);
    out.push_back(std::move(r));
  }
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace netconfig

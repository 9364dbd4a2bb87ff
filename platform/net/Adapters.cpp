#include "platform/net/Adapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if_arp.h>
#include <netinet/in.h>

#include <cstdio>

namespace platform::net {

namespace {

AdapterInfo& AdapterNamed(std::vector<AdapterInfo>& list, const char* name) {
  for (AdapterInfo& a : list)
    if (a.name == name) return a;
  list.push_back(AdapterInfo{name, {}, false, {}});
  return list.back();
}

}  // namespace

std::vector<AdapterInfo> ListAdapters() {
  std::vector<AdapterInfo> list;
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return list;
  for (ifaddrs* p = all; p != nullptr; p = p->ifa_next) {
    if (p->ifa_name == nullptr || p->ifa_addr == nullptr) continue;
    if (p->ifa_addr->sa_family == AF_PACKET) {
      AdapterInfo& a = AdapterNamed(list, p->ifa_name);
      const auto* ll = reinterpret_cast<const sockaddr_ll*>(p->ifa_addr);
      a.hardware.assign(ll->sll_addr, ll->sll_addr + (ll->sll_halen <= 8 ? ll->sll_halen : 8));
      a.ethernet = ll->sll_hatype == ARPHRD_ETHER;
    } else if (p->ifa_addr->sa_family == AF_INET) {
      AdapterInfo& a = AdapterNamed(list, p->ifa_name);
      AdapterAddress address;
      address.address = ntohl(reinterpret_cast<const sockaddr_in*>(p->ifa_addr)->sin_addr.s_addr);
      if (p->ifa_netmask != nullptr)
        address.mask =
            ntohl(reinterpret_cast<const sockaddr_in*>(p->ifa_netmask)->sin_addr.s_addr);
      a.addresses.push_back(address);
    }
  }
  freeifaddrs(all);
  return list;
}

std::string HardwareAddressText(const std::vector<uint8_t>& hardware) {
  std::string text;
  char pair[4];
  for (size_t i = 0; i < hardware.size(); ++i) {
    std::snprintf(pair, sizeof pair, i + 1 < hardware.size() ? "%02X-" : "%02X", hardware[i]);
    text += pair;
  }
  return text;
}

}  // namespace platform::net

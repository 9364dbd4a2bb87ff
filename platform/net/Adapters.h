#pragma once
// The machine's network adapters and their IPv4 addresses, as the camera search chooses its
// broadcast targets from them.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::net {

struct AdapterAddress {
  uint32_t address = 0;  // host byte order
  uint32_t mask = 0;
};

struct AdapterInfo {
  std::string name;                // interface name
  std::vector<uint8_t> hardware;   // hardware address (empty when it has none)
  bool ethernet = false;           // an Ethernet adapter (not loopback or a tunnel)
  std::vector<AdapterAddress> addresses;
};

// Adapters in the system's order (getifaddrs); empty when the list cannot be read.
std::vector<AdapterInfo> ListAdapters();

// Hardware address as upper-case hexadecimal pairs joined by '-' ("00-1B-21-0A-0B-0C").
std::string HardwareAddressText(const std::vector<uint8_t>& hardware);

// Directed broadcast of an address: address OR NOT mask.
inline uint32_t DirectedBroadcast(const AdapterAddress& a) { return a.address | ~a.mask; }

}  // namespace platform::net

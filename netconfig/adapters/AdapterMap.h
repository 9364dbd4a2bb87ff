#pragma once
// The adapter map (adapter name to description, ordered byte-wise by name) and the adapter list
// of this process. Both are built on first use and then kept for the life of the process (as the
// network tools expect); tests install their own source and rebuild.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace netconfig {

// One adapter as the network tools see it.
struct AdapterRecord {
  std::string name;                      // interface name ("eth0")
  std::string description;               // "eth0 (e1000e)": name and driver
  std::vector<uint8_t> hardware;         // hardware address bytes
  std::vector<std::string> ipAddresses;  // IPv4 addresses as dotted text, system order
  std::string subnetMask;                // of the first address
  std::string gateway;                   // default gateway through this adapter, or empty
  int32_t mtu = -1;                      // current MTU, -1 unknown
};

using AdapterMap = std::map<std::string, std::string>;
// Where the adapter list comes from; none means the list could not be read.
using AdapterSource = std::function<std::optional<std::vector<AdapterRecord>>()>;

// The machine's adapters (platform/net, sysfs, the kernel's route table).
std::optional<std::vector<AdapterRecord>> ReadLiveAdapters();

// Replaces the source (an empty function: the live one) and forgets the list and the map, so the
// next use builds them again. For tests.
void SetAdapterSource(AdapterSource source);

// The registry key whose subkeys (ServiceName, Description) also name adapters.
inline constexpr char kNetworkCardsKey[] =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";
inline constexpr std::size_t kRegistryTextSize = 260;

// Reads the source and refills the map (the list's adapters, then the NetworkCards entries whose
// names are new). None when the source fails; the map is then untouched.
std::optional<std::vector<AdapterRecord>> BuildAdapterMap();
// True when the adapter list exists (built now if needed).
bool EnsureAdapterMap();
// Inserts every entry of the map into `target` (existing keys stay); false when there is no list.
bool CopyAdapterMap(AdapterMap& target);
// Forgets the list; true.
bool ReleaseAdapterList();
// The adapter list, or null when it does not exist.
const std::vector<AdapterRecord>* AdapterList();

// The hardware address of the first adapter in the list that carries `ipAddress`, searched only
// when some map entry's description equals `description`. `*size` is the buffer's size; the
// text needs 3 bytes per address byte (18 for six). A size below 18 becomes 18 and gives false;
// a size below what the found address needs gets nothing, becomes that size and gives false.
bool FindAdapterMac(const char* description, const char* ipAddress, char* buffer, uint32_t* size);
// "%.2X-" per byte, "%.2X" for the last.
std::string FormatMacAddress(const AdapterRecord& record);

// The map entry's name whose description equals `description`, or empty.
std::string AdapterNameOf(const std::string& description);

}  // namespace netconfig

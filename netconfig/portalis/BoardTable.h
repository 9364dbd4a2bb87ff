#pragma once
// The board table of Portalis: one record per adapter, built from the adapter map (or, when the
// adapter list cannot be read, from the NetworkCards entries of the registry store) with the
// tuning values of each adapter's Interfaces key.

#include <cstdint>
#include <string>
#include <vector>

namespace portalis {

inline constexpr char kInterfacesKey[] =
    "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\";
inline constexpr char kParametersKey[] = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\";

struct NicBoardRecord {
  std::string keyPath;
  std::string description;
  int32_t tcpDelAckTicks = -1;
  int32_t tcpAckFrequency = -1;
  std::string ipAddress;
  std::string subnetMask;
  std::string defaultGateway;
  int32_t mtu = -1;
};

std::vector<NicBoardRecord>& BoardTable();

void LoadBoardTable();
void AddBoardRecord(const std::string& name, const std::string& description);
void LoadBoardTableFromNetworkCards();
void ClearBoardTable();
// Writes (or with -1 deletes) a 4-byte value of the board's key, making the key when it is
// missing (a missing key holds no value to delete): 0 or the store's status.
int32_t WriteInterfaceValue(int16_t id, const char* valueName, int16_t value);

}  // namespace portalis

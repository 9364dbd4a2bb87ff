#include "netconfig/portalis/BoardTable.h"

#include <cstring>

#include "netconfig/adapters/AdapterMap.h"
#include "platform/registry/registry.h"

namespace portalis {
namespace reg = platform::registry;

namespace {

// A 4-byte value read without a type check; false when it cannot be read.
bool ReadNumber(const reg::Key& key, const char* name, int32_t& out) {
  uint8_t data[4];
  uint32_t size = sizeof data;
  reg::ValueType type;
  if (key.queryValue(name, &type, data, &size) != reg::kSuccess || size != 4) return false;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | data[i];
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

std::vector<NicBoardRecord>& BoardTable() {
  static std::vector<NicBoardRecord> table;
  return table;
}

void AddBoardRecord(const std::string& name, const std::string& description) {
  NicBoardRecord r;
  r.keyPath = kInterfacesKey + name;
  r.description = description;
  reg::Key key;
  if (reg::openKey(reg::Root::LocalMachine, r.keyPath, reg::Access::Read, key) == reg::kSuccess) {
    ReadNumber(key, "TcpDelAckTicks", r.tcpDelAckTicks);
    ReadNumber(key, "TcpAckFrequency", r.tcpAckFrequency);
    ReadNumber(key, "MTU", r.mtu);
  }
  // The addresses are those the adapter has now.
  if (const auto* list = netconfig::AdapterList()) {
    for (const auto& a : *list) {
      if (a.name != name) continue;
      if (!a.ipAddresses.empty()) r.ipAddress = a.ipAddresses.front();
      r.subnetMask = a.subnetMask;
      r.defaultGateway = a.gateway;
      break;
    }
  }
  BoardTable().push_back(std::move(r));
}

void LoadBoardTableFromNetworkCards() {
  reg::Key cards;
  if (reg::openKey(reg::Root::LocalMachine, netconfig::kNetworkCardsKey, reg::Access::Read, cards) !=
      reg::kSuccess)
    return;
  std::vector<std::string> names;
  cards.subKeyNames(names);
  for (const std::string& n : names) {
    reg::Key card;
    if (reg::openKey(reg::Root::LocalMachine, std::string(netconfig::kNetworkCardsKey) + "\\" + n,
                     reg::Access::Read, card) != reg::kSuccess)
      continue;
    std::string service, description;
    // An entry whose values cannot be read is no board.
    if (card.getString("ServiceName", service) != reg::kSuccess ||
        card.getString("Description", description) != reg::kSuccess)
      continue;
    if (service.size() >= netconfig::kRegistryTextSize) service.resize(netconfig::kRegistryTextSize - 1);
    if (description.size() >= netconfig::kRegistryTextSize)
      description.resize(netconfig::kRegistryTextSize - 1);
    AddBoardRecord(service, description);
  }
}

void LoadBoardTable() {
  netconfig::AdapterMap map;
  if (netconfig::CopyAdapterMap(map)) {
    for (const auto& [name, description] : map) AddBoardRecord(name, description);
  } else {
    LoadBoardTableFromNetworkCards();
  }
}

void ClearBoardTable() {
  BoardTable().clear();
  netconfig::ReleaseAdapterList();
}

int32_t WriteInterfaceValue(int16_t id, const char* valueName, int16_t value) {
  auto& table = BoardTable();
  if (id < 0 || static_cast<size_t>(id) >= table.size()) return -2;
  reg::Key key;
  const std::string& path = table[static_cast<size_t>(id)].keyPath;
  reg::Status open = reg::openKey(reg::Root::LocalMachine, path, reg::Access::ReadWrite, key);
  // Nothing on this system makes an interface's key: a value is the first thing it holds, and a
  // value to delete from a key that is not there is gone already.
  if (open == reg::kFileNotFound) {
    if (value == -1) return 0;
    open = reg::createKey(reg::Root::LocalMachine, path, key);
  }
  if (open != reg::kSuccess) return static_cast<int32_t>(open);
  if (value == -1) return static_cast<int32_t>(key.deleteValue(valueName));
  return static_cast<int32_t>(key.setDword(valueName, static_cast<uint32_t>(static_cast<int32_t>(value))));
}

}  // namespace portalis

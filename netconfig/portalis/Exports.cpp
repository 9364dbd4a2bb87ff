// The exported calls of Portalis over the board table.
#include <cstring>

#include "netconfig/portalis/BoardTable.h"
#include "netconfig/portalis/Portalis.h"
#include "platform/dynlib/dynlib.h"
#include "platform/registry/registry.h"

TORMAVEX_LIBRARY_VERSION("1.0.0.0")

namespace portalis {
namespace {
namespace reg = platform::registry;

NicBoardRecord* Board(int16_t id) {
  auto& table = BoardTable();
  if (id < 0 || static_cast<size_t>(id) >= table.size()) return nullptr;
  return &table[static_cast<size_t>(id)];
}

uint16_t Needed(const std::string& text) { return static_cast<uint16_t>(text.size() + 1); }

void CopyText(const std::string& text, char* buffer, uint16_t capacity, uint16_t& needed) {
  if (buffer && capacity >= text.size() + 1) std::memcpy(buffer, text.c_str(), text.size() + 1);
  needed = Needed(text);
}

int32_t FillList(int16_t* values, uint32_t size, uint32_t* needed, bool ids) {
  const auto& table = BoardTable();
  for (size_t i = 0; i < table.size(); ++i)
    if (values && size >= 2 * (i + 1))
      values[i] = ids ? static_cast<int16_t>(i) : static_cast<int16_t>(table[i].tcpDelAckTicks);
  if (needed) *needed = static_cast<uint32_t>(2 * table.size());
  return static_cast<int32_t>(table.size());
}

}  // namespace
}  // namespace portalis

using portalis::Board;
using portalis::BoardTable;

extern "C" {

int32_t GetNicBoardID(int16_t* ids, uint32_t size, uint32_t* needed) {
  return portalis::FillList(ids, size, needed, true);
}

int16_t GetNicBoardInfo(int16_t id, NicBoardInfo* info) {
  const auto* b = Board(id);
  if (!b) return -2;
  if (!info || info->size < sizeof(NicBoardInfo) || info->version < NIC_BOARD_INFO_VERSION) return -3;
  portalis::CopyText(b->description, info->name, info->nameCapacity, info->nameNeeded);
  portalis::CopyText(b->ipAddress, info->ipAddress, info->ipCapacity, info->ipNeeded);
  portalis::CopyText(b->subnetMask, info->subnetMask, info->maskCapacity, info->maskNeeded);
  portalis::CopyText(b->defaultGateway, info->gateway, info->gatewayCapacity, info->gatewayNeeded);
  info->mtu = b->mtu;
  return 0;
}

int32_t GetNicBoardName(char* buffer, uint32_t size, uint32_t* needed) {
  const auto& table = BoardTable();
  uint64_t offset = 0;
  for (const auto& b : table) {
    const uint64_t length = b.description.size();
    if (buffer && size >= offset + length + 2) {
      std::memcpy(buffer + offset, b.description.c_str(), length + 1);
      buffer[offset + length + 1] = 0;
    }
    offset += length + 1;
  }
  if (needed) *needed = static_cast<uint32_t>(offset + 1);
  return static_cast<int32_t>(table.size());
}

int16_t GetNicBoardTcpDelAckTicks(int16_t id) {
  const auto* b = Board(id);
  return b ? static_cast<int16_t>(b->tcpDelAckTicks) : -2;
}

int16_t GetNicTcpAckFrequency(int16_t id) {
  const auto* b = Board(id);
  return b ? static_cast<int16_t>(b->tcpAckFrequency) : -2;
}

int16_t GetNicBoardMTU(int16_t id) {
  const auto* b = Board(id);
  return b ? static_cast<int16_t>(b->mtu) : -2;
}

int32_t GetNicBoardDelAckTicks(int16_t* values, uint32_t size, uint32_t* needed) {
  return portalis::FillList(values, size, needed, false);
}

int32_t SetNicBoardTcpDelAckTicks(int16_t id, int16_t value) {
  auto* b = Board(id);
  if (!b || b->tcpDelAckTicks == value) return -2;
  const int32_t result = portalis::WriteInterfaceValue(id, "TcpDelAckTicks", value);
  if (result == 0) b->tcpDelAckTicks = value;
  return result;
}

int32_t SetNicTcpAckFrequency(int16_t id, int16_t value) {
  auto* b = Board(id);
  if (!b) return -2;
  if (b->tcpAckFrequency == value) return 0;
  const int32_t result = portalis::WriteInterfaceValue(id, "TcpAckFrequency", value);
  if (result == 0) b->tcpAckFrequency = value;
  return result;
}

int32_t SetNicBoardMTU(int16_t id, int16_t value) {
  auto* b = Board(id);
  if (!b) return -2;
  if (b->mtu != value) {
    portalis::WriteInterfaceValue(id, "MTU", value);
    b->mtu = value;
  }
  return 0;
}

int32_t DelNicBoardTcpDelAckTicks(int16_t id) {
  const auto* b = Board(id);
  if (!b) return -2;
  portalis::reg::Key key;
  const auto open = portalis::reg::openKey(portalis::reg::Root::LocalMachine, b->keyPath,
                                           portalis::reg::Access::ReadWrite, key);
  if (open != portalis::reg::kSuccess) return static_cast<int32_t>(open);
  return static_cast<int32_t>(key.deleteValue("TcpDelAckTicks"));
}

int32_t SetNicBoardDelAckTicks(const int16_t* values, uint32_t size) {
  auto& table = BoardTable();
  if (size / 2 < table.size()) return 0;
  int32_t result = 0;
  if (!values) return result;
  for (size_t i = 0; i < table.size(); ++i) {
    if (values[i] == table[i].tcpDelAckTicks) continue;
    portalis::reg::Key key;
    if (portalis::reg::openKey(portalis::reg::Root::LocalMachine, table[i].keyPath,
                               portalis::reg::Access::ReadWrite, key) == portalis::reg::kSuccess) {
      if (values[i] == -1)
        key.deleteValue("TcpDelAckTicks");
      else
        key.setDword("TcpDelAckTicks", static_cast<uint32_t>(static_cast<int32_t>(values[i])));
      result = -1;
    }
    table[i].tcpDelAckTicks = values[i];
  }
  return result;
}

int32_t GetEnablePMTUDiscovery(int32_t* value) {
  if (value) *value = -1;
  portalis::reg::Key key;
  const auto open = portalis::reg::openKey(portalis::reg::Root::LocalMachine, portalis::kParametersKey,
                                           portalis::reg::Access::Read, key);
  if (open != portalis::reg::kSuccess) return static_cast<int32_t>(open);
  uint32_t v = 0;
  if (value && key.getDword("EnablePMTUDiscovery", v) == portalis::reg::kSuccess)
    *value = static_cast<int32_t>(v);
  return 0;
}

int32_t SetEnablePMTUDiscovery(int32_t value) {
  portalis::reg::Key key;
  const auto open = portalis::reg::openKey(portalis::reg::Root::LocalMachine, portalis::kParametersKey,
                                           portalis::reg::Access::ReadWrite, key);
  if (open != portalis::reg::kSuccess) return static_cast<int32_t>(open);
  if (value == -1)
    key.deleteValue("EnablePMTUDiscovery");
  else
    key.setDword("EnablePMTUDiscovery", static_cast<uint32_t>(value));
  return 0;
}

}  // extern "C"

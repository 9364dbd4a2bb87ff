#pragma once
// Portalis.so: the TCP/IP tuning values of the network adapters (delayed acknowledgement, MTU)
// and the system-wide path-MTU discovery switch, kept as values of the registry store. A board is
// one adapter; its ID is its position in the board table built when the library is loaded.
// -1 stands for a value that is not set: reading an absent value gives -1, writing -1 deletes it.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// A board's description, addresses and MTU. `size` is sizeof(NicBoardInfo) on this platform (the
// pointers are pointer-sized); `version` at least 0x100. The caller sets each text's pointer and
// capacity (or leaves the pointer null); the library sets each "needed" to the text's length + 1.
typedef struct NicBoardInfo {
  uint16_t size;
  uint16_t version;
  char* name;
  uint16_t nameCapacity;
  uint16_t nameNeeded;
  char* ipAddress;
  uint16_t ipCapacity;
  uint16_t ipNeeded;
  char* subnetMask;
  uint16_t maskCapacity;
  uint16_t maskNeeded;
  char* gateway;
  uint16_t gatewayCapacity;
  uint16_t gatewayNeeded;
  int32_t mtu;
} NicBoardInfo;

#define NIC_BOARD_INFO_VERSION 0x100

int32_t GetNicBoardID(int16_t* ids, uint32_t size, uint32_t* needed);
int16_t GetNicBoardInfo(int16_t id, NicBoardInfo* info);
int32_t GetNicBoardName(char* buffer, uint32_t size, uint32_t* needed);
int16_t GetNicBoardTcpDelAckTicks(int16_t id);
int16_t GetNicTcpAckFrequency(int16_t id);
int16_t GetNicBoardMTU(int16_t id);
int32_t GetNicBoardDelAckTicks(int16_t* values, uint32_t size, uint32_t* needed);
int32_t SetNicBoardTcpDelAckTicks(int16_t id, int16_t value);
int32_t SetNicTcpAckFrequency(int16_t id, int16_t value);
int32_t SetNicBoardMTU(int16_t id, int16_t value);
int32_t DelNicBoardTcpDelAckTicks(int16_t id);
int32_t SetNicBoardDelAckTicks(const int16_t* values, uint32_t size);
int32_t GetEnablePMTUDiscovery(int32_t* value);
int32_t SetEnablePMTUDiscovery(int32_t value);

#ifdef __cplusplus
}
#endif

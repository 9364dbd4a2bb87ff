#pragma once
// The UDP camera search: the request goes to the broadcast address of each chosen network
// adapter, and every valid reply becomes a connection record with the camera's device code,
// id, address and TCP ports.

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "platform/net/Adapters.h"
#include "zelov56/IF2TT/ZeloFParam.h"

namespace zelov56 {

// The search settings and raw results.
struct FindDevice {
  uint32_t target = 0;   // current target address (host order)
  uint16_t port = 2200;
  uint32_t waitMs = 100;
  uint32_t attempts = 1;
  int32_t status = -1;   // last socket error; 0 once a valid reply came
  std::vector<std::vector<uint8_t>> datagrams;  // every datagram received, in arrival order
  std::vector<uint32_t> senders;                 // the sender of each datagram
  std::list<std::string> texts;                  // progress and error texts
};

// One search reply of 44 bytes; numbers big-endian on the wire.
class CWkAcpReply {
 public:
  static constexpr size_t kSize = 44;

  // Copies the 44 bytes (fields turned to host order with `swap`); 0 when the tag is `tag`,
  // the slot count lies in 1..8 and the word at 4 is 1, else -1.
  int Read(const uint8_t* bytes, bool swap, const char* tag = "AD6R");
  // Writes the 44 bytes when the tag is right and the id, address and ports are not zero.
  bool Write(uint8_t* bytes, bool swap, const char* tag = "AD6R") const;
  // The 4-bit code of slot i (0..7), else 0.
  uint32_t SlotCode(int i) const { return i >= 0 && i < 8 ? (slots >> (4 * i)) & 0xF : 0; }
  // The head list: each slot's code; a code 3 adds one 0 and takes two slots, a code 4 three
  // 0 and four slots.
  std::list<uint32_t> HeadList() const;
  std::string AddressText() const;

  char tagBytes[4] = {};
  uint16_t valid = 0;
  char device[4] = {};
  uint16_t cameraId = 0;
  uint8_t flag = 0;
  uint8_t address[4] = {};
  uint16_t commandPort = 0, dataPort = 0, livePort = 0;
  uint8_t slotCount = 0;
  uint32_t slots = 0;
};

class FindDevBase {
 public:
  virtual ~FindDevBase() = default;
  virtual bool Find(FindDevice& device) = 0;
  std::list<ZeloConnectParam> results;
};

class FindV6DevUDP : public FindDevBase {
 public:
  using AdapterSource = std::function<std::vector<platform::net::AdapterInfo>()>;

  // `requestTag` and `replyTag` are the 4-byte search words; `nicKey` the registry key of the
  // allowed adapters.
  FindV6DevUDP(std::string requestTag, std::string replyTag, std::string nicKey,
               AdapterSource adapters = platform::net::ListAdapters);
  bool Find(FindDevice& device) override;

  // Target addresses, without repeats, ordered by their bytes read little-endian.
  std::vector<uint32_t> TargetAddresses() const;
  // Reads every reply in one datagram and adds the new ones to the results.
  void ParseDatagram(const std::vector<uint8_t>& bytes, uint32_t sender, FindDevice& device);

 private:
  void Attempts(FindDevice& device);

  std::string m_request;
  std::string m_reply;
  std::string m_nicKey;
  AdapterSource m_adapters;
};

}  // namespace zelov56

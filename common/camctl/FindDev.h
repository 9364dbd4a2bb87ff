#pragma once
// The camera search of the V5 (QV series) and V6 (WK series) camera generations. A 4-byte UDP
// request ("ADRS" or "AD6S") goes to the directed-broadcast address of every registered camera
// adapter ("SOFTWARE\vey\NIC"), or of every IPv4 address of the machine when none is
// registered; each camera answers with a 44-byte reply ("ADRR" or "AD6R", big-endian numbers).
// Replies are read one datagram at a time; the first reply of a camera (device type and CID)
// wins. Alternatively the cameras are listed from a camera list ini file named in the registry.
//
// The search runs on the calling thread and blocks it for the time-out per attempt and target
// address.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/camctl/CamDevice.h"
#include "common/camctl/ZeloConnectParam.h"
#include "platform/net/Adapters.h"

namespace platform::net {
class CUdpSocket;
}

namespace pelmora {

// Registry defaults of the search.
inline constexpr uint16_t kDefaultFindUdpPort = 2200;
inline constexpr int32_t kDefaultFindWaitMs = 200;
inline constexpr int32_t kDefaultFindRetry = 1;
// The time-out a bare FindDevice starts with, before the registry values are put in.
inline constexpr int32_t kFindDeviceInitialWaitMs = 100;
// Bytes one receive takes; a longer datagram is a receive error.
inline constexpr size_t kSearchReceiveSize = 2012;
inline constexpr size_t kSearchReplySize = 44;

// The adapters with their IPv4 addresses; tests put in a table of their own.
using SearchAdapterSource = std::function<std::vector<platform::net::AdapterInfo>()>;

// One datagram of a search reply with its sender (IPv4, host byte order).
struct SearchDatagram {
  std::vector<uint8_t> bytes;
  uint32_t sender = 0;
};

// The settings and state of one search.
struct FindDevice {
  uint32_t target = 0;  // IPv4 target address, host byte order
  int32_t port = kDefaultFindUdpPort;
  int32_t timeout = kFindDeviceInitialWaitMs;
  int32_t attempts = 1;
  int32_t lastError = 0;
  std::vector<SearchDatagram> received;  // in arrival order
  std::vector<std::string> log;
};

// A 44-byte search reply in host byte order. The V5 and V6 replies differ only in their tag.
class CAcpReply {
 public:
  virtual ~CAcpReply() = default;

  // Writes the record to 44 bytes (big-endian numbers with the flag); null when the record is
  // incomplete (another tag, or a zero CID, address or port). The record stays unchanged.
  virtual uint8_t* Encode(uint8_t* destination, bool bigEndian) const;
  // Reads 44 bytes (numbers converted from big-endian with the flag); 0 when the tag is the
  // class's, the head count 1 to 8 and the byte-order word 1, else -1.
  virtual int Decode(const uint8_t* source, bool bigEndian);
  // The 4-bit head kind of slot 0 to 7; 0 for any other slot.
  int HeadKind(int slot) const;
  // One entry per occupied head slot: the head's kind, then 0 for each further slot it takes
  // (one for "P2V2", three for "B1S4").
  std::vector<int32_t> HeadList() const;
  // The announced address "%d.%d.%d.%d".
  std::string AddressText() const;
  const char* Tag() const { return m_tag; }

  char tag[4] = {};
  uint16_t byteOrder = 0;
  char deviceCode[4] = {};
  uint16_t cid = 0;
  uint8_t connected = 0;
  uint8_t address[4] = {};
  uint16_t commandPort = 0;
  uint16_t dataPort = 0;
  uint16_t livePort = 0;
  uint8_t headCount = 0;
  uint32_t headKinds = 0;
  char deviceType[5] = {};  // the device code up to its zero padding, terminated

 protected:
  explicit CAcpReply(const char* replyTag) : m_tag(replyTag) {}

 private:
  const char* m_tag;
};

class CQvAcpReply : public CAcpReply {
 public:
  CQvAcpReply() : CAcpReply("ADRR") {}
};

class CWkAcpReply : public CAcpReply {
 public:
  CWkAcpReply() : CAcpReply("AD6R") {}
};

// A camera finder: fills its found list in discovery order.
class FindDevBase {
 public:
  FindDevBase() = default;
  FindDevBase(const FindDevBase&) = delete;
  FindDevBase& operator=(const FindDevBase&) = delete;
  virtual ~FindDevBase() = default;

  virtual bool Find(FindDevice& settings) = 0;

  std::vector<ZeloConnectParam> found;
};

// The UDP search of one generation.
class FindUdpBase : public FindDevBase {
 public:
  // Always true; socket failures end up in the settings' log and last error.
  bool Find(FindDevice& settings) override;
  // Reads every reply of one datagram into the found list. A record cut by the datagram's end
  // is skipped, and so is a tag inside a reply already decoded; a reply whose announced address
  // is not its sender's is logged and kept.
  void ParseDatagram(const SearchDatagram& datagram, FindDevice& settings);

  const std::string& RequestTag() const { return m_request; }

 protected:
  FindUdpBase(std::string requestTag, SearchAdapterSource adapters);
  virtual std::unique_ptr<CAcpReply> NewReply() const = 0;

 private:
  std::string m_request;
  SearchAdapterSource m_adapters;
};

class FindDevUDP : public FindUdpBase {
 public:
  explicit FindDevUDP(SearchAdapterSource adapters = platform::net::ListAdapters)
      : FindUdpBase("ADRS", std::move(adapters)) {}

 protected:
  std::unique_ptr<CAcpReply> NewReply() const override { return std::make_unique<CQvAcpReply>(); }
};

class FindV6DevUDP : public FindUdpBase {
 public:
  explicit FindV6DevUDP(SearchAdapterSource adapters = platform::net::ListAdapters)
      : FindUdpBase("AD6S", std::move(adapters)) {}

 protected:
  std::unique_ptr<CAcpReply> NewReply() const override { return std::make_unique<CWkAcpReply>(); }
};

// The camera list ini named by FindFile under the generation's registry key: one camera per
// section (Device, CID, Address, CmdPort, McfPort, LivePort). False only when the key cannot
// be opened.
class FindDevFileBase : public FindDevBase {
 public:
  bool Find(FindDevice& settings) override;

 protected:
  explicit FindDevFileBase(const char* registryKey) : m_key(registryKey) {}

 private:
  const char* m_key;
};

class FindDevFile : public FindDevFileBase {
 public:
  FindDevFile() : FindDevFileBase("SOFTWARE\\VEY\\ZELO_V5") {}
};

class FindV6DevFile : public FindDevFileBase {
 public:
  FindV6DevFile() : FindDevFileBase("SOFTWARE\\VEY\\ZELO_V6") {}
};

// The registered adapters' hardware-address texts (NicMAC1..NicCount); 1, or 0 when the key
// cannot be read (entries read before stay in the list).
int ReadNicMacList(std::vector<std::string>& macs);
// Target addresses of the search, each once, ordered by their last octet first.
std::vector<uint32_t> SearchTargets(const std::vector<platform::net::AdapterInfo>& adapters,
                                    const std::vector<std::string>& macs);
// Searches every target address; true when anything was received.
bool SearchAllAdapters(FindDevice& settings, std::vector<std::string> macs,
                       const std::string& request, const SearchAdapterSource& adapters);
// The attempts against settings.target; true when a datagram came for this address.
bool SearchOneAddress(FindDevice& settings, const std::string& request);
// Opens `socket` and sends the request; false with the log line and the error code.
bool SendSearchRequest(platform::net::CUdpSocket& socket, uint32_t target, uint16_t port,
                       int32_t timeoutMs, const std::string& request, std::string& logLine,
                       int& error);

// The whole search of one generation (connection type 0: UDP, other types the camera list) with
// the generation's registry settings; the finder's result, the found cameras in `found`.
int RunCameraSearch(bool v6, int connectionType, const SearchAdapterSource& adapters,
                    std::vector<ZeloConnectParam>& found);

// One device record per head of each found camera.
template <class Device>
void AppendHeadRecords(const std::vector<ZeloConnectParam>& found, int connectionType,
                       std::vector<Device>& out) {
  for (const ZeloConnectParam& camera : found) {
    for (size_t i = 0; i < camera.heads.size(); ++i) {
      const int32_t kind = camera.heads[i];
      if (kind == 0) continue;
      const uint16_t head = kind == 1 ? 0xFFFF : static_cast<uint16_t>(i + 1);
      out.emplace_back(camera.deviceType, camera.cid, camera.host, head,
                       static_cast<int16_t>(connectionType), camera.connected ? 1 : 0, kind, -1);
    }
  }
}

}  // namespace pelmora

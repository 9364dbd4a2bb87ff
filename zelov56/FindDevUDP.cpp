#include "zelov56/FindDevUDP.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/net/SocketErrors.h"
#include "platform/net/UdpSocket.h"
#include "zelov56/Util/Registry.h"

namespace zelov56 {

namespace {

uint16_t BE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t BE32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t LE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t LE32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
void PutBE16(uint8_t* p, uint16_t v) { p[0] = v >> 8, p[1] = v & 0xFF; }
void PutLE16(uint8_t* p, uint16_t v) { p[0] = v & 0xFF, p[1] = v >> 8; }

// Ordered by the address's bytes read as a little-endian number (the last dotted part first).
uint32_t OrderKey(uint32_t hostAddress) {
  return ((hostAddress & 0xFF) << 24) | ((hostAddress & 0xFF00) << 8) |
         ((hostAddress >> 8) & 0xFF00) | (hostAddress >> 24);
}

}  // namespace

int CWkAcpReply::Read(const uint8_t* b, bool swap, const char* tag) {
  std::memcpy(tagBytes, b, 4);
  valid = swap ? BE16(b + 4) : LE16(b + 4);
  std::memcpy(device, b + 6, 4);
  cameraId = swap ? BE16(b + 10) : LE16(b + 10);
  flag = b[12];
  std::memcpy(address, b + 16, 4);
  commandPort = swap ? BE16(b + 32) : LE16(b + 32);
  dataPort = swap ? BE16(b + 34) : LE16(b + 34);
  livePort = swap ? BE16(b + 36) : LE16(b + 36);
  slotCount = b[39];
  slots = swap ? BE32(b + 40) : LE32(b + 40);
  return std::memcmp(tagBytes, tag, 4) == 0 && slotCount >= 1 && slotCount <= 8 && valid == 1
             ? 0
             : -1;
}

bool CWkAcpReply::Write(uint8_t* b, bool swap, const char* tag) const {
  const bool anyAddress = address[0] | address[1] | address[2] | address[3];
  if (std::memcmp(tagBytes, tag, 4) != 0 || cameraId == 0 || !anyAddress || commandPort == 0 ||
      dataPort == 0 || livePort == 0)
    return false;
  auto put16 = [&](uint8_t* p, uint16_t v) { swap ? PutBE16(p, v) : PutLE16(p, v); };
  std::memset(b, 0, kSize);
  std::memcpy(b, tagBytes, 4);
  put16(b + 4, valid);
  std::memcpy(b + 6, device, 4);
  put16(b + 10, cameraId);
  b[12] = flag;
  std::memcpy(b + 16, address, 4);
  put16(b + 32, commandPort);
  put16(b + 34, dataPort);
  put16(b + 36, livePort);
  b[39] = slotCount;
  const uint32_t s = slots;
  if (swap)
    b[40] = s >> 24, b[41] = (s >> 16) & 0xFF, b[42] = (s >> 8) & 0xFF, b[43] = s & 0xFF;
  else
    b[40] = s & 0xFF, b[41] = (s >> 8) & 0xFF, b[42] = (s >> 16) & 0xFF, b[43] = s >> 24;
  return true;
}

std::list<uint32_t> CWkAcpReply::HeadList() const {
  std::list<uint32_t> heads;
  for (int slot = 1; slot <= slotCount;) {
    const uint32_t code = SlotCode(slot - 1);
    heads.push_back(code);
    if (code == 3) {
      heads.push_back(0);
      slot += 2;
    } else if (code == 4) {
      heads.insert(heads.end(), 3, 0);
      slot += 4;
    } else {
      slot += 1;
    }
  }
  return heads;
}

std::string CWkAcpReply::AddressText() const {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
  return text;
}

// ---- search ----

FindV6DevUDP::FindV6DevUDP(std::string requestTag, std::string replyTag, std::string nicKey,
                           AdapterSource adapters)
    : m_request(std::move(requestTag)),
      m_reply(std::move(replyTag)),
      m_nicKey(std::move(nicKey)),
      m_adapters(std::move(adapters)) {}

std::vector<uint32_t> FindV6DevUDP::TargetAddresses() const {
  std::vector<std::string> allowed;
  uint32_t count = 0;
  ReadRegistryDword(m_nicKey, "NicCount", count);
  for (uint32_t i = 1; i <= count && i <= 256; ++i) {
    std::string mac;
    if (ReadRegistryText(m_nicKey, ("NicMAC" + std::to_string(i)).c_str(), mac))
      allowed.push_back(mac);
  }
  const std::vector<platform::net::AdapterInfo> adapters = m_adapters();
  std::vector<uint32_t> targets;
  auto add = [&](const platform::net::AdapterAddress& a) {
    if (a.address == 0) return;
    const uint32_t target = platform::net::DirectedBroadcast(a);
    if (std::find(targets.begin(), targets.end(), target) == targets.end())
      targets.push_back(target);
  };
  if (!allowed.empty()) {
    for (const std::string& mac : allowed) {
      for (const auto& adapter : adapters) {
        if (!adapter.ethernet || platform::net::HardwareAddressText(adapter.hardware) != mac) continue;
        bool any = false;
        for (const auto& a : adapter.addresses) {
          if (a.address != 0) any = true;
          add(a);
        }
        if (any) break;  // the first adapter with an address serves this entry
      }
    }
  } else {
    for (const auto& adapter : adapters)
      for (const auto& a : adapter.addresses) add(a);
  }
  std::sort(targets.begin(), targets.end(),
            [](uint32_t a, uint32_t b) { return OrderKey(a) < OrderKey(b); });
  return targets;
}

void FindV6DevUDP::Attempts(FindDevice& device) {
  char text[160];
  for (uint32_t attempt = 0; attempt < device.attempts; ++attempt) {
    const std::string address = platform::net::AddressText(device.target);
    std::snprintf(text, sizeof text, "search [%s]  port [%d]  timeout[%d]", address.c_str(),
                  device.port, static_cast<int>(device.waitMs));
    device.texts.push_back(text);
    platform::net::CUdpSocket s;
    auto fail = [&](const char* format, long value, bool withValue) {
      device.status = s.LastError();
      if (withValue)
        std::snprintf(text, sizeof text, format, value, static_cast<long>(s.LastError()));
      else
        std::snprintf(text, sizeof text, format, static_cast<long>(s.LastError()));
      device.texts.push_back(text);
    };
    if (!s.Open()) {
      fail("socket(SOCK_DGRAM, IPPROTO_UDP) faild.error code [%ld]", 0, false);
      return;
    }
    // Directed broadcasts need the permission as much as the limited one does.
    if (!s.EnableBroadcast(true)) {
      fail("setsockopt(SO_BROADCAST) faild. [%d] error code [%ld]", 1, true);
      return;
    }
    if (!s.SetSendTimeout(device.waitMs)) {
      fail("setsockopt(SO_SNDTIMEO) faild. [%d] error code [%ld]", static_cast<long>(device.waitMs), true);
      return;
    }
    if (!s.SetReceiveTimeout(device.waitMs)) {
      fail("setsockopt(SO_RCVTIMEO) faild. [%d] error code [%ld]", static_cast<long>(device.waitMs), true);
      return;
    }
    if (!s.SendTo(device.target, device.port, m_request.data(), 4)) {
      device.status = s.LastError();
      std::snprintf(text, sizeof text, "sendto( ipaddress %s , port :%d ) faild. error code [%ld]",
                    address.c_str(), device.port, static_cast<long>(s.LastError()));
      device.texts.push_back(text);
      return;
    }
    bool failed = false;
    int otherErrors = 0;
    std::vector<uint8_t> buffer(2012);
    for (;;) {
      uint32_t sender = 0;
      const long n = s.ReceiveFrom(buffer.data(), buffer.size(), &sender);
      if (n >= 0) {
        device.datagrams.emplace_back(buffer.begin(), buffer.begin() + n);
        device.senders.push_back(sender);
        continue;
      }
      device.status = s.LastError();
      std::snprintf(text, sizeof text, "recvfrom errorcode [%u]", static_cast<unsigned>(s.LastError()));
      device.texts.push_back(text);
      if (s.LastError() == platform::net::WSAETIMEDOUT) break;
      failed = true;
      if (++otherErrors >= 8) break;  // a socket that keeps failing ends the attempt
    }
    if (failed) return;
  }
}

void FindV6DevUDP::ParseDatagram(const std::vector<uint8_t>& bytes, uint32_t sender,
                                 FindDevice& device) {
  for (size_t at = 0; at + CWkAcpReply::kSize <= bytes.size(); ++at) {
    if (std::memcmp(bytes.data() + at, m_reply.data(), 4) != 0) continue;
    CWkAcpReply reply;
    if (reply.Read(bytes.data() + at, true, m_reply.c_str()) != 0) continue;
    device.status = 0;
    // The device code is up to four characters, padded with zero bytes.
    const std::string code(reply.device, ::strnlen(reply.device, sizeof reply.device));
    ZeloConnectParam result(code, reply.cameraId, reply.commandPort,
                            reply.dataPort, reply.livePort, reply.flag == 1 ? 1 : 0,
                            reply.HeadList());
    result.strHost = reply.AddressText();
    const std::string from = platform::net::AddressText(sender);
    if (sender != 0 && from != result.strHost)
      device.texts.push_back("reply from [" + from + "] announces [" + result.strHost + "]");
    const bool known = std::any_of(results.begin(), results.end(), [&](const ZeloConnectParam& r) {
      return r.strDevType == result.strDevType && r.nCameraID == result.nCameraID;
    });
    if (!known) results.push_back(result);
  }
}

bool FindV6DevUDP::Find(FindDevice& device) {
  device.status = -1;
  for (uint32_t target : TargetAddresses()) {
    device.target = target;
    Attempts(device);
  }
  if (device.attempts == 0) device.status = 0;
  for (size_t i = 0; i < device.datagrams.size(); ++i)
    ParseDatagram(device.datagrams[i], i < device.senders.size() ? device.senders[i] : 0, device);
  return true;
}

}  // namespace zelov56

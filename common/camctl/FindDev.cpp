#include "common/camctl/FindDev.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/net/SocketErrors.h"
#include "platform/net/UdpSocket.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/winregs.h"

namespace pelmora {

namespace net = platform::net;

namespace {

constexpr const char* kNicKey = "SOFTWARE\\vey\\NIC";
// NicCount is a registry value; more entries than any machine has adapters are not read.
constexpr uint32_t kMaxNicEntries = 256;

uint16_t Get16(const uint8_t* p, bool bigEndian) {
  return bigEndian ? static_cast<uint16_t>((p[0] << 8) | p[1])
                   : static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p, bool bigEndian) {
  return bigEndian ? (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]
                   : uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                         (uint32_t{p[3]} << 24);
}
void Put16(uint8_t* p, uint16_t v, bool bigEndian) {
  if (bigEndian) p[0] = static_cast<uint8_t>(v >> 8), p[1] = static_cast<uint8_t>(v);
  else p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v, bool bigEndian) {
  for (int i = 0; i < 4; ++i)
    p[bigEndian ? 3 - i : i] = static_cast<uint8_t>(v >> (8 * i));
}

// The order of the target addresses: the address's bytes in network order read as a
// little-endian number, so the last octet counts most.
uint32_t TargetOrder(uint32_t hostAddress) {
  return ((hostAddress & 0xFFu) << 24) | ((hostAddress & 0xFF00u) << 8) |
         ((hostAddress >> 8) & 0xFF00u) | (hostAddress >> 24);
}

// A 4-byte registry number of the key, or the default when the key or value cannot be read.
int32_t ReadSetting(const char* key, const char* name, int32_t fallback) {
  try {
    ulvo::CRreg reg(key);
    uint32_t value = 0;
    if (reg.QueryDword(name, value) == 0) return static_cast<int32_t>(value);
  } catch (const ulvo::ulvoException&) {
  }
  return fallback;
}

// A registry string without the terminating zero the reader keeps.
std::string TrimZeros(std::string text) {
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

}  // namespace

// ---- replies ----

uint8_t* CAcpReply::Encode(uint8_t* d, bool bigEndian) const {
  const bool anyAddress = address[0] | address[1] | address[2] | address[3];
  if (std::memcmp(tag, m_tag, 4) != 0 || cid == 0 || !anyAddress || commandPort == 0 ||
      dataPort == 0 || livePort == 0)
    return nullptr;
  std::memset(d, 0, kSearchReplySize);
  std::memcpy(d, tag, 4);
  Put16(d + 4, byteOrder, bigEndian);
  std::memcpy(d + 6, deviceCode, 4);
  Put16(d + 10, cid, bigEndian);
  d[12] = connected;
  std::memcpy(d + 16, address, 4);
  Put16(d + 32, commandPort, bigEndian);
  Put16(d + 34, dataPort, bigEndian);
  Put16(d + 36, livePort, bigEndian);
  d[39] = headCount;
  Put32(d + 40, headKinds, bigEndian);
  return d;
}

int CAcpReply::Decode(const uint8_t* s, bool bigEndian) {
  std::memcpy(tag, s, 4);
  byteOrder = Get16(s + 4, bigEndian);
  std::memcpy(deviceCode, s + 6, 4);
  cid = Get16(s + 10, bigEndian);
  connected = s[12];
  std::memcpy(address, s + 16, 4);
  commandPort = Get16(s + 32, bigEndian);
  dataPort = Get16(s + 34, bigEndian);
  livePort = Get16(s + 36, bigEndian);
  headCount = s[39];
  headKinds = Get32(s + 40, bigEndian);
  std::memset(deviceType, 0, sizeof deviceType);
  std::memcpy(deviceType, deviceCode, 4);
  return std::memcmp(tag, m_tag, 4) == 0 && headCount >= 1 && headCount <= 8 && byteOrder == 1
             ? 0
             : -1;
}

int CAcpReply::HeadKind(int slot) const {
  const uint16_t s = static_cast<uint16_t>(slot);
  return s < 8 ? static_cast<int>((headKinds >> (4 * s)) & 0xFu) : 0;
}

std::vector<int32_t> CAcpReply::HeadList() const {
  std::vector<int32_t> heads;
  for (int slot = 1; slot <= headCount;) {
    const int kind = HeadKind(slot - 1);
    heads.push_back(kind);
    if (kind == 3) {
      heads.push_back(0);
      slot += 2;
    } else if (kind == 4) {
      heads.insert(heads.end(), 3, 0);
      slot += 4;
    } else {
      slot += 1;
    }
  }
  return heads;
}

std::string CAcpReply::AddressText() const {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
  return text;
}

// ---- adapters and targets ----

int ReadNicMacList(std::vector<std::string>& macs) {
  try {
    ulvo::CRreg key(kNicKey);
    uint32_t count = 0;
    if (key.QueryDword("NicCount", count) != 0) count = 0;
    for (uint32_t n = 1; n <= count && n <= kMaxNicEntries; ++n) {
      std::string mac;
      const std::string name = "NicMAC" + std::to_string(n);
      if (key.QueryString(name.c_str(), mac) != 0) mac.clear();
      macs.push_back(TrimZeros(mac));
    }
    return 1;
  } catch (const ulvo::ulvoException&) {
    return 0;
  }
}

std::vector<uint32_t> SearchTargets(const std::vector<net::AdapterInfo>& adapters,
                                    const std::vector<std::string>& macs) {
  std::set<uint32_t> targets;
  if (!macs.empty()) {
    for (const std::string& mac : macs) {
      for (const net::AdapterInfo& adapter : adapters) {
        if (!adapter.ethernet || net::HardwareAddressText(adapter.hardware) != mac) continue;
        bool contributed = false;
        for (const net::AdapterAddress& a : adapter.addresses) {
          if (a.address == 0) continue;
          targets.insert(net::DirectedBroadcast(a));
          contributed = true;
        }
        if (contributed) break;
      }
    }
  } else {
    for (const net::AdapterInfo& adapter : adapters)
      for (const net::AdapterAddress& a : adapter.addresses) targets.insert(net::DirectedBroadcast(a));
  }
  std::vector<uint32_t> ordered(targets.begin(), targets.end());
  std::sort(ordered.begin(), ordered.end(),
            [](uint32_t a, uint32_t b) { return TargetOrder(a) < TargetOrder(b); });
  return ordered;
}

bool SearchAllAdapters(FindDevice& settings, std::vector<std::string> macs,
                       const std::string& request, const SearchAdapterSource& adapters) {
  // An adapter table that cannot be read comes back empty and searches nothing.
  const std::vector<net::AdapterInfo> table = adapters ? adapters() : net::ListAdapters();
  for (uint32_t target : SearchTargets(table, macs)) {
    settings.target = target;
    SearchOneAddress(settings, request);
  }
  return !settings.received.empty();
}

// ---- sending and receiving ----

bool SendSearchRequest(net::CUdpSocket& socket, uint32_t target, uint16_t port, int32_t timeoutMs,
                       const std::string& request, std::string& logLine, int& error) {
  char line[192];
  auto fail = [&] {
    error = socket.LastError();
    logLine = line;
    socket.Close();
    return false;
  };
  if (!socket.Open()) {
    std::snprintf(line, sizeof line, "socket(SOCK_DGRAM, IPPROTO_UDP) faild.error code [%ld]",
                  static_cast<long>(socket.LastError()));
    return fail();
  }
  // Here a directed broadcast needs the broadcast permission as much as 255.255.255.255 does.
  if (!socket.EnableBroadcast(true)) {
    std::snprintf(line, sizeof line, "setsockopt(SO_BROADCAST) faild. [%d] error code [%ld]", 1,
                  static_cast<long>(socket.LastError()));
    return fail();
  }
  const uint32_t ms = timeoutMs > 0 ? static_cast<uint32_t>(timeoutMs) : 0;
  if (!socket.SetSendTimeout(ms)) {
    std::snprintf(line, sizeof line, "setsockopt(SO_SNDTIMEO) faild. [%d] error code [%ld]",
                  timeoutMs, static_cast<long>(socket.LastError()));
    return fail();
  }
  if (!socket.SetReceiveTimeout(ms)) {
    std::snprintf(line, sizeof line, "setsockopt(SO_RCVTIMEO) faild. [%d] error code [%ld]",
                  timeoutMs, static_cast<long>(socket.LastError()));
    return fail();
  }
  if (!socket.SendTo(target, port, request.data(), request.size())) {
    std::snprintf(line, sizeof line, "sendto( ipaddress %s , port :%d ) faild. error code [%ld]",
                  net::AddressText(target).c_str(), port, static_cast<long>(socket.LastError()));
    return fail();
  }
  return true;
}

bool SearchOneAddress(FindDevice& settings, const std::string& request) {
  using Clock = std::chrono::steady_clock;
  int32_t lastError = 0;
  bool any = false;
  char line[160];
  const uint16_t port = static_cast<uint16_t>(settings.port);
  std::vector<uint8_t> buffer(kSearchReceiveSize + 1);  // one more to see a longer datagram
  for (int32_t attempt = 0; attempt < settings.attempts; ++attempt) {
    std::snprintf(line, sizeof line, "search [%s]  port [%d]  timeout[%d]",
                  net::AddressText(settings.target).c_str(), settings.port, settings.timeout);
    settings.log.push_back(line);
    net::CUdpSocket socket;
    std::string failure;
    int error = 0;
    if (!SendSearchRequest(socket, settings.target, port, settings.timeout, request, failure,
                           error)) {
      settings.log.push_back(failure);
      lastError = error;
      break;
    }
    bool failed = false;
    // Receive errors other than the time-out may repeat without the time-out ever passing: the
    // attempt then ends one time-out after the first of them.
    Clock::time_point giveUp{};
    for (;;) {
      uint32_t sender = 0;
      const long n = socket.ReceiveFrom(buffer.data(), buffer.size(), &sender);
      int code = 0;
      if (n >= 0 && static_cast<size_t>(n) <= kSearchReceiveSize) {
        settings.received.push_back(
            SearchDatagram{std::vector<uint8_t>(buffer.begin(), buffer.begin() + n), sender});
        any = true;
        continue;
      }
      code = n >= 0 ? net::WSAEMSGSIZE : socket.LastError();
      std::snprintf(line, sizeof line, "recvfrom errorcode [%u]", static_cast<unsigned>(code));
      settings.log.push_back(line);
      lastError = code;
      if (code == net::WSAETIMEDOUT) break;
      const Clock::time_point now = Clock::now();
      if (!failed) giveUp = now + std::chrono::milliseconds(std::max(settings.timeout, 0));
      failed = true;
      if (now >= giveUp) break;
    }
    socket.Close();
    if (failed) break;
  }
  settings.lastError = lastError;
  return any;
}

// ---- UDP finder ----

FindUdpBase::FindUdpBase(std::string requestTag, SearchAdapterSource adapters)
    : m_request(std::move(requestTag)), m_adapters(std::move(adapters)) {}

void FindUdpBase::ParseDatagram(const SearchDatagram& datagram, FindDevice& settings) {
  const std::vector<uint8_t>& bytes = datagram.bytes;
  std::unique_ptr<CAcpReply> reply = NewReply();
  // A reply's bytes belong to it alone: the next tag is looked for after a decoded reply, so
  // that a damaged datagram whose bytes decode twice over does not give two cameras.
  for (size_t at = 0; at + kSearchReplySize <= bytes.size(); ++at) {
    if (std::memcmp(bytes.data() + at, reply->Tag(), 4) != 0) continue;
    if (reply->Decode(bytes.data() + at, true) != 0) continue;
    at += kSearchReplySize - 1;
    settings.lastError = 0;
    ZeloConnectParam camera(reply->deviceType, reply->cid, reply->commandPort, reply->dataPort,
                            reply->livePort, reply->connected == 1, reply->HeadList());
    camera.host = reply->AddressText();
    const std::string from = net::AddressText(datagram.sender);
    if (datagram.sender != 0 && from != camera.host)
      settings.log.push_back("reply from [" + from + "] announces [" + camera.host + "]");
    // A camera answering twice (through two adapters, or two attempts) is listed once; another
    // camera of the same type and CID at another address is listed too, so that the camera
    // selection shows both and warns of them, where the first to answer hid the other.
    const bool known = std::any_of(found.begin(), found.end(), [&](const ZeloConnectParam& f) {
      return f.deviceType == camera.deviceType && f.cid == camera.cid && f.host == camera.host;
    });
    if (!known) found.push_back(std::move(camera));
  }
}

bool FindUdpBase::Find(FindDevice& settings) {
  settings.lastError = -1;
  std::vector<std::string> macs;
  ReadNicMacList(macs);
  SearchAllAdapters(settings, macs, m_request, m_adapters);
  for (const SearchDatagram& datagram : settings.received) ParseDatagram(datagram, settings);
  return true;
}

// ---- camera list file ----

bool FindDevFileBase::Find(FindDevice&) {
  std::string file;
  try {
    ulvo::CRreg key(m_key);
    if (key.QueryString("FindFile", file) != 0) file.clear();
  } catch (const ulvo::ulvoException&) {
    return false;
  }
  const ulvo::RIniFile ini(TrimZeros(file));
  for (const std::string& section : ini.GetSectionNames()) {
    auto number = [&](const char* key) {
      return static_cast<uint16_t>(ini.GetInt(section.c_str(), key, 0));
    };
    ZeloConnectParam camera(ini.GetString(section.c_str(), "Device", ""), number("CID"),
                            number("CmdPort"), number("McfPort"), number("LivePort"), false, {1});
    camera.host = ini.GetString(section.c_str(), "Address", "");
    found.push_back(std::move(camera));
  }
  return true;
}

// ---- the search entries ----

int RunCameraSearch(bool v6, int connectionType, const SearchAdapterSource& adapters,
                    std::vector<ZeloConnectParam>& found) {
  const char* key = v6 ? "SOFTWARE\\VEY\\ZELO_V6" : "SOFTWARE\\VEY\\ZELO_V5";
  std::unique_ptr<FindDevBase> finder;
  if (connectionType == 0) {
    if (v6) finder = std::make_unique<FindV6DevUDP>(adapters);
    else finder = std::make_unique<FindDevUDP>(adapters);
  } else {
    if (v6) finder = std::make_unique<FindV6DevFile>();
    else finder = std::make_unique<FindDevFile>();
  }
  FindDevice settings;
  settings.port = ReadSetting(key, "FindUDPPort", kDefaultFindUdpPort);
  settings.timeout = ReadSetting(key, "FindWait", kDefaultFindWaitMs);
  settings.attempts = ReadSetting(key, "FindRetry", kDefaultFindRetry);
  const int32_t debug = ReadSetting(key, "FindDebug", 0);
  const int result = finder->Find(settings) ? 1 : 0;
  if (debug != 0)
    for (const std::string& line : settings.log) ulvo::DebugOutput("%s", line.c_str());
  found = std::move(finder->found);
  return result;
}

}  // namespace pelmora

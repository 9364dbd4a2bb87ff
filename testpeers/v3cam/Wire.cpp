#include "testpeers/v3cam/Wire.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace v3cam {

void PutBE16(std::uint8_t* p, std::uint16_t value) {
  p[0] = static_cast<std::uint8_t>(value >> 8);
  p[1] = static_cast<std::uint8_t>(value);
}

void PutBE32(std::uint8_t* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

std::uint16_t GetBE16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

std::uint32_t GetBE32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::array<std::uint8_t, kHeadSize> EncodeHead(const TokenHead& head) {
  std::array<std::uint8_t, kHeadSize> bytes{};
  PutBE32(bytes.data(), head.length);
  std::memcpy(bytes.data() + 4, head.tag.data(), 4);
  bytes[8] = head.headLength;
  bytes[9] = head.type;
  bytes[11] = head.subCode;
  PutBE32(bytes.data() + 12, head.dataSize);
  PutBE32(bytes.data() + 16, head.status);
  PutBE32(bytes.data() + 28, head.validLen);
  return bytes;
}

TokenHead DecodeHead(const std::uint8_t* bytes) {
  TokenHead head;
  head.length = GetBE32(bytes);
  std::memcpy(head.tag.data(), bytes + 4, 4);
  head.headLength = bytes[8];
  head.type = bytes[9];
  head.subCode = bytes[11];
  head.dataSize = GetBE32(bytes + 12);
  head.status = GetBE32(bytes + 16);
  head.validLen = GetBE32(bytes + 28);
  return head;
}

TokenHead AnswerHead(std::uint8_t type, std::uint8_t subCode, std::size_t payload) {
  TokenHead head;
  head.length = static_cast<std::uint32_t>(kHeadSize + payload);
  head.type = type;
  head.subCode = subCode;
  head.dataSize = static_cast<std::uint32_t>(payload);
  head.validLen = head.length;
  return head;
}

namespace {

bool Hex(const std::string& text, std::size_t at, std::size_t digits, std::size_t& value) {
  if (at + digits > text.size()) return false;
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[at + i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    value = value * 16 + static_cast<std::size_t>(d);
  }
  return true;
}

}  // namespace

bool SplitBlock(const std::string& block, std::vector<std::string>& packets) {
  packets.clear();
  if (block.empty()) return true;
  std::size_t count = 0;
  if (!Hex(block, 0, 2, count)) return false;
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t position = 0;
    if (!Hex(block, 2 + 4 * i, 4, position)) return false;
    if (position < 2 + 4 * count || position >= block.size()) return false;
    if (!starts.empty() && position <= starts.back()) return false;
    starts.push_back(position);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t end = i + 1 < count ? starts[i + 1] : block.size();
    packets.push_back(block.substr(starts[i], end - starts[i]));
  }
  return true;
}

std::string JoinBlock(const std::vector<std::string>& packets) {
  if (packets.empty()) return {};
  char text[8];
  std::snprintf(text, sizeof text, "%02zx", packets.size());
  std::string block = text;
  std::size_t position = 2 + 4 * packets.size();
  for (const std::string& p : packets) {
    std::snprintf(text, sizeof text, "%04zx", position);
    block += text;
    position += p.size();
  }
  for (const std::string& p : packets) block += p;
  return block;
}

std::string MakePacket(const std::string& text) {
  char head[16];
  std::snprintf(head, sizeof head, "%04zx000c3   ", text.size() + 12);
  return head + text;
}

std::string PacketText(const std::string& packet) {
  return packet.size() > 12 ? packet.substr(12) : std::string();
}

std::vector<std::uint8_t> BuildRecord(const RecordFields& f) {
  constexpr std::size_t kHead = 96, kEntry = 32;
  std::vector<std::uint8_t> r(kHead + kEntry * (1 + f.pairs.size()), 0);
  std::uint8_t* h = r.data();
  std::memcpy(h, "CCP ", 4);
  PutBE16(h + 4, 0x0100);
  PutBE16(h + 6, static_cast<std::uint16_t>(r.size()));
  std::memcpy(h + 8, "TORMAVEX", 8);
  std::memcpy(h + 16, "V3 STAND-IN     ", 16);
  std::memcpy(h + 32, "0100", 4);
  char device[4] = {' ', ' ', ' ', ' '};
  std::memcpy(device, f.deviceType.data(), std::min<std::size_t>(4, f.deviceType.size()));
  std::memcpy(h + 36, device, 4);
  std::memcpy(h + 40, "JD V3   ", 8);
  PutBE16(h + 48, f.serial);
  h[50] = f.headStatus;
  PutBE16(h + 54, f.ctlpStatus);
  PutBE32(h + 88, f.countsBeyondPayload ? 100 : 1);
  h[92] = static_cast<std::uint8_t>(f.pairs.size());
  h[93] = f.numToken;
  PutBE16(h + 94, 0x0100);
  std::uint8_t* link = h + kHead;
  link[0] = 1;
  const std::uint8_t ula[6] = {0x02, 0x00, 0x5E, 0x00, 0x00, 0x01};
  std::memcpy(link + 2, ula, 6);
  PutBE32(link + 8, f.address);
  std::memcpy(link + 16, "1.00", 4);
  for (std::size_t i = 0; i < f.pairs.size(); ++i) {
    const PairEntry& p = f.pairs[i];
    std::uint8_t* e = h + kHead + kEntry * (1 + i);
    e[0] = p.type;
    e[1] = 'R';
    PutBE16(e + 2, 1);
    PutBE32(e + 4, p.maxTokenSize);
    PutBE16(e + 8, 30);
    e[10] = p.numToken;
    e[11] = p.tokenAlign;
    PutBE16(e + 12, p.port0);
    PutBE16(e + 14, p.port1);
    PutBE32(e + 16, p.packetSize);
    PutBE16(e + 20, p.numPackets);
  }
  return r;
}

}  // namespace v3cam

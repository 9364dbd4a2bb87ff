#include "testpeers/v6cam/Packet.h"

#include <cstring>

#include "testpeers/v6cam/V6Camera.h"

namespace v6cam {

void PutBE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
void PutBE32(uint8_t* p, uint32_t v) {
  PutBE16(p, static_cast<uint16_t>(v >> 16));
  PutBE16(p + 2, static_cast<uint16_t>(v));
}
void PutBE64(uint8_t* p, uint64_t v) {
  PutBE32(p, static_cast<uint32_t>(v >> 32));
  PutBE32(p + 4, static_cast<uint32_t>(v));
}
uint32_t GetBE32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

std::vector<uint8_t> EncodePacket(uint8_t type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> packet(kHeaderSize + data.size(), 0);
  PutBE32(packet.data(), static_cast<uint32_t>(packet.size()));
  std::memcpy(packet.data() + 4, "veyp", 4);
  packet[8] = type;
  if (!data.empty()) std::memcpy(packet.data() + kHeaderSize, data.data(), data.size());
  return packet;
}

bool DecodeHeader(const uint8_t* bytes, PacketHeader& header) {
  header.length = GetBE32(bytes);
  header.type = bytes[8];
  return header.length >= kHeaderSize && std::memcmp(bytes + 4, "veyp", 4) == 0 &&
         header.type <= 6;
}

const char* SearchRequestTag(Family family) { return family == Family::V5 ? "ADRS" : "AD6S"; }
const char* SearchReplyTag(Family family) { return family == Family::V5 ? "ADRR" : "AD6R"; }

std::vector<uint8_t> EncodeSearchReply(const Options& options, uint16_t commandPort,
                                       uint16_t dataPort, uint16_t livePort) {
  std::vector<uint8_t> r(kSearchReplySize, 0);
  std::memcpy(r.data(), SearchReplyTag(options.family), 4);
  PutBE16(r.data() + 4, 1);
  std::memcpy(r.data() + 6, (options.deviceType + "    ").data(), 4);
  PutBE16(r.data() + 10, options.cameraId);
  r[12] = 1;
  PutBE32(r.data() + 16, options.address);
  PutBE16(r.data() + 32, commandPort);
  PutBE16(r.data() + 34, dataPort);
  PutBE16(r.data() + 36, livePort);
  uint8_t slots = options.headSlots < 1 ? 1 : options.headSlots > 8 ? 8 : options.headSlots;
  uint32_t codes = 0;
  if (options.headKinds.empty()) {
    for (uint8_t i = 0; i < slots; ++i) codes |= 1u << (4 * i);  // one ordinary head per slot
  } else {
    // Each head's kind stands in its first slot; P2V2 and B1S4 heads take two and four slots.
    uint8_t slot = 0;
    for (uint8_t kind : options.headKinds) {
      const uint8_t width = kind == 3 ? 2 : kind == 4 ? 4 : 1;
      if (slot + width > 8) break;
      codes |= uint32_t{kind & 0x0Fu} << (4 * slot);
      slot = static_cast<uint8_t>(slot + width);
    }
    slots = slot < 1 ? 1 : slot;
  }
  r[39] = slots;
  PutBE32(r.data() + 40, codes);
  return r;
}

}  // namespace v6cam

#include "zelov56/SIO/Packet.h"

#include <cstring>

namespace zelov56 {

void CVeyTTPacketV6Head::EncodeHead(uint8_t* b, bool swap) const {
  if (swap) {
    b[0] = static_cast<uint8_t>(length >> 24);
    b[1] = static_cast<uint8_t>(length >> 16);
    b[2] = static_cast<uint8_t>(length >> 8);
    b[3] = static_cast<uint8_t>(length);
  } else {
    std::memcpy(b, &length, 4);
  }
  std::memcpy(b + 4, tag, 4);
  b[8] = type;
  b[9] = spare;
  std::memcpy(b + 10, reserved, sizeof reserved);
}

int CVeyTTPacketV6Head::DecodeHead(const uint8_t* b, bool swap) {
  if (swap)
    length = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
  else
    std::memcpy(&length, b, 4);
  if (length < kPacketHeadSize) return 1;
  std::memcpy(tag, b + 4, 4);
  if (std::memcmp(tag, "veyp", 4) != 0) return 2;
  type = b[8];
  if (type > 6) return 3;
  spare = b[9];
  std::memcpy(reserved, b + 10, sizeof reserved);
  return 0;
}

uint32_t CVeyTTPacketV6Head::TagNumber() const {
  return uint32_t{tag[0]} | (uint32_t{tag[1]} << 8) | (uint32_t{tag[2]} << 16) |
         (uint32_t{tag[3]} << 24);
}

int CVeyTTPacketV6::DecodeHead(const uint8_t* buffer, bool swap) {
  const int result = CVeyTTPacketV6Head::DecodeHead(buffer, swap);
  if (result == 0) data = const_cast<uint8_t*>(buffer) + kPacketHeadSize;
  return result;
}

}  // namespace zelov56

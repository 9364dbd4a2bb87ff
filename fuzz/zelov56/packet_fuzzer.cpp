// Feeds arbitrary bytes as a received packet header: the decoder must give one of its four
// results and, for a good header, a data length consistent with the stored total length.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "zelov56/SIO/Packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < zelov56::kPacketHeadSize) return 0;
  zelov56::CVeyTTPacketV6 packet;
  const int result = packet.DecodeHead(data, true);
  if (result < 0 || result > 3) std::abort();
  if (result == 0) {
    if (packet.length < zelov56::kPacketHeadSize || packet.type > 6) std::abort();
    if (packet.DataLength() != packet.length - zelov56::kPacketHeadSize) std::abort();
    uint8_t again[zelov56::kPacketHeadSize];
    packet.EncodeHead(again, true);
    if (std::memcmp(again, data, zelov56::kPacketHeadSize) != 0) std::abort();
  }
  return 0;
}

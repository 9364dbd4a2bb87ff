// Feeds arbitrary bytes as a received packet header: the decoder must give one of its four
// results and, for a good header, a data length consistent with the stored total length. The
// bytes after the header are the head of a recording-data reply: what it takes for data and
// drops must add up to what the packet carries.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "zelov56/IMC/BdpParam.h"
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

    const size_t headBytes = std::min<size_t>(size - zelov56::kPacketHeadSize, 8);
    const uint32_t carried = packet.DataLength();
    const zelov56::BdpReplyHead head = zelov56::ParseBdpReplyHead(
        data + zelov56::kPacketHeadSize, static_cast<uint32_t>(std::min<size_t>(headBytes, carried)), carried);
    using K = zelov56::BdpReplyHead;
    if (head.kind == K::kData && (head.count == 0 || uint64_t{head.count} + head.after + 8 != carried)) std::abort();
    if (head.kind == K::kEmpty && uint64_t{head.after} + 8 != carried) std::abort();
    if ((head.kind == K::kForeign || head.kind == K::kInconsistent) && (head.count != 0 || head.after != 0)) std::abort();
  }
  return 0;
}

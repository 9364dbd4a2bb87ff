#pragma once
// The camera's wire formats as the stand-in writes and reads them: the 32-byte packet header
// and the 44-byte search reply.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace v6cam {

struct Options;
enum class Family;

inline constexpr size_t kHeaderSize = 32;
inline constexpr size_t kSearchReplySize = 44;

struct PacketHeader {
  uint32_t length = 0;  // whole packet, header included
  uint8_t type = 0;
};

// Length (big-endian), "veyp", the type, zeros; then the data.
std::vector<uint8_t> EncodePacket(uint8_t type, const std::vector<uint8_t>& data);
// False for a length below 32, a wrong tag or a type above 6.
bool DecodeHeader(const uint8_t* bytes, PacketHeader& header);

// "AD6R", 1, the device type, camera id, flag 1, the address, the three ports, the head slots.
// The 4-byte search request and the tag of the search reply of a family.
const char* SearchRequestTag(Family family);
const char* SearchReplyTag(Family family);
std::vector<uint8_t> EncodeSearchReply(const Options& options, uint16_t commandPort,
                                       uint16_t dataPort, uint16_t livePort);

void PutBE16(uint8_t* p, uint16_t v);
void PutBE32(uint8_t* p, uint32_t v);
void PutBE64(uint8_t* p, uint64_t v);
uint32_t GetBE32(const uint8_t* p);

}  // namespace v6cam

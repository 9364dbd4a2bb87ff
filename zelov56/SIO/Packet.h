#pragma once
// The packet of the camera connections: a 32-byte header (total length big-endian, the tag
// "veyp", the packet type, one spare byte and 22 reserved bytes) followed by the data.

#include <cstddef>
#include <cstdint>

namespace zelov56 {

inline constexpr size_t kPacketHeadSize = 32;
inline constexpr size_t kMaxSendPacket = 2048;  // a packet this system sends, header included

// Packet types.
enum : uint8_t {
  kPacketCommand = 0,
  kPacketDataRequest = 2,
  kPacketDataReply = 3,
  kPacketLiveRequest = 4,
  kPacketLiveReply = 5,
};

class CVeyTTPacketV6Head {
 public:
  CVeyTTPacketV6Head() = default;
  CVeyTTPacketV6Head(uint32_t length, uint8_t type) : length(length), type(type) {}
  virtual ~CVeyTTPacketV6Head() = default;

  // Writes the 32 header bytes (the length big-endian when `swap`).
  virtual void EncodeHead(uint8_t* buffer, bool swap) const;
  // Reads a header: 0 good, 1 length below 32, 2 wrong tag, 3 type above 6. Each field is stored
  // before it is checked; the fields after a failing one keep their values.
  virtual int DecodeHead(const uint8_t* buffer, bool swap);

  uint32_t DataLength() const { return length >= kPacketHeadSize ? length - kPacketHeadSize : 0; }
  // The tag bytes read as a little-endian number (as the header errors print them).
  uint32_t TagNumber() const;

  uint32_t length = 0;
  uint8_t tag[4] = {'v', 'e', 'y', 'p'};
  uint8_t type = 0;
  uint8_t spare = 0;
  uint8_t reserved[22] = {};
};

class CVeyTTPacketV6 : public CVeyTTPacketV6Head {
 public:
  CVeyTTPacketV6() = default;
  CVeyTTPacketV6(uint32_t length, uint8_t type, uint8_t* data)
      : CVeyTTPacketV6Head(length, type), data(data) {}
  // After a good decode the data points behind the header in the decoded buffer.
  int DecodeHead(const uint8_t* buffer, bool swap) override;

  uint8_t* data = nullptr;  // not owned
};

// The V5 build speaks the same packet: its classes are these under their V5 names.
using CVeyTTPacketV5Head = CVeyTTPacketV6Head;
using CVeyTTPacketV5 = CVeyTTPacketV6;

}  // namespace zelov56

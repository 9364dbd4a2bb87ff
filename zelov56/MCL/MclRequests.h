#pragma once
// The frame-access requests of the recording-data connection and their replies. Requests carry
// the camera head byte when the head is neither 0 nor 255 (byte 4, then three bytes of padding,
// and everything else four bytes later):
//   MCLP  block (32-bit)                                   open a block: the camera sends its header
//   MCLI  block (32-bit), frame (64-bit), count (32-bit)   read frames: a header, then the frames
//   MCLQ  code (32-bit): 0 largest frame size, 1 current frame size, 2 straddling type;
//         codes 1 and 2 add the block (64-bit) and the frame (64-bit)
// Numbers are big-endian. MCLP and MCLI are answered with 16 bytes: the tag, 'O' for accepted,
// then the size of the data to fetch (64-bit at 8) or, refused, the camera's error code (32-bit at
// 12). MCLQ is answered with 36 bytes (CBdpMclqRespCmnd).

#include <cstddef>
#include <cstdint>

#include "zelov56/IMC/BdpParam.h"

namespace zelov56 {

// A request record with a buffer of its own (256 bytes) that carries the request out and the
// reply in.
class MCLOpen : public ZeloBdpParam {
 public:
  static constexpr uint32_t kBytes = 256;
  MCLOpen() : ZeloBdpParam(kBytes) {}

 protected:
  // Writes the tag and, for a head of 1 to 254, the head byte and its padding; returns the
  // offset of the next field.
  size_t Begin(const char* tag, int32_t head);
  void Put32(size_t at, uint32_t v);
  void Put64(size_t at, uint64_t v);
};

class MCLPOpen : public MCLOpen {
 public:
  void Build(int32_t head, int32_t block);
};

class MCLIOpen : public MCLOpen {
 public:
  void Build(int32_t head, int32_t block, int64_t frame, int32_t count);
};

class MCLQCmd : public MCLOpen {
 public:
  enum Code : uint32_t { kMaxFrameSize = 0, kCurrentFrameSize = 1, kStraddling = 2 };
  void Build(int32_t head, Code code, int32_t block, int64_t frame);
};

// The reply to MCLP or MCLI.
struct MclOpenReply {
  enum Kind { kForeign, kAccepted, kEmpty, kRefused };
  Kind kind = kForeign;  // kForeign: another tag, or too short to read
  int64_t size = 0;      // accepted: the bytes to fetch
  uint32_t code = 0;     // refused: the camera's error code
};
MclOpenReply ParseMclOpenReply(const uint8_t* data, uint32_t length, const char* tag);

// The 36-byte MCLQ reply: tag, status ('O' accepted), the camera's code when refused, three
// 64-bit values of which the low 32 bits are used.
class CBdpMclqRespCmnd {
 public:
  static constexpr uint32_t kSize = 36;
  // False (nothing read) for a reply shorter than 36 bytes or with another tag.
  bool Read(const uint8_t* data, uint32_t length);

  bool accepted = false;
  uint32_t code = 0;
  uint32_t value1 = 0, value2 = 0, value3 = 0;
};

}  // namespace zelov56

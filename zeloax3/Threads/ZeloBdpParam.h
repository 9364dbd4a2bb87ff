#pragma once
// A block request: the record with which the download and live-image channels ask the
// transport for one block of recorded data or one piece of a live image. The transport reads
// at most the requested size into the buffer (never more than its capacity), sets the received
// count and, for a live image, the answer's kind (1 header, 2 image data).

#include <cstdint>

#include "zeloax3/IF2TT/ZeloFParam.h"

namespace zeloax3 {

class ZeloBdpParam : public ZeloFuncParam {
 public:
  ZeloBdpParam() = default;
  ZeloBdpParam(std::uint8_t* buffer, std::uint32_t capacity)
      : requestedSize(capacity), buffer(buffer), capacity(capacity) {}

  // The bytes the transport may read for this request: the requested size within the buffer.
  std::uint32_t Room() const { return requestedSize < capacity ? requestedSize : capacity; }

  std::uint32_t requestedSize = 0;
  std::uint32_t received = 0;
  std::uint32_t argument = 0;
  std::uint8_t kind = 2;
  std::uint32_t state = 0;  // 0 idle, 1 requested, 2 holding data
  std::uint32_t reserved1 = 0;
  std::uint32_t reserved2 = 0;
  std::uint8_t* buffer = nullptr;  // not owned
  std::uint32_t capacity = 0;
};

}  // namespace zeloax3

#include "fcdl/PkvFrmBuf.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "ulvolib/Utility/ulvoException.h"

namespace fcdl {

namespace {

constexpr const char* kSource = "fcdl\\PkvFrmBuf";

uint32_t BufferBytes(int32_t width, int32_t height, int16_t bits, int16_t extra) {
  if (width < 0 || height < 0 || bits < 0 || extra < 0)
    throw ulvo::ulvoException(kSource, __LINE__, 0, EINVAL, "CPkvFrmBuf : invalid frame size.");
  const uint64_t pixels = uint64_t(uint32_t(width)) * uint32_t(height) + uint32_t(extra);
  const uint64_t bytes = pixels * uint32_t(bits) / 8;
  if (bytes > UINT32_MAX)
    throw ulvo::ulvoException(kSource, __LINE__, 0, EINVAL, "CPkvFrmBuf : frame too large.");
  return static_cast<uint32_t>(bytes);
}

}  // namespace

CPkvFrmBuf::CPkvFrmBuf(int32_t width, int32_t height, int16_t bits, int16_t extra,
                       int32_t further1, int32_t further2)
    : width(width), height(height), bits(bits), extra(extra), further1(further1),
      further2(further2), size(BufferBytes(width, height, bits, extra)) {
  buffer_.reset(static_cast<uint8_t*>(std::calloc(size == 0 ? 1 : size, 1)));
  if (!buffer_)
    throw ulvo::ulvoException(kSource, __LINE__, 0, ENOMEM, "CPkvFrmBuf : memory allocate error.");
}

CPkvFrmBuf::~CPkvFrmBuf() = default;

void CPkvFrmBuf::Free::operator()(uint8_t* p) const { std::free(p); }

}  // namespace fcdl

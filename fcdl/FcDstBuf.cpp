#include "fcdl/FcDstBuf.h"

#include <cerrno>
#include <cstdlib>

#include "ulvolib/Utility/ulvoException.h"

namespace fcdl {

namespace {

// The writers' failures and this one come from the same source.
constexpr const char* kSource = "fcdl\\FcDstFile";

size_t Bytes(int32_t width, int32_t height) {
  if (width < 0 || height < 0)
    throw ulvo::ulvoException(kSource, __LINE__, 0, EINVAL, "Memory Allocate Error.");
  const uint64_t bytes = uint64_t(uint32_t(width)) * uint32_t(height) * 3 + 40;
  if (bytes > UINT32_MAX)
    throw ulvo::ulvoException(kSource, __LINE__, 0, EINVAL, "Memory Allocate Error.");
  return static_cast<size_t>(bytes);
}

}  // namespace

CFcDstBuf::CFcDstBuf(int32_t width, int32_t height) : size_(Bytes(width, height)) {
  buffer_.reset(static_cast<uint8_t*>(std::calloc(size_, 1)));
  if (!buffer_)
    throw ulvo::ulvoException(kSource, __LINE__, 0, ENOMEM, "Memory Allocate Error.");
}

void CFcDstBuf::Free::operator()(uint8_t* p) const { std::free(p); }

}  // namespace fcdl

#pragma once
// The preview buffer of a conversion: a 40-byte bitmap information header followed by the 24-bit
// pixels of a width x height picture, zero-filled, owned by the converter.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace fcdl {

class CFcDstBuf {
 public:
  // w x h x 3 + 40 bytes. A size that cannot be had (negative, beyond 32 bits, or memory
  // short) raises ulvo::ulvoException "Memory Allocate Error." (EINVAL or ENOMEM).
  CFcDstBuf(int32_t width, int32_t height);
  CFcDstBuf(const CFcDstBuf&) = delete;
  CFcDstBuf& operator=(const CFcDstBuf&) = delete;

  uint8_t* Data() { return buffer_.get(); }
  const uint8_t* Data() const { return buffer_.get(); }
  size_t Size() const { return size_; }
  // The block's address as it crosses to the container in the progress event.
  uintptr_t Address() const { return reinterpret_cast<uintptr_t>(buffer_.get()); }

 private:
  size_t size_;
  struct Free {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t, Free> buffer_;
};

}  // namespace fcdl

#pragma once
// The raw-frame buffer a converter owns beside its header: room for one stored frame of the
// model's largest size (bits x (width x height + extra pixels) / 8 bytes). The models derive
// their buffers from it with their own sizes.

#include <cstdint>
#include <memory>

namespace fcdl {

class CPkvFrmBuf {
 public:
  // Allocates the buffer, zero-filled. A negative dimension or a size beyond 32 bits raises
  // ulvo::ulvoException (code 0); an allocation that fails raises it with ENOMEM.
  CPkvFrmBuf(int32_t width, int32_t height, int16_t bits, int16_t extra, int32_t further1 = 0,
             int32_t further2 = 0);
  virtual ~CPkvFrmBuf();
  CPkvFrmBuf(const CPkvFrmBuf&) = delete;
  CPkvFrmBuf& operator=(const CPkvFrmBuf&) = delete;

  uint8_t* Data() { return buffer_.get(); }
  const uint8_t* Data() const { return buffer_.get(); }

  const int32_t width;
  const int32_t height;
  const int16_t bits;
  const int16_t extra;
  const int32_t further1;
  const int32_t further2;
  const uint32_t size;  // bytes

 private:
  struct Free {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t, Free> buffer_;
};

}  // namespace fcdl

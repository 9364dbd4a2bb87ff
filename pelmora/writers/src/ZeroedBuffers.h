#pragma once
// Zero-filled buffers of one size, filled on the process's worker threads: the frame buffers of
// the frames a conversion has under way are several megabytes each, which one thread would
// fill while the others wait for the first frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "develix/src/WorkerPool.h"

namespace pelmora::detail {

// `count` buffers of `size` bytes, every byte zero. Throws std::bad_alloc when memory is short.
std::vector<std::unique_ptr<uint8_t[]>> ZeroedBuffers(size_t count, size_t size);
// Sets every byte of the buffers, each of `size` bytes, to zero.
void FillZero(std::span<uint8_t* const> buffers, size_t size);

// The same filling posted to the worker threads, a share for each thread a job may use, so that
// the caller goes on meanwhile (a run's setup before its first frame). The buffers stay put and
// untouched until Wait() has returned, which the destructor makes sure of.
class ZeroFilling {
 public:
  ZeroFilling(std::span<uint8_t* const> buffers, size_t size);
  ~ZeroFilling() { Wait(); }
  ZeroFilling(const ZeroFilling&) = delete;
  ZeroFilling& operator=(const ZeroFilling&) = delete;
  // Returns once every byte is zero; the shares no worker has started are filled here.
  void Wait();

 private:
  std::vector<uint8_t*> buffers_;
  size_t size_ = 0;
  std::vector<std::unique_ptr<develix::WorkerPool::Task>> shares_;
};

}  // namespace pelmora::detail

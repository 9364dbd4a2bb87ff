#pragma once
// Zero-filled buffers of one size, filled on the process's worker threads: the frame buffers of
// the frames a conversion has under way are several megabytes each, which one thread would
// fill while the others wait for the first frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace pelmora::detail {

// `count` buffers of `size` bytes, every byte zero. Throws std::bad_alloc when memory is short.
std::vector<std::unique_ptr<uint8_t[]>> ZeroedBuffers(size_t count, size_t size);
// Sets every byte of the buffers, each of `size` bytes, to zero.
void FillZero(std::span<uint8_t* const> buffers, size_t size);

}  // namespace pelmora::detail

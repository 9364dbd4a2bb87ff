#include "pelmora/writers/src/ZeroedBuffers.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "develix/src/WorkerPool.h"

namespace pelmora::detail {

namespace {

// Pieces smaller than this cost more to hand out than their filling takes.
constexpr size_t kMinPiece = 256 * 1024;

}  // namespace

std::vector<std::unique_ptr<uint8_t[]>> ZeroedBuffers(size_t count, size_t size) {
  std::vector<std::unique_ptr<uint8_t[]>> buffers;
  std::vector<uint8_t*> at;
  buffers.reserve(count);
  at.reserve(count);
  for (size_t i = 0; i < count; ++i) at.push_back(buffers.emplace_back(std::make_unique_for_overwrite<uint8_t[]>(size)).get());
  FillZero(at, size);
  return buffers;
}

void FillZero(std::span<uint8_t* const> buffers, size_t size) {
  // Each buffer in pieces of at least kMinPiece, the pieces of all of them in one job.
  const size_t perBuffer = std::clamp<size_t>(size / kMinPiece, 1, 1024);
  const size_t pieces = buffers.size() * perBuffer;
  auto fill = [&](size_t piece) {
    const size_t b = piece / perBuffer, k = piece % perBuffer;
    const size_t first = size * k / perBuffer, last = size * (k + 1) / perBuffer;
    std::memset(buffers[b] + first, 0, last - first);
  };
  develix::WorkerPool& pool = develix::WorkerPool::instance();
  const int threads = pool.threads();
  if (threads <= 1 || pieces < 2 || pieces > INT_MAX) {
    for (size_t piece = 0; piece < pieces; ++piece) fill(piece);
    return;
  }
  pool.run(static_cast<int>(pieces), threads, [&](int task, int) { fill(static_cast<size_t>(task)); });
}

ZeroFilling::ZeroFilling(std::span<uint8_t* const> buffers, size_t size)
    : buffers_(buffers.begin(), buffers.end()), size_(size) {
  develix::WorkerPool& pool = develix::WorkerPool::instance();
  const size_t total = buffers_.size() * size_;
  // Shares of the buffers' bytes taken one after the other, none shorter than kMinPiece.
  const size_t count = std::clamp<size_t>(total / kMinPiece, 1, static_cast<size_t>(std::max(pool.threads(), 1)));
  shares_.reserve(count);
  for (size_t s = 0; s < count; ++s) {
    const size_t first = total * s / count, last = total * (s + 1) / count;
    auto& share = shares_.emplace_back(std::make_unique<develix::WorkerPool::Task>());
    pool.post(*share, [this, first, last] {
      for (size_t at = first; at < last;) {
        const size_t b = at / size_, offset = at % size_;
        const size_t n = std::min(last - at, size_ - offset);
        std::memset(buffers_[b] + offset, 0, n);
        at += n;
      }
    });
  }
}

void ZeroFilling::Wait() {
  develix::WorkerPool& pool = develix::WorkerPool::instance();
  for (auto& share : shares_) pool.wait(*share);
}

}  // namespace pelmora::detail

#include "jd_pkvd_fc/pkvd/src/ReadInPieces.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "develix/src/WorkerPool.h"

namespace jd_pkvd_fc::detail {

namespace {

// Pieces smaller than this cost more to hand out than their copy takes.
constexpr size_t kMinPiece = 128 * 1024;

struct Piece {
  size_t done = 0;
  int error = 0;
};

// The piece's bytes from `at`, as read() would deliver them: again after an interruption, up to
// the end of the file.
Piece ReadPiece(int fd, int64_t at, uint8_t* into, size_t count) {
  Piece piece;
  while (piece.done < count) {
    const ssize_t got = ::pread(fd, into + piece.done, count - piece.done, static_cast<off_t>(at + piece.done));
    if (got < 0) {
      if (errno == EINTR) continue;
      piece.error = errno;
      break;
    }
    if (got == 0) break;
    piece.done += static_cast<size_t>(got);
  }
  return piece;
}

}  // namespace

size_t ReadInPieces(int fd, int64_t offset, void* buffer, size_t count, bool& failed) {
  failed = false;
  auto* out = static_cast<uint8_t*>(buffer);
  develix::WorkerPool& pool = develix::WorkerPool::instance();
  const int threads = pool.threads();
  const size_t pieces = std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), count / kMinPiece);
  std::vector<Piece> read(std::max<size_t>(pieces, 1));
  if (pieces < 2) {
    read[0] = ReadPiece(fd, offset, out, count);
  } else {
    pool.run(static_cast<int>(pieces), threads, [&](int i, int) {
      const size_t first = count * static_cast<size_t>(i) / pieces;
      const size_t last = count * static_cast<size_t>(i + 1) / pieces;
      read[static_cast<size_t>(i)] = ReadPiece(fd, offset + static_cast<int64_t>(first), out + first, last - first);
    });
  }
  // As one read from the offset: the bytes up to the first piece that failed or met the end.
  size_t total = 0;
  for (size_t i = 0; i < read.size(); ++i) {
    const size_t size = pieces < 2 ? count : count * (i + 1) / pieces - count * i / pieces;
    total += read[i].done;
    if (read[i].error != 0) {
      failed = true;
      errno = read[i].error;
      break;
    }
    if (read[i].done < size) break;
  }
  if (!failed && ::lseek(fd, static_cast<off_t>(offset + static_cast<int64_t>(total)), SEEK_SET) < 0) failed = true;
  return total;
}

}  // namespace jd_pkvd_fc::detail

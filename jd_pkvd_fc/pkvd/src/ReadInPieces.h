#pragma once
// A large read of a file at a given offset shared out among the process's worker threads: each
// reads its own piece with pread, so a frame held in the system's file cache is copied out by
// several processors at once instead of one. The file position ends where a plain read() from
// the offset would leave it.

#include <cstddef>
#include <cstdint>

namespace jd_pkvd_fc::detail {

// Reads up to `count` bytes at `offset` of the descriptor `fd` into `buffer`, then sets the file
// position to just after what was read. Returns the bytes read: fewer only where the file ends.
// True in `failed` (with errno as the system left it) when a read failed; the count is then
// the bytes read before the failure, the file position left as it was.
size_t ReadInPieces(int fd, int64_t offset, void* buffer, size_t count, bool& failed);

}  // namespace jd_pkvd_fc::detail

#pragma once
// The text of a memory partition: the memory of one segment and the number of segments, as the
// partition choices show it ("8GBx4", "1.5GBx2", "500MBx2").

#include <cstdint>
#include <string>

namespace pelmora {

// megabytes: the whole memory in units of 1000000 bytes; a count below 1 counts as 1.
std::string FormatPartitionText(int64_t megabytes, int count);

// The memory total of a camera (units of 1048576 bytes) in units of 1000000 bytes, truncated.
int64_t MemoryTotalMegabytes(int64_t total);

// The memory of a camera (units of 1048576 bytes) as every camera's window and the grid show it:
// "%lld MB" below 1000 MB, else gigabytes cut to one decimal ("4.2 GB" for 4096, as the partition
// texts cut it).
std::string FormatMemorySizeText(int64_t total);

}  // namespace pelmora

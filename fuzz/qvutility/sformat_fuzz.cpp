// Feeds arbitrary bytes as a remote control data file. A file read as valid holds only valid
// records, sorted (S0 first, S7 to S9 last, the others by address), whose data lengths fit their
// lines, and the smallest address is that of a data record or none.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "qvutility/core/SFormat.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const qvutility::SFormatFile file = qvutility::ReadSFormatText(text);
  int lastRank = 0;
  uint32_t lastAddress = 0;
  uint32_t smallest = 0xFFFFFFFFu;
  for (const auto& r : file.records) {
    Check(r.status == qvutility::CSFormatDt::kValid);
    Check(r.type >= 1 && r.type <= 10);
    Check(r.Data().size() == r.dataLength);
    Check(r.line.size() <= 2 + qvutility::CSFormatDt::kMaxHexChars);
    if (r.type >= 2 && r.type <= 4 && r.address < smallest) smallest = r.address;
    if (!file.success) continue;
    const int rank = r.type == 1 ? 0 : (r.type >= 8 ? 2 : 1);
    Check(rank >= lastRank);
    if (rank == 1 && lastRank == 1) Check(r.address >= lastAddress);
    lastRank = rank;
    lastAddress = r.address;
  }
  Check(file.smallestAddress == smallest);
  (void)qvutility::SFormatVersion(file.records);
  return 0;
}

// Feeds arbitrary bytes as a camera time-stamp text: the normalised text stays within its 79
// characters without blanks, a decode succeeds only for a whole even run of hexadecimal digits
// and never writes past the 32-byte record, and a gap between two records is never negative
// nor longer than the largest sub-second value of a time word.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pelmora/camdocs/v5/TimeStamps.h"

using namespace pelmora;

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
// 1023 ms and 1023 us: the largest sub-second value of a time word.
constexpr int64_t kLongestGap = 1023 * 1000 + 1023;
bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::string normal = NormalizeTimeStampText(text);
  Check(normal.size() <= 79 && normal.find(' ') == std::string::npos);

  for (const std::string& candidate : {text, normal}) {
    TimeStampRecord record;
    record.fill(0x5A);
    const bool ok = HexToBytes(candidate, record);
    bool whole = !candidate.empty() && candidate.size() % 2 == 0;
    for (char c : candidate) whole = whole && IsHex(c);
    Check(ok == whole);
    if (!ok) {
      for (uint8_t b : record) Check(b == 0x5A);
    } else {
      for (size_t i = candidate.size() / 2; i < record.size(); ++i) Check(record[i] == 0x5A);
    }
    TimeStampRecord other{};
    HexToBytes(normal, other);
    const int64_t gap = DiffTimeStamps(record, other);
    Check(gap >= 0 && gap <= kLongestGap);
  }
  return 0;
}

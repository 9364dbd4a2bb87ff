// Feeds arbitrary bytes as a copy-data request (the first four bytes the tag, little-endian;
// the rest the data) to copyDataPath. A path comes back exactly when the tag is LKB's, the data
// ends with its only zero and the path is 1 to 4096 bytes, and it is the data without its zero.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "lkb/core/OpenRequest.h"

using namespace lkb;

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t tag = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                       uint32_t{data[3]} << 24;
  const std::span<const uint8_t> body(data + 4, size - 4);
  for (const uint32_t t : {tag, kCopyDataTag}) {
    const auto path = copyDataPath(t, body);
    const bool valid = t == kCopyDataTag && body.size() >= 2 &&
                       body.size() <= kMaxCopyDataPathBytes + 1 && body.back() == 0 &&
                       std::count(body.begin(), body.end(), uint8_t{0}) == 1;
    Check(path.has_value() == valid);
    if (path) Check(*path == std::string(body.begin(), body.end() - 1));
  }
  return 0;
}

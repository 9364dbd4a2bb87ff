// Copy-data requests: the tag (four bytes, little-endian) followed by the data; a path with its
// terminator, a job file, another tag and a path without its terminator.

#include <cstdint>
#include <string>
#include <utility>

#include "fuzz/common/FuzzSeeds.h"
#include "lkb/core/OpenRequest.h"

namespace {
fuzz::Seed Request(std::string name, uint32_t tag, const std::string& data) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(tag >> (8 * i)));
  bytes.insert(bytes.end(), data.begin(), data.end());
  return {std::move(name), bytes};
}
}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  using namespace std::string_literals;
  return {
      Request("copy_avi", lkb::kCopyDataTag, "shots/run1.avi\0"s),
      Request("copy_job", lkb::kCopyDataTag, "job.ini\0"s),
      Request("copy_other_tag", 0x12345678, "run1.avi\0"s),
      Request("copy_no_zero", lkb::kCopyDataTag, "run1.avi"s),
      Request("copy_long", lkb::kCopyDataTag, std::string(lkb::kMaxCopyDataPathBytes, 'a') + "\0"s),
  };
}

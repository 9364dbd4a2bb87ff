// Seeds: configuration records of a camera with a link entry and the three connection pairs,
// and a bare head.
#include <cstring>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "v3link/BigEndian.h"
#include "v3link/CtlRecords.h"

namespace fuzz {

namespace {

std::vector<uint8_t> Record(int pairs) {
  v3link::CCtlCpp record;
  std::memcpy(record.head, "CCP ", 4);
  std::memcpy(record.head + 36, "jdt4", 4);
  v3link::WriteBe16(record.head + 48, 1234);
  record.head[93] = 4;
  v3link::CCtlDlp link;
  link.bytes[0] = 1;
  record.AddDlp(link);
  for (int i = 0; i < pairs; ++i) {
    v3link::CCtlTkp pair;
    pair.bytes[0] = static_cast<uint8_t>(3 + i);
    v3link::WriteBe32(pair.bytes + 4, 1024);
    v3link::WriteBe16(pair.bytes + 12, static_cast<uint16_t>(7001 + 2 * i));
    v3link::WriteBe16(pair.bytes + 14, static_cast<uint16_t>(7002 + 2 * i));
    record.AddTkp(pair);
  }
  v3link::WriteBe16(record.head + 6, static_cast<uint16_t>(record.SerializedSize()));
  std::vector<uint8_t> bytes(record.SerializedSize());
  record.Serialize(bytes.data(), bytes.size());
  return bytes;
}

}  // namespace

std::vector<Seed> Seeds() {
  std::vector<uint8_t> bare = Record(0);
  bare.resize(96);
  std::memset(bare.data() + 88, 0, 5);
  return {{"three-pairs", Record(3)}, {"one-pair", Record(1)}, {"bare-head", bare}};
}

}  // namespace fuzz

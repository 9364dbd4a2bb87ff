// Seeds: heads as the camera sends them (command reply, recorded data, live image, control
// answers) behind the capacity of the buffer they are read into.
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "v3link/BigEndian.h"
#include "v3link/Token.h"

namespace fuzz {

namespace {

Seed HeadSeed(const char* name, uint32_t capacity, uint8_t type, uint8_t subCode,
              uint32_t payload, uint32_t status) {
  v3link::CTcpToken token;
  token.head.SetPayload(v3link::CTcpTokenDevCtrl(type, payload, payload));
  token.head.SetSubCode(subCode);
  token.head.SetValidLen(token.head.Length());
  token.head.SetStatus(status);
  std::vector<uint8_t> bytes(4);
  v3link::WriteBe32(bytes.data(), capacity);
  bytes.insert(bytes.end(), token.head.Bytes(), token.head.Bytes() + v3link::kTokenHeadSize);
  return {name, bytes};
}

}  // namespace

std::vector<Seed> Seeds() {
  return {HeadSeed("command-reply", 1024, 0, 0, 120, 0),
          HeadSeed("recorded-data", 65536, 3, 0, 65536, 0),
          HeadSeed("live-header", 4096, 5, 1, 16, 0),
          HeadSeed("configuration", 1024, 7, 2, 192, 0),
          HeadSeed("head-only", 0, 6, 3, 0, 0xFFFFFFFF)};
}

}  // namespace fuzz

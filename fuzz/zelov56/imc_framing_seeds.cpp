// Downloads as a camera answers them: an accepted OPEN with the recording's size, then PKVD
// replies that fit the buffer, one that needs continued reads, a reply with bytes after its
// announced data, an empty reply and a foreign one; and a refused OPEN.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace {

void ImcSeedPacket(std::vector<uint8_t>& out, const std::vector<uint8_t>& data) {
  out.push_back(static_cast<uint8_t>(data.size() & 0xFF));
  out.push_back(static_cast<uint8_t>(data.size() >> 8));
  out.insert(out.end(), data.begin(), data.end());
}

void ImcSeedBE(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> ImcSeedOpen(char answer, uint64_t total) {
  std::vector<uint8_t> reply = {'O', 'P', 'E', 'N', static_cast<uint8_t>(answer), 0, 0, 0};
  ImcSeedBE(reply, total, 8);
  return reply;
}

// A PKVD reply announcing `announced` bytes and carrying `carried` of them (plus `extra`).
std::vector<uint8_t> ImcSeedData(uint32_t announced, uint32_t carried, uint32_t extra = 0) {
  std::vector<uint8_t> reply = {'P', 'K', 'V', 'D'};
  ImcSeedBE(reply, announced, 4);
  for (uint32_t i = 0; i < carried + extra; ++i) reply.push_back(static_cast<uint8_t>(i * 7));
  return reply;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  auto add = [&](const std::string& name, uint8_t choice, const std::vector<std::vector<uint8_t>>& packets) {
    std::vector<uint8_t> bytes = {choice};
    for (const auto& p : packets) ImcSeedPacket(bytes, p);
    seeds.push_back({name, bytes});
  };
  // 64-byte buffers: replies that fit, then the end of the recording.
  add("fits", 3, {ImcSeedOpen('O', 60), ImcSeedData(20, 20), ImcSeedData(40, 40)});
  // 16-byte buffers: a 40-byte reply read as 8 + 16 + 16 bytes.
  add("continued", 1, {ImcSeedOpen('O', 40), ImcSeedData(40, 40)});
  // Bytes after the announced data, an empty reply and a foreign one.
  add("after_empty_foreign", 4,
      {ImcSeedOpen('O', 30), ImcSeedData(10, 10, 5), ImcSeedData(0, 0), {'L', 'I', 'V', 'E', 0, 0, 0, 4, 1, 2, 3, 4},
       ImcSeedData(20, 20)});
  add("refused", 3, {ImcSeedOpen('N', 0), ImcSeedData(8, 8)});
  return seeds;
}

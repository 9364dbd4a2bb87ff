// Live starts as a camera answers them: OPEN accepted with a picture kind, live replies with a
// header and no picture and with a small 24-bit bitmap, CLOS; and a refused OPEN.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace {

void LiveChannelPacket(std::vector<uint8_t>& out, const std::vector<uint8_t>& data) {
  out.push_back(static_cast<uint8_t>(data.size() & 0xFF));
  out.push_back(static_cast<uint8_t>(data.size() >> 8));
  out.insert(out.end(), data.begin(), data.end());
}

std::vector<uint8_t> LiveChannelOpen(char answer, uint8_t kind) {
  std::vector<uint8_t> reply = {'O', 'P', 'E', 'N', static_cast<uint8_t>(answer), 0, 0, 0, kind, 0, 0, 0, 0, 0, 0, 0};
  return reply;
}

// A live reply: the 64-byte header (tag, then zeros) and `picture` bytes.
std::vector<uint8_t> LiveChannelData(size_t picture) {
  std::vector<uint8_t> reply(64 + picture, 0);
  reply[0] = 'D', reply[1] = 'R', reply[2] = 'E', reply[3] = 'P';
  for (size_t i = 0; i < picture; ++i) reply[64 + i] = static_cast<uint8_t>(i * 11);
  return reply;
}

const std::vector<uint8_t> kLiveChannelClose = {'C', 'L', 'O', 'S'};

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  auto add = [&](const std::string& name, uint8_t choice, const std::vector<std::vector<uint8_t>>& packets) {
    std::vector<uint8_t> bytes = {choice};
    for (const auto& p : packets) LiveChannelPacket(bytes, p);
    seeds.push_back({name, bytes});
  };
  // Two polls (choice bits 1-3) on the WK server (bit 0 clear) and on the V5 server.
  for (uint8_t server : {uint8_t{0}, uint8_t{1}}) {
    const std::string family = server ? "qv_" : "wk_";
    add(family + "no_picture", static_cast<uint8_t>(server | 4),
        {LiveChannelOpen('O', 3), LiveChannelData(0), LiveChannelData(0), LiveChannelData(0), kLiveChannelClose});
    add(family + "bitmap", static_cast<uint8_t>(server | 2),
        {LiveChannelOpen('O', 1), LiveChannelData(40 + 4 * 2 * 3), LiveChannelData(40 + 4 * 2 * 3), kLiveChannelClose});
    add(family + "refused", server, {LiveChannelOpen('X', 0), kLiveChannelClose});
  }
  return seeds;
}

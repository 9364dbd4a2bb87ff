// What a camera sends on each connection: a command reply, a recording-data reply longer than
// the buffer with its continued read, a streamed download over several PKVD replies (one with
// bytes after its data, one foreign reply, an empty reply at the end), and a live reply.

#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "zelov56/SIO/Packet.h"

namespace {

std::vector<uint8_t> SocketReadsSeedPacket(uint8_t type, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> packet(zelov56::kPacketHeadSize);
  zelov56::CVeyTTPacketV6Head(static_cast<uint32_t>(packet.size() + body.size()), type).EncodeHead(packet.data(), true);
  packet.insert(packet.end(), body.begin(), body.end());
  return packet;
}

std::vector<uint8_t> SocketReadsSeedPkvd(uint32_t announced, size_t carried) {
  std::vector<uint8_t> body = {'P', 'K', 'V', 'D', uint8_t(announced >> 24), uint8_t(announced >> 16),
                               uint8_t(announced >> 8), uint8_t(announced)};
  for (size_t i = 0; i < carried; ++i) body.push_back(static_cast<uint8_t>(i * 7));
  return SocketReadsSeedPacket(zelov56::kPacketDataReply, body);
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  const auto add = [&](const std::string& name, std::vector<uint8_t> bytes,
                       const std::vector<std::vector<uint8_t>>& packets) {
    for (const auto& p : packets) bytes.insert(bytes.end(), p.begin(), p.end());
    seeds.push_back({name, std::move(bytes)});
  };
  const std::string reply = "27 'L' 'I' 7 5 \"L_MODE\" 2 \"VIEW\"\r";
  // Reader 0, a buffer of 64 bytes (3 << 2).
  add("command", {0 | (3 << 2)}, {SocketReadsSeedPacket(0, std::vector<uint8_t>(reply.begin(), reply.end()))});
  // Reader 1, a buffer of 32 bytes: a 40-byte reply, then 16 bytes more of it.
  add("data_and_more", {1 | (2 << 2)}, {SocketReadsSeedPkvd(32, 32), std::vector<uint8_t>(16, 0x5A)});
  // Reader 2, slots of 16 bytes, 3 * 37 bytes announced.
  add("stream", {2 | (1 << 2), 3},
      {SocketReadsSeedPkvd(40, 44), SocketReadsSeedPacket(3, {'C', 'L', 'O', 'S'}), SocketReadsSeedPkvd(50, 50),
       SocketReadsSeedPkvd(21, 21)});
  add("stream_empty", {2 | (4 << 2), 200}, {SocketReadsSeedPkvd(10, 10), SocketReadsSeedPkvd(0, 3)});
  // Reader 3, a buffer of 128 bytes: a live header of 64 bytes and a small picture part.
  std::vector<uint8_t> drep(64 + 16, 0);
  drep[0] = 'D', drep[1] = 'R', drep[2] = 'E', drep[3] = 'P', drep[4] = 'O';
  add("live", {3 | (4 << 2)}, {SocketReadsSeedPacket(zelov56::kPacketLiveReply, drep)});
  return seeds;
}

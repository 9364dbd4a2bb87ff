// Packets as the recording-data and command connections carry them, headers written by the
// server's own encoder: a data reply (with bytes beyond its announced length), an empty and an
// overlong one, an OPEN reply and a command reply.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "zelov56/SIO/Packet.h"

namespace {

std::vector<uint8_t> Packet(uint8_t type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> bytes(zelov56::kPacketHeadSize);
  zelov56::CVeyTTPacketV6Head(static_cast<uint32_t>(bytes.size() + data.size()), type).EncodeHead(bytes.data(), true);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

std::vector<uint8_t> DataReply(const char* tag, uint32_t announced, size_t carried) {
  std::vector<uint8_t> data(8 + carried, 0x5A);
  std::memcpy(data.data(), tag, 4);
  for (int i = 0; i < 4; ++i) data[4 + i] = static_cast<uint8_t>(announced >> (24 - 8 * i));
  return Packet(3, data);
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  const std::string command = "00000030 'R' 'I' 7 0 L_MODE 1 \"READY\"";
  return {
      {"data-reply", DataReply("PKVD", 48, 52)},
      {"empty-reply", DataReply("PKVD", 0, 0)},
      {"overlong-reply", DataReply("PKVD", 4096, 16)},
      {"open-reply", DataReply("OPEN", 0x4F000000, 8)},
      {"command-reply", Packet(0, std::vector<uint8_t>(command.begin(), command.end()))},
  };
}

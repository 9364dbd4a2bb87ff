// Seeds: what a camera sends on its data connections: command replies carrying packet blocks,
// recorded data, a live header and image, a status error and a reply to be dropped.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "v3link/PacketList.h"
#include "v3link/Token.h"
#include "v3link/V3Packet.h"

namespace fuzz {

namespace {

// A reply token; type 255 is a head without a type (the keep-alive answer).
std::vector<uint8_t> Token(uint8_t type, uint8_t subCode, const std::string& payload, uint32_t status = 0) {
  v3link::CTcpToken token;
  if (type != 255) token.head = v3link::CTokenHead(v3link::CTcpTokenDevCtrl(type, 0, 0), subCode);
  token.SetData(reinterpret_cast<uint8_t*>(const_cast<char*>(payload.data())), static_cast<uint32_t>(payload.size()));
  token.head.SetStatus(status);
  std::vector<uint8_t> bytes(token.head.Bytes(), token.head.Bytes() + v3link::kTokenHeadSize);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

std::string Block(const std::vector<std::string>& lines) {
  v3link::CPacketList list(4096, 16);
  for (const std::string& line : lines) {
    const std::string text = std::to_string(line.size()) + " " + line;
    list.Append(v3link::CDatapPacketV3(text.c_str()));
  }
  std::string block(4096, '\0');
  std::size_t written = 0;
  list.Serialize(block.data(), block.size(), written);
  block.resize(written);
  return block;
}

// The stream byte and the capacity of the request's buffer, then the tokens.
Seed Stream(std::string name, uint8_t stream, uint16_t capacity, const std::vector<std::vector<uint8_t>>& tokens) {
  std::vector<uint8_t> bytes = {stream, static_cast<uint8_t>((capacity - 1) >> 8), static_cast<uint8_t>(capacity - 1)};
  for (const auto& t : tokens) bytes.insert(bytes.end(), t.begin(), t.end());
  return {std::move(name), bytes};
}

}  // namespace

std::vector<Seed> Seeds() {
  std::vector<uint8_t> cut = Token(3, 0, std::string(200, 'x'));
  cut.resize(100);  // the camera closed half-way
  const std::string reply = Block({"'L' 'I' 1 5 \"L_MODE\" 24 \"READY\"\n", "'G' 'S' 2 5 \"G_DTIME\" 5 0 \"OK\"\n"});
  return {
      Stream("command-replies", 0, 1024, {Token(0, 0, reply), Token(0, 0, Block({}))}),
      Stream("command-status", 0, 1024, {Token(0, 0, reply, 5), Token(0, 0, reply, 0xFFFFFFFF)}),
      Stream("recorded-data", 1, 4096, {Token(3, 0, std::string(4096, 'R')), Token(3, 0, std::string(100, 'S'))}),
      Stream("live", 2, 2048, {Token(5, 1, std::string(64, 'H')), Token(5, 2, std::string(2048, 'I'))}),
      Stream("keep-alive", 1, 256, {Token(255, 0, "")}),
      Stream("cut-short", 1, 256, {cut}),
  };
}

}  // namespace fuzz

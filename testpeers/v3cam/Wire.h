#pragma once
// What the V3 camera stand-in puts on the wire, written from the protocol description on its
// own (it shares no code with the control it serves, so a fault shared by both sides cannot
// pass unnoticed): the 32-byte token head, the packet-list block and the configuration record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace v3cam {

inline constexpr std::size_t kHeadSize = 32;

// A token head: Length, "TknH", HeadLength, TokenType, SubCode, DataSize, Status, ValidLen.
struct TokenHead {
  std::uint32_t length = kHeadSize;
  std::array<char, 4> tag = {'T', 'k', 'n', 'H'};
  std::uint8_t headLength = kHeadSize;
  std::uint8_t type = 0;
  std::uint8_t subCode = 0;
  std::uint32_t dataSize = 0;
  std::uint32_t status = 0;
  std::uint32_t validLen = kHeadSize;
};

std::array<std::uint8_t, kHeadSize> EncodeHead(const TokenHead& head);
TokenHead DecodeHead(const std::uint8_t* bytes);
// The head of an answer of `type` carrying `payload` bytes.
TokenHead AnswerHead(std::uint8_t type, std::uint8_t subCode, std::size_t payload);

void PutBE16(std::uint8_t* p, std::uint16_t value);
void PutBE32(std::uint8_t* p, std::uint32_t value);
std::uint16_t GetBE16(const std::uint8_t* p);
std::uint32_t GetBE32(const std::uint8_t* p);

// The packets of a block ("nn" count, "pppp" positions from the block's start, the packets);
// false for a block that does not hold together. An empty block has no packets.
bool SplitBlock(const std::string& block, std::vector<std::string>& packets);
std::string JoinBlock(const std::vector<std::string>& packets);
// A packet of a tt text: total and head length as four hexadecimal digits, type 3, three
// blanks, the text. The text of a packet (empty when it holds none).
std::string MakePacket(const std::string& text);
std::string PacketText(const std::string& packet);

// One connection pair as the record announces it.
struct PairEntry {
  std::uint8_t type = 3;  // 3 command, 4 recorded data, 5 live image
  std::uint32_t maxTokenSize = 1024;
  std::uint8_t numToken = 4;
  std::uint8_t tokenAlign = 4;
  std::uint16_t port0 = 0;  // the workstation's requests arrive here
  std::uint16_t port1 = 0;  // the answers leave here
  std::uint32_t packetSize = 1024;
  std::uint16_t numPackets = 16;
};

// The configuration record: a 96-byte head, one link entry, the pairs.
struct RecordFields {
  std::string deviceType = "jdt4";
  std::uint16_t serial = 1;
  std::uint8_t headStatus = 0x01;
  std::uint16_t ctlpStatus = 0x0001;
  std::uint8_t numToken = 4;
  std::uint32_t address = 0x7F000001;
  std::vector<PairEntry> pairs;
  bool countsBeyondPayload = false;  // announce 100 link entries the record does not carry
};

std::vector<std::uint8_t> BuildRecord(const RecordFields& fields);

}  // namespace v3cam

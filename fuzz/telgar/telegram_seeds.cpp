// Answers as the camera sends them, built with the library's own builder: an ACK with a value, a
// NAK with its code, a block answer, an empty answer, each with a few chunk sizes in front.

#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "telgar/CmdCtrl.h"

namespace {

std::vector<uint8_t> Telegram(int row, int kind, int rw, std::vector<uint8_t> data) {
  static telgar::CCmdCtrl core;
  std::vector<char> buf(data.begin(), data.end());
  buf.resize(data.size() + telgar::CCmdCtrl::kOverhead);
  int len = static_cast<int>(data.size());
  core.cmdMakeSendTelegram(row, kind, rw, buf.data(), &len);
  return std::vector<uint8_t>(buf.begin(), buf.begin() + len);
}

fuzz::Seed WithChunks(std::string name, std::vector<uint8_t> chunks, const std::vector<uint8_t>& t) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(chunks.size())};
  bytes.insert(bytes.end(), chunks.begin(), chunks.end());
  bytes.insert(bytes.end(), t.begin(), t.end());
  return {std::move(name), std::move(bytes)};
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  const auto ack = Telegram(0, 1, 0, {0x78, 0x56, 0x34, 0x12});
  const auto nak = Telegram(266, 2, 1, {0x13, 0xFC, 0xFF, 0xFF});
  const auto block = Telegram(610, 1, 0, std::vector<uint8_t>(32, 0x02));
  const auto empty = Telegram(167, 0, 1, {});
  std::vector<uint8_t> noise = {0x00, 0x03, 0xFF};
  noise.insert(noise.end(), ack.begin(), ack.end());
  return {WithChunks("ack-whole", {}, ack),       WithChunks("ack-bytes", {0}, ack),
          WithChunks("nak-split", {9, 1}, nak),   WithChunks("block", {3, 0, 7}, block),
          WithChunks("empty", {11}, empty),       WithChunks("noise", {2, 5}, noise)};
}

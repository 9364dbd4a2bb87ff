// Answers to the client target's read requests as a camera sends them, built with the
// library's own builder: an ACK of the serial number, a block of DEF_DATA, a NAK, each whole
// and in pieces.

#include <string>
#include <utility>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "telgar/CmdCtrl.h"
#include "telgar/CommandIds.h"

namespace {

std::vector<uint8_t> Answer(int id, int kind, std::vector<uint8_t> data) {
  static telgar::CCmdCtrl core;
  int row = id;
  telgar::sdkConvCmdIdOutToIn(&row);
  std::vector<char> buf(data.begin(), data.end());
  buf.resize(data.size() + telgar::CCmdCtrl::kOverhead);
  int len = static_cast<int>(data.size());
  core.cmdMakeSendTelegram(row, kind, 0, buf.data(), &len);
  return std::vector<uint8_t>(buf.begin(), buf.begin() + len);
}

// The request's index (in the target's table), the chunk sizes, the answer.
fuzz::Seed Request(std::string name, uint8_t request, std::vector<uint8_t> chunks, const std::vector<uint8_t>& answer) {
  std::vector<uint8_t> bytes = {request, static_cast<uint8_t>(chunks.size())};
  bytes.insert(bytes.end(), chunks.begin(), chunks.end());
  bytes.insert(bytes.end(), answer.begin(), answer.end());
  return {std::move(name), std::move(bytes)};
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  const auto serial = Answer(1001, 1, {0x78, 0x56, 0x34, 0x12});
  const auto block = Answer(61, 1, std::vector<uint8_t>(552, 0x21));
  const auto refused = Answer(1001, 2, {0x13, 0xFC, 0xFF, 0xFF});
  return {Request("serial-whole", 0, {}, serial), Request("serial-bytes", 0, {0}, serial),
          Request("def-data-pieces", 1, {200, 7}, block), Request("refused", 0, {5}, refused)};
}

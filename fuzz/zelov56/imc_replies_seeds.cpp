// Whole jobs as a camera answers them: a download into the container's buffers (OPEN, PKVD
// replies that fit the buffer and one that needs continued reads, CLOS), a refused OPEN, a
// damaged reply, and downloads with conversion (OPEN, the header in two replies, frames, CLOS;
// a foreign reply while opening).

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace {

void ImcRepliesPacket(std::vector<uint8_t>& out, const std::vector<uint8_t>& data) {
  out.push_back(static_cast<uint8_t>(data.size() & 0xFF));
  out.push_back(static_cast<uint8_t>(data.size() >> 8));
  out.insert(out.end(), data.begin(), data.end());
}

void ImcRepliesBE(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> ImcRepliesOpen(char answer, uint64_t total) {
  std::vector<uint8_t> reply = {'O', 'P', 'E', 'N', static_cast<uint8_t>(answer), 0, 0, 0};
  ImcRepliesBE(reply, total, 8);
  return reply;
}

std::vector<uint8_t> ImcRepliesData(uint32_t announced, uint32_t carried) {
  std::vector<uint8_t> reply = {'P', 'K', 'V', 'D'};
  ImcRepliesBE(reply, announced, 4);
  for (uint32_t i = 0; i < carried; ++i) reply.push_back(static_cast<uint8_t>(i * 13));
  return reply;
}

const std::vector<uint8_t> kImcRepliesClose = {'C', 'L', 'O', 'S'};

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  auto add = [&](const std::string& name, uint8_t job, uint8_t sizes, const std::vector<std::vector<uint8_t>>& packets) {
    std::vector<uint8_t> bytes = {job, sizes};
    for (const auto& p : packets) ImcRepliesPacket(bytes, p);
    seeds.push_back({name, bytes});
  };
  // Buffers of 128 bytes (job byte 2): 100 + 200 bytes, the second in continued reads.
  add("buffers", 2, 0, {ImcRepliesOpen('O', 300), ImcRepliesData(100, 100), ImcRepliesData(200, 200), kImcRepliesClose});
  add("refused", 2, 0, {ImcRepliesOpen('N', 0), kImcRepliesClose});
  add("damaged", 2, 0, {ImcRepliesOpen('O', 300), ImcRepliesData(80, 100), kImcRepliesClose});
  // A conversion (job bit 0) with a header of 1 + 2 x 37 bytes and frames of 1 + 1 x 53 bytes:
  // four frames after the header.
  const uint8_t sizes = 0x12;
  add("conversion", 5, sizes,
      {ImcRepliesOpen('O', 75 + 4 * 54), ImcRepliesData(40, 40), ImcRepliesData(35, 35), ImcRepliesData(108, 108),
       ImcRepliesData(108, 108), kImcRepliesClose});
  add("conversion_foreign_open", 5, sizes,
      {kImcRepliesClose, ImcRepliesOpen('O', 75 + 4 * 54), ImcRepliesData(75 + 4 * 54, 75 + 4 * 54), kImcRepliesClose});
  return seeds;
}

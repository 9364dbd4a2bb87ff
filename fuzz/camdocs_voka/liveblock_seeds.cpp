// Live blocks of the camera's size and odd ones, and the camera's texts.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace {

std::vector<uint8_t> VokaSeedBlock(int width, int height, size_t bytes) {
  std::vector<uint8_t> block(bytes, 0);
  if (bytes >= 28) {
    block[24] = static_cast<uint8_t>(width & 0xFF);
    block[25] = static_cast<uint8_t>(width >> 8);
    block[26] = static_cast<uint8_t>(height & 0xFF);
    block[27] = static_cast<uint8_t>(height >> 8);
  }
  for (size_t i = 96; i < bytes; ++i) block[i] = static_cast<uint8_t>(i * 7);
  return block;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  seeds.push_back({"block-360x412", VokaSeedBlock(360, 412, 892160)});
  seeds.push_back({"block-361x3", VokaSeedBlock(361, 3, 892160)});
  seeds.push_back({"block-oversized", VokaSeedBlock(1000, 1000, 892160)});
  seeds.push_back({"block-zero", VokaSeedBlock(0, 412, 892160)});
  seeds.push_back({"block-short", VokaSeedBlock(360, 412, 4096)});
  const char* const texts[] = {"1 10.1.168.192/16 x", "001B21ABCD0F", "1 261218031502 5", "12500 1000000000 0",
                               "0.0015us", ""};
  int n = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("text" + std::to_string(n++), text));
  return seeds;
}

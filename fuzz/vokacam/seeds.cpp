// Request streams as the telegram library sends them: a read and a write request, noise before
// a start byte, a telegram with a wrong check byte, one cut short.

#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "testpeers/vokacam/Telegram.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  vokacam::Telegram read;
  read.code = 0x0123;
  vokacam::Telegram write;
  write.dir = 'W';
  write.code = 0x0456;
  write.data = {1, 2, 3, 4};
  const auto a = vokacam::Encode(read), b = vokacam::Encode(write);
  std::vector<uint8_t> two = {5};  // pieces of six bytes
  two.insert(two.end(), a.begin(), a.end());
  two.insert(two.end(), b.begin(), b.end());
  std::vector<uint8_t> noisy = {0, 'x', 'y', 0x03};
  noisy.insert(noisy.end(), b.begin(), b.end());
  noisy[noisy.size() - 1] ^= 0x5A;  // wrong check byte
  noisy.insert(noisy.end(), a.begin(), a.end() - 3);  // cut short
  return {{"two-requests", two}, {"noise-bad-check-cut", noisy}};
}

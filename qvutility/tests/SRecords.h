#pragma once
// S-record lines for the tests: a record of a type, address and data with its checksum.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qvutility::testing {

inline std::string Record(int type, uint32_t address, const std::vector<uint8_t>& data, int checksumDelta = 0) {
  const int addrBytes = (type == 0 || type == 1 || type == 9) ? 2 : (type == 2 || type == 8) ? 3 : 4;
  std::vector<uint8_t> bytes;
  bytes.push_back(static_cast<uint8_t>(addrBytes + data.size() + 1));
  for (int i = addrBytes - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(address >> (8 * i)));
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (uint8_t b : bytes) sum += b;
  bytes.push_back(static_cast<uint8_t>((~sum + checksumDelta) & 0xFF));
  std::string line = "S" + std::to_string(type);
  char hex[3];
  for (uint8_t b : bytes) {
    std::snprintf(hex, sizeof hex, "%02X", b);
    line += hex;
  }
  return line;
}

}  // namespace qvutility::testing

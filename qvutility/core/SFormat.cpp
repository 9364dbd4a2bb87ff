#include "qvutility/core/SFormat.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace qvutility {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Trim(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const size_t b = text.find_last_not_of(" \t\r\n");
  return text.substr(a, b - a + 1);
}

// Smallest byte count of S0 to S9 (0: only the count rule).
constexpr size_t kMinBytes[10] = {4, 5, 6, 7, 0, 0, 0, 6, 5, 4};
// Address bytes of S0 to S9.
constexpr size_t kAddressBytes[10] = {2, 2, 3, 4, 0, 0, 0, 4, 3, 2};

}  // namespace

void CSFormatDt::Parse(const std::string& text) {
  status = kFormatError;
  type = 0;
  checksum = 0;
  dataLength = 0;
  address = 0;
  dataOffset_ = 0;
  bytes_.clear();
  line = text;
  if (line.size() % 2 != 0 || line.size() < 2) return;
  if (line[0] != 'S' || line[1] < '0' || line[1] > '9') return;
  const int digit = line[1] - '0';
  type = static_cast<uint8_t>(digit + 1);
  const size_t hexChars = line.size() - 2;
  if (hexChars > kMaxHexChars) return;
  std::vector<uint8_t> bytes;
  bytes.reserve(hexChars / 2);
  for (size_t i = 2; i < line.size(); i += 2) {
    const int hi = HexValue(line[i]), lo = HexValue(line[i + 1]);
    if (hi < 0 || lo < 0) return;
    bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  const size_t n = bytes.size();
  if (n == 0 || static_cast<size_t>(bytes[0]) + 1 != n) return;
  if (n < kMinBytes[digit]) return;
  const size_t addrBytes = kAddressBytes[digit];
  if (addrBytes > 0 && n < 1 + addrBytes + 1) return;
  uint32_t addr = 0;
  for (size_t i = 0; i < addrBytes; ++i) addr = (addr << 8) | bytes[1 + i];
  if (digit == 0 && addr != 0) return;
  switch (digit) {
    case 0:
    case 1: dataLength = static_cast<uint8_t>(n - 4); break;
    case 2: dataLength = static_cast<uint8_t>(n - 5); break;
    case 3: dataLength = static_cast<uint8_t>(n - 6); break;
    default: dataLength = 0; break;
  }
  address = (digit == 0 || (digit >= 4 && digit <= 6)) ? 0 : addr;
  unsigned sum = 0;
  for (size_t i = 0; i + 1 < n; ++i) sum += bytes[i];
  const uint8_t expected = static_cast<uint8_t>(~sum & 0xFF);
  if (bytes[n - 1] != expected) {
    status = kChecksumError;
    return;
  }
  checksum = bytes[n - 1];
  dataOffset_ = 1 + addrBytes;
  bytes_ = std::move(bytes);
  status = kValid;
}

std::vector<uint8_t> CSFormatDt::Data() const {
  if (status != kValid || dataOffset_ + dataLength > bytes_.size()) return {};
  return std::vector<uint8_t>(bytes_.begin() + static_cast<std::ptrdiff_t>(dataOffset_),
                              bytes_.begin() + static_cast<std::ptrdiff_t>(dataOffset_ + dataLength));
}

SFormatFile ReadSFormatText(const std::string& text) {
  SFormatFile out;
  std::istringstream in(text);
  std::string raw;
  while (std::getline(in, raw)) {
    const std::string line = Trim(raw);
    if (line.empty()) continue;
    CSFormatDt record;
    record.Parse(line);
    if (record.status == CSFormatDt::kFormatError && record.type == 0) continue;
    if (record.status != CSFormatDt::kValid) {
      out.success = false;
      break;
    }
    if (record.type >= 2 && record.type <= 4) out.smallestAddress = std::min(out.smallestAddress, record.address);
    out.records.push_back(std::move(record));
  }
  // S0 first, S7 to S9 last, the others by address.
  auto rank = [](const CSFormatDt& r) { return r.type == 1 ? 0 : (r.type >= 8 ? 2 : 1); };
  std::stable_sort(out.records.begin(), out.records.end(), [&](const CSFormatDt& a, const CSFormatDt& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return rank(a) == 1 && a.address < b.address;
  });
  return out;
}

SFormatFile ReadSFormatFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return ReadSFormatText(text.str());
}

std::string SFormatVersion(const std::vector<CSFormatDt>& records) {
  for (const CSFormatDt& r : records) {
    if (r.type == 1 || r.address != kVersionAddress) continue;
    std::string version;
    for (uint8_t b : r.Data()) {
      if (b == 0) break;
      version += static_cast<char>(b);
    }
    return version;
  }
  return {};
}

}  // namespace qvutility

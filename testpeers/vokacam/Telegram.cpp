#include "testpeers/vokacam/Telegram.h"

#include <algorithm>

namespace vokacam {

uint32_t Telegram::Value() const {
  uint32_t v = 0;
  for (size_t i = 0; i < 4 && i < data.size(); ++i) v |= uint32_t(data[i]) << (8 * i);
  return v;
}

std::vector<uint8_t> Encode(const Telegram& t, std::optional<uint32_t> announced) {
  const uint32_t n = announced.value_or(static_cast<uint32_t>(t.data.size()));
  std::vector<uint8_t> out;
  out.reserve(t.data.size() + 12);
  out.insert(out.end(), {0x02, t.kind, 0x00, static_cast<uint8_t>(t.dir),
                         static_cast<uint8_t>(t.code & 0xFF), static_cast<uint8_t>(t.code >> 8),
                         static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                         static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)});
  out.insert(out.end(), t.data.begin(), t.data.end());
  out.push_back(0x03);
  uint32_t sum = 0;
  for (uint8_t b : out) sum += b;
  out.push_back(static_cast<uint8_t>(sum & 0xFF));
  return out;
}

void RequestReader::Feed(const uint8_t* bytes, size_t n) { buffer_.insert(buffer_.end(), bytes, bytes + n); }

std::optional<Telegram> RequestReader::Next() {
  for (;;) {
    const auto start = std::find(buffer_.begin(), buffer_.end(), uint8_t{0x02});
    buffer_.erase(buffer_.begin(), start);
    if (buffer_.size() < 10) return std::nullopt;
    const uint32_t n = uint32_t(buffer_[6]) | uint32_t(buffer_[7]) << 8 | uint32_t(buffer_[8]) << 16 |
                       uint32_t(buffer_[9]) << 24;
    if (n > kMaxRequestData) {
      buffer_.erase(buffer_.begin());
      continue;
    }
    const size_t whole = 12 + static_cast<size_t>(n);
    if (buffer_.size() < whole) return std::nullopt;
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < whole; ++i) sum += buffer_[i];
    if (buffer_[whole - 2] != 0x03 || static_cast<uint8_t>(sum) != buffer_[whole - 1]) {
      buffer_.erase(buffer_.begin());
      continue;
    }
    Telegram t;
    t.kind = buffer_[1];
    t.dir = static_cast<char>(buffer_[3]);
    t.code = static_cast<uint16_t>(buffer_[4] | buffer_[5] << 8);
    t.data.assign(buffer_.begin() + 10, buffer_.begin() + 10 + n);
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(whole));
    return t;
  }
}

}  // namespace vokacam

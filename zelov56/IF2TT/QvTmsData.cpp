#include "zelov56/IF2TT/QvTmsData.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "ulvolib/Utility/TextListUtil.h"

namespace zelov56 {

namespace {

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
void Le32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Le16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// minute 31-26, second 25-20, millisecond 19-10, microsecond 9-0 -> 0-5, 6-11, 12-21, 22-31.
uint32_t HostTimeWord(uint32_t v) {
  const uint32_t minute = v >> 26, second = (v >> 20) & 0x3F, milli = (v >> 10) & 0x3FF, micro = v & 0x3FF;
  return minute | (second << 6) | (milli << 12) | (micro << 22);
}

// two-bit field 15-14, day 13-5, hour 4-0 -> 0-1, 2-10, 11-15.
uint16_t HostDayWord(uint16_t t) {
  const uint32_t field = t >> 14, day = (t >> 5) & 0x1FF, hour = t & 0x1F;
  return static_cast<uint16_t>(field | (day << 2) | (hour << 11));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void ConvertTmsRecord(uint8_t* record) {
  if (!record) return;
  uint8_t host[kQvTmsBytes] = {};
  Le32(host + 0, Be32(record + 0));
  Le32(host + 4, HostTimeWord(Be32(record + 4)));
  Le32(host + 8, HostTimeWord(Be32(record + 8)));
  Le16(host + 12, Be16(record + 12));
  Le16(host + 14, HostDayWord(Be16(record + 14)));
  Le32(host + 16, HostTimeWord(Be32(record + 16)));
  Le16(host + 20, HostDayWord(Be16(record + 20)));
  for (size_t at : {22, 24, 26, 28}) Le16(host + at, Be16(record + at));
  std::memcpy(record, host, kQvTmsBytes);
}

uint8_t* LoadTmsRecord(uint8_t* destination, const uint8_t* source) {
  std::memset(destination, 0, kQvTmsBytes);
  std::memcpy(destination, source, kQvTmsBytes);
  ConvertTmsRecord(destination);
  return destination;
}

void ExtractFrameInfoChunks(uint32_t length, uint32_t chunkSize, uint32_t blockIndex,
                            const uint8_t* source, uint8_t* destination) {
  const uint32_t chunk = chunkSize & 0xFFFF;
  const uint32_t index = blockIndex & 0xFFFF;
  if (chunk == 0) {
    std::memcpy(destination, source, length);
    return;
  }
  const uint8_t* block = source + static_cast<uint64_t>(length) * index;
  const uint32_t n = length / chunk;
  for (uint32_t k = 0; k < n; ++k)
    std::memcpy(destination + static_cast<uint64_t>(k) * chunk, block + 2ull * k * chunk, chunk);
}

CQvTmsData::CQvTmsData(const uint8_t* camera) {
  if (!camera) return;
  LoadTmsRecord(record.data(), camera);
  present = true;
}

TmsReplyRecord::TmsReplyRecord(const std::string& answer) : text(answer) {
  if (answer.empty()) return;
  std::vector<std::string> fields;
  ulvo::SplitString(answer, ' ', fields, false);
  if (fields.size() >= 3) {
    block = static_cast<int32_t>(std::strtol(fields[1].c_str(), nullptr, 10));
    frame = static_cast<int32_t>(std::strtol(fields[2].c_str(), nullptr, 10));
  }
  if (fields.size() < 4) return;
  const std::string tail = answer.size() > 79 ? answer.substr(answer.size() - 79) : answer;
  for (char c : tail)
    if (c != ' ') stampText += c;
  // The record area is fixed: a stamp of any other length, or with a foreign character, is not
  // read at all.
  if (stampText.size() != 2 * kQvTmsBytes) return;
  std::array<uint8_t, kQvTmsBytes> bytes{};
  for (size_t i = 0; i < kQvTmsBytes; ++i) {
    const int high = HexDigit(stampText[2 * i]), low = HexDigit(stampText[2 * i + 1]);
    if (high < 0 || low < 0) return;
    bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  data = bytes;
  stampRead = true;
}

CWkTmsData TmsReplyRecord::Stored() const {
  CWkTmsData stored;
  stored.text = text;
  stored.hexText = stampText;
  std::memcpy(stored.area.data(), data.data(), kQvTmsBytes);
  stored.block = block;
  stored.frame = frame;
  stored.valid = true;
  return stored;
}

}  // namespace zelov56

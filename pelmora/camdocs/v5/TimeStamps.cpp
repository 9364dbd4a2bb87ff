#include "pelmora/camdocs/v5/TimeStamps.h"

namespace pelmora {
namespace {

constexpr size_t kKeptStampChars = 79;
constexpr size_t kFirstWordOffset = 4;
constexpr size_t kSecondWordOffset = 8;
constexpr int64_t kMicrosPerSecond = 1000000;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

uint32_t WordAt(const TimeStampRecord& r, size_t offset) {
  return (uint32_t{r[offset]} << 24) | (uint32_t{r[offset + 1]} << 16) |
         (uint32_t{r[offset + 2]} << 8) | uint32_t{r[offset + 3]};
}

// Milliseconds and microseconds of a time word, in microseconds.
int64_t SubSecondMicros(uint32_t word) {
  const int64_t millis = (word >> 10) & 0x3FF;
  const int64_t micros = word & 0x3FF;
  return millis * 1000 + micros;
}

}  // namespace

std::string NormalizeTimeStampText(const std::string& text) {
  const std::string tail = text.size() > kKeptStampChars ? text.substr(text.size() - kKeptStampChars) : text;
  std::string out;
  for (char c : tail)
    if (c != ' ') out += c;
  return out;
}

bool HexToBytes(const std::string& text, TimeStampRecord& record) {
  if (text.empty() || text.size() % 2 != 0) return false;
  for (char c : text)
    if (HexDigit(c) < 0) return false;
  for (size_t i = 0; i + 1 < text.size() && i / 2 < record.size(); i += 2)
    record[i / 2] = static_cast<uint8_t>((HexDigit(text[i]) << 4) | HexDigit(text[i + 1]));
  return true;
}

int64_t DiffTimeStamps(const TimeStampRecord& a, const TimeStampRecord& b) {
  int64_t later = SubSecondMicros(WordAt(a, kFirstWordOffset));
  const int64_t earlier = SubSecondMicros(WordAt(b, kSecondWordOffset));
  // A later stamp that reads less lies in the next second. The fields reach 1023 ms and
  // 1023 us, past a whole second, so one second added may not be enough: a gap is never negative.
  while (earlier > later) later += kMicrosPerSecond;
  return later - earlier;
}

}  // namespace pelmora

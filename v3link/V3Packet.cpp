#include "v3link/V3Packet.h"

#include <cstring>

namespace v3link {

namespace {

void AppendHex(std::string& out, std::uint32_t value, int width) {
  static const char kDigits[] = "0123456789abcdef";
  char digits[8];
  int n = 0;
  do {
    digits[n++] = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  for (int i = n; i < width; ++i) out += '0';
  while (n > 0) out += digits[--n];
}

// Four hexadecimal characters; -1 when one is no hexadecimal digit.
long ReadHex4(const char* text) {
  long value = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = text[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return -1;
    value = value * 16 + d;
  }
  return value;
}

}  // namespace

void CVeyTTPacketV3Head::Write(std::string& out) const {
  AppendHex(out, totalLength, 4);
  AppendHex(out, headLength, 4);
  AppendHex(out, type, 1);
  out.append(flags, 3);
}

bool CVeyTTPacketV3Head::Read(const char* text, std::size_t available) {
  if (text == nullptr || available < kHeadLength) return false;
  const long total = ReadHex4(text);
  const long head = ReadHex4(text + 4);
  if (total < 0 || head < 0) return false;
  totalLength = static_cast<std::uint32_t>(total);
  headLength = static_cast<std::uint32_t>(head);
  type = static_cast<std::uint8_t>(text[8]);
  std::memcpy(flags, text + 9, 3);
  return true;
}

CDatapPacketV3::CDatapPacketV3(const char* text)
    : CVeyTTPacketV3Head(static_cast<std::uint32_t>(std::strlen(text)) + kHeadLength, kHeadLength,
                         3, "   "),
      text(text),
      textLength(std::strlen(text)) {}

void CDatapPacketV3::Write(std::string& out) const {
  CVeyTTPacketV3Head::Write(out);
  if (text != nullptr) out += text;
}

bool CDatapPacketV3::Read(const char* start, std::size_t available) {
  CVeyTTPacketV3Head head;
  if (!head.Read(start, available)) return false;
  if (head.headLength < kHeadLength || head.totalLength < head.headLength ||
      head.totalLength > available)
    return false;
  static_cast<CVeyTTPacketV3Head&>(*this) = head;
  text = start + headLength;
  textLength = totalLength - headLength;
  return true;
}

}  // namespace v3link

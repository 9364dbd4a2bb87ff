#include "zelov56/LIVE/LiveHeader.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "zelov56/LIVE/LiveInfoBlock.h"

namespace zelov56 {

namespace {

uint16_t Get16(const uint8_t* p, bool swap) {
  return swap ? static_cast<uint16_t>((p[0] << 8) | p[1]) : static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p, bool swap) {
  return swap ? (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]
              : uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
void Put16(uint8_t* p, uint16_t v, bool swap) {
  if (swap) p[0] = static_cast<uint8_t>(v >> 8), p[1] = static_cast<uint8_t>(v);
  else p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v, bool swap) {
  for (int i = 0; i < 4; ++i) p[swap ? 3 - i : i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr const char* kStars = "**/**/** **:**:**.*******";
constexpr const char* kDashes = "--/--/-- --:--:--.-------";

}  // namespace

size_t CBdpLiveDataRespCmnd::Read(const uint8_t* b, bool swap, size_t size) {
  layout = size == kQvSize ? kQvSize : kSize;
  std::memcpy(tag, b, 4);
  result = b[4];
  head = static_cast<int16_t>(Get16(b + 8, swap));
  valueA = static_cast<int16_t>(Get16(b + 10, swap));
  valueB = static_cast<int32_t>(Get32(b + 12, swap));
  ReadDateTime(b + 16, swap);
  // The QV header has no nanoseconds: every later field lies 4 bytes earlier.
  const uint8_t* v = b + (IsQv() ? 28 : 32);
  if (IsQv()) nanosecond = 0;
  valueC = static_cast<int16_t>(Get16(v, swap));
  valueD = static_cast<int16_t>(Get16(v + 2, swap));
  valueE = static_cast<int16_t>(Get16(v + 4, swap));
  valueF = static_cast<int16_t>(Get16(v + 6, swap));
  valueG = static_cast<int32_t>(Get32(v + 8, swap));
  valueH = static_cast<int32_t>(Get32(v + 12, swap));
  valueI = static_cast<int16_t>(Get16(v + 16, swap));
  valueJ = static_cast<int16_t>(Get16(v + 18, swap));
  valueK = v[20];
  stateCode = v[21];
  flagL = v[22];
  fieldM = v[23];
  headerLength = static_cast<int32_t>(Get32(v + 24, swap));
  pixelLength = static_cast<int32_t>(Get32(v + 28, swap));
  return layout;
}

size_t CBdpLiveDataRespCmnd::Write(uint8_t* b, bool swap) const {
  std::memset(b, 0, layout);
  std::memcpy(b, tag, 4);
  b[4] = result;
  Put16(b + 8, static_cast<uint16_t>(head), swap);
  Put16(b + 10, static_cast<uint16_t>(valueA), swap);
  Put32(b + 12, static_cast<uint32_t>(valueB), swap);
  WriteDateTime(b + 16, swap);
  uint8_t* v = b + (IsQv() ? 28 : 32);
  Put16(v, static_cast<uint16_t>(valueC), swap);
  Put16(v + 2, static_cast<uint16_t>(valueD), swap);
  Put16(v + 4, static_cast<uint16_t>(valueE), swap);
  Put16(v + 6, static_cast<uint16_t>(valueF), swap);
  Put32(v + 8, static_cast<uint32_t>(valueG), swap);
  Put32(v + 12, static_cast<uint32_t>(valueH), swap);
  Put16(v + 16, static_cast<uint16_t>(valueI), swap);
  Put16(v + 18, static_cast<uint16_t>(valueJ), swap);
  v[20] = valueK;
  v[21] = stateCode;
  v[22] = flagL;
  v[23] = fieldM;
  Put32(v + 24, static_cast<uint32_t>(headerLength), swap);
  Put32(v + 28, static_cast<uint32_t>(pixelLength), swap);
  return layout;
}

void CBdpLiveDataRespCmnd::ReadDateTime(const uint8_t* b, bool swap) {
  year = Get16(b, swap);
  month = b[2];
  day = b[3];
  hour = b[5];
  minute = b[6];
  second = b[7];
  millisecond = Get16(b + 8, swap);
  microsecond = Get16(b + 10, swap);
  if (!IsQv()) nanosecond = Get16(b + 12, swap);
}

void CBdpLiveDataRespCmnd::WriteDateTime(uint8_t* b, bool swap) const {
  Put16(b, year, swap);
  b[2] = month;
  b[3] = day;
  b[5] = hour;
  b[6] = minute;
  b[7] = second;
  Put16(b + 8, millisecond, swap);
  Put16(b + 10, microsecond, swap);
  if (!IsQv()) Put16(b + 12, nanosecond, swap);
}

void CBdpLiveDataRespCmnd::FillBlock(LiveInfoBlock& block, int digits) const {
  block.head = static_cast<uint16_t>(head);
  block.valueA = valueA;
  block.valueB = valueB;
  const std::string text = IsQv() ? LiveQvDateTimeText(*this) : LiveDateTimeText(*this, digits);
  std::snprintf(block.dateTime, sizeof block.dateTime, "%s", text.c_str());
  block.valueC = static_cast<uint16_t>(valueC);
  block.valueD = static_cast<uint16_t>(valueD);
  block.valueE = static_cast<uint16_t>(valueE);
  block.valueF = static_cast<uint16_t>(valueF);
  block.valueG = valueG;
  block.valueH = valueH;
  block.valueI = valueI;
  block.valueJ = valueJ;
  block.valueK = static_cast<int8_t>(valueK);
  std::snprintf(block.state, sizeof block.state, "%s", LiveStateText(stateCode, IsQv()));
  block.flagL = flagL ? 1 : 0;
  block.fieldM = static_cast<int16_t>(fieldM & 3);
  for (int i = 0; i < 5; ++i) block.flagsM[i] = (fieldM >> (2 + i)) & 1;
}

const char* LiveStateText(int code, bool qv) {
  static const char* const texts[] = {"INIT", "READY", "VIEW", "ARM",   "REC",
                                      "PLAY", "LOOP",  "WAIT", "ERROR", "PAUSE"};
  if (qv && code == 10) return "SAVE";
  return code >= 1 && code <= 10 ? texts[code - 1] : "";
}

std::string LiveQvDateTimeText(const CBdpLiveDataRespCmnd& h) {
  if (h.year == 0xFFFF) return "--/--/-- --:--:--.------";
  constexpr const char* kQvStars = "**/**/** **:**:**.******";
  if (h.year == 0) return kQvStars;
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%4d/%02d/%02d %02d:%02d:%02d.%03d%03d", h.year, h.month,
                                   h.day, h.hour, h.minute, h.second, h.millisecond, h.microsecond);
  return length == 26 ? std::string(text + 2) : kQvStars;
}

std::string LiveDateTimeText(const CBdpLiveDataRespCmnd& h, int digits) {
  if (h.year == 0) return kStars;
  if (h.year == 0xFFFF) return kDashes;
  char text[96];
  int length = std::snprintf(text, sizeof text, "%4d/%02d/%02d %02d:%02d:%02d", h.year, h.month, h.day,
                             h.hour, h.minute, h.second);
  if (digits >= 2 && digits <= 11) {
    uint64_t value = uint64_t{h.millisecond} * 1000000u + uint64_t{h.microsecond} * 1000u + h.nanosecond;
    for (int i = digits; i < 9; ++i) value /= 10;
    for (int i = 9; i < digits; ++i) value *= 10;
    char whole[96];
    std::memcpy(whole, text, static_cast<size_t>(length) + 1);
    length = std::snprintf(text, sizeof text, "%s.%0*" PRIu64, whole, digits, value);
  }
  // Without the century the text fits the block's 29 characters.
  if (length == digits + 20 && digits + 18 <= 29) return std::string(text + 2, static_cast<size_t>(digits + 18));
  return kStars;
}

}  // namespace zelov56

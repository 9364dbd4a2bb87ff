#include "pelmora/camparam/FszRules.h"

#include <algorithm>

#include "pelmora/camparam/FrameLimits.h"
#include "pelmora/camparam/SensorTiming.h"

namespace pelmora {
namespace {

constexpr int32_t kStraddlingMinWidth = 640;
constexpr int32_t kStraddlingMaxWidth = 1024;
constexpr int32_t kStraddlingMinHeight = 480;
constexpr int32_t kStraddlingMaxHeight = 1280;
constexpr int32_t kStraddlingMinRate = 100;
constexpr int32_t kStraddlingMaxStandardRate = 10000;

// Leading blanks, a sign and decimal digits; the value saturates at the 32-bit limits.
bool ReadNumber(std::string_view text, size_t& pos, int32_t& value) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  const size_t start = pos;
  int64_t n = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    n = std::min<int64_t>(n * 10 + (text[pos] - '0'), int64_t{INT32_MAX} + 1);
    ++pos;
  }
  if (pos == start) return false;
  if (negative) n = -n;
  value = static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
  return true;
}

}  // namespace

void GetFszStep(int depth, int32_t& widthStep, int32_t& heightStep) {
  switch (depth) {
    case 8: widthStep = 16; heightStep = 8; break;
    case 10: widthStep = 32; heightStep = 16; break;
    case 12: widthStep = 16; heightStep = 16; break;
    default: widthStep = 0; heightStep = 0; break;
  }
}

int32_t GetFszAreaUnit(int depth) {
  switch (depth) {
    case 8: return 128;
    case 12: return 256;
    default: return 512;
  }
}

int ScanSizeText(std::string_view text, int32_t& width, int32_t& height) {
  width = 0;
  height = 0;
  size_t pos = 0;
  if (!ReadNumber(text, pos, width)) return 0;
  if (pos >= text.size() || text[pos] != 'x') return 1;
  ++pos;
  return ReadNumber(text, pos, height) ? 2 : 1;
}

bool IsFszAreaAligned(int depth, std::string_view sizeText) {
  int32_t width = 0, height = 0;
  ScanSizeText(sizeText, width, height);
  return static_cast<int64_t>(width) * height % GetFszAreaUnit(depth) == 0;
}

bool IsStraddlingRateValid(uint32_t rate, int32_t width, int32_t height) {
  if (rate == 0 || rate % 2 != 0 || width < 0 || height < 0) return false;
  int mode = 0;
  return CheckRate70(rate, width, height, mode) && CheckRatePIV(rate / 2, width, height, mode);
}

bool IsStraddlingStandardFrame(uint32_t rate, int32_t width, int32_t height) {
  return width >= kStraddlingMinWidth && width <= kStraddlingMaxWidth &&
         height >= kStraddlingMinHeight && height <= kStraddlingMaxHeight &&
         rate >= static_cast<uint32_t>(kStraddlingMinRate) &&
         rate <= RateQv8(kStraddlingMinWidth, kStraddlingMinHeight, true) && rate % 2 == 0;
}

bool AdjustStraddlingFrame(int32_t& rate, int32_t& width, int32_t& height, bool custom) {
  const int32_t oldRate = rate, oldWidth = width, oldHeight = height;
  if (custom) {
    rate -= rate % 2;
    if (rate < kStraddlingMinRate) rate = kStraddlingMinRate;
    if (!IsStraddlingRateValid(static_cast<uint32_t>(rate), width, height)) {
      rate = static_cast<int32_t>(
          RateQv8(static_cast<uint16_t>(width), static_cast<uint16_t>(height), true));
    }
  } else if (rate < 0 || !IsStraddlingStandardFrame(static_cast<uint32_t>(rate), width, height)) {
    if (width < kStraddlingMinWidth || height < kStraddlingMinHeight) {
      width = kStraddlingMinWidth;
      height = kStraddlingMinHeight;
    }
    rate = std::clamp(rate, kStraddlingMinRate, kStraddlingMaxStandardRate);
  }
  return rate == oldRate && width == oldWidth && height == oldHeight;
}

}  // namespace pelmora

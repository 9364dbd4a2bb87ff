#include "pelmora/camparam/FrameLimits.h"

#include <algorithm>
#include <cmath>

#include "pelmora/camparam/Conversions.h"
#include "pelmora/camparam/SensorTiming.h"

namespace pelmora {
namespace {

constexpr uint32_t kUnlimitedRate = 10000000;
constexpr int32_t kNudge = 16;
constexpr int64_t kClassAreaUnit = 512;

bool Has(std::string_view text, std::string_view code) {
  return text.find(code) != std::string_view::npos;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  return std::max(low, std::min(value, high));
}

}  // namespace

uint32_t RateDefault(uint16_t width, uint16_t height) {
  const double x = 50000000 / ((width * 0.25 + 3) * (height * 0.0625 + 10) + 160);
  double first = std::trunc(x);
  if (first == x) first -= 1;
  const double y = height * 0.0625 + 10;
  const double n = std::trunc(85 / y + 0.9999);
  const double second = std::trunc(50000000 / (y * (n + 4) + 76));
  return static_cast<uint32_t>(first >= second ? second : first);
}

uint32_t RateQv3(uint16_t width, uint16_t height) {
  const double denominator = (static_cast<double>(height) + 160) * (width + 12) + 10240;
  return static_cast<uint32_t>(std::trunc(2585600000.0 / denominator));
}

uint32_t RateQv2(uint16_t width, uint16_t height) {
  const int32_t columns = width / 32;
  const int32_t k = std::max(columns + 4, 12);
  const int32_t e = columns > 15 ? 164 : 179 - columns;
  const int32_t clocks = k * (height / 4 + 4) + e;
  return static_cast<uint32_t>(std::trunc(1 / (clocks * 0.00000002)));
}

uint32_t RateQv8(uint16_t width, uint16_t height, bool straddling) {
  const uint32_t normal = GetQv8MaxRate(width, height);
  if (!straddling) return normal;
  return std::min(2 * GetQv8MaxPIVRate(width, height), normal);
}

uint32_t MaxFrameRate(uint16_t width, uint16_t height, std::string_view deviceType,
                      int modelClass, bool bothReadouts, bool straddling) {
  if (modelClass == 2) return GetMaxRate50(width, height, bothReadouts ? 3 : 1);
  if (modelClass == 4) return GetMaxRate50(width / 2, height / 2, bothReadouts ? 3 : 2);
  if (Has(deviceType, "qv3")) return RateQv3(width, height);
  if (Has(deviceType, "qv8")) return RateQv8(width, height, straddling);
  if (Has(deviceType, "qv2")) return RateQv2(width, height);
  if (Has(deviceType, "wk1")) return kUnlimitedRate;
  return RateDefault(width, height);
}

int FitFrameSizeToRate(std::string_view deviceType, int modelClass, bool bothReadouts,
                       uint32_t minRate, int32_t minWidth, int32_t minHeight, int32_t maxWidth,
                       int32_t maxHeight, int32_t widthStep, int32_t heightStep, bool straddling,
                       int32_t& width, int32_t& height) {
  // A zero step would never move the search below.
  widthStep = std::max(widthStep, 1);
  heightStep = std::max(heightStep, 1);
  const auto rateOf = [&](int32_t w, int32_t h) {
    return MaxFrameRate(static_cast<uint16_t>(w), static_cast<uint16_t>(h), deviceType,
                        modelClass, bothReadouts, straddling);
  };
  width = std::max(width, minWidth);
  height = std::max(height, minHeight);
  bool capped = false;
  if (width > maxWidth || height > maxHeight) {
    width = maxWidth;
    height = maxHeight;
    capped = true;
  }
  width = RoundDownToStep(width, widthStep);
  height = RoundDownToStep(height, heightStep);
  if (!capped && rateOf(width, height) >= minRate) return 1;

  const int32_t step = std::min(widthStep, heightStep);
  int32_t u = std::max(width, height);
  for (int pass = 0; pass < 2; ++pass) {
    while (u > 1) {
      const int32_t w = Clamp(RoundDownToStep(u, widthStep), minWidth, maxWidth);
      const int32_t h = Clamp(RoundDownToStep(u, heightStep), minHeight, maxHeight);
      if (rateOf(w, h) >= minRate) {
        width = w;
        height = h;
        return 1;
      }
      u -= step;
    }
    u = maxWidth >= maxHeight ? width : height;
  }
  width = minWidth;
  height = minHeight;
  return 1;
}

int32_t GetWidthStep(std::string_view deviceType, int modelClass) {
  if (modelClass == 4) return 64;
  if (modelClass == 2 || modelClass == 3) return 32;
  return Has(deviceType, "qv8") ? 16 : 4;
}

int32_t GetHeightStep(std::string_view deviceType, int modelClass) {
  if (modelClass == 4) return 32;
  return Has(deviceType, "qv8") ? 4 : 16;
}

namespace {

int32_t AlignToStep(int32_t& value, int32_t step) {
  const int32_t remainder = value % step;
  if (value < step) {
    value = step;
  } else if (remainder != 0) {
    value -= remainder;
  }
  return remainder;
}

}  // namespace

int32_t AlignWidth(int32_t& width, std::string_view deviceType, int modelClass) {
  return AlignToStep(width, GetWidthStep(deviceType, modelClass));
}

int32_t AlignHeight(int32_t& height, std::string_view deviceType, int modelClass) {
  return AlignToStep(height, GetHeightStep(deviceType, modelClass));
}

int AlignFrameSizeForClass(int32_t& width, int32_t& height, std::string_view deviceType,
                           int modelClass, int32_t minWidth, int32_t minHeight) {
  const int32_t rw = AlignWidth(width, deviceType, modelClass);
  const int32_t rh = AlignHeight(height, deviceType, modelClass);
  const int aligned = rw == 0 && rh == 0 ? 1 : 0;
  if (modelClass < 2 || modelClass > 4) return aligned;
  if (static_cast<int64_t>(width) * height % kClassAreaUnit == 0) return aligned;
  const bool f = height == width && rw < rh;
  if (width == minWidth && height == minHeight) {
    if (f) {
      height += kNudge;
    } else {
      width += kNudge;
    }
  } else if (width != minWidth && (f || rw == rh)) {
    width -= kNudge;
  } else {
    height -= kNudge;
  }
  return 0;
}

int AlignFrameArea(int32_t& width, int32_t& height, int32_t widthStep, int32_t heightStep,
                   int32_t areaUnit) {
  if (areaUnit <= 0 || static_cast<int64_t>(width) * height % areaUnit == 0) return 1;
  widthStep = std::max(widthStep, 1);
  heightStep = std::max(heightStep, 1);
  const bool f = width == height && width % widthStep < height % heightStep;
  if (width == widthStep && height == heightStep) {
    if (f) {
      height += kNudge;
    } else {
      width += kNudge;
    }
  } else if (width != widthStep && (f || width % widthStep == height % heightStep)) {
    width -= kNudge;
  } else {
    height -= kNudge;
  }
  return 0;
}

}  // namespace pelmora

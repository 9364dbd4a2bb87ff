#include "pelmora/camdocs/v5/ZeloV5ViewLiveData.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace pelmora {

namespace {

// The camera's fields are 32-bit numbers; anything beyond is held at the 32-bit limits, so
// that no sum or product below can overflow.
long ViewFieldNumber(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  return std::clamp<long>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

std::string ViewNumberText(long value) {
  char out[32];
  std::snprintf(out, sizeof out, "%ld", value);
  return out;
}

// Rounded half away from zero, then truncated.
long ViewTruncate(double v) {
  const double lo = std::numeric_limits<int32_t>::min();
  const double hi = std::numeric_limits<int32_t>::max();
  return static_cast<long>(v < lo ? lo : v > hi ? hi : v);
}

// Held at the 32-bit limits like the fields.
long ViewRound(double v) {
  const double r = v >= 0 ? v + 0.5 : v - 0.5;
  const double lo = std::numeric_limits<int32_t>::min();
  const double hi = std::numeric_limits<int32_t>::max();
  return static_cast<long>(r < lo ? lo : r > hi ? hi : r);
}

}  // namespace

std::string CLiveDataVRot::GetField(int index) const {
  if (m_bRotate270 == 0) return CLiveData::GetField(index);
  auto base = [this](int i) { return CLiveData::GetField(i); };
  auto number = [this](int i) { return ViewFieldNumber(CLiveData::GetField(i)); };
  switch (index) {
    case 4: return base(5);
    case 5: return base(4);
    case 6: {
      const long scale = number(9);
      // A scale of 0 (no live image yet) leaves nothing to subtract.
      const long t = scale != 0 ? ViewTruncate(static_cast<double>(m_nImageWidth) * 65536.0 / scale + 0.5) : 0;
      return ViewNumberText(number(5) - number(7) - t);
    }
    case 7: return base(6);
    case 8: return base(9);
    case 9: return base(8);
    case 10: return ViewNumberText(m_nImageWidth - number(11));
    case 11: return base(10);
    default: return base(index);
  }
}

long CLiveDataVRot::GetNumber(int index) const { return ViewFieldNumber(GetField(index)); }

std::string ComputeAeAreaText(const PixelRect& frame, int rotation, bool flipLeftRight,
                              bool flipTopBottom, int32_t imageWidth, int32_t imageHeight,
                              const CLiveDataVRot& live, const AeAreaLimits& limits) {
  PixelRect r{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
  int angle = rotation;
  int32_t w = imageWidth;
  int32_t h = imageHeight;
  if (rotation == 90 || rotation == 270) {
    angle = rotation == 90 ? 270 : 90;
    std::swap(w, h);
  }
  r = RotateRect(angle, w, h, r);
  r = MirrorRect(flipLeftRight, flipTopBottom, w, h, r);

  const long scaleX = live.GetNumber(8);
  const long scaleY = live.GetNumber(9);
  if (scaleX == 0 || scaleY == 0) return {};
  const double sx = 65536.0 / scaleX;
  const double sy = 65536.0 / scaleY;
  long originX = 0;
  long originY = 0;
  if (live.GetNumber(10) < 0 || live.GetNumber(11) < 0) {
    originX = live.GetNumber(4) / 2 - live.GetNumber(6);
    originY = live.GetNumber(5) / 2 - live.GetNumber(7);
  } else {
    originX = ViewRound(live.GetNumber(10) * sx);
    originY = ViewRound(live.GetNumber(11) * sy);
  }
  long width = r.right - r.left + 1;
  if (width > limits.widthMin) width = ViewRound(width * sx);
  width = std::clamp<long>(width, limits.widthMin, std::max(limits.widthMin, limits.widthMax));
  long height = r.bottom - r.top + 1;
  if (height > limits.heightMin) height = ViewRound(height * sy);
  height = std::clamp<long>(height, limits.heightMin, std::max(limits.heightMin, limits.heightMax));
  long x = ViewRound(r.left * sx) - originX;
  x = std::clamp<long>(x, limits.xMin, std::max(limits.xMin, limits.xMax));
  long y = originY - ViewRound((r.bottom + 1) * sy);
  y = std::clamp<long>(y, limits.yMin, std::max(limits.yMin, limits.yMax));
  char text[96];
  std::snprintf(text, sizeof text, "%ld %ld %ld %ld", x, y, width, height);
  return text;
}

}  // namespace pelmora

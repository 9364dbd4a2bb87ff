#include "pelmora/camdocs/v5/LiveGeometry.h"

#include <cmath>
#include <initializer_list>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "common/camctl/LiveData.h"

namespace pelmora {
namespace {

constexpr double kFixedOne = 65536.0;
// No sensor, offset, scale (16.16) or area reaches this; larger values are not trusted.
constexpr long kLiveValueLimit = 1L << 24;
// Pixel coordinates kept within this, so that turning a rectangle cannot overflow.
constexpr long kPixelLimit = 1L << 30;

bool Plausible(std::initializer_list<long> values) {
  for (long v : values)
    if (v > kLiveValueLimit || v < -kLiveValueLimit) return false;
  return true;
}

bool PlausiblePixels(std::initializer_list<long> values) {
  for (long v : values)
    if (v > kPixelLimit || v < -kPixelLimit) return false;
  return true;
}

long LiveNumberField(const CLiveData& data, int index) {
  return std::strtol(data.GetField(index).c_str(), nullptr, 10);
}

// Half away from zero.
long RoundAway(double v) { return static_cast<long>(v >= 0 ? v + 0.5 : v - 0.5); }

PixelRect TurnInImage(PixelRect r, int32_t width, int32_t height, const ImageTurn& turn) {
  r = RotateRect(turn.rotation, width, height, r);
  return MirrorRect(turn.flipLeftRight, turn.flipTopBottom, width, height, r);
}

}  // namespace

LiveFrameGeometry ReadLiveFrameGeometry(const std::string& liveInfo) {
  CLiveData data;
  data.text = liveInfo;
  LiveFrameGeometry g;
  g.width = LiveNumberField(data, 4);
  g.height = LiveNumberField(data, 5);
  g.x0 = LiveNumberField(data, 6);
  g.y0 = LiveNumberField(data, 7);
  g.scaleX = LiveNumberField(data, 8);
  g.scaleY = LiveNumberField(data, 9);
  g.originX = LiveNumberField(data, 10);
  g.originY = LiveNumberField(data, 11);
  return g;
}

bool ReadLivePosition(const std::string& liveInfo, FramePos& pos) {
  CLiveData data;
  data.text = liveInfo;
  const std::string block = data.GetField(1);
  const std::string frame = data.GetField(2);
  if (block.empty() || frame.empty()) return false;
  pos.block = static_cast<int16_t>(std::strtol(block.c_str(), nullptr, 10));
  pos.frame = static_cast<int32_t>(std::strtol(frame.c_str(), nullptr, 10));
  return true;
}

bool SensorFrameRect(const LiveFrameGeometry& live, long frameWidth, long frameHeight,
                     int32_t imageWidth, int32_t imageHeight, const ImageTurn& turn,
                     PixelRect& out) {
  if (live.x0 < 0 || live.y0 < 0 || live.width <= 0 || live.height <= 0 || imageWidth <= 0 ||
      imageHeight <= 0 || frameWidth <= 0 || frameHeight <= 0 || live.scaleX <= 0 ||
      live.scaleY <= 0)
    return false;
  if (!Plausible({live.x0, live.y0, live.width, live.height, live.scaleX, live.scaleY, frameWidth,
                  frameHeight, imageWidth, imageHeight}))
    return false;
  const double sx = static_cast<double>(live.scaleX) / kFixedOne;
  const double sy = static_cast<double>(live.scaleY) / kFixedOne;
  const long top = (live.height - frameHeight) / 2 - live.y0;
  const long bottom = top + frameHeight;
  const long left = (live.width - frameWidth) / 2 - live.x0;
  const long right = left + frameWidth;
  const long l = RoundAway(static_cast<double>(left) * sx);
  const long r = RoundAway(static_cast<double>(right) * sx);
  const long t = RoundAway(static_cast<double>(top) * sy);
  const long b = RoundAway(static_cast<double>(bottom) * sy);
  const long a = imageWidth;
  const long h = imageHeight;
  long x0 = l, y0 = t, x1 = r - 1, y1 = b - 1;
  switch (turn.rotation) {
    case 90: x0 = a - t - 1; y0 = l; x1 = a - b; y1 = r - 1; break;
    case 180: x0 = a - l - 1; y0 = h - t - 1; x1 = a - r; y1 = h - b; break;
    case 270: x0 = t; y0 = h - l - 1; x1 = b - 1; y1 = h - r; break;
    default: break;
  }
  if (!PlausiblePixels({x0, y0, x1, y1})) return false;
  if (turn.flipLeftRight) {
    x0 = a - x0 - 1;
    x1 = a - x1 - 1;
  }
  if (turn.flipTopBottom) {
    y0 = h - y0 - 1;
    y1 = h - y1 - 1;
  }
  out = Normalized({static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
                    static_cast<int32_t>(y1)});
  return !(x0 == 0 && y0 == 0 && x1 == 0 && y1 == 0);
}

bool PhotoAreaRect(const LiveFrameGeometry& live, const std::string& photoArea,
                   int32_t imageWidth, int32_t imageHeight, const ImageTurn& turn, bool rounded,
                   PixelRect& out) {
  std::vector<std::string> words;
  std::istringstream in(photoArea);
  for (std::string w; in >> w;) words.push_back(w);
  if (words.size() < 4) return false;
  const long px = std::strtol(words[0].c_str(), nullptr, 10);
  const long py = std::strtol(words[1].c_str(), nullptr, 10);
  const long pw = std::strtol(words[2].c_str(), nullptr, 10);
  const long ph = std::strtol(words[3].c_str(), nullptr, 10);
  if (live.x0 < 0 || live.y0 < 0 || live.width <= 0 || live.height <= 0 || imageWidth <= 0 ||
      imageHeight <= 0 || pw <= 0 || ph <= 0 || live.scaleX <= 0 || live.scaleY <= 0)
    return false;
  if (!Plausible({live.x0, live.y0, live.width, live.height, live.scaleX, live.scaleY,
                  live.originX, live.originY, px, py, pw, ph, imageWidth, imageHeight}))
    return false;
  const double sx = static_cast<double>(live.scaleX) / kFixedOne;
  const double sy = static_cast<double>(live.scaleY) / kFixedOne;
  long d = 0;
  long c = 0;
  if (live.originX < 0 || live.originY < 0) {
    d = live.width / 2 - live.x0;
    c = live.height / 2 - live.y0;
  } else {
    d = static_cast<long>(static_cast<double>(live.originX) / sx);
    c = static_cast<long>(static_cast<double>(live.originY) / sy);
  }
  if (!PlausiblePixels({d, c})) return false;
  // The area in camera units, its origin below and left of the centre, then moved.
  PixelRect area = Normalized({static_cast<int32_t>(d), static_cast<int32_t>(c - ph),
                               static_cast<int32_t>(d + pw - 1), static_cast<int32_t>(c - 1)});
  area = Normalized({area.left + static_cast<int32_t>(px), area.top - static_cast<int32_t>(py),
                     area.right + static_cast<int32_t>(px), area.bottom - static_cast<int32_t>(py)});
  const double xs = area.left * sx;
  const double ys = area.top * sy;
  const long x = rounded ? RoundAway(xs) : static_cast<long>(xs);
  const long y = rounded ? RoundAway(ys) : static_cast<long>(ys);
  const long wp = RoundAway((static_cast<double>(area.right) - area.left + 1) * sx);
  const long hp = RoundAway((static_cast<double>(area.bottom) - area.top + 1) * sy);
  if (!PlausiblePixels({x, y, x + wp, y + hp})) return false;
  const PixelRect pixels{static_cast<int32_t>(x), static_cast<int32_t>(y),
                         static_cast<int32_t>(wp == 0 ? x : x + wp - 1),
                         static_cast<int32_t>(hp == 0 ? y : y + hp - 1)};
  out = Normalized(TurnInImage(pixels, imageWidth, imageHeight, turn));
  return true;
}

}  // namespace pelmora

#include "sliveron/SliderMapping.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/BlockList.h"

namespace sliveron {
namespace {

int ClampToInt(double v) {
  if (!(v == v)) return 0;  // not a number
  return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

int64_t ClampToInt32(int64_t v) { return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); }

// Pixels per trackbar unit over the channel, less the thumb; 0 when the channel has no room.
float UnitWidth(const TrackGeometry& g, int64_t span) {
  const int tw = g.thumb.Width();
  const int free = g.channel.Width() - tw;
  if (free <= 0 || span == 0) return 0.0f;
  return static_cast<float>(free) / static_cast<float>(span);
}

}  // namespace

int PixelToPos(const TrackGeometry& g, int x) {
  const int64_t span = std::llabs(int64_t{g.rangeMax} - g.rangeMin);
  const float unit = UnitWidth(g, span);
  if (span == 0 || unit <= 0.0f) return g.rangeMin;
  const int tw = g.thumb.Width();
  const float offset = static_cast<float>(int64_t{x} - tw / 2 - g.channel.left) / unit;
  return ClampToInt(static_cast<double>(g.rangeMin) + std::trunc(static_cast<double>(offset)));
}

int PosToPixel(const TrackGeometry& g, int pos) {
  const int64_t span = std::llabs(int64_t{g.rangeMax} - g.rangeMin);
  const int c = g.channel.left + g.thumb.Width() / 2;
  if (span == 0) return ClampToInt(static_cast<double>(c) + g.rangeMin);
  const float unit = UnitWidth(g, span);
  const float shift = unit * static_cast<float>(int64_t{pos} - g.rangeMin);
  return ClampToInt(static_cast<double>(c) + std::trunc(static_cast<double>(shift)));
}

Rect GetMarkRect(const TrackGeometry& g, int clientBottom, int pos, std::optional<int> markWidth,
                 int align) {
  const int w = markWidth.value_or(g.thumb.Width());
  const int x = PosToPixel(g, pos);
  Rect r;
  r.top = g.thumb.bottom + 1;
  r.bottom = clientBottom - 2;
  switch (align) {
    case kAlignLeft:
      r.left = x - w;
      r.right = x;
      break;
    case kAlignRight:
      r.left = x;
      r.right = x + w;
      break;
    default:
      r.left = x - w / 2;
      r.right = x + w / 2;
      break;
  }
  return r;
}

Hit HitTest(const TrackGeometry& g, int clientBottom, const SubRangeMarks& sub, int x, int y) {
  if (GetMarkRect(g, clientBottom, sub.beginUnits, sub.beginWidth, kAlignLeft).Contains(x, y)) {
    const bool collapsedAtMin = sub.beginUnits == sub.endUnits && sub.beginUnits == g.rangeMin;
    return collapsedAtMin ? kHitSubEnd : kHitSubBegin;
  }
  if (GetMarkRect(g, clientBottom, sub.endUnits, sub.endWidth, kAlignRight).Contains(x, y))
    return kHitSubEnd;
  if (g.thumb.Contains(x, y)) return kHitThumb;
  if (y >= g.thumb.top && y <= g.thumb.bottom) return kHitBand;
  return kHitNone;
}

std::string ToolTipText(int units, const pelmora::SBILIST* blocks, const TipSettings& s) {
  std::string text;
  int64_t v = units;
  if (blocks && blocks->GetCount() > 0) {
    int16_t blockNo = 0;
    int32_t frame = units;
    blocks->IndexToPos(units, blockNo, frame);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%d: ", blockNo + 1);
    text = prefix;
    v = frame;
  } else {
    v += s.unitOffset;
  }
  if (s.frameType == 1) v = s.frameRate == 0 ? 0 : ClampToInt32(v * s.frameRate / 10000);
  char number[32];
  if (s.displayType == 1 || s.displayType == 2) {
    const int64_t t = s.frameRate == 0 ? 0 : int64_t{10000 / s.frameRate} * (v + s.rangeOffset);
    std::snprintf(number, sizeof number, "%+08" PRId64, t);
    const std::string n = number;
    text += n.substr(0, 4) + ":" + n.substr(4);
  } else {
    std::snprintf(number, sizeof number, "%" PRId64, v + s.rangeOffset);
    text += number;
  }
  return text;
}

}  // namespace sliveron

#pragma once
// Geometry of the frame slider without a window: the mapping between trackbar positions and
// client pixels, the rectangles of the marks under the thumb, hit testing and the tooltip
// texts. Rectangles follow the window-system convention: right and bottom lie one past the
// last pixel, while hit tests count both edges as inside.

#include <cstdint>
#include <optional>
#include <string>

namespace pelmora {
class SBILIST;
}

namespace sliveron {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  // Edges included.
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// What the mapping reads of the trackbar: its range and its channel and thumb rectangles.
struct TrackGeometry {
  int rangeMin = 0;
  int rangeMax = 0;
  Rect channel;
  Rect thumb;
};

// The trackbar position under client x.
int PixelToPos(const TrackGeometry& g, int x);
// The client x of a trackbar position (where the thumb's middle stands at that position).
int PosToPixel(const TrackGeometry& g, int pos);

enum MarkAlign : int { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };

// The band below the thumb where a mark of `markWidth` pixels (nullopt: the thumb's width)
// stands at `pos`: left of it, right of it or centred.
Rect GetMarkRect(const TrackGeometry& g, int clientBottom, int pos, std::optional<int> markWidth,
                 int align);

// Hit-test results, which are also the drag states of a left-button press.
enum Hit : int { kHitNone = 0, kHitSubBegin = 1, kHitSubEnd = 2, kHitThumb = 3, kHitBand = 4 };

struct SubRangeMarks {
  int beginUnits = 0;
  int endUnits = 0;
  std::optional<int> beginWidth;  // widths of the two sub-range thumbs (nullopt: none loaded)
  std::optional<int> endWidth;
};

// What lies under (x, y). A sub-range collapsed at the range minimum answers its end thumb, so
// that the user can pull it open to the right.
Hit HitTest(const TrackGeometry& g, int clientBottom, const SubRangeMarks& sub, int x, int y);

// The settings that shape a tooltip text.
struct TipSettings {
  int32_t frameType = 0;    // 1: positions are scaled by FrameRate / 10000 first
  int32_t frameRate = 500;  // frames per second
  int32_t displayType = 1;  // 1 and 2: time as "+sss:ffff"; anything else: the frame number
  int32_t rangeOffset = 0;  // added to the shown number
  int32_t unitOffset = 0;   // frame of trackbar unit 0 (the range begin when negative)
};

// The text shown for trackbar position `units`. With blocks, the position is mapped to its
// block and frame first and the text begins with the 1-based block number.
std::string ToolTipText(int units, const pelmora::SBILIST* blocks, const TipSettings& s);

}  // namespace sliveron

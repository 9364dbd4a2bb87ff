#pragma once
// The geometry of the recorded-file document's picture: the rotation and flips of the display,
// the display size, and the cut-out (the server crops the sensor image to the cut-out rectangle;
// a zoomed image smaller than the cut-out size is placed on a canvas at the canvas offset).
// Rectangles handed to the server are in sensor pixels, left and top multiples of 4, right and
// bottom one less than a multiple of 4.

#include <cstdint>
#include <string>

namespace pelmora {

struct CutOutRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const CutOutRect&, const CutOutRect&) = default;
};

struct CanvasOffset {
  int32_t x = 0, y = 0;
  friend bool operator==(const CanvasOffset&, const CanvasOffset&) = default;
};

class CutOutGeometry {
 public:
  // Developed image size (unrotated) from the server's DispPixcels (width high, height low).
  void SetDeveloped(int32_t dispPixcels);

  // 0, 90, 180 or 270; 90 and 270 exchanged when exactly one flip is set.
  int GetEffectiveRotation() const;
  int32_t GetDisplayWidth() const;
  int32_t GetDisplayHeight() const;

  // The offset that centres the developed image on the cut-out canvas.
  void CentreCanvasOffset();
  // The offset that centres the zoomed display on the canvas; with the cut-out on, the cut-out
  // rectangle follows (the caller hands it to the server).
  CanvasOffset RecenterCutOut(const CanvasOffset& offset);
  // An image that leaves a gap on one side while it overhangs the other is moved to the edge.
  CanvasOffset ClampCanvasOffset(const CanvasOffset& offset) const;
  CutOutRect CutOutRectFromOffset(int32_t canvasWidth, int32_t canvasHeight, const CanvasOffset& offset,
                                  int32_t zoomPercent) const;
  CutOutRect MirrorCutOutRect(const CutOutRect& rect, int rotation, bool topBottom, bool leftRight) const;
  CutOutRect RotateCutOutRect(int rotation, const CutOutRect& rect) const;
  CutOutRect AlignCutOutRect(const CutOutRect& rect) const;

  // The developed image (unrotated).
  int32_t developedWidth = 0;
  int32_t developedHeight = 0;
  uint16_t rotation = 0;
  bool flipTopBottom = false;
  bool flipLeftRight = false;
  // The cut-out.
  int32_t cutOutWidth = 640;
  int32_t cutOutHeight = 480;
  CutOutRect rect;
  CanvasOffset canvasOffset;
  int32_t cutOutMode = 0;  // 0 off; 1 and 2 place the image on the canvas
  int32_t zoomPercent = 100;

 private:
  int32_t Zoom() const { return zoomPercent > 0 ? zoomPercent : 100; }
};

// A value truncated toward zero to a multiple of 4.
int32_t AlignDown4(int32_t v);
// AlignDown4(v + 1) - 1; 0 stays 0.
int32_t AlignUpMinusOne4(int32_t v);

// "%ld" below 1000; else thousands with the hundreds digit when it is not 0 ("1.5k", "2k").
std::string FormatKiloValue(long value);

}  // namespace pelmora

#pragma once
// The geometry of an image view: which part of the frame bitmap is shown where, at which zoom
// (numerator and denominator of 16 bits each) and scroll position, and the conversions between
// window and image coordinates. CReticleControl adds the reticle pen; CDrawing two line
// drawings. The control shares the frame bitmap with its document and never changes it.

#include <cstdint>
#include <memory>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"

class QWidget;

namespace pelmora {

using platform::gdi::COLORREF;
using platform::gdi::POINT;
using platform::gdi::RECT;

struct DPOINT {
  double x = 0;
  double y = 0;
};

// The zoom code: numerator in the high 16 bits, denominator in the low 16 bits.
constexpr uint32_t MakeZoomCode(uint16_t numerator, uint16_t denominator) {
  return (static_cast<uint32_t>(numerator) << 16) | denominator;
}
constexpr uint16_t ZoomNumerator(uint32_t code) { return static_cast<uint16_t>(code >> 16); }
constexpr uint16_t ZoomDenominator(uint32_t code) { return static_cast<uint16_t>(code & 0xFFFF); }
// numerator × 10000 / denominator, the value zooms are compared by.
constexpr uint32_t ZoomRatio(uint32_t code) {
  return ZoomDenominator(code) == 0 ? 0 : ZoomNumerator(code) * 10000u / ZoomDenominator(code);
}

class BmpDspControl {
 public:
  virtual ~BmpDspControl() = default;

  virtual void Draw(platform::gdi::DC& dc);
  // Records the client size of the window, repaints it at once (erasing the background when
  // asked); the paint has happened when it returns.
  virtual void Redraw(QWidget* window, bool erase);

  // Source and destination rectangles, right and bottom inclusive; false when the bitmap cannot
  // be read.
  bool GetDrawRects(RECT& source, RECT& destination) const;
  void StretchDraw(platform::gdi::DC& dc, const RECT& destination, const RECT& source) const;
  bool IsPointInImage(const POINT& p) const;
  bool GetImageSize(int& width, int& height) const;
  static bool IsValidBitmap(const void* handle);
  POINT ClientToImage(const POINT& p, bool centre) const;
  DPOINT ClientToImageReal(const DPOINT& p, bool centre) const;
  POINT ImageToClient(const POINT& p, bool addOffset) const;
  POINT ImageToClientReal(const DPOINT& p, bool addOffset) const;
  static void ClampPointToRect(POINT& p, const RECT& rect);

  void SetBitmap(std::shared_ptr<platform::gdi::Bitmap> bitmap) { bitmap_ = std::move(bitmap); }
  platform::gdi::HBITMAP Bitmap() const { return bitmap_.get(); }
  uint32_t ZoomCode() const { return MakeZoomCode(numerator, denominator); }
  void SetZoomCode(uint32_t code) {
    numerator = ZoomNumerator(code);
    denominator = ZoomDenominator(code);
  }

  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  uint16_t denominator = 1;
  uint16_t numerator = 1;
  int32_t scrollX = 0;
  int32_t scrollY = 0;
  // Set by the window's paint when it must fill the background first.
  bool eraseRequested = true;

 private:
  // How far a picture narrower (lower) than the window is moved in to centre it.
  DPOINT CentreShift(bool centre) const;
  std::shared_ptr<platform::gdi::Bitmap> bitmap_;
};

class CReticleControl : public BmpDspControl {
 public:
  void Draw(platform::gdi::DC& dc) override { BmpDspControl::Draw(dc); }
  void DrawReticleAt(platform::gdi::DC& dc, const POINT& p) const;
  void DrawCrosshair(platform::gdi::DC& dc, const POINT& p, const RECT& rect) const;

  bool crossCursor = false;
  int reticleStyle = platform::gdi::PS_SOLID;
  int reticleWidth = 1;
  COLORREF reticleColour = 0xFFFFFF;
};

class CDrawing {
 public:
  static void DrawLine(platform::gdi::DC& dc, const POINT& from, const POINT& to, int style,
                       int width, COLORREF colour);
  static void DrawRectangle(platform::gdi::DC& dc, const RECT& rect, int width, COLORREF colour);
};

}  // namespace pelmora

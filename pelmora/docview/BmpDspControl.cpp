#include "pelmora/docview/BmpDspControl.h"

#include <QWidget>

#include <algorithm>

#include "ulvolib/image/BitmapUtil.h"

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

// A size kept as a 16-bit value, as the view's arithmetic does.
int32_t Cut16(int64_t v) { return static_cast<int16_t>(v & 0xFFFF); }

}  // namespace

bool BmpDspControl::IsValidBitmap(const void* handle) { return gdi::Bitmap::isBitmap(handle); }

bool BmpDspControl::GetImageSize(int& width, int& height) const {
  width = height = 0;
  return ulvo::GetBitmapSize(bitmap_.get(), width, height);
}

bool BmpDspControl::GetDrawRects(RECT& s, RECT& d) const {
  const int num = numerator ? numerator : 1;
  const int den = denominator ? denominator : 1;
  d = RECT{0, 0, clientWidth - 1, clientHeight - 1};
  s = RECT{scrollX, scrollY, scrollX + clientWidth * den / num - 1,
           scrollY + clientHeight * den / num - 1};
  int w = 0, h = 0;
  if (!GetImageSize(w, h)) return false;
  const int W = Cut16(w);
  const int H = Cut16(h);
  if (s.right > W - 1) {
    s.right = W - 1;
    d.right = (s.right - s.left + 1) * num / den;
  }
  if (s.bottom > H - 1) {
    s.bottom = H - 1;
    d.bottom = (s.bottom - s.top + 1) * num / den;
  }
  if (d.bottom < clientHeight) {
    const int shift = (clientHeight - d.bottom) / 2;
    d.top += shift;
    d.bottom += shift;
  }
  if (d.right < clientWidth) {
    const int shift = (clientWidth - d.right) / 2;
    d.left += shift;
    d.right += shift;
  }
  d.right = (s.right - s.left + 1) * num / den + d.left - 1;
  d.bottom = (s.bottom - s.top + 1) * num / den + d.top - 1;
  return true;
}

void BmpDspControl::Draw(gdi::DC& dc) {
  RECT s, d;
  if (!GetDrawRects(s, d)) return;
  StretchDraw(dc, d, s);
}

void BmpDspControl::StretchDraw(gdi::DC& dc, const RECT& d, const RECT& s) const {
  if (!bitmap_) return;
  gdi::DC memory;
  const int previous = dc.SetStretchBltMode(gdi::COLORONCOLOR);
  memory.SelectObject(bitmap_.get());
  dc.StretchBlt(d.left, d.top, d.right - d.left + 1, d.bottom - d.top + 1, &memory, s.left, s.top,
                s.right - s.left + 1, s.bottom - s.top + 1, gdi::SRCCOPY);
  memory.SelectObject(static_cast<gdi::Bitmap*>(nullptr));
  dc.SetStretchBltMode(previous);
}

void BmpDspControl::Redraw(QWidget* window, bool erase) {
  if (!window) return;
  clientWidth = Cut16(window->width());
  clientHeight = Cut16(window->height());
  if (erase) eraseRequested = true;
  window->repaint();
}

bool BmpDspControl::IsPointInImage(const POINT& p) const {
  RECT s, d;
  if (!GetDrawRects(s, d)) return false;
  return p.x >= d.left && p.x <= d.right && p.y >= d.top && p.y <= d.bottom;
}

DPOINT BmpDspControl::CentreShift(bool centre) const {
  const int num = numerator ? numerator : 1;
  const int den = denominator ? denominator : 1;
  DPOINT shift;
  int w = 0, h = 0;
  if (centre && GetImageSize(w, h)) {
    const int zw = num * Cut16(w) / den;
    const int zh = num * Cut16(h) / den;
    if (zw < clientWidth) shift.x = (clientWidth - zw) / 2;
    if (zh < clientHeight) shift.y = (clientHeight - zh) / 2;
  }
  return shift;
}

POINT BmpDspControl::ClientToImage(const POINT& p, bool centre) const {
  const int num = numerator ? numerator : 1;
  const int den = denominator ? denominator : 1;
  const DPOINT shift = CentreShift(centre);
  const int x = p.x - static_cast<int>(shift.x);
  const int y = p.y - static_cast<int>(shift.y);
  return POINT{scrollX + den * x / num, scrollY + den * y / num};
}

DPOINT BmpDspControl::ClientToImageReal(const DPOINT& p, bool centre) const {
  const int num = numerator ? numerator : 1;
  const int den = denominator ? denominator : 1;
  const DPOINT shift = CentreShift(centre);
  return DPOINT{static_cast<double>(den) * (p.x - shift.x) / num + scrollX,
                static_cast<double>(den) * (p.y - shift.y) / num + scrollY};
}

POINT BmpDspControl::ImageToClient(const POINT& p, bool addOffset) const {
  return ImageToClientReal(DPOINT{static_cast<double>(p.x), static_cast<double>(p.y)}, addOffset);
}

POINT BmpDspControl::ImageToClientReal(const DPOINT& p, bool addOffset) const {
  const int num = numerator ? numerator : 1;
  const int den = denominator ? denominator : 1;
  POINT q{static_cast<int32_t>(num * (p.x - scrollX) / den),
          static_cast<int32_t>(num * (p.y - scrollY) / den)};
  if (addOffset) {
    RECT s, d;
    GetDrawRects(s, d);
    q.x += d.left;
    q.y += d.top;
  }
  return q;
}

void BmpDspControl::ClampPointToRect(POINT& p, const RECT& r) {
  p.x = std::clamp(p.x, std::min(r.left, r.right), std::max(r.left, r.right));
  p.y = std::clamp(p.y, std::min(r.top, r.bottom), std::max(r.top, r.bottom));
}

void CReticleControl::DrawCrosshair(gdi::DC& dc, const POINT& p, const RECT& r) const {
  const gdi::Pen pen = gdi::CreatePen(reticleStyle, 1, reticleColour);
  const gdi::Pen* old = dc.SelectObject(&pen);
  const int half = reticleWidth / 2;
  for (int i = -half; i <= half; ++i) {
    if (p.x + i >= r.left && p.x + i <= r.right) {
      dc.MoveTo(p.x + i, r.top);
      dc.LineTo(p.x + i, r.bottom);
    }
    if (p.y + i >= r.top && p.y + i <= r.bottom) {
      dc.MoveTo(r.left, p.y + i);
      dc.LineTo(r.right, p.y + i);
    }
  }
  dc.SelectObject(old);
}

void CReticleControl::DrawReticleAt(gdi::DC& dc, const POINT& p) const {
  RECT s, d;
  GetDrawRects(s, d);
  DrawCrosshair(dc, p, d);
}

void CDrawing::DrawLine(gdi::DC& dc, const POINT& a, const POINT& b, int style, int width,
                        COLORREF colour) {
  const gdi::Pen pen = gdi::CreatePen(style, 1, colour);
  const gdi::Pen* old = dc.SelectObject(&pen);
  for (int i = -(width / 2); i <= width / 2; ++i) {
    dc.MoveTo(a.x + i, a.y + i);
    dc.LineTo(b.x + i, b.y + i);
  }
  dc.SelectObject(old);
}

void CDrawing::DrawRectangle(gdi::DC& dc, const RECT& r, int width, COLORREF colour) {
  const gdi::Pen pen = gdi::CreatePen(gdi::PS_SOLID, width, colour);
  const gdi::Pen* old = dc.SelectObject(&pen);
  dc.MoveTo(r.left, r.top);
  dc.LineTo(r.left, r.bottom);
  dc.LineTo(r.right, r.bottom);
  dc.LineTo(r.right, r.top);
  dc.LineTo(r.left, r.top);
  dc.SelectObject(old);
}

}  // namespace pelmora
